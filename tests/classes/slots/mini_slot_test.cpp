// The floating three-by-three slots on the window harness with the test clock: opened from the
// launcher, the pots and their display, the spin from the charge to the effect and its hold, the
// refusals, rooms and auto spin, the popups and the quit; game 21 the same with its own names.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/screens/GMMenuMiniLayer.h"
#include "Classes/slots/GMMiniSlot.h"
#include "Classes/slots/GMRolller.h"
#include "Classes/slots/GMRolllerGroup.h"
#include "Classes/slots/SlotChonDongPopup.h"
#include "Classes/slots/SlotHuongDanPopup.h"
#include "Classes/slots/SlotLineTables.h"
#include "Classes/slots/SlotListPopup.h"
#include "Classes/slots/SlotPopupRules.h"
#include "Classes/ui/GMBaseListView.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMToast.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ListView.h"
#include "support/MiniWindowHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Strings = std::vector<std::string>;

// The separator depends on a flag, not on whether the text is still empty, because the rows below
// begin with an empty field whose separator must stay: with a comma, {"", "100"} gives ",100".
// Losing it would shift the later fields by one.
std::string joined(const char* separator, std::initializer_list<std::string> parts)
{
    std::string text;
    bool first = true;
    for (const std::string& part : parts) {
        text += (first ? "" : separator) + part;
        first = false;
    }
    return text;
}

// Compares whole requests, command and data together, and ignores their order, so a pot poll that
// comes in between does not disturb the check.
bool holds(const Strings& sent, const std::string& request)
{
    return std::find(sent.begin(), sent.end(), request) != sent.end();
}

// The parameter is the game index, 20 or 21. The tests run once for each, and what differs between
// the two is picked by comparing with 20.
class MiniSlot : public ::testing::TestWithParam<int>
{
protected:
    // The sheets and the registry entry must be in place before the launcher is asked for the
    // window. The last call empties the list of requests sent while opening, so a test starts with
    // none.
    void SetUp() override
    {
        ASSERT_TRUE(bench.start());
        ASSERT_TRUE(testsupport::loadDialogSheets(bench.harness()));
        ASSERT_TRUE(testsupport::loadSheet(bench.harness(), kPathRes, kKeyRes));
        GMMiniSlot::registerInRegistry();
        w = open();
        ASSERT_NE(w, nullptr);
        bench.sentMini();
    }
    void TearDown() override { GMRegistry::getInstance()->clear(); }

    int game() const { return GetParam(); }
    const GMMiniSlot::Theme& theme() const { return game() == 20 ? GMMiniSlot::farm() : GMMiniSlot::diamonds(); }
    // Opens the window the way a player does, through the launcher. It appears some frames later,
    // so the harness runs until the screen has a child of the theme's name and its reels exist.
    // The result is null if no such window turns up; callers check it before use.
    GMMiniSlot* open()
    {
        GMMenuMiniLayer* launcher = bench.screen()->getGMMenuMiniLayer();
        game() == 20 ? launcher->cbNongTraiVuiVe() : launcher->cbthanQuayKimCuong();
        GMMiniSlot* window = nullptr;
        bench.harness().runUntil([&] {
            window = dynamic_cast<GMMiniSlot*>(bench.screen()->getChildByName(theme().windowName));
            return window && window->getRolller();
        });
        return window;
    }
    std::string g() const { return std::to_string(game()); }
    // A "221" success: symbols, lines, win class, pot, charged, won.
    void spinReply(const std::string& symbols, const std::string& lines, int winClass, const std::string& pot,
                   const std::string& charged, const std::string& won)
    {
        // The order of the eleven fields is fixed: game, two zeros, symbols, lines, win class,
        // pot, charged, won and two more zeros. This sends a success; a refusal has to be built by
        // hand.
        bench.deliver(CMD_MINISLOT_SPIN, {g(), "0", "0", symbols, lines, std::to_string(winClass), pot, charged, won, "0", "0"});
    }
    // Frames of game time until the reels have stopped and the result shows: the effect of that
    // index is visible (or, with none, the spin is over).
    bool untilResult(int effect)
    {
        // At most 1200 steps of a sixtieth, 20 seconds of game time. The check comes before the
        // step, so a result that already shows costs no time. Small steps also keep the caller
        // within about a frame of the moment the effect appears, which the hold timing depends on.
        for (int i = 0; i < 1200; ++i) {
            if (effect >= 0 ? w->getEffect(effect)->isVisible() : !w->getRolller()->getIsRolling()) return true;
            bench.harness().advance(1.0 / 60);
        }
        return false;
    }
    // What a spin sent on the mini connection, the pot polls left out.
    Strings sentSpins()
    {
        // Pot polls go out on their own clock and would break an exact comparison of the list.
        // Reading the list also empties it, so each call returns what was sent since the last one.
        Strings sent = bench.sentMini();
        std::erase_if(sent, [&](const std::string& request) { return request == "224 " + g(); });
        return sent;
    }
    std::string toast() const
    {
        // The toast hangs on the window's background, not on the screen. With no toast, or one
        // without a label, the text is empty.
        auto* shown = dynamic_cast<GMToast*>(w->getBackground()->getChildByName(GMMiniSlot::kNameToast));
        return shown && shown->getLabel() ? shown->getLabel()->getString() : "";
    }
    std::string text(const char* key) const { return GMCommon::getInstance()->getStringforKey(key); }
    void tap(eng::Node* node) { testsupport::tapNode(bench.harness(), node); }
    // The state after a spin has ended or been refused: the button is opaque and takes taps again,
    // and auto spin is off both in the reels and in the tag of its button.
    void expectSpinBack()
    {
        EXPECT_EQ(w->getSpinButton()->getOpacity(), 255);
        EXPECT_TRUE(w->getSpinButton()->isTouchEnabled());
        EXPECT_FALSE(w->getRolller()->getIsAutoSpin());
        EXPECT_EQ(w->getAutoSpinButton()->getTag(), 0);
    }

    testsupport::MiniWindowHarness bench;
    // Points to the window the screen holds. It goes stale when the window is closed, so a test
    // that reopens the window must assign it again.
    GMMiniSlot* w = nullptr;
    // Nine symbols, three to a row with the top row first: 1 2 3, then 4 4 4, then 5 0 2.
    const std::string kNine = "1,2,3,4,4,4,5,0,2";
};

TEST_P(MiniSlot, OpeningSubscribesPollsThePotsAndQuitSendsNothing)
{
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(bench.screen()->IsShowDialogWaitingMiniGame());
    EXPECT_EQ(w->getName(), theme().windowName);
    // The requests of the first opening were dropped in SetUp, so the window is closed and opened
    // again to see them.
    w->Close();
    w = open();
    ASSERT_NE(w, nullptr);
    const Strings sent = bench.sentMini();
    EXPECT_TRUE(holds(sent, "220 " + g() + "|100001")) << ::testing::PrintToString(sent);
    EXPECT_TRUE(holds(sent, "224 " + g()));
    // The poll repeats every two seconds: none is sent by 1.9 s, and exactly one by 2.1 s.
    bench.harness().advance(1.9);
    EXPECT_FALSE(holds(bench.sentMini(), "224 " + g()));
    bench.harness().advance(0.2);
    EXPECT_EQ(bench.sentMini(), Strings{"224 " + g()});

    tap(w->getQuitButton());
    // The window leaves the screen a little after the tap, so frames must run before it is looked
    // up.
    bench.harness().runFrames(2);
    EXPECT_EQ(bench.screen()->getChildByName(theme().windowName), nullptr);
    EXPECT_TRUE(bench.sentMini().empty()) << "no unsubscribe";
    w = open();
    ASSERT_NE(w, nullptr);
    const Strings again = bench.sentMini();
    EXPECT_TRUE(holds(again, "220 " + g() + "|100001"));
    EXPECT_TRUE(holds(again, "224 " + g()));
}

TEST_P(MiniSlot, PotsShowTheCurrentRoomAndCountOnlyFromAValueAboveZero)
{
    // A start value unlike the 777 of the reply, so the check below cannot pass by accident.
    GMCommon::getInstance()->mMe.mMoney1 = 1000;
    // Pots are taken over just when there is one for each of the three rooms. The balance in the
    // same reply does not depend on that.
    bench.deliver(CMD_MINISLOT_SUBSCRIBE, {g(), "5000,6000", "777"});
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 777) << "the balance is set all the same";
    EXPECT_EQ(w->getRoomPots()[0], 0) << "two pot parts change no pot";
    bench.deliver(CMD_MINISLOT_SUBSCRIBE, {g(), "5000,6000,7000", "777"});
    EXPECT_EQ(w->getPotLabel()->getString(), "5.000") << "a subscription jumps";
    bench.deliver(CMD_MINISLOT_JACKPOTS, {g(), "9000,6000,7000"});
    // A quarter of a second in, the count from 5000 to 9000 is still under way, so the label shows
    // neither end. At 0.75 s it has arrived.
    bench.harness().advance(0.25);
    EXPECT_NE(w->getPotLabel()->getString(), "9.000") << "a pot reply counts from a value above 0";
    EXPECT_NE(w->getPotLabel()->getString(), "5.000");
    bench.harness().advance(0.5);
    EXPECT_EQ(w->getPotLabel()->getString(), "9.000");
    // The 6000 was stored while room 0 was showing: a reply updates the pots of all three rooms,
    // and the label shows the current one.
    tap(w->getRoomButton(1));
    EXPECT_EQ(w->getPotLabel()->getString(), "6.000") << "a room change jumps";
    EXPECT_EQ(w->getGameBet(), 1000);
    EXPECT_EQ(w->getRoomIndex(), 1);
    EXPECT_EQ(w->getRoomLabel(1)->getColor(), eng::Color3B(255, 255, 0));
    EXPECT_EQ(w->getRoomLabel(0)->getColor(), eng::Color3B::WHITE);
}

TEST_P(MiniSlot, ASpinIsChargedAtOnceStopsOnItsSymbolsAndHoldsByWinClass)
{
    // The win class picks the effect and the hold, but not by the same number: class 1 shows
    // effect 2, class 2 effect 3 and class 3 effect 1. Class 0 shows effect 0 if money was won and
    // none otherwise.
    struct Case
    {
        int winClass;
        const char* won;
        int effect;  // -1: none
        float seconds;
    } cases[] = {{0, "500", 0, 1.0f}, {1, "0", 2, 3.0f}, {2, "9000", 3, 3.0f}, {3, "50000", 1, 5.0f}, {0, "0", -1, 1.0f}};
    GMCommon::getInstance()->mMe.mMoney1 = 100000;
    // The expected balance, kept beside the real one: five spins at 2000 each take it from 100000
    // to 90000.
    double balance = 100000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winClass);
        tap(w->getSpinButton());
        // Nothing was deselected, so the request names all twenty lines, 0 to 19.
        std::string lines;
        for (int i = 0; i < 20; ++i) lines += (i ? "," : "") + std::to_string(i);
        EXPECT_EQ(sentSpins(), Strings{"221 " + g() + "|0|" + lines});
        // The button is already dimmed and blocked here, before any reply, so a second tap cannot
        // send another spin.
        EXPECT_EQ(w->getSpinButton()->getOpacity(), 150);
        EXPECT_FALSE(w->getSpinButton()->isTouchEnabled());
        spinReply(kNine, "0,0," + std::string(c.won), c.winClass, "123456", "2000", c.won);
        // The charge is the one named in the reply. The win is not added here, and the expected
        // balance goes down even for the spin that won 50000.
        balance -= 2000;
        EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, balance) << "charged at once";
        EXPECT_TRUE(w->getRolller()->getIsRolling());
        ASSERT_TRUE(untilResult(c.effect)) << "the reels did not stop";
        EXPECT_EQ(w->getPotLabel()->getString(), "123.456");
        for (int i = 0; i < 4; ++i) EXPECT_EQ(w->getEffect(i)->isVisible(), i == c.effect) << i;
        std::vector<int> shown;  // top row first, as sent
        // Row 0 of a strip is the bottom cell, while the reply starts with the top row, so the
        // rows are read from 2 down to 0.
        for (int row = 2; row >= 0; --row)
            for (GMRolllerGroup* strip : w->getRolller()->getStrips()) shown.push_back(strip->getItem(row)->getIndexOfItems());
        EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 4, 4, 5, 0, 2}));
        if (c.effect >= 0) {
            auto* money = dynamic_cast<eng::Label*>(w->getEffect(c.effect)->getChildByName("lbMoney"));
            // The amount is shown with dots between the thousands: 9000 reads "+9.000".
            EXPECT_EQ(money->getString(), "+" + GMCommon::addDot(std::stod(c.won)));
            // The effect and the hold end together: the spin button comes back with it.
            bench.harness().advance(c.seconds - 0.15f);
            EXPECT_TRUE(w->getEffect(c.effect)->isVisible());
            EXPECT_FALSE(w->getSpinButton()->isTouchEnabled()) << "still holding";
            // The two checks lie about 0.15 s on either side of the end: for a hold of 3 s, at
            // 2.85 s and at 3.15 s. A frame of delay in finding the effect fits inside that
            // margin.
            bench.harness().advance(0.3);
            EXPECT_FALSE(w->getEffect(c.effect)->isVisible());
            EXPECT_TRUE(w->getSpinButton()->isTouchEnabled()) << "held " << c.seconds << " s";
        }
        const Strings main = bench.sentMain();
        // After a win the balance is asked from the server on the main connection; a spin that won
        // nothing sends no such request.
        EXPECT_EQ(holds(main, "121002 100001"), std::string(c.won) != "0") << ::testing::PrintToString(main);
        EXPECT_TRUE(w->getSpinButton()->isTouchEnabled());
        EXPECT_EQ(w->getSpinButton()->getOpacity(), 255);
    }
}

TEST_P(MiniSlot, RefusedAndUnreadableSpinsBringTheButtonBackAndStopAutoSpin)
{
    // A refusal carries its own message and changes no money. Eight symbols, or an amount that is
    // not a finite number, fail while the reply is read, before the charge. Symbol 9 is a readable
    // number, so the 2000 are booked first and the reels reject it afterwards. Each of the four
    // unreadable successes asks for the balance.
    struct Case
    {
        std::vector<std::string> fields;
        bool success;
        double charged;  // booked before the reels refuse the symbols
        bool asksBalance;
    } cases[] = {
        {{g(), "Bạn không đủ tiền"}, false, 0, false},
        {{g(), "0", "0", "1,2,3,4,4,4,5,0", "", "0", "100", "2000", "0", "0", "0"}, true, 0, true},  // eight symbols
        {{g(), "0", "0", kNine, "", "0", "100", "nan", "0", "0", "0"}, true, 0, true},
        {{g(), "0", "0", kNine, "", "0", "100", "2000", "inf", "0", "0"}, true, 0, true},
        {{g(), "0", "0", "1,2,3,4,9,4,5,0,2", "", "0", "100", "2000", "0", "0", "0"}, true, 2000, true},  // no symbol 9
    };
    for (const Case& c : cases) {
        // A refusal has just two fields, so its message names the case; the others are named by
        // their symbols and, where present, the two amounts.
        SCOPED_TRACE(c.fields[c.fields.size() > 3 ? 3 : 1] + (c.fields.size() > 8 ? " " + c.fields[7] + " " + c.fields[8] : ""));
        GMCommon::getInstance()->mMe.mMoney1 = 50000;
        tap(w->getAutoSpinButton());
        ASSERT_TRUE(w->getRolller()->getIsAutoSpin());
        // Turning on auto spin has already sent a spin. Dropping it here means that a spin found
        // at the end can only come from auto spin going on after the failure.
        bench.sentMini();
        bench.sentMain();
        // Built by hand because the success flag and the number of fields differ between cases.
        GMJsonMessage reply = testsupport::MiniWindowHarness::messageText(CMD_MINISLOT_SPIN, c.success, "");
        std::string data;
        for (size_t i = 0; i < c.fields.size(); ++i) data += (i ? SEPERATOR_ELEMENT : "") + c.fields[i];
        reply.setDataReceiver(data);
        bench.deliver(reply);
        EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 50000 - c.charged);
        EXPECT_EQ(toast(), c.success ? text("slot_ketqua_loi") : "Bạn không đủ tiền");
        expectSpinBack();
        EXPECT_EQ(holds(bench.sentMain(), "121002 100001"), c.asksBalance);
        // Three seconds outlast the toast and also give auto spin time to send again if it had not
        // been stopped.
        bench.harness().advance(3);
        EXPECT_TRUE(toast().empty()) << "the toast goes after 2.5 s";
        EXPECT_FALSE(w->getRolller()->getIsRolling());
        EXPECT_TRUE(sentSpins().empty()) << "auto spin stopped";
    }
}

TEST_P(MiniSlot, RoomsChangeFreelyDuringASingleSpinButNotOnAutoSpin)
{
    bench.deliver(CMD_MINISLOT_SUBSCRIBE, {g(), "5000,6000,7000", "777"});
    tap(w->getSpinButton());
    tap(w->getRoomButton(2));
    EXPECT_EQ(w->getRoomIndex(), 2) << "allowed during a single spin";
    EXPECT_EQ(w->getPotLabel()->getString(), "7.000");
    // The spin was sent from room 0, so the 5500 belongs to that room. Room 2, now on show, must
    // keep its 7000 in the label and in the stored pots.
    spinReply(kNine, "", 0, "5500", "100", "0");
    ASSERT_TRUE(untilResult(-1));
    EXPECT_EQ(w->getPotLabel()->getString(), "7.000") << "the spin's pot was its own room's";
    EXPECT_EQ(w->getRoomPots()[2], 7000);
    // Lets the hold of one second pass, so that the tap on auto spin meets an idle window.
    bench.harness().advance(1.5);

    // Auto spin blocks both the room change and the line choice, each with its own text. The room
    // stays 2 and the popup stays hidden.
    tap(w->getAutoSpinButton());
    tap(w->getRoomButton(0));
    EXPECT_EQ(toast(), text("slot_chuyencuoc0"));
    EXPECT_EQ(w->getRoomIndex(), 2);
    tap(w->getLineButton());
    EXPECT_EQ(toast(), text("slot_chondong_tuquay"));
    EXPECT_FALSE(w->getLinePopup()->isVisible());
}

TEST_P(MiniSlot, PopupsAskTheirPagesAndReadTheLaunchersLocalEvents)
{
    // The two games use different prefixes for the local events their popups listen to.
    const std::string prefix = game() == 20 ? "NongTrai" : "ThanQuay";
    bench.sentMini();
    tap(w->getHistoryButton());
    EXPECT_EQ(bench.sentMini(), Strings{"222 " + g() + "|1|20"});
    SlotListPopup* history = w->getListPopup();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->replyCommand(), prefix + "LichsudanhPopup");
    // The head, game and a number, ends at SEPERATOR_DIFF_ARRAY; the rows behind it are parted by
    // SEPERATOR_ARRAY and their fields by SEPERATOR_ELEMENT.
    const std::string head = g() + SEPERATOR_ELEMENT + "4" + SEPERATOR_DIFF_ARRAY;
    // The second field is the bet on one line and the third the lines played. The bet shown is
    // their product, 1000 times three lines, or 3.000. The last field, the time, comes first on
    // screen.
    const std::string row1 = joined(SEPERATOR_ELEMENT, {"", "1000", "1,2,3", "", "", "2500", "10:00 28/12"});
    const std::string row2 = joined(SEPERATOR_ELEMENT, {"", "100", "", "", "", "0", "10:01 28/12"});
    // The launcher's handler re-posts "222" as the popup's local event.
    bench.deliver(testsupport::MiniWindowHarness::messageText(CMD_MINISLOT_HISTORY, true, head + row1 + SEPERATOR_ARRAY + row2));
    GMBaseListView* list = history->getListView();
    ASSERT_TRUE(bench.harness().runUntil([&] { return list->getList()->getRowCount() == 2; }));
    // Numbers the columns by the visible labels of a row, in child order, so hidden labels do not
    // count. `list` is captured by reference: once it is set to the honours list below, the same
    // helper reads that one. The row must exist; a missing column gives an empty text.
    auto cell = [&](size_t row, size_t column) {
        std::vector<std::string> texts;
        for (eng::Node* child : list->getList()->getRowWidget(row)->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child); label && label->isVisible()) texts.push_back(label->getString());
        return column < texts.size() ? texts[column] : "";
    };
    EXPECT_EQ(cell(0, 0), "10:00 28/12");
    EXPECT_EQ(cell(0, 1), "1.000");
    EXPECT_EQ(cell(0, 2), "3.000");
    EXPECT_EQ(cell(1, 2), "0") << "no lines, no bet";
    tap(history->getCloseButton());
    bench.harness().runFrames(2);
    EXPECT_EQ(w->getListPopup(), nullptr);

    tap(w->getHonoursButton());
    EXPECT_EQ(bench.sentMini(), Strings{"223 " + g() + "|0|1|20"});
    // The third field holds the name here, where a history row has its lines.
    const std::string named = joined(SEPERATOR_ELEMENT, {"", "100", "PhuNong", "", "", "900000", "09:00 28/12"});
    bench.deliver(testsupport::MiniWindowHarness::messageText(CMD_MINISLOT_HALL_OF_FAME, true, head + named));
    list = w->getListPopup()->getListView();
    ASSERT_TRUE(bench.harness().runUntil([&] { return list->getList()->getRowCount() == 1; }));
    EXPECT_EQ(cell(0, 2), "PhuNong") << "the honours show the name field as sent";
    EXPECT_EQ(cell(0, 3), "900.000");
    tap(w->getListPopup()->getCloseButton());
    bench.harness().runFrames(2);

    tap(w->getLineButton());
    SlotChonDongPopup* lines = w->getLinePopup();
    ASSERT_TRUE(lines->isVisible());
    ASSERT_EQ(lines->getLineButtons().size(), 20u);
    tap(lines->getPickButton(3));
    EXPECT_EQ(w->getRolller()->getLineSelected().size(), 1u);
    EXPECT_EQ(w->getRolller()->getLineSelected()[0].id, 0);
    EXPECT_EQ(w->getLineCountLabel()->getString(), "1");
    SlotChonDongPopup* other = SlotChonDongPopup::createFloating();
    other->setLines(SlotLineTables::linesOf(63), SlotLineTables::linesOf(63));
    EXPECT_TRUE(other->getLineButtons().empty()) << "25 lines build no items";
    // The line popup is just hidden on closing and can still be used through the same pointer. The
    // list popup is removed instead, and its getter then returns null.
    tap(lines->getCloseButton());
    EXPECT_FALSE(lines->isVisible());
    EXPECT_EQ(w->getRolller()->getLineSelected().size(), 1u) << "the choice stays";

    tap(w->getHelpButton());
    SlotHuongDanPopup* help = w->getHelpPopup();
    ASSERT_NE(help, nullptr);
    // With a single page there is nowhere to turn, so both arrows are disabled.
    EXPECT_EQ(help->getPages().size(), 1u);
    EXPECT_FALSE(help->getNextButton()->isEnabled());
    EXPECT_FALSE(help->getPreviousButton()->isEnabled());
    EXPECT_EQ(help->getPages().at(0)->getChildrenCount(), 6u);
}

// The window travels to the next screen with a list open (game 20 its history, game 21 its
// honours) and its help made: the list's handler moves with it, and the reply delivered on the
// new screen fills the rows. The old screen is gone by then, so a handler left on it would be a
// write into freed memory.
TEST_P(MiniSlot, AListCarriedToTheNextScreenIsAnsweredThere)
{
    const bool history = game() == 20;
    tap(history ? w->getHistoryButton() : w->getHonoursButton());
    SlotListPopup* list = w->getListPopup();
    ASSERT_NE(list, nullptr);
    w->onHelpButton();  // the list's layer takes every tap
    ASSERT_NE(w->getHelpPopup(), nullptr);
    // Kept for later, because the name is still needed after the list has been closed and its
    // pointer may no longer be used.
    const std::string local = list->replyCommand();
    EXPECT_TRUE(bench.screen()->hasGMEvent(local));

    testsupport::LauncherTestScreen* next = testsupport::LauncherTestScreen::create();
    ASSERT_NE(next, nullptr);
    GMCommon::getInstance()->replaceScene(bench.screen(), next);
    // The change of scene needs frames to complete. The checks that follow stop the test on
    // failure, since the rest relies on the window being on the new screen.
    bench.harness().runFrames(3);
    ASSERT_EQ(bench.harness().runningScene(), next);
    ASSERT_EQ(w->getParent(), next);
    // The same object as before, so the list moved along and was not built anew.
    ASSERT_EQ(w->getListPopup(), list);
    EXPECT_TRUE(next->hasGMEvent(local));

    const std::string head = g() + SEPERATOR_ELEMENT + "4" + SEPERATOR_DIFF_ARRAY;
    const std::string row = joined(SEPERATOR_ELEMENT, {"", "100", "PhuNong", "", "", "900000", "09:00 28/12"});
    // The reply is raised on the new screen itself, so the rows can be filled just through the
    // launcher's handler there and the list's own event. The same row is sent twice, and both
    // copies must appear.
    next->callGMEvent(history ? CMD_MINISLOT_HISTORY : CMD_MINISLOT_HALL_OF_FAME,
                      testsupport::MiniWindowHarness::messageText(history ? CMD_MINISLOT_HISTORY : CMD_MINISLOT_HALL_OF_FAME,
                                                                 true, head + row + SEPERATOR_ARRAY + row));
    GMBaseListView* rows = list->getListView();
    EXPECT_TRUE(bench.harness().runUntil([&] { return rows->getList()->getRowCount() == 2; }));

    // The help was opened last and is closed first. It stays attached and hidden, while the list
    // is removed and takes its event off the screen.
    tap(w->getHelpPopup()->getCloseButton());
    EXPECT_FALSE(w->getHelpPopup()->isVisible());
    tap(list->getCloseButton());
    bench.harness().runFrames(2);
    EXPECT_EQ(w->getListPopup(), nullptr);
    EXPECT_FALSE(next->hasGMEvent(local)) << "removed from the screen it went on";
}

INSTANTIATE_TEST_SUITE_P(Games, MiniSlot, ::testing::Values(20, 21));

TEST(SlotPopupRules, AFloatingBetCountsTheLinesNamed)
{
    EXPECT_EQ(SlotPopupRules::floatingBet(1000, "1,2,3"), 3000);
    EXPECT_EQ(SlotPopupRules::floatingBet(1000, ""), 0);
    // Empty places between or after the commas name no line: "4,,5," holds two lines, so 2 times
    // 100 is 200.
    EXPECT_EQ(SlotPopupRules::floatingBet(100, "4,,5,"), 200);
}

}  // namespace
