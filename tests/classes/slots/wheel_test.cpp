// The lucky wheel on the window harness with the test clock: its information reply and layout,
// the turn to the server's prize (the rotate-to trace), the spin counts, purchases and history.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/screens/GMMenuMiniLayer.h"
#include "Classes/slots/PopupHistoryVQMM.h"
#include "Classes/slots/VongQuayMayMan.h"
#include "Classes/slots/VongQuayRules.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/actions/RotateTo.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RecyclingListView.h"
#include "support/MiniWindowHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using Strings = std::vector<std::string>;

// Calls record with each index from 0 and puts the array separator between the results, none
// before the first or after the last. A count of 0 gives an empty text.
std::string records(int count, const std::function<std::string(int)>& record)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? SEPERATOR_ARRAY : "") + record(i);
    return text;
}

// Prize i has id 100 + i; prizes 3 and 11 are extra spins.
std::string info(int spins, int prizes = 12, int packages = 5)
{
    // The first field is 2 for an extra spin and 0 otherwise. The fourth is the id by which a spin
    // reply names its prize, so a reply with 110 means prize 10.
    auto prize = [](int i) {
        return std::to_string(i == 3 || i == 11 ? 2 : 0) + SEPERATOR_ELEMENT + "P" + std::to_string(i) + SEPERATOR_ELEMENT + "" +
               SEPERATOR_ELEMENT + std::to_string(100 + i) + SEPERATOR_ELEMENT + "1000";
    };
    // Package 0 is 5 spins against 10000 and package 4 is 25 against 50000. The purchase request
    // names a package by its spin count, not by its index.
    auto package = [](int i) { return std::to_string(5 * (i + 1)) + SEPERATOR_ELEMENT + std::to_string(10000 * (i + 1)); };
    // Three blocks make up the reply: the spin count with the pot, the prizes, then the packages.
    // The third head field, 123456, is what the pot label shows as 123.456.
    return std::to_string(spins) + SEPERATOR_ELEMENT + "0" + SEPERATOR_ELEMENT + "123456" + SEPERATOR_DIFF_ARRAY +
           records(prizes, prize) + SEPERATOR_DIFF_ARRAY + records(packages, package);
}

float mod360(float degrees)
{
    // fmod keeps the sign of its input, so a negative remainder needs one more turn: -370 gives
    // -10 and then 350.
    const float m = std::fmod(degrees, 360.0f);
    return m < 0 ? m + 360 : m;
}

TEST(WheelRules, ItemsSitThirtyDegreesApartAndStopsBringEachUnderTheNeedle)
{
    // Prize 0 keeps x at half of 400 and lies 130 below half in y, 200 - 130 = 70.
    const auto first = VongQuayRules::placeItem(0, 400, 400);
    EXPECT_NEAR(first.at.x, 200, 1e-3);
    EXPECT_NEAR(first.at.y, 70, 1e-3) << "prize 0 at the bottom";
    EXPECT_FLOAT_EQ(first.rotation, -180);
    // Each item is turned 30 degrees further than the one before: -180 + 11 * 30 = 150.
    EXPECT_FLOAT_EQ(VongQuayRules::placeItem(11, 400, 400).rotation, 150);
    // Angles are compared modulo one turn, since only the resting direction matters: prize 7 gives
    // 180 - 210 = -30, the same as 330.
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(mod360(VongQuayRules::stopAngle(i)), mod360(180 - 30.0f * i)) << i;
    // 4320 is twelve whole turns, so taking it off adds spinning without moving the stop: 180 -
    // 330 = -150, which is 210.
    EXPECT_FLOAT_EQ(mod360(VongQuayRules::stopAngle(11) - 4320), 210);

    struct Case
    {
        int count;
        // One y for each expected button. The first three share the upper row at -36 and the next
        // three the row at -110, so a count of 7 still gives six places.
        std::vector<float> ys;
    } cases[] = {{1, {-36}}, {3, {-36, -36, -36}}, {4, {-36, -36, -110, -110}}, {5, {-36, -36, -36, -110, -110}},
                 {7, {-36, -36, -36, -110, -110, -110}}};
    for (const Case& c : cases) {
        const auto at = VongQuayRules::packageLayout(c.count, 300);
        // The sizes must match before the loop below indexes both lists, hence an assertion that
        // ends the test.
        ASSERT_EQ(at.size(), c.ys.size()) << c.count;
        for (size_t i = 0; i < at.size(); ++i) EXPECT_FLOAT_EQ(at[i].y, c.ys[i]) << c.count << " " << i;
    }
    const auto five = VongQuayRules::packageLayout(5, 300);
    // The two buttons of the second row sit 85 either side of 300.
    EXPECT_FLOAT_EQ(five[3].x, 215);
    EXPECT_FLOAT_EQ(five[4].x, 385);
}

TEST(WheelRules, RotateToStartsFromTheAngleModuloOneTurnAndTakesTheShortWayOnce)
{
    // The disc ends where its target lies, whatever angle it starts from.
    eng::TestHarness harness;
    eng::Scene* scene = eng::Scene::create();
    harness.enterScene(scene);
    // The starts cover more than one turn backwards, more than two turns forwards and no turn at
    // all. The final direction has to be the same for each.
    for (float start : {-370.0f, 725.0f, 0.0f}) {
        eng::Sprite* disc = eng::Sprite::create();
        scene->addChild(disc);
        disc->setRotation(start);
        disc->runAction(eng::RotateTo::create(5, VongQuayRules::stopAngle(11) - 4320));
        // Slightly longer than the 5 second action, so the angle is read after it has ended.
        harness.advance(5.1);
        EXPECT_NEAR(mod360(disc->getRotation()), 210, 0.01) << start;
    }
}

// Opens the lucky wheel through the mini menu on a test screen. The tests then play the server:
// they tap a button, read what was sent, deliver a reply and advance the clock to see the window
// react.
class Wheel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bench.start());
        ASSERT_TRUE(testsupport::loadDialogSheets(bench.harness()));
        // The window is registered before the menu callback that opens it.
        VongQuayMayMan::registerInRegistry();
        bench.screen()->getGMMenuMiniLayer()->cbVongQuay();
        // The window is awaited rather than expected at once. The lambda sets w on each try and
        // goes on waiting while the child is missing, is of another type or has no disc yet.
        ASSERT_TRUE(bench.harness().runUntil([&] {
            w = dynamic_cast<VongQuayMayMan*>(bench.screen()->getChildByName(kNameMiniVongQuay));
            return w && w->getDisc();
        }));
    }
    // The registry is a singleton that outlives the fixture, so it is cleared to keep this
    // registration out of the next test.
    void TearDown() override { GMRegistry::getInstance()->clear(); }
    // Delivers a text that is already joined. Information and history replies mix several
    // separators, which the plain field list of bench.deliver does not express.
    void deliverText(const char* code, const std::string& text, bool success = true)
    {
        bench.deliver(testsupport::MiniWindowHarness::messageText(code, success, text));
    }
    void tap(eng::Node* node) { testsupport::tapNode(bench.harness(), node); }

    testsupport::MiniWindowHarness bench;
    // Points into the screen's node tree and is not owned here. Do not use it after the close
    // button has taken the window off the screen.
    VongQuayMayMan* w = nullptr;
};

TEST_F(Wheel, TheWindowShowsWithItsFirstInformationAndSpinsToTheServersPrize)
{
    // sentMini hands over what was sent since its last call, so each check sees only the requests
    // made after the previous one.
    EXPECT_EQ(bench.sentMini(), Strings{"2200 VQMM|0"});
    EXPECT_FALSE(w->isVisible());
    // No spins, eleven prizes and seven packages: the wheel needs exactly twelve prizes, but a bad
    // prize list must not keep the window hidden or the packages from being shown.
    deliverText(CMD_WHEEL_INFO, info(0, 11, 7));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->getItems().empty()) << "eleven prizes build no wheel";
    EXPECT_EQ(w->getPackageButtons().size(), 6u) << "seven packages show the first six";
    // With no spins left the tap ends in a toast and no request goes out.
    tap(w->getSpinButton());
    EXPECT_TRUE(bench.sentMini().empty());
    EXPECT_EQ(bench.screen()->toastText(), "Không đủ lượt quay, vui lòng mua thêm!");

    // A later information reply fills in what the first could not, in the same window.
    deliverText(CMD_WHEEL_INFO, info(2));
    ASSERT_EQ(w->getItems().size(), 12u);
    EXPECT_EQ(w->getPackageButtons().size(), 5u);
    EXPECT_EQ(w->getSpinsLabel()->getString(), "2");
    EXPECT_EQ(w->getPotLabel()->getString(), "123.456");

    tap(w->getSpinButton());
    EXPECT_EQ(bench.sentMini(), Strings{"2602 100001"});
    // The button stays off from the request until the result has faded, so one spin cannot be
    // asked for twice.
    EXPECT_FALSE(w->getSpinButton()->isEnabled());
    // Starting more than one turn back checks that the stop does not depend on where the idle
    // turning left the disc.
    w->getDisc()->setRotation(-370);
    bench.deliver(CMD_WHEEL_SPIN, {"1", "110", "0"});  // a money prize
    bench.harness().advance(5.05);
    EXPECT_NEAR(mod360(w->getDisc()->getRotation()), mod360(180 - 30 * 10), 0.5) << "prize 10 under the needle";
    EXPECT_GT(w->getResultFrame()->getOpacity(), 0);
    // A money prize makes the window ask for the new balance, on the main connection rather than
    // the mini one.
    EXPECT_EQ(bench.sentMain(), Strings{"121002 100001"});
    EXPECT_FALSE(w->getSpinButton()->isEnabled());
    bench.harness().advance(2.8);
    EXPECT_TRUE(w->getSpinButton()->isEnabled()) << "back once the result faded";
    EXPECT_EQ(w->getResultFrame()->getOpacity(), 0);
    // Taken 2.8 seconds after the result check. Another 7.5 brings the total to 10.3, just past
    // the point where the idle turning starts again.
    const float before = w->getDisc()->getRotation();
    bench.harness().advance(7.5);
    EXPECT_NE(w->getDisc()->getRotation(), before) << "the idle turning is back 10 s after the result";

    // A prize not on the wheel and a refusal: the button comes back at once.
    for (bool refused : {false, true}) {
        // The unknown prize comes first, and its reply leaves one spin, so the tap in the refusal
        // pass can still ask for a spin.
        tap(w->getSpinButton());
        refused ? bench.deliver(CMD_WHEEL_SPIN, {"Hết lượt"}, false) : bench.deliver(CMD_WHEEL_SPIN, {"1", "999", "0"});
        EXPECT_TRUE(w->getSpinButton()->isEnabled()) << refused;
    }
}

TEST_F(Wheel, AWonExtraSpinShowsOneLessWhileTurningAndTheServersCountAtTheResult)
{
    deliverText(CMD_WHEEL_INFO, info(0));
    tap(w->getPackageButtons()[0]);
    // Only the last message is compared, because the request sent on opening has not been
    // collected in this test.
    EXPECT_EQ(bench.sentMini().back(), "2601 5");
    bench.deliver(CMD_WHEEL_SPIN_COUNT, {"5", "90000", "7"});
    EXPECT_EQ(bench.screen()->toastText(), "Bạn được cộng 5 lượt quay!");
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 90000);

    tap(w->getSpinButton());
    // The server's total of 5 already includes the won spin. Showing 4 during the turn keeps the
    // label from giving the prize away.
    bench.deliver(CMD_WHEEL_SPIN, {"5", "111", "0"});  // prize 11, an extra spin: 4 used + 1 won
    EXPECT_EQ(w->getSpinsLabel()->getString(), "4");
    bench.harness().advance(2);
    tap(w->getPackageButtons()[0]);
    bench.deliver(CMD_WHEEL_SPIN_COUNT, {"10", "80000", "7"});  // bought during the turn
    // The purchase raises the server's total to 10, but the won spin is still held back until the
    // disc stops, so 10 - 1 is shown.
    EXPECT_EQ(w->getSpinsLabel()->getString(), "9");
    // Together with the 2 seconds above this makes 5.1, just past the end of the turn.
    bench.harness().advance(3.1);
    EXPECT_EQ(w->getSpinsLabel()->getString(), "10") << "the server's count, not a local +1";
    EXPECT_TRUE(bench.sentMain().empty()) << "an extra spin asks for no balance";

    // A purchase reply that leaves the balances out (or sends junk) keeps them; a negative one is 0.
    GM_ME_Data& me = GMCommon::getInstance()->mMe;
    tap(w->getPackageButtons()[0]);
    bench.deliver(CMD_WHEEL_SPIN_COUNT, {"15"});
    EXPECT_EQ(me.mMoney1, 80000);
    EXPECT_EQ(me.mMoney2, 7);
    tap(w->getPackageButtons()[0]);
    bench.deliver(CMD_WHEEL_SPIN_COUNT, {"20", "nan", "-4"});
    EXPECT_EQ(me.mMoney1, 80000);
    EXPECT_EQ(me.mMoney2, 0);
}

TEST_F(Wheel, TheHistoryOpensOnceAndCloseUnsubscribes)
{
    deliverText(CMD_WHEEL_INFO, info(1));
    // Throws away the opening request so that the next check sees only the history request.
    bench.sentMini();
    tap(w->getHistoryButton());
    // The second tap comes while the popup is open and must neither send another request nor add
    // another popup.
    tap(w->getHistoryButton());
    EXPECT_EQ(bench.sentMini(), Strings{"2603 100001"});
    auto* popup = dynamic_cast<PopupHistoryVQMM*>(bench.screen()->getChildByName(VongQuayMayMan::kNameHistory));
    ASSERT_NE(popup, nullptr);
    // One history record of eight fields. The empty fourth field is written out so that the later
    // ones keep their places.
    const std::string row = std::string("A1") + SEPERATOR_ELEMENT + "Quay" + SEPERATOR_ELEMENT + "5000" + SEPERATOR_ELEMENT +
                            "" + SEPERATOR_ELEMENT + "0" + SEPERATOR_ELEMENT + "0" + SEPERATOR_ELEMENT + "200000000000" +
                            SEPERATOR_ELEMENT + "10:00";
    deliverText(CMD_WHEEL_HISTORY, row + SEPERATOR_ARRAY + row);
    EXPECT_EQ(popup->getList()->getRowCount(), 2u);
    // A long description wraps and its row grows to fit it; the next row starts under it.
    std::string longRow = row;
    const std::string words = "Quay trúng thưởng lớn trong ngày hội vòng quay may mắn ";
    longRow.replace(longRow.find("Quay"), 4, words + words + words);
    // This reply replaces the rows of the one before: the count becomes 3, not 2 + 3.
    deliverText(CMD_WHEEL_HISTORY, row + SEPERATOR_ARRAY + longRow + SEPERATOR_ARRAY + row);
    eng::ui::RecyclingListView* list = popup->getList();
    ASSERT_EQ(list->getRowCount(), 3u);
    // All three widgets are checked first because the lines below use them without a test for
    // null.
    ASSERT_TRUE(list->getRowWidget(0) && list->getRowWidget(1) && list->getRowWidget(2));
    EXPECT_FLOAT_EQ(list->getRowWidget(0)->getContentSize().height, 50);
    EXPECT_GT(list->getRowWidget(1)->getContentSize().height, 70);
    // The y axis points up, so the lower edge of one row has to meet the upper edge of the next,
    // leaving no gap or overlap around the tall row.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_FLOAT_EQ(list->getRowWidget(i)->getBoundingBox().getMinY(), list->getRowWidget(i + 1)->getBoundingBox().getMaxY());
    EXPECT_NE(eng::TestHarness::findByText(words + words + words, list->getRowWidget(1)), nullptr);
    // A small amount is written out in full with dots, while a very large one takes the form of
    // convertMoney.
    EXPECT_EQ(PopupHistoryVQMM::amountText(5000), "5.000");
    EXPECT_EQ(PopupHistoryVQMM::amountText(200000000000.0), GMCommon::convertMoney(200000000000.0));

    tap(popup->getCloseButton());
    // The popup is looked for one frame after the tap.
    bench.harness().runFrames(1);
    EXPECT_EQ(bench.screen()->getChildByName(VongQuayMayMan::kNameHistory), nullptr);
    tap(w->getCloseButton());
    // Closing names the same subject, VQMM|0, as the request sent on opening, with command 2220 in
    // place of 2200.
    EXPECT_EQ(bench.sentMini(), Strings{"2220 VQMM|0"});
    EXPECT_EQ(bench.screen()->getChildByName(kNameMiniVongQuay), nullptr);
}

}  // namespace
