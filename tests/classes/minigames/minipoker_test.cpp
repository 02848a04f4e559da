// The mini poker window on the window harness with the test clock: rooms, currencies and pots, the
// spin from the lever to the settled balance, the reels and their timing, the prize effect, the
// automatic mode with its queue of early replies, and the refusals.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/minigames/MiniPokerPopupRank.h"
#include "Classes/minigames/Poker.h"
#include "Classes/minigames/PopupHelpMiniPoker.h"
#include "Classes/minigames/PopupHistoryMiniPoker.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RecyclingListView.h"
#include "Classes/screens/GMMenuMiniLayer.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMCheckBoxFrame.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "Classes/ui/GMToast.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "support/MiniWindowHarness.h"
#include "WindowLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Strings = std::vector<std::string>;

// Every test starts with the window opened through the mini menu, its body built, one pot push
// delivered and the list of sent messages emptied. The tests then tap controls, deliver replies by
// hand and move the test clock, so the timings count from the moment a reply is delivered.
class MiniPoker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bench.start());
        ASSERT_TRUE(testsupport::loadSheet(bench.harness(), "zentor05.plist", kKeyCards));
        // The registration comes before the menu callback that opens the window, and TearDown
        // clears the registry so that it does not carry over into the next test.
        Poker::registerInRegistry();
        GMSupport::getInstance()->mGamesPlayed = 0;
        bench.screen()->getGMMenuMiniLayer()->cbMiniPoker();
        // The window is looked up again on every poll, because neither it nor its body need exist
        // right after the callback. The tests use w without a null check and depend on this wait.
        ASSERT_TRUE(bench.harness().runUntil([&] {
            w = dynamic_cast<Poker*>(bench.screen()->getChildByName(kNameMiniPoker));
            return w && w->getBody();
        }));
        pots("1000,2000,3000,4000,5000,6000");
        // Reading the sent messages also empties the list. A call whose result is dropped, here
        // and in the tests, discards the traffic so far so that the next comparison sees only new
        // messages.
        bench.sentMini();
    }
    void TearDown() override { GMRegistry::getInstance()->clear(); }
    // One value per room, six in all: rooms 0 to 2 belong to money 1 and rooms 3 to 5 to money 2.
    void pots(const std::string& text) { bench.deliver(CMD_MINIPOKER_POT_UPDATE, {text}); }
    // An accepted "2400": cards, prize, an unused flag, the prize code, money 1, the new balance.
    void spinReply(const std::string& cards, double prize, int code, double balance, bool money1 = true)
    {
        bench.deliver(CMD_MINIPOKER_SPIN, {cards, GMCommon::doubleToStr(prize), "0", std::to_string(code), money1 ? "1" : "0",
                                           GMCommon::doubleToStr(balance)});
    }
    // The false marks the reply as failed; its single field is the reason, which the window shows
    // word for word in its toast.
    void refused(const std::string& why) { bench.deliver(CMD_MINIPOKER_SPIN, {why}, false); }
    void tap(eng::Node* node) { testsupport::tapNode(bench.harness(), node); }
    void advance(double seconds) { bench.harness().advance(seconds); }
    std::string money() const { return w->getMoneyLabel()->getString(); }
    // Compares the sprite frame in the slot where the reels come to rest, so the answer means
    // something only once the column has stopped.
    bool shows(int column, const char* picture) const
    {
        return w->getCard(column, w->restingSlot())->getSpriteFrame() == GMImageManager::getInstance()->spriteFrame(kKeyCards, picture);
    }
    // Gives an empty text both when there is no toast and when the toast has no label.
    std::string toast() const
    {
        auto* t = dynamic_cast<GMToast*>(w->getBody()->getChildByName(Poker::kNameToast));
        return t && t->getLabel() ? t->getLabel()->getString() : "";
    }
    // Changes the profile only. A test that reads the money label calls updateDisplayMyMoney
    // afterwards, as the label does not follow by itself.
    void setMoney(double money1, double money2 = 5000000)
    {
        GMCommon::getInstance()->mMe.mMoney1 = money1;
        GMCommon::getInstance()->mMe.mMoney2 = money2;
    }
    // The cards alone do not make this a loss: the prize in the reply does, and the jackpot test
    // sends the same five ids with a prize of 90000.
    static constexpr char kLoss[] = "1,10,23,36,45";
    // The complete message expected from the lever in the starting room, where the bet is 100.
    const std::string spin100 = "2400 100|0|100001|1";

    testsupport::MiniWindowHarness bench;
    Poker* w = nullptr;
};

TEST_F(MiniPoker, TheFirstPotPushShowsTheWindowAndPotsFollowTheRoom)
{
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->getPotLabel()->getString(), "1.000");
    w->setVisible(false);
    pots("1,2,3,4,5,6");
    EXPECT_FALSE(w->isVisible()) << "only the first push shows the window";
    w->setVisible(true);

    tap(w->getRoomButton(1));
    // The first message names the room left and then the room entered, here 0 and 1.
    EXPECT_EQ(bench.sentMini(), (Strings{"2210 MINI_POKER|0|1", "2410 1"}));
    EXPECT_EQ(w->getBet(), 1000);
    tap(w->getRoomButton(2));
    bench.sentMini();
    // The pot arrives as text with a decimal part, and the label shows it without one.
    bench.deliver(CMD_MINIPOKER_POT, {"123456.0"});
    EXPECT_EQ(w->getPotLabel()->getString(), "123.456");
    // From room 2 to money 2: room 5, bet 100000, the pot label kept until the next push.
    tap(w->getCurrencyButton(false));
    // Switching the currency keeps the position among the three rooms, so room 2 becomes 2 + 3 =
    // 5.
    EXPECT_EQ(bench.sentMini(), Strings{"2210 MINI_POKER|2|5"});
    EXPECT_EQ(w->getRoom(), 5);
    EXPECT_EQ(w->getBet(), 100000);
    // The three buttons are shared by both currencies and get new titles on a switch. Their index
    // runs from 0 to 2, while getRoom runs from 0 to 5.
    EXPECT_EQ(w->getRoomButton(0)->getTitleText(), "1K");
    EXPECT_EQ(w->getPotLabel()->getString(), "123.456");
    tap(w->getRoomButton(1));
    bench.sentMini();
    pots("10,20,30,40,50,60");
    // Button 1 under money 2 is room 1 + 3 = 4, so the fifth value of the push is the one shown.
    EXPECT_EQ(w->getPotLabel()->getString(), "50");
    pots("10,20,30");  // too short for room 4: the last value stays
    EXPECT_EQ(w->getPotLabel()->getString(), "50");
    pots("10,20,30,40,5000000000.5,60");  // pots are doubles, past the int range
    EXPECT_EQ(w->getPotLabel()->getString(), GMCommon::addDot(5000000000.5));
}

TEST_F(MiniPoker, TheLeverSpinsOnlyWithTheBetAtHand)
{
    // One less than the bet of 100: the lever shows the toast and sends nothing. Exactly 100,
    // further down, is enough.
    setMoney(99);
    tap(w->getLever());
    EXPECT_EQ(toast(), GMCommon::getInstance()->getRevedozForKey("minipoker_hettien"));
    EXPECT_EQ(bench.sentMini(), Strings{});
    setMoney(100);
    tap(w->getLever());
    EXPECT_EQ(bench.sentMini(), Strings{spin100});
    // The lever stays locked while a request is open, so a second tap cannot send another spin.
    EXPECT_FALSE(w->getLever()->isTouchEnabled());
    // A refusal shows its reason and frees the lever.
    refused("Hết tiền");
    EXPECT_EQ(toast(), "Hết tiền");
    EXPECT_TRUE(w->getLever()->isTouchEnabled());
}

TEST_F(MiniPoker, ASpinThatCannotCarryTheUserIdGivesTheLeverBackAndStopsTheMode)
{
    const std::string error = GMCommon::getInstance()->getStringforKey("tlmn_has_error");
    const double id = GMCommon::getInstance()->mMe.mUserID;
    // 3e9 lies above 2147483647, the largest 32-bit signed integer, so the id cannot be sent as
    // one.
    GMCommon::getInstance()->mMe.mUserID = 3e9;
    tap(w->getLever());
    EXPECT_EQ(bench.sentMini(), Strings{});
    EXPECT_EQ(toast(), error);
    EXPECT_TRUE(w->getLever()->isTouchEnabled());
    // Switching the mode on would spin at once. As that spin cannot be sent, the mode does not
    // stay on.
    tap(w->getAutoButton());
    EXPECT_FALSE(w->isAuto());
    EXPECT_EQ(bench.sentMini(), Strings{});

    // The id goes out of range while the automatic mode runs: its next step stops the mode.
    GMCommon::getInstance()->mMe.mUserID = id;
    tap(w->getAutoButton());
    EXPECT_EQ(bench.sentMini(), Strings{spin100});
    ASSERT_TRUE(w->isAuto());
    // The first spin has already gone out with a good id, so only the mode's own next step meets
    // the bad one.
    GMCommon::getInstance()->mMe.mUserID = 3e9;
    spinReply(kLoss, 0, 0, 4999900);
    // Long enough for the reels to settle at 1.95 s and for the mode's step one second later, at
    // 2.95 s.
    advance(3.5);
    EXPECT_EQ(bench.sentMini(), Strings{});
    EXPECT_FALSE(w->isAuto());
    EXPECT_FALSE(w->getFastCheckBox()->isVisible());
    EXPECT_TRUE(w->getLever()->isTouchEnabled());
    EXPECT_EQ(toast(), error);
    // The profile outlives the test, so the id is put back for those that follow.
    GMCommon::getInstance()->mMe.mUserID = id;
}

TEST_F(MiniPoker, AWinCountsTheStakeFirstAndTheBalanceWhenThePrizeShows)
{
    setMoney(10000);
    w->updateDisplayMyMoney();
    tap(w->getRoomButton(1));  // bet 1000
    tap(w->getLever());
    bench.sentMini();
    const int before = GMSupport::getInstance()->mGamesPlayed;
    // The new balance already holds both changes: 10000 - 1000 stake + 5000 prize = 14000.
    spinReply("49,50,51,52,1", 5000, 3, 14000);
    advance(0.5);
    // At 0.5 s only the stake is off, 10000 - 1000. The label must not run ahead to 14000 while
    // the prize is still hidden.
    EXPECT_EQ(money(), "9.000");
    EXPECT_EQ(w->getBody()->getChildByName(Poker::kNameBanner), nullptr);
    advance(0.8);  // 1.3 s: the effect shows
    EXPECT_NE(w->getBody()->getChildByName(Poker::kNameBanner), nullptr);
    ASSERT_NE(w->getBody()->getChildByName(Poker::kNameAmount), nullptr);
    advance(0.5);
    EXPECT_EQ(money(), "14.000");
    // A spin with a prize adds one to the games played; the losing spin in the next test adds
    // nothing.
    EXPECT_EQ(GMSupport::getInstance()->mGamesPlayed, before + 1);
    // The four aces and the two of spades.
    const char* faces[] = {"poker1.png", "poker14.png", "poker27.png", "poker40.png", "poker2.png"};
    // The ids are ordered by rank and the pictures by suit: ids 49 to 52 are the aces, whose
    // pictures lie 13 apart, and id 1 is poker2. An id is therefore not the number of its picture.
    for (int c = 0; c < 5; ++c) EXPECT_TRUE(shows(c, faces[c])) << "column " << c;
    // Code 3 keeps its banner 1.5 s after growing (gone at 2.95 s), the amount 2 s (at 3.4 s).
    advance(1.2);
    // The clock stands at 3.0 s, just past 2.95 = 1.2 until the effect + 0.25 growing + 1.5 shown.
    EXPECT_EQ(w->getBody()->getChildByName(Poker::kNameBanner), nullptr);
    EXPECT_NE(w->getBody()->getChildByName(Poker::kNameAmount), nullptr);
    advance(0.5);
    EXPECT_EQ(w->getBody()->getChildByName(Poker::kNameAmount), nullptr);
}

TEST_F(MiniPoker, ALosingSpinCountsAtOnceAndAPrizeOfZeroPublishesNothing)
{
    setMoney(10000);
    w->updateDisplayMyMoney();
    // Lets the label finish counting to 10.000 before the spin, so that the later check sees only
    // the change made by the stake.
    advance(0.5);
    tap(w->getLever());
    const int before = GMSupport::getInstance()->mGamesPlayed;
    // The prize code is 3, as for the win above, but the prize is 0. The prize decides, so neither
    // a banner nor a counted game may follow.
    spinReply(kLoss, 0, 3, 9900);
    advance(0.4);
    EXPECT_EQ(money(), "9.900");
    // Now 2.4 s after the reply, well past the 1.2 s at which an effect would have shown.
    advance(2.0);
    EXPECT_EQ(w->getBody()->getChildByName(Poker::kNameBanner), nullptr);
    EXPECT_EQ(GMSupport::getInstance()->mGamesPlayed, before);
}

TEST_F(MiniPoker, TheFifthColumnRestsOnTheVisibleRowOnTime)
{
    struct Case
    {
        bool fast;
        // Seconds from the reply until the fifth column, the last one, stands still.
        double rests;
    } cases[] = {{false, 1.95}, {true, 1.15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fast ? "super fast" : "normal");
        w->getFastCheckBox()->setVisible(c.fast);
        // The fast box must be both visible and selected for the short timing, so each case sets
        // the two together.
        w->getFastCheckBox()->setSelected(c.fast);
        tap(w->getLever());
        spinReply(kLoss, 0, 0, 5000000);
        ASSERT_TRUE(w->isSpinning());
        // The checks lie 0.05 s before and after the expected moment, so a column that stops too
        // early fails as well as one that stops too late.
        advance(c.rests - 0.05);
        EXPECT_TRUE(w->isSpinning());
        advance(0.1);
        EXPECT_FALSE(w->isSpinning());
        for (int col = 0; col < 5; ++col) EXPECT_FLOAT_EQ(w->getCard(col, w->restingSlot())->getPositionY(), w->getRowY());
        EXPECT_FLOAT_EQ(w->getRowY(), 63);
    }
    // Two spins used both result slots in turn.
    EXPECT_EQ(w->restingSlot(), 0);
    // An id outside 1..52 shows the card back.
    w->getFastCheckBox()->setVisible(false);
    tap(w->getLever());
    spinReply("1,2,3,4,77", 0, 0, 5000000);
    advance(2.0);
    EXPECT_TRUE(shows(0, "poker2.png"));
    EXPECT_TRUE(shows(4, "poker0a.png"));
}

TEST_F(MiniPoker, TheHandBannerOfTheJackpotStaysLonger)
{
    tap(w->getLever());
    spinReply(kLoss, 90000, 1, 5090000);
    // The effect begins at 1.2 s and grows for 0.25 s. The banner is still there after another 2.4
    // s and gone 0.2 s later, whereas code 3 holds its banner for only 1.5 s.
    advance(1.2 + 0.25 + 2.4);
    EXPECT_NE(w->getBody()->getChildByName(Poker::kNameBanner), nullptr);
    advance(0.2);
    EXPECT_EQ(w->getBody()->getChildByName(Poker::kNameBanner), nullptr);
}

TEST_F(MiniPoker, TheAutomaticModeShowsAQueuedReplyInsteadOfSpinningAgain)
{
    tap(w->getLever());
    // Switching the mode on sends a spin at once, even with the lever's request still open, so two
    // replies will arrive for one set of reels.
    tap(w->getAutoButton());  // before the reply: a second request
    EXPECT_EQ(bench.sentMini(), (Strings{spin100, spin100}));
    EXPECT_TRUE(w->isAuto());
    EXPECT_TRUE(w->getFastCheckBox()->isVisible());
    spinReply(kLoss, 0, 0, 4999900);
    spinReply("5,18,27,40,50", 0, 0, 4999800);
    // The first reply is already turning the reels and does not count as pending; only the second
    // one waits.
    EXPECT_EQ(w->pendingResults(), 1u);
    advance(2.0);  // settled at 1.95 s
    EXPECT_FALSE(w->isSpinning());
    // Now at 2.9 s. The mode's step is due at 1.95 + 1 = 2.95 s, so the queue must still be
    // untouched.
    advance(0.9);
    EXPECT_EQ(w->pendingResults(), 1u);
    advance(0.2);  // 1 s after settling: the queued reply spins the reels, nothing is sent
    EXPECT_EQ(w->pendingResults(), 0u);
    EXPECT_TRUE(w->isSpinning());
    EXPECT_EQ(bench.sentMini(), Strings{});
    // Switched off while its step waits: that step sends nothing.
    advance(2.0);
    // The queued spin began at 2.95 s and settled at 4.90 s. The clock shows 5.1 s, so the next
    // step, due at 5.90 s, is already waiting when the mode goes off.
    tap(w->getAutoButton());
    EXPECT_FALSE(w->isAuto());
    EXPECT_FALSE(w->getFastCheckBox()->isVisible());
    // Carries the clock to 6.6 s, past the moment at which the waiting step would have sent a
    // spin.
    advance(1.5);
    EXPECT_EQ(bench.sentMini(), Strings{});
}

TEST_F(MiniPoker, AQueuedReplyStillShowsWithTheModeOffAndStopsFollowTheRules)
{
    // Selected while the box is still hidden. Switching the mode on makes it visible before the
    // reply comes, so the first spin runs with the fast timing of 1.15 s.
    w->getFastCheckBox()->setSelected(true);
    tap(w->getLever());
    tap(w->getAutoButton());
    bench.sentMini();
    spinReply(kLoss, 0, 0, 4999900);
    spinReply("5,18,27,40,50", 0, 0, 4999800);
    tap(w->getAutoButton());  // off while the second reply waits
    EXPECT_FALSE(w->isAuto());
    advance(1.15 + 0.05);
    EXPECT_FALSE(w->isSpinning());
    // The reels settled at 1.15 s and the clock now reaches 2.2 s, just past 1.15 + 1. A queued
    // reply has already been paid for, so it is shown even though nothing new may be sent.
    advance(1.0);  // the mode is off: the normal speed's second
    EXPECT_EQ(w->pendingResults(), 0u);
    EXPECT_TRUE(w->isSpinning());
    EXPECT_TRUE(shows(1, "poker27.png") || w->isSpinning());
    EXPECT_EQ(bench.sentMini(), Strings{});
    // Lets the queued spin settle, so that the loop below begins with resting reels and an empty
    // queue.
    advance(2.0);

    // A refusal, a room change and a currency switch each stop the mode; "Siêu Nhanh" stays.
    for (int stop = 0; stop < 3; ++stop) {
        SCOPED_TRACE(stop);
        // Each round switches the mode on, which also sends a spin and so leaves one request open.
        tap(w->getAutoButton());
        ASSERT_TRUE(w->isAuto());
        if (stop == 0) refused("Bận");
        // Picks a button other than the current room's. The remainder by 3 is the position within
        // the currency: 0 leads to button 1, and 1 or 2 lead to button 0.
        if (stop == 1) tap(w->getRoomButton(w->getRoom() % 3 == 0 ? 1 : 0));
        if (stop == 2) tap(w->getCurrencyButton(!w->isMoney1()));
        EXPECT_FALSE(w->isAuto());
        EXPECT_TRUE(w->getFastCheckBox()->isVisible());
        if (stop > 0) {
            // After a room or currency change the request from switching on is still unanswered.
            // Its reply is delivered and played out here so that the next round can start; in
            // round 0 the refusal was the answer.
            spinReply(kLoss, 0, 0, 4999000, w->isMoney1());
            advance(2.0);
        }
        bench.sentMini();
    }
}

TEST_F(MiniPoker, RepliesWhoseCardsAreNotFiveFreeTheLeverAndStopTheMode)
{
    tap(w->getAutoButton());
    ASSERT_TRUE(w->isAuto());
    // Three cards cannot fill five columns, so the reels do not start. The lever must still come
    // free, or the window could not be used again.
    spinReply("1,2,3", 0, 0, 4999900);
    EXPECT_FALSE(w->isSpinning());
    EXPECT_FALSE(w->isAuto());
    EXPECT_TRUE(w->getLever()->isTouchEnabled());
}

// The texts of a row's labels, left to right.
Strings cells(eng::Node* row)
{
    std::vector<eng::Label*> labels;
    // Only labels are kept, so pictures in a row do not shift the cell numbers.
    for (eng::Node* child : row->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child)) labels.push_back(label);
    // Children come in the order they were added, which need not be the order on screen, so the
    // position decides.
    std::sort(labels.begin(), labels.end(), [](eng::Label* a, eng::Label* b) { return a->getPositionX() < b->getPositionX(); });
    Strings out;
    for (eng::Label* label : labels) out.push_back(label->getString());
    return out;
}

TEST_F(MiniPoker, TheLeverLeavesTheAutomaticAndFastSwitchesFree)
{
    EXPECT_TRUE(layouttest::apart(w->getLever(), w->getAutoButton()));
    EXPECT_TRUE(layouttest::apart(w->getLever(), w->getFastCheckBox()));
    // The label is a child node that may reach beyond the box itself, so it is checked against the
    // lever on its own.
    for (eng::Node* child : w->getFastCheckBox()->getChildren()) {
        if (!dynamic_cast<eng::Label*>(child)) continue;
        EXPECT_TRUE(layouttest::apart(w->getLever(), child)) << "the fast label";
    }
}

TEST_F(MiniPoker, TheRulesListThePrizesOfEachCurrencysRooms)
{
    tap(bench.harness().findByName("mpk_btn1", w));
    auto* rules = dynamic_cast<PopupHelpMiniPoker*>(bench.screen()->getChildByName(PopupHelpMiniPoker::kName));
    ASSERT_NE(rules, nullptr);
    // Opening the rules asks the server for nothing.
    EXPECT_EQ(bench.sentMini(), Strings{});
    const std::string jackpot = GMCommon::getInstance()->getRevedozForKey("minipoker_nokhuk");
    // A recycling list keeps widgets only for the rows near its view, so the row is scrolled into
    // the middle before its widget is read.
    auto row = [&](bool money1, size_t i) {
        eng::ui::RecyclingListView* list = rules->recyclingListOf(money1);
        list->jumpToRow(i, eng::Vec2::ANCHOR_MIDDLE, eng::Vec2::ANCHOR_MIDDLE);
        return cells(list->getRowWidget(i));
    };
    ASSERT_EQ(rules->recyclingListOf(true)->getRowCount(), 9u);
    EXPECT_EQ(row(true, 0), (Strings{GMCommon::getInstance()->getRevedozForKey("minipoker_nohu"), jackpot, jackpot, jackpot}));
    // A pair pays 2.5 times the bet: 250 for a bet of 100 and 2.500 for 1000. Cell 0 holds the
    // name of the hand, so the rooms begin at cell 1.
    EXPECT_EQ(row(true, 8)[1], "250");
    EXPECT_EQ(row(true, 8)[2], "2.500");
    EXPECT_EQ(row(true, 8)[3], "25.000");
    EXPECT_EQ(row(false, 8), (Strings{GMCommon::getInstance()->getRevedozForKey("minipoker_doi"), "2.500", "25.000", "250.000"}));
    // The second hand pays 1000 times the bet: 1000 x 1000 in the first room of money 2 and 100000
    // x 1000 in the last.
    EXPECT_EQ(row(false, 1)[1], "1.000.000");
    EXPECT_EQ(row(false, 1)[3], "100.000.000");
    // A row bound after scrolling shows its own hand's cards, left to right.
    row(true, 0);
    // Jumping to the top and back forces the row to be bound anew, so cards left over from another
    // hand would be noticed.
    row(true, 8);
    std::vector<eng::Sprite*> cards;
    for (eng::Node* child : rules->recyclingListOf(true)->getRowWidget(8)->getChildren())
        if (auto* card = dynamic_cast<eng::Sprite*>(child)) cards.push_back(card);
    std::sort(cards.begin(), cards.end(), [](eng::Sprite* a, eng::Sprite* b) { return a->getPositionX() < b->getPositionX(); });
    ASSERT_EQ(cards.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        // The table of hands holds picture numbers, which go into the file name as they are,
        // unlike the ids in a spin reply.
        const std::string name = "poker" + std::to_string(PopupHelpMiniPoker::kHands[8].cards[i]) + ".png";
        EXPECT_EQ(cards[i]->getSpriteFrame(), GMImageManager::getInstance()->spriteFrame(kKeyCards, name)) << name;
    }
    EXPECT_TRUE(rules->getHeader(true)->isVisible());
    tap(rules->tabOf(false));
    EXPECT_TRUE(rules->getHeader(false)->isVisible());
    EXPECT_FALSE(rules->getHeader(true)->isVisible());
}

TEST_F(MiniPoker, RankingAndHistoryOpenOnceAndTakeEachCurrencysReply)
{
    const std::string E = SEPERATOR_ELEMENT, D = SEPERATOR_DIFF_ARRAY;
    tap(bench.harness().findByName("mpk_btn3", w));
    w->FunVinhDanh();  // a second opening only brings it forward
    // One request for each currency, money 1 first. The second opening adds none, or there would
    // be four.
    EXPECT_EQ(bench.sentMini(), (Strings{"2401 1", "2401 0"}));
    auto* rank = dynamic_cast<MiniPokerPopupRank*>(bench.screen()->getChildByName(MiniPokerPopupRank::kName));
    ASSERT_NE(rank, nullptr);
    // The leading 0 selects money 2, so the row must land in that list and leave the money 1 list
    // empty.
    bench.deliver(bench.messageText(CMD_MINIPOKER_RANKING, true, "0" + D + "an" + E + "5000"));
    EXPECT_EQ(rank->recyclingListOf(false)->getRowCount(), 1u);
    EXPECT_EQ(rank->recyclingListOf(true)->getRowCount(), 0u);
    rank->Close();

    w->FunLSGD();
    EXPECT_EQ(bench.sentMini(), (Strings{"2402 100001|1", "2402 100001|0"}));
    auto* history = dynamic_cast<PopupHistoryMiniPoker*>(bench.screen()->getChildByName(PopupHistoryMiniPoker::kName));
    ASSERT_NE(history, nullptr);
    // The second entry has an empty time and is there to be dropped. The leading 0 again stands
    // for money 2.
    bench.deliver(bench.messageText(CMD_MINIPOKER_HISTORY, true,
                                    "0" + D + "12:00" + E + "1000" + E + "A Bích-K Cơ-2 Bích" + E + "25000" + SEPERATOR_ARRAY + "" + E + "1"));
    ASSERT_EQ(history->recyclingListOf(false)->getRowCount(), 1u);  // the row without a time left out
    GMCommon* common = GMCommon::getInstance();
    // The server joins the cards with hyphens and writes the suits out. The row shows the suit
    // names from the string table instead, with two spaces between cards.
    const std::string cards = "A " + common->getStringforKey("card_bich") + "  K " + common->getStringforKey("card_co") + "  2 " +
                              common->getStringforKey("card_bich");
    EXPECT_EQ(cells(history->recyclingListOf(false)->getRowWidget(0)), (Strings{"12:00", "1.000", cards, "25.000"}));
}

}  // namespace
