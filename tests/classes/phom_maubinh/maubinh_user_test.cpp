// The Mau Binh seat: the deal into three chis, card values per chi (mirrored seats reversed),
// swapping cards, the result effects, the fouled mark, tracked actions and the reset.
#include "Classes/core/GMConstants.h"
#include "Classes/phom_maubinh/GMLogicMauBinh.h"
#include "Classes/phom_maubinh/GMMauBinhUser.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "engine/text/LabelBMFont.h"
#include "support/DialogTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using Values = GMMauBinhUser::Values;

// Exercises one seat on its own, without a table or server messages. A test deals cards to the
// seat, either with values for the local player or face down for a guest, and then calls the
// value, swap or effect methods on them. Card moves and effects run on the harness clock, so a
// test advances it before reading a position that a move must have reached. The chi lists, the
// card pool and the effect node are the state that these methods share.
Values thirteen()
{
    Values values;
    // Gives 4, 8, 12, 16, 20, 24 for the first six and 25, 29, 33, 37, 41, 45, 49 for the rest.
    // The values are all different and stay within 1 to 52, so a card can be recognised by its
    // index alone.
    for (int i = 1; i <= 13; ++i) values.push_back(std::to_string(i * 4 - (i > 6 ? 3 : 0)));
    return values;
}

// Positions pass through node conversions and timed moves, so each axis is allowed a rounding
// error of 0.001 instead of being compared exactly.
void expectNear(const eng::Vec2& actual, const eng::Vec2& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

class MauBinhSeat : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sheets are loaded before a seat exists. A failed ASSERT in SetUp() makes googletest
        // skip the test body, so no test runs without its pictures.
        for (auto [path, key] : {std::pair{kPathCards, kKeyCards}, std::pair{kPathBinh, kKeyBinh}})
            ASSERT_TRUE(testsupport::loadSheet(harness, path, key));
        scene = eng::Scene::create();
        harness.enterScene(scene);
        seat = GMMauBinhUser::create();
        seat->setPosition(667, 375);
        scene->addChild(seat);
    }

    // Writes the card indexes in list order with single spaces, for example "22 21 20", so that
    // one string comparison checks both the values and their order.
    static std::string indexes(const GMMauBinhUser::CardList& cards)
    {
        std::string text;
        for (const GMCard* card : cards) text += (text.empty() ? "" : " ") + std::to_string(card->getIndex());
        return text;
    }

    eng::TestHarness harness;
    // The fixture keeps plain pointers to the scene and the seat and does not delete them.
    eng::Scene* scene = nullptr;
    GMMauBinhUser* seat = nullptr;
    // The same point as the seat's position, so cards and effects are placed around the seat
    // itself.
    const eng::Vec2 origin{667, 375};
};

TEST_F(MauBinhSeat, DealsThirteenIntoThreeChis)
{
    // Twelve values are one too few, and the seat must refuse the whole deal rather than place
    // some of the cards. The full deal below then runs on the same seat.
    Values twelve = thirteen();
    twelve.pop_back();
    seat->runEffectdistributeCardsForMe(twelve, origin);
    EXPECT_TRUE(seat->getAllCards().empty());

    const Values values = thirteen();
    seat->runEffectdistributeCardsForMe(values, origin);
    ASSERT_EQ(seat->GetChi1Cards().size(), 5u);
    ASSERT_EQ(seat->GetChi2Cards().size(), 5u);
    ASSERT_EQ(seat->GetChi3Cards().size(), 3u);
    // The values are handed out in order: the first five to chi 1, the next five to chi 2 and the
    // last three to chi 3. So 4 opens chi 1 and 49 closes chi 3.
    EXPECT_EQ(seat->GetChi1Cards().at(0)->getIndex(), std::stoi(values[0]));
    EXPECT_EQ(seat->GetChi3Cards().at(2)->getIndex(), std::stoi(values[12]));
    // The front row is centred: columns 1 to 3 of the local player's layout.
    const eng::Vec2 local = seat->getRootNodeCards()->convertToNodeSpace(origin);
    auto* rules = GMLogicMauBinh::getInstance();
    for (int column = 0; column < 3; ++column) {
        const eng::Vec2 expected = rules->Me_GetDefaultPosCard(local, 3, column + 1);
        const eng::Vec2 actual = seat->GetChi3Cards().at(static_cast<size_t>(column))->getGMDefautlPos();
        EXPECT_NEAR(actual.x, expected.x, 1e-3) << column;
        EXPECT_NEAR(actual.y, expected.y, 1e-3) << column;
    }
    EXPECT_EQ(seat->GetChi3Cards().at(0)->getLocalZOrder(), 85);
    harness.advance(1.5f);
    expectNear(seat->GetChi1Cards().at(4)->getPosition(), seat->GetChi1Cards().at(4)->getGMDefautlPos());
    // Thirteen and not more: the refused deal took no cards from the pool.
    EXPECT_EQ(seat->getPool().size(), 13u);
}

TEST_F(MauBinhSeat, ChiValuesAndMirroredSeats)
{
    seat->runEffectdistributeCardsForGuest(origin);
    ASSERT_EQ(seat->getAllCards().size(), 13u);
    {
        LogCapture log;
        // Four values for a chi of five are refused as a whole and logged, so the first card keeps
        // index 0, which is face down.
        seat->GuestSetChiCardsValue(1, {"1", "2", "3", "4"});
        EXPECT_TRUE(log.contains("error SetChiCardsValue"));
        EXPECT_EQ(seat->GetChi1Cards().at(0)->getIndex(), 0);
    }
    seat->GuestSetChiCardsValue(1, {"1", "2", "3", "4", "5"});
    EXPECT_EQ(indexes(seat->GetChi1Cards()), "1 2 3 4 5");
    // Place 2 is mirrored, so the values 20, 21, 22 set next end up in the list as 22, 21, 20. The
    // order depends on the index at the time of the call.
    seat->setIndex(2);
    seat->GuestSetChiCardsValue(3, {"20", "21", "22"});
    EXPECT_EQ(indexes(seat->GetChi3Cards()), "22 21 20");
    seat->GuestSetAllCardsValue({"1", "2"});  // not one value per card: nothing
    EXPECT_EQ(indexes(seat->GetChi3Cards()), "22 21 20");
}

TEST_F(MauBinhSeat, SwappingTwoCardsOfOneChi)
{
    seat->runEffectdistributeCardsForMe(thirteen(), origin);
    // Lets the deal finish, so that the positions checked later come from the swap and not from
    // the deal.
    harness.advance(1.5f);
    auto& chi = seat->GetChi1Cards();
    const std::string before = indexes(chi);
    GMCard* second = chi.at(1);
    GMCard* fourth = chi.at(3);
    // Place and z order are copied now, because the swap gives them to the other card.
    const eng::Vec2 placeOfSecond = second->getGMDefautlPos();
    const int zOfSecond = second->getLocalZOrder();
    seat->Me_Swap2GMCard(fourth, second);
    const Values v = thirteen();
    // The list itself is reordered: 4 8 12 16 20 becomes 4 16 12 8 20.
    EXPECT_EQ(indexes(chi), v[0] + " " + v[3] + " " + v[2] + " " + v[1] + " " + v[4]) << before;
    EXPECT_EQ(fourth->getGMDefautlPos(), placeOfSecond);
    EXPECT_EQ(fourth->getLocalZOrder(), zOfSecond);
    harness.advance(0.2f);
    expectNear(fourth->getPosition(), placeOfSecond);

    // Between chis, each takes the other's place in its list.
    GMCard* front = seat->GetChi3Cards().at(0);
    // After the first swap the fourth card stands at position 1 of chi 1, so that is where the
    // front card must go.
    seat->Me_Swap2GMCard(front, fourth);
    EXPECT_EQ(seat->GetChi1Cards().at(1), front);
    EXPECT_EQ(seat->GetChi3Cards().at(0), fourth);
}

TEST_F(MauBinhSeat, ResultEffects)
{
    eng::Node* effects = seat->getRootNodeEffect();
    seat->showSpecialCase(origin, 17);
    seat->showSpecialCase(origin, 17);
    int pictures = 0;
    // Children are counted by name, because a lookup by name would not reveal a second picture.
    for (eng::Node* child : effects->getChildren()) pictures += child->getName() == "showSpecialCase" ? 1 : 0;
    EXPECT_EQ(pictures, 1);
    effects->removeAllChildren();
    // 17 above has a picture, while 14 and 23 must add nothing.
    seat->showSpecialCase(origin, 14);
    seat->showSpecialCase(origin, 23);
    EXPECT_EQ(effects->getChildByName("showSpecialCase"), nullptr);

    struct Win { int n; const char* text; eng::Color4B colour; };
    // The sign is written apart from the number, and zero takes the plus sign and the colour that
    // goes with it.
    for (const Win& w : {Win{-2, "- 2 Chi", eng::Color4B(238, 39, 6, 255)}, Win{0, "+ 0 Chi", eng::Color4B(71, 241, 151, 255)}}) {
        SCOPED_TRACE(w.n);
        seat->showChiWin(origin, w.n);
        // The cast gives null both when the child is absent and when it is of another type, so one
        // check covers both.
        auto* label = dynamic_cast<eng::Label*>(effects->getChildByName("showChiWin"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), w.text);
        EXPECT_EQ(label->getTextColor(), w.colour);
    }
    harness.advance(2.1f);
    EXPECT_EQ(effects->getChildByName("showChiWin"), nullptr) << "removed after 2 s";

    seat->showChiType(true, origin, 13, 1.0f);
    EXPECT_EQ(effects->getChildByName("showChiType"), nullptr) << "kinds 1 to 12 only";
    seat->showChiType(true, origin, 5, 1.0f);
    EXPECT_NE(effects->getChildByName("showChiType"), nullptr);
}

TEST_F(MauBinhSeat, MoneyEffectFonts)
{
    eng::Node* effects = seat->getRootNodeEffect();
    struct Case { double amount; const char* font; float y; size_t lights; };
    // An amount of zero is shown in a different font and at a different height from a loss, so it
    // does not count as one.
    for (const Case& c : {Case{0, "fonts/font_vang.fnt", 17, 0}, Case{-500, "fonts/font_do.fnt", 5, 0}}) {
        SCOPED_TRACE(c.amount);
        const size_t before = effects->getChildren().size();
        seat->runEffectMoney(origin, c.amount);
        eng::Node* holder = effects->getChildByName("runEffectMoneyHolder");
        ASSERT_NE(holder, nullptr);
        auto* label = dynamic_cast<eng::LabelBMFont*>(holder->getChildByName("runEffectMoney"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getFntFile(), c.font);
        EXPECT_FLOAT_EQ(label->getPosition().y, c.y);
        EXPECT_LE(effects->getChildren().size(), before + 1) << "no light, and the earlier effect replaced";
    }
}

TEST_F(MauBinhSeat, SortingLabelWaitsThenBlinks)
{
    // The last argument is the delay: nothing shows at 1.9 s, the label is there at 2.1 s and has
    // begun to fade at 3.1 s.
    seat->showTextSorting(origin, true, false, 2.0f);
    eng::Sprite* label = seat->getSortingLabel();
    harness.advance(1.9f);
    EXPECT_FALSE(label->isVisible());
    harness.advance(0.2f);
    EXPECT_TRUE(label->isVisible());
    harness.advance(1.0f);
    EXPECT_LT(label->getOpacity(), 255) << "fading out";
    // Switching it off has to work in the middle of the blinking and at once, without advancing
    // the clock.
    seat->showTextSorting(origin, false, false, 0);
    EXPECT_FALSE(label->isVisible());
}

TEST_F(MauBinhSeat, FouledMarkTrackedActionsAndReset)
{
    EXPECT_FALSE(seat->getCrashAllCard());
    seat->runEffectdistributeCardsForGuest(origin);
    seat->setCrashAllCard(true);
    EXPECT_TRUE(seat->getCrashAllCard());

    seat->runGMActionEffectCard(eng::DelayTime::create(5.0f));
    seat->runGMActionEffectCard(eng::DelayTime::create(5.0f));
    EXPECT_EQ(seat->trackedActionCount(), 1u) << "a new tracked action stops the ones before";
    seat->setCountSapCaLang(2);

    // The reset empties the chi lists but keeps the card nodes, hidden, in the pool. Tracked
    // actions, the counter and the fouled mark go with it, so nothing carries over into the next
    // deal.
    seat->resetCardEndGame();
    EXPECT_TRUE(seat->getAllCards().empty());
    EXPECT_EQ(seat->trackedActionCount(), 0u);
    EXPECT_EQ(seat->getCountSapCaLang(), 0);
    for (GMCard* card : seat->getPool()) EXPECT_FALSE(card->isVisible());
    // The next deal reuses the pool.
    seat->runEffectdistributeCardsForGuest(origin);
    // Still 13 and not 26, so no new nodes were made for the second deal.
    EXPECT_EQ(seat->getPool().size(), 13u);
    EXPECT_FALSE(seat->getCrashAllCard());
}

TEST_F(MauBinhSeat, ComparisonShowsOneChiThenPutsItBack)
{
    // Place 0 is not mirrored, so the values below stay in the order given.
    seat->setIndex(0);
    seat->runEffectdistributeCardsForGuest(origin);
    harness.advance(1.5f);
    const Values values{"30", "31", "32"};
    bool called = false;
    // The 0.5 s is the wait before the chi is shown. At 0.6 s the callback has run and the other
    // chis are hidden, at 1.1 s the cards have grown to 0.85, and by 3.1 s every card is visible
    // again.
    seat->Guest_ShowCardEndGameChiWithDelay(origin, 3, values, 0.5f, 1.0f, [&] { called = true; });
    harness.advance(0.6f);
    EXPECT_TRUE(called);
    EXPECT_EQ(indexes(seat->GetChi3Cards()), "30 31 32");
    for (GMCard* card : seat->GetChi1Cards()) EXPECT_FALSE(card->isVisible()) << "the other chis hide";
    harness.advance(0.5f);
    EXPECT_NEAR(seat->GetChi3Cards().at(0)->getScale(), 0.85f, 1e-3);
    harness.advance(2.0f);
    for (GMCard* card : seat->getAllCards()) EXPECT_TRUE(card->isVisible()) << "all shown again";
}

}  // namespace
