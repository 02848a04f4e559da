// The gift list and the missions: what the lists read, one claim per press until the gift leaves
// or the claim is refused, the badge count, mission levels and their touches, the sample rows
// without the exchange, and the play-history panel's tabs and replies.
#include "AccountFixture.h"

#include "Classes/account/GMGifUI3.h"
#include "Classes/account/GMHistoriesUI.h"
#include "Classes/account/GMNhiemVu.h"
#include "Classes/account/GMTabUser3.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"

namespace {

using namespace accounttest;

// Supplies the badge the panel keeps up to date. The panel is given only the label, yet it is the
// label's parent node that is shown or hidden, so the label must sit inside a node of its own.
struct Gifts : AccountFixture
{
    eng::Node* badge = nullptr;
    eng::Label* count = nullptr;

    GMGifUI3* open()
    {
        badge = eng::Node::create();
        screen->addChild(badge);
        count = eng::Label::create();
        badge->addChild(count);
        eng::Vector<eng::Label*> badges;
        badges.pushBack(count);
        GMGifUI3* panel = GMGifUI3::create(screen, badges);
        EXPECT_NE(panel, nullptr);
        screen->addChild(panel, kZoderShadowExtend + 1);
        return panel;
    }
    // Gives nullptr when the row has no claim button, so the caller has to check before pressing.
    static GMButtonFrameWithLabel* claimOf(eng::Node* row)
    {
        return dynamic_cast<GMButtonFrameWithLabel*>(row->getChildByName(GMGifUI3::kClaimName));
    }
};

// Follows a claim through a double press, a refusal and a success. The button stays locked from
// the first press until a refusal frees it or its row is removed.
TEST_F(Gifts, TheListAndOneClaimPerPressUntilTheGiftLeaves)
{
    connect();
    GMGifUI3* panel = open();
    ASSERT_TRUE(waitSent(CMD_GIFT_LIST));
    // Four records give three rows: the one without an id is dropped, but the repeated g1 stays as
    // a row of its own. That repeat later shows that a claim takes away a single row.
    deliver(CMD_GIFT_LIST, records({fields({"g1", "Quà 1", "0", "2000", "0"}), fields({"", "no id", "5", "0", "0"}),
                                    fields({"g2", "Quà 2", "5000", "0", "0"}), fields({"g1", "Quà 1 again", "0", "1", "0"})}));
    ASSERT_EQ(panel->getRows().size(), 3u) << "an empty id is dropped";
    EXPECT_EQ(panel->getRows()[0]->getName(), "g1");
    EXPECT_NE(harness.findByText("2K", panel->getRows()[0]), nullptr) << "the second currency's amount";
    EXPECT_EQ(count->getString(), "3");
    EXPECT_TRUE(badge->isVisible());

    GMButtonFrameWithLabel* claim = claimOf(panel->getRows()[0]);
    ASSERT_NE(claim, nullptr);
    panel->onClaimRewardButton(claim, "g1");
    panel->onClaimRewardButton(claim, "g1");
    ASSERT_TRUE(waitSent(CMD_EVENT_REWARD));
    // Time for a second request to show itself, had the second press sent one.
    harness.advance(0.3);
    EXPECT_EQ(sent(CMD_EVENT_REWARD), std::vector<std::string>{"g1"});

    deliver(CMD_EVENT_REWARD, "Đã hết quà", false);
    ASSERT_TRUE(harness.runUntil([&] { return claim->isTouchEnabled(); })) << "a refusal lets it be pressed again";

    // The reply names the gift by its id in the first field, and the row leaves some frames later,
    // hence the wait.
    deliver(CMD_EVENT_REWARD, fields({"g1", "0", "2000"}));
    ASSERT_TRUE(harness.runUntil([&] { return panel->getRows().size() == 2; }));
    EXPECT_EQ(panel->getRows()[0]->getName(), "g2");
    EXPECT_EQ(panel->getRows()[1]->getName(), "g1") << "only the first row of the id goes";
    EXPECT_EQ(count->getString(), "2");
    // This message also removes by id. Once the last row is gone the whole badge is hidden rather
    // than left showing 0.
    for (const char* id : {"g2", "g1"}) deliver(EVENT_REMOVE_GIT, id);
    EXPECT_TRUE(panel->getRows().empty());
    EXPECT_FALSE(badge->isVisible());
}

// Adds nothing to the base; it only gives these tests a suite name of their own.
struct Missions : AccountFixture
{
};

// The level rises at each full quarter of the goal: 24 of 100 is 0, 25 is 1, and 99 is still 3. A
// goal of 0 counts as 100, which avoids dividing by zero, and progress beyond the goal stays at 4.
TEST_F(Missions, LevelsAsATable)
{
    const std::pair<std::pair<int, int>, int> cases[] = {
        {{24, 100}, 0}, {{25, 100}, 1}, {{50, 100}, 2}, {{75, 100}, 3}, {{99, 100}, 3}, {{100, 100}, 4},
        {{100, 0}, 4},  {{24, 0}, 0},   {{200, 100}, 4},
    };
    for (const auto& [pg, level] : cases)
        EXPECT_EQ(GMNhiemVu::levelOf(pg.first, pg.second), level) << pg.first << "/" << pg.second;
}

// The panel is hidden before it is added, so the first show() is what triggers the request; hiding
// and showing it again must not send another.
TEST_F(Missions, FirstShowingAsksOnceAndRowsTakeThePlayerToTheirGame)
{
    connect();
    GMNhiemVu* panel = GMNhiemVu::create(screen);
    ASSERT_NE(panel, nullptr);
    panel->setVisible(false);
    screen->addChild(panel, kZoderShadowExtend + 1);
    panel->show();
    panel->setVisible(false);
    panel->show();
    ASSERT_TRUE(waitSent(CMD_EVENT_LIST));
    harness.advance(0.3);
    EXPECT_EQ(sent(CMD_EVENT_LIST).size(), 1u);

    // Progress and goal are the fourth and fifth fields. 3 of 4 is 75 percent, level 3; 10 of 0 is
    // read as 10 of 100, level 0. The third record has no text and gets no row.
    deliver(CMD_EVENT_LIST, records({fields({"Chơi 4 ván", "0", "1", "3", "4", "5", "0"}),
                                     fields({"Chơi 10 ván", "0", "1234567", "10", "0", "4", "0"}),
                                     fields({"", "0", "1", "1", "1", "5", "0"})}));
    ASSERT_EQ(panel->getRows().size(), 2u);
    EXPECT_EQ(panel->getMissions()[1].goal, 100) << "a goal of 0 reads as 100";
    EXPECT_EQ(panel->getMissions()[0].level, 3);
    EXPECT_TRUE(panel->getRows()[0]->isTouchEnabled());
    EXPECT_EQ(panel->getRows()[0]->getChildByName(GMNhiemVu::kDoneButtonName), nullptr);
    EXPECT_EQ(panel->getMissions()[1].level, 0);

    // The reward is centred between the coin and the stars, clear of both.
    for (eng::ui::ImageView* row : panel->getRows()) {
        eng::Node* firstStar = nullptr;
        eng::Label* reward = nullptr;
        for (eng::Node* child : row->getChildren()) {
            if (!firstStar && (child->getName() == "star_on" || child->getName() == "star_off")) firstStar = child;
            // The reward label has no name to search for, so it is recognised by its x position of
            // 165; moving it in the panel means changing this test too.
            if (auto* label = dynamic_cast<eng::Label*>(child); label && label->getPositionX() == 165) reward = label;
        }
        ASSERT_NE(firstStar, nullptr);
        ASSERT_NE(reward, nullptr);
        EXPECT_FLOAT_EQ(reward->getBoundingBox().getMidX(), 165);
        EXPECT_LT(reward->getBoundingBox().getMaxX(), firstStar->getBoundingBox().getMinX()) << reward->getString();
    }

    // 100 of 100 is level 4: the finished row gets the done button and no longer reacts to a touch
    // itself. The new list also replaces the earlier rows.
    deliver(CMD_EVENT_LIST, records({fields({"Xong", "0", "1", "100", "100", "5", "0"})}));
    EXPECT_NE(panel->getRows()[0]->getChildByName(GMNhiemVu::kDoneButtonName), nullptr);
    EXPECT_FALSE(panel->getRows()[0]->isTouchEnabled());
}

// Compares a reward of 1 with one of 150,000,000 to check that the stars move right only when the
// reward needs the room.
TEST_F(Missions, TheStarsStandAfterTheirRewardLongOrShort)
{
    connect();
    GMNhiemVu* panel = GMNhiemVu::create(screen);
    ASSERT_NE(panel, nullptr);
    screen->addChild(panel, kZoderShadowExtend + 1);
    panel->show();
    ASSERT_TRUE(waitSent(CMD_EVENT_LIST));
    deliver(CMD_EVENT_LIST, records({fields({"Chơi 4 ván", "0", "1", "3", "4", "5", "0"}),
                                     fields({"Chơi 20 ván", "150000000", "0", "3", "4", "5", "0"})}));
    ASSERT_EQ(panel->getRows().size(), 2u);
    std::vector<float> firstStars;
    for (eng::Node* row : panel->getRows()) {
        eng::Label* reward = nullptr;
        std::vector<eng::Node*> stars;
        for (eng::Node* child : row->getChildren()) {
            if (auto* label = dynamic_cast<eng::Label*>(child); label && child->getPositionX() == 165.0f) reward = label;
            if (child->getName() == "star_on" || child->getName() == "star_off") stars.push_back(child);
        }
        ASSERT_NE(reward, nullptr);
        ASSERT_EQ(stars.size(), 3u);
        // Counts the label's full width from its centre, though a centred label reaches only half
        // as far, so the stars must leave a gap and not merely avoid touching.
        const float rewardEnd = 165.0f + reward->getContentSize().width;
        for (eng::Node* star : stars)
            EXPECT_GE(star->getPositionX() - star->getContentSize().width / 2, rewardEnd) << reward->getString();
        firstStars.push_back(stars.front()->getPositionX());
    }
    EXPECT_FLOAT_EQ(firstStars[0], 245.0f) << "a short reward leaves the stars where they stand";
    EXPECT_GT(firstStars[1], 245.0f);
}

// The exchange is switched off before the panel is created, so it fills itself with its sample
// rows and has no reason to ask the server.
TEST_F(Missions, WithoutTheExchangeTheEightSamplesAndNoRequest)
{
    GMCommon::getInstance()->setEnableChangeRevedoz(false);
    connect();
    GMNhiemVu* panel = GMNhiemVu::create(screen);
    screen->addChild(panel);
    panel->setVisible(true);
    ASSERT_EQ(panel->getRows().size(), 8u);
    EXPECT_EQ(panel->getMissions()[0].zoneId, 9);
    EXPECT_EQ(panel->getMissions()[7].zoneId, 11);
    harness.advance(0.5);
    EXPECT_TRUE(sent(CMD_EVENT_LIST).empty());
    // Missions paying the first currency are dropped while the exchange is off.
    deliver(CMD_EVENT_LIST, records({fields({"a", "10", "0", "0", "4", "5", "0"}), fields({"b", "0", "10", "0", "4", "5", "0"})}));
    EXPECT_EQ(panel->getRows().size(), 1u);
}

struct Histories : AccountFixture
{
};

// Checks that a reply finds its tab by its first piece and replaces that tab's rows, and that the
// number of tabs follows the exchange switch.
TEST_F(Histories, TabsByExchangeAndEachReplyReplacesItsTabsRows)
{
    connect();
    GMHistoriesUI* panel = GMHistoriesUI::create(screen);
    ASSERT_NE(panel, nullptr);
    screen->addChild(panel, kZoderShadowExtend + 1);
    ASSERT_EQ(panel->getTabs().size(), 2u);
    ASSERT_TRUE(waitSent(CMD_PLAY_HISTORY, 2));
    // The middle field tells the histories apart. Tab 0 asks with 1 and tab 1 with 0, so the reply
    // below, which begins with 0, fills layer 1 and leaves layer 0 untouched.
    EXPECT_EQ(sent(CMD_PLAY_HISTORY), (std::vector<std::string>{fields({"4242", "1", "5"}), fields({"4242", "0", "5"})}));
    // The second record begins with 0 and is left out, so each delivery yields one row.
    const std::string rows = records({fields({"3", "0", "28/12", "Thắng", "2500", "1000000"}),
                                      fields({"0", "0", "x", "dropped", "1", "1"})});
    const std::string reply = std::string("0") + SEPERATOR_DIFF_ARRAY + "0" + SEPERATOR_DIFF_ARRAY + rows;
    deliver(CMD_PLAY_HISTORY, reply);
    deliver(CMD_PLAY_HISTORY, reply);
    EXPECT_EQ(panel->getLayers()[1]->getListView()->getItems().size(), 1u) << "replaced, not appended";
    EXPECT_NE(harness.findByText("+2.5K", panel->getLayers()[1]), nullptr);
    EXPECT_FALSE(panel->getLayers()[0]->isSetedRankData());
    deliver(CMD_PLAY_HISTORY, std::string("1") + SEPERATOR_DIFF_ARRAY + "0");
    EXPECT_FALSE(panel->getLayers()[0]->isSetedRankData()) << "fewer than three parts change nothing";

    GMCommon::getInstance()->setEnableChangeRevedoz(false);
    GMHistoriesUI* single = GMHistoriesUI::create(screen);
    ASSERT_EQ(single->getTabs().size(), 1u);
    screen->addChild(single, kZoderShadowExtend + 1);
    // The count includes the two requests of the first panel, so the single tab's own request is
    // the third.
    ASSERT_TRUE(waitSent(CMD_PLAY_HISTORY, 3));
    EXPECT_EQ(sent(CMD_PLAY_HISTORY)[2], fields({"4242", "0", "5"})) << "only the kind-2 history";
    EXPECT_NE(harness.findByText("Ls " + text("mney_xu"), single), nullptr);
}

}  // namespace
