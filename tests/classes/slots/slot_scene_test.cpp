// The full-screen slot scene against the in-process local server: what entering sends, the
// subscription reply (free spins on fixed lines, bad replies), the refusal matrix of the controls,
// room changes (limits, a spin under way, a refused change), the line choice popup, the settings
// dialog and leaving to game selection.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/screens/GMSelectGame.h"
#include "Classes/slots/GMRolller.h"
#include "Classes/slots/GMSlot.h"
#include "Classes/slots/SlotChonDongPopup.h"
#include "Classes/slots/SlotMiniGame61.h"
#include "Classes/slots/SlotMiniGame63.h"
#include "Classes/slots/SlotX2Game63.h"
#include "Classes/slots/SlotSceneRules.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogSettingLieng.h"
#include "Classes/ui/GMToast.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "engine/text/LabelBMFont.h"
#include "support/DialogTestSupport.h"
#include "support/LocalServerHarness.h"
#include "classes/slots/SlotSceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Control = SlotSceneRules::Control;

// Keeps the order of the lines, so comparing the result with a list checks order as well as
// content.
std::vector<int> ids(const std::vector<SlotLineData>& lines)
{
    std::vector<int> out;
    for (const SlotLineData& line : lines) out.push_back(line.id);
    return out;
}

// A refusal with a key shows that toast, and one with a null key is silent. The order of the tests
// inside the rules matters: at room 3 in trial play the limit answers first, so there is no toast,
// while the same press at room 1 gets the trial toast.
TEST(SlotSceneRules, RefusalMatrix)
{
    struct Case
    {
        Control control;
        bool autoSpin, trial;
        int room;
        bool spin;
        bool refused;
        const char* key;
        bool roomChange = false;
    } cases[] = {
        {Control::Trial, true, false, 1, false, true, "slot_choithat_choithu"},
        {Control::Trial, false, true, 1, false, false, nullptr},
        {Control::Lines, true, false, 1, false, true, "slot_chondong_tuquay"},
        {Control::AutoSpin, false, true, 1, false, true, "slot_tuquay0"},
        {Control::AutoSpin, true, false, 1, false, false, nullptr},
        {Control::DoubleUp, true, false, 1, false, true, "slot_x2win_tuquay"},
        {Control::RoomUp, false, false, 3, false, true, nullptr},
        {Control::RoomDown, false, false, 1, false, true, nullptr},
        {Control::RoomUp, false, true, 3, false, true, nullptr},  // the limit before the toast
        {Control::RoomUp, false, true, 1, false, true, "slot_chuyencuoc_choithu"},
        {Control::RoomDown, true, false, 2, false, true, "slot_chuyencuoc0"},
        {Control::RoomUp, true, false, 2, true, true, nullptr},  // a spin under way: silently
        {Control::RoomUp, false, false, 2, false, false, nullptr},
        {Control::RoomUp, false, false, 2, false, true, nullptr, true},  // a "1002" waits: silently
        {Control::RoomDown, false, false, 2, false, true, nullptr, true},
        {Control::Trial, false, false, 2, false, false, nullptr, true},
    };
    for (const Case& c : cases) {
        // The state is filled by position: auto spin, trial, room, spin under way, room change
        // waiting. Swapping two of the bools would still compile.
        const auto refusal = SlotSceneRules::check(c.control, {c.autoSpin, c.trial, c.room, c.spin, c.roomChange});
        EXPECT_EQ(refusal.refused, c.refused) << int(c.control) << c.autoSpin << c.trial << c.room << c.spin;
        // EXPECT_STREQ takes two null pointers as equal and a null against a text as different, so
        // silent refusals need no branch of their own.
        EXPECT_STREQ(refusal.toastKey, c.key) << int(c.control) << c.autoSpin << c.trial << c.room << c.spin;
    }
    EXPECT_EQ(SlotSceneRules::betLabel(2), "1.000");
    EXPECT_EQ(SlotSceneRules::betLabel(3), "10.000");
}

// Line ids count from 1 in the reply and from 0 in the result, so "1,3,5" gives 0, 2, 4. With 20
// lines, "99,0,1,1,x,20,21" keeps just 0 and 19: 99, 0 and 21 are outside the table, the second 1
// is a repeat and x is no number.
TEST(SlotSceneRules, SubscriptionRepliesReadWhatTheyCanAndNeverPastTheTable)
{
    // The balance held before the reply is 777: a reply without a usable balance keeps it, and
    // the room's free spins and lines are read all the same.
    struct Case
    {
        std::string data;
        double balance;
        int freeSpins;
        std::vector<int> lines;
    } cases[] = {
        {fields({"0", "123456", "3", "1,3,5"}), 123456, 3, {0, 2, 4}},
        {fields({"0", "50", "0", "2"}), 50, 0, {1}},
        {fields({"0", "50"}), 50, 0, {}},
        {"", 777, 0, {}},
        {"0", 777, 0, {}},
        {fields({"0", "", "3", "1"}), 777, 3, {0}},
        {fields({"0", "nan", "3", "1"}), 777, 3, {0}},
        {fields({"0", "inf", "3", "1"}), 777, 3, {0}},
        {fields({"0", "x", "3", "1"}), 777, 3, {0}},
        {fields({"0", "-20", "1", ""}), 0, 1, {}},
        {fields({"0", "7", "-4", "99,0,1,1,x,20,21"}), 7, 0, {0, 19}},
    };
    for (const Case& c : cases) {
        // The arguments are the number of lines in the table and the balance to fall back on. Text
        // such as "nan" and "inf" must fall back too, as such a value would spoil any later sum; a
        // negative balance or count reads as 0.
        const SlotSceneRules::Subscription read = SlotSceneRules::parseSubscription(c.data, 20, 777);
        EXPECT_EQ(read.balance, c.balance) << c.data;
        EXPECT_EQ(read.freeSpins, c.freeSpins) << c.data;
        EXPECT_EQ(read.lineIds, c.lines) << c.data;
    }
}

TEST(SlotSceneRules, FreeSpinsPerBetAndSelections)
{
    // Free spins are kept per bet in a fixed list. A bet not in it, here 555, is ignored when set
    // and reads as 0, so the list does not grow.
    auto list = SlotSceneRules::initialFreeSpins();
    ASSERT_EQ(list.size(), 4u);
    SlotSceneRules::setFreeSpin(list, 1000, 4);
    SlotSceneRules::setFreeSpin(list, 555, 9);
    EXPECT_EQ(SlotSceneRules::freeSpinOf(list, 1000), 4);
    EXPECT_EQ(SlotSceneRules::freeSpinOf(list, 100), 0);
    EXPECT_EQ(SlotSceneRules::freeSpinOf(list, 555), 0);

    const auto even = SlotSceneRules::pick(SlotSceneRules::Pick::Even, 20);
    EXPECT_FALSE(even[0]);
    EXPECT_TRUE(even[1] && even[19]);
    const auto none = SlotSceneRules::pick(SlotSceneRules::Pick::None, 25);
    // A selection is not allowed to be empty, so even the choice of none leaves the first line on.
    EXPECT_EQ(std::count(none.begin(), none.end(), true), 1);
    EXPECT_TRUE(none[0]);
    std::vector<bool> one(20, false);
    one[7] = true;
    EXPECT_EQ(SlotSceneRules::toggle(one, 7), one) << "the last line stays";
    EXPECT_TRUE(SlotSceneRules::toggle(one, 8)[8]);
}

TEST_F(SlotScene, EnteringSendsPingSubscribeChatHistoryAndJackpotInOrder)
{
    GMSlot* slot = enter(63);
    const auto sent = sentSince();
    // More packets may follow, so the count has just a lower bound; the first four have a fixed
    // order.
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent[0].command, CMD_PING);
    EXPECT_EQ(sent[1].command, CMD_SLOT_SUBSCRIBE);
    // Rooms are sent counting from 0, so the first room, index 1 in the scene, goes out as "0".
    EXPECT_EQ(sent[1].fields, fields({"63", "0"}));
    EXPECT_EQ(sent[2].command, CMD_SLOT_CHAT_HISTORY);
    EXPECT_EQ(sent[2].fields, "63");
    EXPECT_EQ(sent[3].command, CMD_SLOT_JACKPOTS);
    EXPECT_EQ(sent[3].fields, fields({"63", "0"}));
    // The total is the bet times the lines chosen: 100 * 25 = 2.500, as theme 63 starts with its
    // 25 lines selected.
    EXPECT_EQ(slot->getTotalBetLabel()->getString(), "2.500");
    EXPECT_EQ(slot->getBetLabel()->getString(), "100");
    EXPECT_EQ(slot->getLineCountLabel()->getString(), "25");
    // The label's name holds the plain number and its string the dotted text. Waiting on the name
    // tells when the value came in, whatever the label shows at that moment.
    EXPECT_TRUE(harness.runUntil([&] { return slot->getJackpotLabel()->getName() == "500000"; }));
    EXPECT_EQ(slot->getJackpotLabel()->getString(), "500.000") << "the room's jackpot, written without counting";
    EXPECT_NE(slot->getX2Button(), nullptr);
    // Theme 63 has the double-up button from the start, but it stays disabled until a win allows a
    // double-up.
    EXPECT_FALSE(slot->getX2Button()->isEnabled());

    const auto spins = sentBy([&] { slot->onSpinButton(); });
    ASSERT_EQ(spins.size(), 1u);
    // A spin sends its line ids from 0, here "0,1,...,24", while the subscription reply lists them
    // from 1. The two must not be mixed up.
    std::string all25;
    for (int i = 0; i < 25; ++i) all25 += (i ? "," : "") + std::to_string(i);
    EXPECT_EQ(spins[0].fields, fields({"63", "0", all25}));
}

TEST_F(SlotScene, ThemesSixtyOneAndSixtyFourHaveTheirTables)
{
    // Theme 61 has 20 lines, so the total is 20 * 100 = 2.000. It has no double-up, and its button
    // is null rather than disabled, so code that uses it must check.
    GMSlot* lqp = enter(61);
    EXPECT_EQ(lqp->getTotalBetLabel()->getString(), "2.000");
    EXPECT_EQ(lqp->getX2Button(), nullptr);
    EXPECT_EQ(lqp->getRolller()->getSelectedLines0().size(), 20u);
    // Themes 63 and 64 use different tables: the path 0, 1, 2, 1, 0 is index 3 in theme 63 and
    // index 4 in theme 64. Sharing one table would pay and draw the wrong lines.
    GMSlot* aladin = enter(64);
    EXPECT_EQ(aladin->getRolller()->getLineAlls()[3].rows, (std::vector<int>{2, 1, 0, 1, 2}));
    EXPECT_EQ(aladin->getRolller()->getLineAlls()[4].rows, (std::vector<int>{0, 1, 2, 1, 0}));
    GMSlot* tg = enter(63);
    EXPECT_EQ(tg->getRolller()->getLineAlls()[3].rows, (std::vector<int>{0, 1, 2, 1, 0}));
}

TEST_F(SlotScene, ASubscriptionWithFreeSpinsForcesItsLinesAndZeroKeepsTheChoice)
{
    GMSlot* slot = enter(63);
    slot->callGMEvent(CMD_SLOT_SUBSCRIBE, reply(CMD_SLOT_SUBSCRIBE, true, fields({"0", "123456", "3", "1,3,5"})));
    EXPECT_EQ(slot->getMoneyLabel()->getString(), "123.456");
    // Free spins are tied to the lines they were won on, so the reply's 1, 3, 5 replace the
    // player's choice as indexes 0, 2, 4, and the total falls to 3 * 100 = 300.
    EXPECT_EQ(ids(slot->getRolller()->getLineSelected()), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(slot->getTotalBetLabel()->getString(), "300");
    EXPECT_EQ(slot->getLineCountLabel()->getString(), "3");
    EXPECT_EQ(slot->getFreeSpin(), 3) << "the bet's free spins are seeded from the reply";

    slot->callGMEvent(CMD_SLOT_SUBSCRIBE, reply(CMD_SLOT_SUBSCRIBE, true, fields({"0", "5000", "0", "7,8"})));
    EXPECT_EQ(ids(slot->getRolller()->getLineSelected()), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(slot->getFreeSpin(), 0);
    EXPECT_EQ(slot->getMoneyLabel()->getString(), "5.000");

    // A reply without a usable balance keeps the one held but still gives the room's free spins;
    // a negative one reads 0; an id past the table is dropped.
    for (const std::string& bad : {std::string(), std::string("1"), fields({"0", "nan", "2", "1"})}) {
        slot->callGMEvent(CMD_SLOT_SUBSCRIBE, reply(CMD_SLOT_SUBSCRIBE, true, bad));
        EXPECT_EQ(slot->getMoneyLabel()->getString(), "5.000") << bad;
        // The label and the shared balance are checked separately, since one could be kept while
        // the other is overwritten.
        EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 5000) << bad;
    }
    EXPECT_EQ(slot->getFreeSpin(), 2) << "the free spins of a reply without a balance";
    slot->callGMEvent(CMD_SLOT_SUBSCRIBE, reply(CMD_SLOT_SUBSCRIBE, true, fields({"0", "-300", "0", ""})));
    EXPECT_EQ(slot->getMoneyLabel()->getString(), "0");
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 0);
    slot->callGMEvent(CMD_SLOT_SUBSCRIBE, reply(CMD_SLOT_SUBSCRIBE, true, fields({"0", "9", "2", "99,2"})));
    // Of "99,2" the 99 is outside the table and 2 becomes index 1, so one line is left and the
    // selection is not empty.
    EXPECT_EQ(ids(slot->getRolller()->getLineSelected()), (std::vector<int>{1}));
    // This reply has well-formed fields but is marked as failed, so nothing in it is read and the
    // balance stays at 9.
    slot->callGMEvent(CMD_SLOT_SUBSCRIBE, reply(CMD_SLOT_SUBSCRIBE, false, fields({"0", "1", "2", "3"})));
    EXPECT_EQ(slot->getMoneyLabel()->getString(), "9");
}

TEST_F(SlotScene, TheFreeSpinBadgeShowsTheRoomsCountFromEverySubscriptionAndRoomChange)
{
    GMSlot* slot = enter(63);
    // A hidden badge may still hold an old number in its label, so visibility decides first and
    // the text is read only for a badge that shows.
    auto badge = [&] {
        const auto* count = static_cast<eng::Label*>(slot->getFreeSpinBadge()->getChildByName("lbMoney"));
        return slot->getFreeSpinBadge()->isVisible() ? count->getString() : std::string("hidden");
    };
    slot->callGMEvent(CMD_SLOT_SUBSCRIBE, reply(CMD_SLOT_SUBSCRIBE, true, fields({"0", "5000", "3", ""})));
    EXPECT_EQ(badge(), "3") << "entering a room with free spins";

    slot->onRoomUp();
    // The scripted reply also ends the wait for the room change; without it the next onRoomUp
    // would be refused silently.
    slot->callGMEvent(CMD_SLOT_CHANGE_ROOM, reply(CMD_SLOT_CHANGE_ROOM, true, fields({"0", "5000", "0", ""})));
    EXPECT_EQ(badge(), "hidden") << "a room without free spins shows none";
    slot->onRoomUp();
    slot->callGMEvent(CMD_SLOT_CHANGE_ROOM, reply(CMD_SLOT_CHANGE_ROOM, true, fields({"0", "5000", "2", ""})));
    EXPECT_EQ(badge(), "2");

    // A refused change back to room 2 shows room 2's count again.
    slot->onRoomDown();
    slot->callGMEvent(CMD_SLOT_CHANGE_ROOM, reply(CMD_SLOT_CHANGE_ROOM, true, fields({"0", "5000", "0", ""})));
    slot->onRoomUp();
    slot->callGMEvent(CMD_SLOT_CHANGE_ROOM, reply(CMD_SLOT_CHANGE_ROOM, false, "Phòng đã đầy"));
    EXPECT_EQ(slot->getRoomIndex(), 2);
    EXPECT_EQ(badge(), "hidden");
}

TEST_F(SlotScene, ASecondRoomChangeWaitsForTheFirstReplySilently)
{
    GMSlot* slot = enter(63);
    // An empty action lets the packets sent on entering arrive and be taken first, so they do not
    // mix with those counted next.
    sentBy([] {});
    const auto changes = sentBy([&] {
        slot->onRoomUp();
        slot->onRoomUp();  // before the first "1002" reply: refused, no toast
    });
    ASSERT_EQ(std::count_if(changes.begin(), changes.end(), [](const auto& p) { return p.command == CMD_SLOT_CHANGE_ROOM; }), 1);
    // The room index and the bet change with the press, before the server has agreed. That is why
    // a second press has to wait: it would otherwise start from a room not yet confirmed.
    EXPECT_EQ(slot->getRoomIndex(), 2);
    EXPECT_EQ(slot->getBetLabel()->getString(), "1.000");
    EXPECT_EQ(toast(slot), "");
    ASSERT_TRUE(harness.runUntil([&] { return !slot->isRoomChangeInFlight(); }));

    // Once answered the next change goes, and a refusal of it goes back to the room the player is in.
    slot->onRoomUp();
    EXPECT_EQ(slot->getRoomIndex(), 3);
    slot->onRoomDown();
    EXPECT_EQ(slot->getRoomIndex(), 3) << "still waiting";
    slot->callGMEvent(CMD_SLOT_CHANGE_ROOM, reply(CMD_SLOT_CHANGE_ROOM, false, "Phòng đã đầy"));
    // The refusal goes back to the last confirmed room, 2, and the bet goes with it to 1000, so
    // the next spin is not played at the price of room 3.
    EXPECT_EQ(slot->getRoomIndex(), 2);
    EXPECT_DOUBLE_EQ(slot->getGameBet(), 1000);
    const auto next = sentBy([&] { slot->onRoomDown(); });
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(next.back().command, CMD_SLOT_CHANGE_ROOM);
    // The fields are the game, the room left and the room entered, both counted from 0: from room
    // 2 to room 1 is "1", "0". A wrong first number would show that the refused room 3 was still
    // taken as current.
    EXPECT_EQ(next.back().fields, fields({"63", "1", "0"})) << "from the room the player is in";
}

TEST_F(SlotScene, RefusedControlsToastAndSendNothing)
{
    GMSlot* slot = enter(63);
    // Auto spin on: its first spin goes; the reply is held back by the test server.
    local.server().mainServer().removeHandler(CMD_SLOT_SPIN);
    // With no handler on the server the spin stays unanswered, which holds auto spin and the spin
    // under way for the checks that follow.
    EXPECT_EQ(sentBy([&] { slot->onAutoSpinToggle(); }).size(), 1u);
    // Controls are given as member function pointers, so the same two checks, nothing sent and the
    // right toast, run for the three of them.
    struct Case
    {
        void (GMSlot::*control)();
        const char* key;
    } whileAuto[] = {
        {&GMSlot::onTrialToggle, "slot_choithat_choithu"},
        {&GMSlot::onLineButton, "slot_chondong_tuquay"},
        {&GMSlot::onX2Button, "slot_x2win_tuquay"},
    };
    for (const Case& c : whileAuto) {
        EXPECT_TRUE(sentBy([&] { (slot->*c.control)(); }).empty()) << c.key;
        EXPECT_EQ(toast(slot), text(c.key));
    }
    // A toast alone does not prove a refusal, so the popup and the trial flag are checked for not
    // having changed.
    EXPECT_FALSE(slot->getLinePopup()->isVisible());
    EXPECT_FALSE(slot->getIsTrial());
    // A room change while the spin waits for its reply is refused silently.
    slot->removeChildByName(GMBaseScene::kToastName);
    EXPECT_TRUE(sentBy([&] { slot->onRoomUp(); }).empty());
    EXPECT_EQ(toast(slot), "");
    EXPECT_EQ(slot->getRoomIndex(), 1);

    // Auto spin off again (the reply's failure does that); then trial refuses auto spin and rooms.
    slot->callGMEvent(CMD_SLOT_SPIN, reply(CMD_SLOT_SPIN, false, "Không đủ tiền"));
    EXPECT_EQ(toast(slot), "Không đủ tiền");
    EXPECT_FALSE(slot->getRolller()->getIsAutoSpin());
    EXPECT_EQ(slot->getAutoSpinButton()->getTag(), 0);
    EXPECT_TRUE(slot->getSpinButton()->isEnabled());
    slot->onTrialToggle();
    EXPECT_TRUE(slot->getIsTrial());
    EXPECT_EQ(slot->getTrialLabel()->getString(), text("vostral_slot_choithu0"));
    EXPECT_TRUE(sentBy([&] { slot->onAutoSpinToggle(); }).empty());
    EXPECT_EQ(toast(slot), text("slot_tuquay0"));
    EXPECT_TRUE(sentBy([&] { slot->onRoomUp(); }).empty());
    EXPECT_EQ(toast(slot), text("slot_chuyencuoc_choithu"));
    // A trial spin goes as "2005".
    const auto trial = sentBy([&] { slot->onSpinButton(); });
    ASSERT_EQ(trial.size(), 1u);
    EXPECT_EQ(trial[0].command, CMD_SLOT_TRIAL_SPIN);
}

TEST_F(SlotScene, RoomChangesWithinTheLimitsAndARefusedChangeGoesBack)
{
    GMSlot* slot = enter(63);
    // Room 1 is the lowest, so nothing goes out, not even the jackpot request that comes with a
    // change.
    EXPECT_TRUE(sentBy([&] { slot->onRoomDown(); }).empty());
    const auto up = sentBy([&] { slot->onRoomUp(); });
    // The jackpot of the new room is asked for before the change itself, and both requests already
    // carry the new room, "1".
    ASSERT_EQ(up.size(), 2u);
    EXPECT_EQ(up[0].command, CMD_SLOT_JACKPOTS);
    EXPECT_EQ(up[0].fields, fields({"63", "1"}));
    EXPECT_EQ(up[1].command, CMD_SLOT_CHANGE_ROOM);
    EXPECT_EQ(up[1].fields, fields({"63", "0", "1"}));
    EXPECT_EQ(slot->getBetLabel()->getString(), "1.000");
    EXPECT_EQ(slot->getTotalBetLabel()->getString(), "25.000");
    harness.runUntil([&] { return slot->getJackpotLabel()->getName() == "5000000"; });
    EXPECT_EQ(slot->getJackpotLabel()->getString(), "5.000.000") << "a new room's jackpot is written without counting";
    // Each change's reply is in before the next: a late one would confirm the room it was sent for.
    ASSERT_TRUE(harness.runUntil([&] { return !slot->isRoomChangeInFlight(); }));
    sentBy([&] { slot->onRoomUp(); });
    ASSERT_TRUE(harness.runUntil([&] { return !slot->isRoomChangeInFlight(); }));
    EXPECT_TRUE(sentBy([&] { slot->onRoomUp(); }).empty()) << "room 3 is the last";
    EXPECT_EQ(slot->getBetLabel()->getString(), "10.000");

    harness.advance(0.6);
    // The server refuses a change: back to the room before it.
    slot->onRoomDown();
    // The index drops to 2 at once and the refusal brings it back to 3, together with the label
    // and the bet used for spins.
    EXPECT_EQ(slot->getRoomIndex(), 2);
    slot->callGMEvent(CMD_SLOT_CHANGE_ROOM, reply(CMD_SLOT_CHANGE_ROOM, false, "Phòng đã đầy"));
    EXPECT_EQ(slot->getRoomIndex(), 3);
    EXPECT_EQ(slot->getBetLabel()->getString(), "10.000");
    EXPECT_DOUBLE_EQ(slot->getGameBet(), 10000);
    EXPECT_EQ(toast(slot), "Phòng đã đầy");
    // The change and the refusal's jackpot request have both gone out; let them all arrive so
    // that none is counted below.
    sentBy([] {});

    // While the reels roll no room change goes either.
    GMRolller* reels = slot->getRolller();
    // The reels are started directly, without a spin request. This separates rolling reels from a
    // spin that waits for its reply, the case covered with the refused controls. The winning lines
    // are cleared so that none is left to show.
    reels->setLinesWin({});
    ASSERT_TRUE(reels->setSymbols(std::vector<int>(15, 2)));
    EXPECT_TRUE(sentBy([&] { slot->onRoomDown(); }).empty());
    EXPECT_EQ(slot->getRoomIndex(), 3);
}

TEST_F(SlotScene, TheLinePopupPicksReportsAndKeepsTheLastLine)
{
    GMSlot* slot = enter(61);
    SlotChonDongPopup* popup = slot->getLinePopup();
    slot->onLineButton();
    EXPECT_TRUE(popup->isVisible());
    ASSERT_EQ(popup->getLineButtons().size(), 20u);
    EXPECT_EQ(popup->getLineButtons().at(0)->getPosition(), eng::Vec2(252, 565));
    EXPECT_EQ(popup->getLineButtons().at(19)->getPosition(), eng::Vec2(798, 161));

    std::vector<std::vector<int>> reported;
    // The scene's own callback is kept and called from the recording one. Replacing it outright
    // would cut the popup off from the scene, and the total bet checked below would no longer
    // follow.
    auto scene = popup->getCallbackSelected();
    popup->setCallbackSelected([&](const std::vector<SlotLineData>& lines) {
        reported.push_back(ids(lines));
        scene(lines);
    });
    testsupport::tapNode(harness, popup->getPickButton(0));
    ASSERT_EQ(reported.size(), 1u);
    // The first pick button takes the even line numbers, which are the odd ids from 1 to 19. Ten
    // lines at 100 make the total 1.000.
    EXPECT_EQ(reported[0], (std::vector<int>{1, 3, 5, 7, 9, 11, 13, 15, 17, 19}));
    EXPECT_EQ(slot->getTotalBetLabel()->getString(), "1.000");

    testsupport::tapNode(harness, popup->getPickButton(3));
    // The fourth button clears the choice but leaves line id 0, so that a spin still has a line to
    // play.
    EXPECT_EQ(reported.back(), (std::vector<int>{0}));
    testsupport::tapNode(harness, popup->getLineButtons().at(0));
    EXPECT_EQ(reported.back(), (std::vector<int>{0})) << "the only line stays selected";
    EXPECT_EQ(popup->getLineButtons().at(0)->getOpacity(), SlotChonDongPopup::kOn);
    testsupport::tapNode(harness, popup->getLineButtons().at(5));
    EXPECT_EQ(reported.back(), (std::vector<int>{0, 5}));

    // Lines forced by the server go through the same callback as a tap, so popup and reels agree.
    // They keep the order given, 9, 2, 14, and are not sorted.
    slot->forceSetLines({9, 2, 14});
    EXPECT_EQ(reported.back(), (std::vector<int>{9, 2, 14})) << "the server's order";
    EXPECT_EQ(ids(slot->getRolller()->getLineSelected()), (std::vector<int>{9, 2, 14}));
    testsupport::tapNode(harness, popup->getCloseButton());
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(SlotScene, TheMenuOpensTheSettingsAndBackLeavesToGameSelection)
{
    // Leaving needs the target scene registered and its pictures loaded. The load reports back
    // through a callback, so frames are run until the flag is set.
    GMSelectGame::registerInRegistry();
    bool loaded = false;
    GMImageManager::getInstance()->load_plist(kPathSelectGame, kKeySelectGame,
                                              [&](const std::string&, const std::string&, bool) { loaded = true; });
    ASSERT_TRUE(harness.runUntil([&] { return loaded; }));
    // The zones are static and outlive this test, so the old value is kept and put back at the
    // end.
    const auto zones = GMSelectGame::VecIDZone;
    GMSelectGame::VecIDZone = {{"127.0.0.1", 1, 63}};  // game selection needs the login's zones
    GMSlot* slot = enter(63);
    slot->onGameSetting();
    auto* settings = harness.findByType<GMDialogSettingLieng>(slot);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->getLocalZOrder(), kZoderShadowExtend + 1);

    slot->onRoomUp();
    // The change must be confirmed before leaving, as the leave request names the current room:
    // room 2 goes out as "1".
    ASSERT_TRUE(harness.runUntil([&] { return !slot->isRoomChangeInFlight(); }));
    const auto sent = sentBy([&] { harness.pressBack(); });
    auto leave = std::find_if(sent.begin(), sent.end(), [](const auto& p) { return p.command == CMD_SLOT_UNSUBSCRIBE; });
    ASSERT_NE(leave, sent.end());
    EXPECT_EQ(leave->fields, fields({"63", "1"}));
    harness.runFrames(2);
    EXPECT_NE(dynamic_cast<GMSelectGame*>(harness.runningScene()), nullptr);
    GMSelectGame::VecIDZone = zones;
}

// A spin reply with its fields in the order the scene reads them. Amounts go through long long
// because std::to_string on a double would add six decimals, "2000.000000". The bonus text, second
// to last, is left empty, so no bonus round starts.
std::string spinReply(const std::string& symbols, const std::string& lines, int winClass, int freeSpins,
                      double charged, double won)
{
    return fields({"0", symbols, lines, std::to_string(winClass), "600000", std::to_string(freeSpins),
                   std::to_string(static_cast<long long>(charged)), std::to_string(static_cast<long long>(won)), "0", "0",
                   "0", "", "0"});
}

// Fifteen symbols, a full set for the reels. The shorter "1,2,3" used further down is refused.
const char kFifteen[] = "1,2,3,4,5,6,0,1,2,3,4,5,6,0,1";

TEST_F(SlotScene, ABigWinIsChargedAtOnceHeldThreeSecondsAndAsksForTheBalance)
{
    GMSlot* slot = enter(61);
    GMCommon::getInstance()->mMe.mMoney1 = 100000;
    local.server().mainServer().removeHandler(CMD_SLOT_SPIN);  // the scripted reply below answers
    slot->onSpinButton();
    EXPECT_FALSE(slot->getSpinButton()->isEnabled());
    // Of the three winning lines in the text, "4,5" has two parts and is dropped, so two remain.
    // The win of 5000 is not added here; just the charge is taken, 100000 - 2000 = 98000.
    slot->callGMEvent(CMD_SLOT_SPIN, reply(CMD_SLOT_SPIN, true, spinReply(kFifteen, "1,x,3000;4,5;0,0,2000", 1, 0, 2000, 5000)));
    EXPECT_DOUBLE_EQ(GMCommon::getInstance()->mMe.mMoney1, 98000) << "charged before the reels stop";
    EXPECT_EQ(slot->getRolller()->getLinesWin().size(), 2u);
    // The shared balance changes at once, but the label follows through an event and needs a few
    // frames.
    harness.runFrames(3);
    EXPECT_EQ(slot->getMoneyLabel()->getString(), "98.000") << "through UPDATE_MY_MONEY";
    // 2.8 s is enough for the reels to stop and the result to show, and the packets sent in that
    // time are collected to find the balance request.
    const auto sent = sentBy([&] { harness.advance(2.8); });
    eng::Node* panel = slot->getClassEffect(1)->getParent()->getParent();
    EXPECT_TRUE(panel->isVisible()) << "the big-win effect runs";
    EXPECT_EQ(slot->getWinLabel()->getString(), "5.000");
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const auto& p) { return p.command == CMD_CURRENT_MONEY; }));
    EXPECT_FALSE(slot->getSpinButton()->isEnabled()) << "held 3 s";
    // The hold runs from the result, not from the press: after 2.8 + 2.5 = 5.3 s in all the button
    // is still off, and 0.6 s later it is on.
    harness.advance(2.5);
    EXPECT_FALSE(slot->getSpinButton()->isEnabled());
    harness.advance(0.6);
    EXPECT_TRUE(slot->getSpinButton()->isEnabled());
}

TEST_F(SlotScene, FreeSpinsCountDownAtOnceAndTheWonOnesShowAtTheResult)
{
    GMSlot* slot = enter(61);
    GMCommon::getInstance()->mMe.mMoney1 = 100000;
    // Three free spins are held for the bet of 100 and the reply says 5 are left. The badge first
    // drops to 3 - 1 = 2, the spin being played. At the result it goes to 5, and the effect shows
    // the difference, 5 - 2 = "+3".
    slot->updateFreeSpinByBet(100, 3);
    slot->callGMEvent(CMD_SLOT_SPIN, reply(CMD_SLOT_SPIN, true, spinReply(kFifteen, "", 0, 5, 0, 0)));
    auto badgeText = [&] {
        return static_cast<eng::Label*>(slot->getFreeSpinBadge()->getChildByName("lbMoney"))->getString();
    };
    EXPECT_EQ(badgeText(), "2");
    EXPECT_TRUE(slot->getFreeSpinBadge()->isVisible());
    harness.advance(2.8);
    EXPECT_TRUE(slot->getFreeSpinEffect()->isVisible());
    EXPECT_EQ(static_cast<eng::LabelBMFont*>(slot->getFreeSpinEffect()->getChildByName("lbMoney"))->getString(), "+3");
    EXPECT_EQ(badgeText(), "5");
    // A spin paid for by a free one is charged 0, so the balance stays as it was.
    EXPECT_DOUBLE_EQ(GMCommon::getInstance()->mMe.mMoney1, 100000);

    harness.advance(3.0);
    slot->onTrialToggle();
    // The reply names a charge of 2000 on purpose: in trial play it must be passed over, or
    // playing for fun would lower the balance shown.
    slot->callGMEvent(CMD_SLOT_TRIAL_SPIN, reply(CMD_SLOT_TRIAL_SPIN, true, spinReply(kFifteen, "", 0, 4, 2000, 0)));
    EXPECT_DOUBLE_EQ(GMCommon::getInstance()->mMe.mMoney1, 100000) << "a trial spin never touches money";
    EXPECT_EQ(slot->getFreeSpin(), 4);
}

TEST_F(SlotScene, AResultTheReelsRefuseTurnsAutoSpinOffAndAsksForTheBalance)
{
    GMSlot* slot = enter(61);
    local.server().mainServer().removeHandler(CMD_SLOT_SPIN);
    slot->onAutoSpinToggle();
    ASSERT_TRUE(slot->getRolller()->getIsAutoSpin());
    const auto sent = sentBy([&] {
        // Three symbols cannot fill the reels, so there is no roll whose end would free the
        // controls. The handler has to do that itself, and it asks the server for the balance as
        // the result is never shown.
        slot->callGMEvent(CMD_SLOT_SPIN, reply(CMD_SLOT_SPIN, true, spinReply("1,2,3", "", 0, 0, 2000, 0)));
    });
    EXPECT_FALSE(slot->getRolller()->getIsAutoSpin());
    EXPECT_EQ(slot->getAutoSpinButton()->getTag(), 0);
    EXPECT_TRUE(slot->getSpinButton()->isEnabled());
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const auto& p) { return p.command == CMD_CURRENT_MONEY; }));
}

// The fields sit where spinReply has them, with the number of double-ups allowed after the win and
// the bonus text and its total at the end. Free spins are 0 and the charge is 2000.
std::string bonusReply(const std::string& symbols, int winClass, double won, int doubleUp, const std::string& bonus,
                       double bonusWin)
{
    return fields({"0", symbols, "", std::to_string(winClass), "600000", "0", "2000",
                   std::to_string(static_cast<long long>(won)), std::to_string(doubleUp), "0", "0", bonus,
                   std::to_string(static_cast<long long>(bonusWin))});
}

// The text of the first label inside a box ("" when it has none).
std::string labelIn(eng::Node* box)
{
    // Just the direct children are looked at. An empty result therefore also stands for a box that
    // shows a picture and no amount.
    for (eng::Node* child : box->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child)) return label->getString();
    return "";
}

bool sends(const std::vector<localserver::ReceivedPacket>& sent, const char* command)
{
    return std::any_of(sent.begin(), sent.end(), [command](const auto& p) { return p.command == command; });
}

class SlotBonus : public SlotScene
{
protected:
    // A scripted real spin on auto spin whose result holds `bonus`; returns once the reels have
    // stopped and the bonus picture has played (the pick game is open, or has closed at once).
    GMSlot* spinInto(int game, const std::string& bonus, double won = 1000, double bonusWin = 25000, int winClass = 0)
    {
        GMSlot* slot = enter(game);
        // The request sent by auto spin stays unanswered, so the scripted reply is the one that
        // ends it. Auto spin is left on so that the tests can see whether it waits for the bonus
        // and then goes on.
        local.server().mainServer().removeHandler(CMD_SLOT_SPIN);
        slot->onAutoSpinToggle();
        slot->callGMEvent(CMD_SLOT_SPIN, reply(CMD_SLOT_SPIN, true, bonusReply(kFifteen, winClass, won, 0, bonus, bonusWin)));
        // Until the reels stop: the bonus picture plays, or the win shows.
        for (int i = 0; i < 100 && !slot->getBonusEffect()->isVisible() && slot->getWinLabel()->getString() == "0"; ++i)
            harness.advance(0.1);
        // The wait gives up after 100 steps of 0.1 s, so a bonus that does not start fails the
        // caller's checks instead of hanging the run.
        return slot;
    }
};

// The text holds three outcomes and, after the bar, the starting multiplier 2. Taps take the
// outcomes in order: the first raises the multiplier, the second pays 5000, the third opens the
// second board for 20000. The bonus is 25000 in all, added to the spin's win of 1000.
TEST_F(SlotBonus, TheBoardOfTwentyFourPlaysItsOutcomesThenWinAndBonusShowAndAutoSpinGoesOn)
{
    GMSlot* slot = spinInto(61, "1,210,0,0;2,220,1,5000;3,201,1,20000|2");
    SlotMiniGame61* game = slot->getMiniGame61();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(slot->getBonusEffect()->isVisible());
    EXPECT_TRUE(slot->hasMiniGame());
    std::vector<localserver::ReceivedPacket> sent = sentBy([&] { harness.advance(2.5); });
    EXPECT_FALSE(sends(sent, CMD_SLOT_SPIN)) << "auto spin waits for the bonus";
    ASSERT_TRUE(game->isVisible());
    EXPECT_EQ(game->getPlays(), 2);
    EXPECT_EQ(game->getMultiplier(), 2);
    EXPECT_EQ(slot->getWinLabel()->getString(), "0") << "the win label waits for the bonus";

    const auto& boxes = game->getBoardOneBoxes();
    testsupport::tapNode(harness, boxes[0]);
    // This outcome raises the multiplier from 2 to 3 and uses up no play, so 2 are still left.
    EXPECT_EQ(game->getMultiplier(), 3);
    EXPECT_EQ(game->getPlays(), 2);
    // The box shows its amount at once, while the total follows a little later; the 0.6 s lets it
    // finish before it is read.
    testsupport::tapNode(harness, boxes[1]);
    EXPECT_EQ(labelIn(boxes[1]), "5.000");
    harness.advance(0.6);
    EXPECT_EQ(game->getMoneyLabel()->getString(), "5.000");
    testsupport::tapNode(harness, boxes[2]);
    EXPECT_EQ(game->getPlays(), 0);
    // The second board opens after a delay, so that the player sees the box that led to it.
    harness.advance(1.1);
    ASSERT_TRUE(game->getBoardTwo()->isVisible());
    testsupport::tapNode(harness, game->getBoardTwoBoxes()[2]);
    EXPECT_EQ(labelIn(game->getBoardTwoBoxes()[2]), "20.000");
    harness.advance(0.6);
    // The second board adds to the total: 5000 + 20000 = 25.000. Back on the first board, the box
    // that opened it shows the amount won there.
    EXPECT_EQ(game->getMoneyLabel()->getString(), "25.000");
    harness.advance(0.5);
    EXPECT_TRUE(game->getBoardOne()->isVisible());
    EXPECT_EQ(labelIn(boxes[2]), "20.000");
    harness.advance(2.1);
    ASSERT_TRUE(game->getBanner()->isVisible());
    EXPECT_EQ(game->getBannerLabel()->getString(), text("slot_mini_win") + "25.000");
    sent = sentBy([&] { harness.advance(2.6); });
    EXPECT_FALSE(game->isVisible());
    // The label shows win and bonus together, 1000 + 25000. It waited at 0 so as not to give the
    // bonus away, and the next auto spin had to wait as well.
    EXPECT_EQ(slot->getWinLabel()->getString(), "26.000") << "win + bonus";
    EXPECT_TRUE(sends(sent, CMD_CURRENT_MONEY));
    EXPECT_TRUE(sends(sent, CMD_SLOT_SPIN)) << "auto spin goes on";
}

TEST_F(SlotBonus, TheBoardOfTwelveStopsThenAnyMultiplierBoxShowsTheChosenOne)
{
    GMSlot* slot = spinInto(63, "1,1,1000;2,1,2000|1.5,2,3:1", 1000, 4500);
    SlotMiniGame63* game = slot->getMiniGame63();
    ASSERT_NE(game, nullptr);
    harness.advance(2.5);
    ASSERT_TRUE(game->isVisible());
    const auto& boxes = game->getBoardOneBoxes();
    ASSERT_EQ(boxes.size(), 12u);
    ASSERT_EQ(game->getBoardTwoBoxes().size(), 3u);
    // Values are dealt in the order of the taps, not by box: the first opened gets 1000 and the
    // second 2000, wherever they are. With both used up, the third tap is the stop.
    testsupport::tapNode(harness, boxes[3]);
    testsupport::tapNode(harness, boxes[7]);
    EXPECT_EQ(labelIn(boxes[7]), "2.000");
    EXPECT_FALSE(game->getBoardTwo()->isVisible());
    testsupport::tapNode(harness, boxes[0]);
    EXPECT_EQ(labelIn(boxes[0]), "") << "the stop picture";
    harness.advance(1.1);
    ASSERT_TRUE(game->getBoardTwo()->isVisible());
    const auto& multipliers = game->getBoardTwoBoxes();
    // The number after the colon is the index of the multiplier the server chose, here 1, which is
    // 2. It appears in whichever box is tapped, and the others fill the remaining boxes in their
    // order, 1.5 and then 3.
    testsupport::tapNode(harness, multipliers[2]);
    EXPECT_EQ(labelIn(multipliers[2]), "x2.0");
    harness.advance(0.6);
    EXPECT_EQ(labelIn(multipliers[0]), "x1.5");
    EXPECT_EQ(labelIn(multipliers[1]), "x3.0");
    // The amount is the total sent by the server, 4500, and not one worked out from the boxes,
    // which would be 3000 * 2 = 6000.
    EXPECT_EQ(game->getMoneyLabel()->getString(), "4.500");
    const auto sent = sentBy([&] { harness.advance(5.0); });
    EXPECT_FALSE(game->isVisible());
    EXPECT_EQ(slot->getWinLabel()->getString(), "5.500");
    EXPECT_TRUE(sends(sent, CMD_CURRENT_MONEY));
}

TEST_F(SlotBonus, TheLadderTakesItsFirstPickOnTheBottomRowOnly)
{
    GMSlot* slot = spinInto(64, "2$1,1,1000;2,1,0|2,3:0");
    SlotMiniGame64* game = slot->getMiniGame64();
    ASSERT_NE(game, nullptr);
    harness.advance(2.5);
    ASSERT_TRUE(game->isVisible());
    const auto& boxes = game->getBoardOneBoxes();
    // The 16 boxes form rows of four from the bottom up: 0 to 3 are the first row, 4 to 7 the row
    // above. So box 5 is out of reach until one of the first four has been picked.
    ASSERT_EQ(boxes.size(), 16u);
    testsupport::tapNode(harness, boxes[5]);
    EXPECT_EQ(boxes[5]->getTag(), 0) << "row 1 is closed to the first pick";
    EXPECT_EQ(boxes[5]->getOpacity(), 75);
    testsupport::tapNode(harness, boxes[1]);
    EXPECT_EQ(labelIn(boxes[1]), "1.000");
    // After a pick the rest of that row is dimmed and the next row takes over, which is why box 2
    // no longer reacts and box 5 now opens.
    EXPECT_EQ(boxes[0]->getOpacity(), 75) << "the picked row dims its closed boxes";
    EXPECT_EQ(boxes[1]->getOpacity(), 255);
    EXPECT_EQ(boxes[5]->getOpacity(), 255) << "the row above lights up";
    testsupport::tapNode(harness, boxes[2]);
    EXPECT_EQ(boxes[2]->getChildrenCount(), 0u) << "a row already picked";
    testsupport::tapNode(harness, boxes[5]);
    EXPECT_EQ(boxes[5]->getTag(), 1);
}

TEST_F(SlotBonus, LeftIdleTheCountdownRevealsEverythingAndEnds)
{
    GMSlot* slot = spinInto(63, "1,1,1000;2,1,2000;3,1,0|1.5,2:0", 0, 4500);
    SlotMiniGame63* game = slot->getMiniGame63();
    harness.advance(2.5);
    ASSERT_TRUE(game->isVisible());
    // One tap first, so the idle time is measured from the player's last move and the reveal has
    // to go on from a board already partly open.
    testsupport::tapNode(harness, game->getBoardOneBoxes()[0]);
    harness.advance(4.5);
    EXPECT_FALSE(game->getCountdownLabel()->isVisible()) << "5 idle seconds first";
    // 4.5 + 2.0 = 6.5 s have passed since the tap, beyond the 5 idle seconds.
    harness.advance(2.0);
    EXPECT_TRUE(game->getCountdownLabel()->isVisible());
    // The countdown's full length is not assumed; the loop ends when the second board opens, or
    // after 30 s, and then the check below fails.
    for (int i = 0; i < 300 && !game->getBoardTwo()->isVisible(); ++i) harness.advance(0.1);
    const auto& boxes = game->getBoardOneBoxes();
    const auto opened = std::count_if(boxes.begin(), boxes.end(), [](auto* b) { return b->getTag() == 1; });
    // The tapped box is among the four. The values add up to 1000 + 2000 + 0 = 3000 against a
    // total of 4500, which the chosen multiplier 1.5 explains, so the second board has to be
    // shown.
    EXPECT_EQ(opened, 4) << "three values and the stop";
    EXPECT_TRUE(game->getBoardTwo()->isVisible()) << "the multipliers are shown, as the title differs from the total";
    EXPECT_EQ(labelIn(game->getBoardTwoBoxes()[1]), "x2.0");
    const auto sent = sentBy([&] { harness.advance(4.0); });
    EXPECT_FALSE(game->isVisible());
    EXPECT_EQ(slot->getWinLabel()->getString(), "4.500");
    EXPECT_TRUE(sends(sent, CMD_CURRENT_MONEY));
}

// Bonus texts with nothing to reveal close at once with the finish; those the later themes cannot
// open count as no bonus. Either way the win shows, the balance is asked for and auto spin goes on.
TEST_F(SlotBonus, BadBonusTextsEndAtOnceOrCountAsNoBonus)
{
    // The reply claims a bonus win of 25000 in each case. A text that opens a game, even one with
    // nothing to reveal, has it added: 1000 + 25000. A text counted as no bonus shows the spin's
    // own 1.000.
    struct Case
    {
        int game;
        const char* bonus;
        bool noBonus;
        const char* win;
    } cases[] = {
        {61, "1,220,1,50", false, "26.000"},
        {63, "1,1,50|1.5,2", false, "26.000"},
        {63, "|1.5:0", false, "26.000"},
        {64, "3$x|2", false, "26.000"},
        {65, "9$a|b", true, "1.000"},
        {64, "1$a$b", true, "1.000"},
        {64, "a|b", true, "1.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.game) + " " + c.bonus);
        GMSlot* slot = nullptr;
        const auto sent = sentBy([&] {
            slot = spinInto(c.game, c.bonus);
            // Checked before time moves on: even a bonus that closes at once still counts as a
            // mini game while its picture plays.
            EXPECT_EQ(slot->hasMiniGame(), !c.noBonus);
            harness.advance(3.0);
        });
        EXPECT_EQ(slot->getWinLabel()->getString(), c.win);
        EXPECT_FALSE(slot->hasMiniGame());
        // A theme has its own kind of window, so the others may be null and are skipped. One that
        // exists must be hidden, or it would cover the scene.
        for (eng::Node* window : {static_cast<eng::Node*>(slot->getMiniGame61()), static_cast<eng::Node*>(slot->getMiniGame63()),
                                  static_cast<eng::Node*>(slot->getMiniGame64())})
            if (window) {
                EXPECT_FALSE(window->isVisible());
            }
        EXPECT_TRUE(sends(sent, CMD_CURRENT_MONEY));
        EXPECT_TRUE(sends(sent, CMD_SLOT_SPIN)) << "auto spin goes on";
    }
}

class SlotDoubleUp : public SlotBonus
{
protected:
    // Theme 63 after a win of 10000 that allows a double-up, the double-up asked for.
    GMSlot* askDoubleUp()
    {
        GMSlot* slot = enter(63);
        // Neither request gets an answer from the local server, so the turns are entirely those
        // scripted by the test.
        local.server().mainServer().removeHandler(CMD_SLOT_SPIN);
        local.server().mainServer().removeHandler(CMD_SLOT_DOUBLE_UP);
        slot->onSpinButton();
        slot->callGMEvent(CMD_SLOT_SPIN, reply(CMD_SLOT_SPIN, true, bonusReply(kFifteen, 0, 10000, 1, "", 0)));
        harness.advance(2.8);
        EXPECT_TRUE(slot->getX2Button()->isEnabled());
        const auto sent = sentBy([&] { testsupport::tapNode(harness, slot->getX2Button()); });
        auto it = std::find_if(sent.begin(), sent.end(), [](const auto& p) { return p.command == CMD_SLOT_DOUBLE_UP; });
        EXPECT_NE(it, sent.end());
        // EXPECT_NE does not stop the function, so the iterator is checked again before it is
        // used. An ASSERT is not possible here, as it needs a function that returns void.
        if (it != sent.end()) {
            EXPECT_EQ(it->fields, fields({"63", "0"}));
        }
        // The button is off as soon as it is pressed, so one win cannot be doubled twice while the
        // reply is on its way.
        EXPECT_FALSE(slot->getX2Button()->isEnabled());
        return slot;
    }
    // Plays the server's answer to a double-up: what the box will show, where 0 is a loss, and how
    // many double-ups are left after it.
    void turn(GMSlot* slot, double amount, int left)
    {
        slot->callGMEvent(CMD_SLOT_DOUBLE_UP,
                          reply(CMD_SLOT_DOUBLE_UP, true, fields({"0", std::to_string(static_cast<long long>(amount)), std::to_string(left)})));
    }
};

TEST_F(SlotDoubleUp, AWinLightsBothButtonsAndStopTakesTheAmount)
{
    GMSlot* slot = askDoubleUp();
    turn(slot, 20000, 2);
    SlotX2Game63* game = slot->getX2Game();
    ASSERT_TRUE(game->isVisible());
    // The result is known from the reply, but stopping stays locked until the player has opened a
    // box.
    EXPECT_FALSE(game->getStopButton()->isEnabled());
    testsupport::tapNode(harness, game->getBoxes()[1]);
    EXPECT_EQ(labelIn(game->getBoxes()[1]), "20.000");
    EXPECT_TRUE(game->getStopButton()->isEnabled());
    EXPECT_TRUE(game->getDoubleButton()->isEnabled());
    // The turn's single result is already shown in box 1, so a further tap must not open another.
    testsupport::tapNode(harness, game->getBoxes()[2]);
    EXPECT_EQ(game->getBoxes()[2]->getTag(), 0) << "one box a turn";

    auto sent = sentBy([&] { testsupport::tapNode(harness, game->getDoubleButton()); });
    EXPECT_TRUE(sends(sent, CMD_SLOT_DOUBLE_UP));
    EXPECT_FALSE(game->getDoubleButton()->isEnabled());
    // Each reply starts a new turn with closed boxes, so a box can be tapped again and now shows
    // the doubled amount.
    turn(slot, 40000, 1);
    testsupport::tapNode(harness, game->getBoxes()[0]);
    testsupport::tapNode(harness, game->getStopButton());
    harness.advance(1.1);
    EXPECT_EQ(game->getBannerLabel()->getString(), text("slot_x2_win") + "40.000");
    sent = sentBy([&] { harness.advance(2.5); });
    EXPECT_FALSE(game->isVisible());
    // The 40000 replaces the spin's 10000 and is not added to it, as the win itself was at stake.
    EXPECT_EQ(slot->getWinLabel()->getString(), "40.000");
    EXPECT_TRUE(sends(sent, CMD_CURRENT_MONEY));
}

TEST_F(SlotDoubleUp, ALossARefusalAndNoDoubleUpsLeftEndItAndAskForTheBalance)
{
    GMSlot* slot = askDoubleUp();
    SlotX2Game63* game = slot->getX2Game();
    turn(slot, 0, 2);
    // An amount of 0 gives nothing to take, so the stop button stays off and the round closes by
    // itself after the loss banner.
    testsupport::tapNode(harness, game->getBoxes()[0]);
    EXPECT_FALSE(game->getStopButton()->isEnabled());
    harness.advance(1.1);
    EXPECT_EQ(game->getBannerLabel()->getString(), text("slot_x2_loss"));
    auto sent = sentBy([&] { harness.advance(2.5); });
    EXPECT_EQ(slot->getWinLabel()->getString(), "0");
    EXPECT_TRUE(sends(sent, CMD_CURRENT_MONEY)) << "after a loss too";

    // The win is good but no further double-up is left, so the round ends without the stop button,
    // in the same 1.1 + 2.5 = 3.6 s as before.
    turn(slot, 40000, -1);
    testsupport::tapNode(harness, game->getBoxes()[3]);
    EXPECT_FALSE(game->getDoubleButton()->isEnabled()) << "a negative count is none left";
    sent = sentBy([&] { harness.advance(3.6); });
    EXPECT_FALSE(game->isVisible());
    EXPECT_EQ(slot->getWinLabel()->getString(), "40.000");
    EXPECT_TRUE(sends(sent, CMD_CURRENT_MONEY));

    turn(slot, 20000, 1);
    // A refusal in the middle of a turn closes the window without a banner. The balance is asked
    // for again because the outcome on the server is not known here.
    sent = sentBy([&] { slot->callGMEvent(CMD_SLOT_DOUBLE_UP, reply(CMD_SLOT_DOUBLE_UP, false, "Không đủ tiền")); });
    EXPECT_FALSE(game->isVisible());
    EXPECT_TRUE(sends(sent, CMD_CURRENT_MONEY)) << "a refusal too";
}

TEST_F(SlotScene, TheJackpotIsAskedForOnEntryAfterARoomChangeAndEveryTwoSeconds)
{
    GMSlot* slot = enter(62);
    local.server().mainServer().removeHandler(CMD_SLOT_JACKPOTS);  // the scripted values below answer
    auto polls = [](const std::vector<localserver::ReceivedPacket>& sent) {
        return std::count_if(sent.begin(), sent.end(), [](const auto& p) { return p.command == CMD_SLOT_JACKPOTS; });
    };
    // Just over two seconds hold exactly one request; a second timer left running would show up as
    // two.
    EXPECT_EQ(polls(sentBy([&] { harness.advance(2.05); })), 1);
    eng::LabelBMFont* label = slot->getJackpotLabel();
    auto jackpot = [&](const char* value) { slot->callGMEvent(CMD_SLOT_JACKPOTS, reply(CMD_SLOT_JACKPOTS, true, value)); };
    jackpot("700000");
    // A higher value makes the label count up with an action, so the number of running actions
    // tells counting from plain writing.
    EXPECT_EQ(label->getNumberOfRunningActions(), 1u) << "counts";
    harness.advance(0.6);
    EXPECT_EQ(label->getString(), "700.000");
    jackpot("700000");
    EXPECT_EQ(label->getNumberOfRunningActions(), 0u) << "an equal value changes nothing";
    slot->callGMEvent(CMD_SLOT_JACKPOTS, reply(CMD_SLOT_JACKPOTS, false, "9"));
    EXPECT_EQ(label->getName(), "700000") << "a refused reply is ignored";

    EXPECT_EQ(polls(sentBy([&] { slot->onRoomUp(); })), 1);
    // The name goes back to "0" with the room change, which marks the next value as the first of
    // this room. Otherwise the label would count from the old room's jackpot to the new one.
    EXPECT_EQ(label->getName(), "0");
    jackpot("5000000");
    EXPECT_EQ(label->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(label->getString(), "5.000.000") << "the new room's first value is written without counting";
}

// Every kind of scripted round of theme 61 played against the local server, the bonus included,
// leaves the server's balance on screen.
TEST_F(SlotScene, EachScriptedRoundEndsOnTheServersBalance)
{
    // A real login is needed here: the rounds are answered by the local server, and its account
    // holds the balance they are compared with.
    GMSupport::setKeySuffix(testsupport::LocalServerHarness::kKeySuffix);
    const double id = local.loginMain("demo01", "demo123");
    ASSERT_GT(id, 0);
    GMCommon::getInstance()->mMe.mUserID = id;
    GMSlot* slot = enter(61);
    // Looks the account up again at each call, so the value is the current one and not that of the
    // login.
    auto serverBalance = [&] { return local.server().accounts().findById(static_cast<int64_t>(id))->money1; };
    const double start = serverBalance();
    bool sawBonus = false;
    bool sawFree = false;
    for (int round = 0; round < 7; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        slot->onSpinButton();
        // Waits for the spin's reply first. Before it the reels are not yet rolling, and the loop
        // below would end at once.
        ASSERT_TRUE(harness.runUntil([&] { return !slot->getRolller()->getIsSendedBet(); }));
        sawFree = sawFree || slot->getFreeSpin() > 0;
        // Nobody taps in the bonus; left idle it plays itself to the end. The limit of 600 steps
        // of 0.1 s, 60 s a round, leaves room for that.
        for (int i = 0; i < 600 && (slot->getRolller()->getIsRolling() || slot->hasMiniGame()); ++i) {
            sawBonus = sawBonus || slot->hasMiniGame();
            harness.advance(0.1);
        }
        ASSERT_FALSE(slot->hasMiniGame());
        // The balance arrives as a reply of its own after the round, so the label is waited for
        // and not compared right away. Both sides are compared as dotted text.
        EXPECT_TRUE(harness.runUntil([&] { return slot->getMoneyLabel()->getString() == GMCommon::addDot(serverBalance()); }))
            << slot->getMoneyLabel()->getString() << " against " << serverBalance();
    }
    // These two make sure the seven rounds really included a bonus and free spins; without them
    // the loop could pass on plain spins alone.
    EXPECT_TRUE(sawBonus);
    EXPECT_TRUE(sawFree);
    EXPECT_NE(serverBalance(), start) << "spins are charged and paid on the account";
}

}  // namespace
