// The set-cards tool on a table: taps move cards between the grid and four hands of 13, Auto
// Fill and Reset, the request "20170505" with the hands as "value-suit" texts, the stored hands
// ("debugcardslist") coming back in a new tool, stored texts that are not four good hands, and
// the server's answer.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/tables/DebugSetBai.h"
#include "Classes/tables/GMCard.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMToast.h"
#include "engine/platform/UserDefault.h"
#include "engine/text/Label.h"
#include "support/TableHarness.h"
#include "support/TestTableScene.h"

#include <gtest/gtest.h>

namespace {

using testsupport::SentRequest;
using testsupport::TableHarness;

std::vector<int> indexes(const std::vector<GMCard*>& cards)
{
    std::vector<int> out;
    for (const GMCard* c : cards) out.push_back(c->getIndex());
    return out;
}

class SetCardsTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(table.start());
        // The tool reads the stored hands when it is made, so the store must be empty before
        // make() or the tests would start with filled hands.
        eng::UserDefault::getInstance()->setStringForKey(DebugSetBai::kStoreKey, "");
        table.enter(testsupport::TestTableScene::create());
        table.sent();
        tool = make();
    }
    // The store outlives a test, so hands saved by OK or by a stored case are removed again.
    void TearDown() override { eng::UserDefault::getInstance()->setStringForKey(DebugSetBai::kStoreKey, ""); }

    // Each call adds one more tool to the scene and leaves the earlier ones there. hand() reads
    // only the one from SetUp, so a later tool is checked through the returned pointer.
    DebugSetBai* make()
    {
        DebugSetBai* made = DebugSetBai::create();
        made->setMatchID(TableHarness::kTable);
        table.scene()->addChild(made, 1000);
        table.harness.runFrames(1);
        return made;
    }
    const std::vector<GMCard*>& hand(size_t h) const { return tool->getHands()[h]; }
    std::string toast() const
    {
        // The newest toast.
        const auto toasts = table.harness.findAllByType<GMToast>(table.scene());
        GMToast* t = toasts.empty() ? nullptr : toasts.back();
        return t && t->getLabel() ? t->getLabel()->getString() : "";
    }

    TableHarness table;
    DebugSetBai* tool = nullptr;
};

TEST_F(SetCardsTool, TapsFillTheHandsInOrderAndATappedHandCardGoesBack)
{
    ASSERT_EQ(tool->getDeck().size(), 52u);
    for (int index = 1; index <= 14; ++index) table.tapNode(tool->findCardByIndex(index));
    EXPECT_EQ(indexes(hand(0)), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(indexes(hand(1)), std::vector<int>{14}) << "the 14th tap goes to hand 2";
    // First slot of hand 2: x = 0.5 * 70 + 190 = 225 and y = 6.5 * 90 = 585, one row of 90 below
    // hand 1 at 675.
    EXPECT_EQ(tool->findCardByIndex(14)->getPosition(), eng::Vec2(0.5f * 70 + 190, 6.5f * 90));

    tool->onAutoSet();
    EXPECT_TRUE(tool->getBtnOK()->isEnabled());
    for (size_t h = 0; h < 4; ++h) EXPECT_EQ(hand(h).size(), 13u);
    // Card 20 already sits in hand 2, where Auto Fill put 15 to 26 after 14; pushing it again must
    // not add it twice.
    tool->push_backCardsToGoals(tool->findCardByIndex(20));
    EXPECT_EQ(hand(1).size(), 13u) << "a full set takes nothing more";

    // A card tapped in hand 1 goes back to the grid; the hand closes up and OK is off.
    GMCard* five = tool->findCardByIndex(5);
    table.tapNode(five);
    EXPECT_EQ(hand(0).size(), 12u);
    EXPECT_EQ(five->getPosition(), five->getGMDefautlPos());
    EXPECT_EQ(hand(0)[4]->getIndex(), 6);
    EXPECT_EQ(hand(0)[4]->getPosition(), eng::Vec2(4.5f * 70 + 190, 7.5f * 90));
    EXPECT_FALSE(tool->getBtnOK()->isEnabled());

    tool->onReset();
    for (size_t h = 0; h < 4; ++h) EXPECT_TRUE(hand(h).empty());
    EXPECT_EQ(tool->findCardByIndex(52)->getPosition(), tool->findCardByIndex(52)->getGMDefautlPos());
}

TEST_F(SetCardsTool, AutoFillTakesTheLowestFreeCardsAfterWhatIsChosen)
{
    tool->push_backCardsToGoals(tool->findCardByIndex(52));
    tool->onAutoSet();
    std::vector<int> first = {52};
    for (int i = 1; i <= 12; ++i) first.push_back(i);
    EXPECT_EQ(indexes(hand(0)), first);
    // 52 and 1 to 12 fill hand 1, so the rest run on as 13 to 25, 26 to 38 and 39 to 51.
    EXPECT_EQ(indexes(hand(1)).front(), 13);
    EXPECT_EQ(indexes(hand(3)).back(), 51);
}

TEST_F(SetCardsTool, OkSendsTheHandsAndANewToolRestoresThem)
{
    // Indexes go through one suit of 13 after another, so 1, 14, 27 and 40 are value 1 in suits 1
    // to 4. Auto Fill goes on with index 2, which is sent as "2-1" and stored as 2.
    for (int suit = 0; suit < 4; ++suit) tool->push_backCardsToGoals(tool->findCardByIndex(1 + 13 * suit));
    tool->onAutoSet();
    tool->callBackYes();
    EXPECT_FALSE(tool->getBtnOK()->isEnabled()) << "off until the answer";
    const std::vector<SentRequest> sent = table.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, CMD_SET_CARDS);
    ASSERT_EQ(sent[0].fields.size(), 6u);
    EXPECT_EQ(sent[0].fields[0], "77");
    EXPECT_EQ(sent[0].fields[1], "5");
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with this prefix.
    EXPECT_EQ(sent[0].fields[2].rfind("1-1,1-2,1-3,1-4,2-1,", 0), 0u) << sent[0].fields[2];
    EXPECT_EQ(eng::UserDefault::getInstance()->getStringForKey(DebugSetBai::kStoreKey).rfind("1,14,27,40,2,", 0), 0u);

    // No answer has come yet, so the hands were stored by OK itself and not by the server's
    // success.
    DebugSetBai* again = make();
    for (size_t h = 0; h < 4; ++h) EXPECT_EQ(indexes(again->getHands()[h]), indexes(hand(h)));
    EXPECT_TRUE(again->getBtnOK()->isEnabled());

    // The answer: a refusal keeps the tool; success hides it. Both say so and turn OK on again.
    GMJsonMessage refused(CMD_SET_CARDS);
    refused.setSuccess(false);
    tool->setVisible(true);
    table.scene()->callGMEvent(CMD_SET_CARDS, refused);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(toast(), DebugSetBai::kFailure);
    EXPECT_TRUE(tool->getBtnOK()->isEnabled());
    GMJsonMessage done(CMD_SET_CARDS);
    done.setSuccess(true);
    tool->onGMEventSetCards(done);
    EXPECT_FALSE(tool->isVisible());
    EXPECT_EQ(toast(), DebugSetBai::kSuccess);
}

TEST_F(SetCardsTool, StoredHandsLoadSafely)
{
    struct Case
    {
        const char* stored;
        std::vector<size_t> sizes;
        bool ok;
    };
    // Once there are four parts, single entries are dropped and not the whole text. In the third
    // row hand 1 keeps 1 and 2, hand 2 loses the 2 already used and keeps 3, hand 3 loses its 3,
    // and the trailing # makes an empty hand 4. In the fifth row 2.5 and 7e1 are dropped instead
    // of being read as 2 and 7. OK stays off in all rows, as none reaches 52 cards.
    const Case cases[] = {
        {"1,2,3#4#5", {0, 0, 0, 0}, false},                                     // three parts
        {"", {0, 0, 0, 0}, false},
        {"1,1,2#2,3#3#", {2, 1, 0, 0}, false},                                   // repeated indexes
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,14#15#16#17", {13, 1, 1, 1}, false},     // a 14th card
        {"a,1,x2#99,0,-3,52#2.5,3#7e1,4", {1, 1, 1, 1}, false},                  // letters and out of range
        {"1,2,3#14,15#27#40", {3, 2, 1, 1}, false},                              // short hands load as stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        eng::UserDefault::getInstance()->setStringForKey(DebugSetBai::kStoreKey, c.stored);
        DebugSetBai* loaded = make();
        for (size_t h = 0; h < 4; ++h) EXPECT_EQ(loaded->getHands()[h].size(), c.sizes[h]) << "hand " << h + 1;
        EXPECT_EQ(loaded->getBtnOK()->isEnabled(), c.ok);
    }
}

}  // namespace
