// A Ba Cay hand on the table harness: the deal and the reveal, the end with its money, points
// and next banker, the reset and the rejoin, the banker's sale and the side bets.
#include "BaCayTableFixture.h"

#include "Classes/betting/GMBaCayCard.h"
#include "Classes/betting/GMCardInGameBaCay.h"
#include "Classes/betting/GMLayerDanhBien.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/tables/GMFrameBet.h"
#include "Classes/tables/GMSliderBetBacay.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogSystem.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

namespace {

using namespace bacaytest;

// Expected texts come from the same string table as the scene's, so no wording is repeated here.
std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

// An end-of-hand row: id, change, money, points, cards, leave reason, not enough money.
std::string endRow(double id, double change, double money, int points, const std::string& cards, int out = 0)
{
    return fields({GMCommon::doubleToStr(id), GMCommon::doubleToStr(change), GMCommon::doubleToStr(money),
                   std::to_string(points), cards, std::to_string(out), "0"});
}

// The tests play the server: table.give delivers a message at once, and harness.advance moves the
// clock for whatever is animated or delayed. Because table.sent() empties the list it returns,
// each comparison covers only the requests made since the previous read. The helpers look at the
// scene itself, so they hold no state between steps.
class BaCayHand : public BaCayTable
{
protected:
    // Banker 111 at 10000, me at 5000 (and 333 at 4000 when three): the hand started.
    void startHand(bool three = false)
    {
        // The first record is the banker's, so the order of this list matters.
        std::vector<std::string> players = {seatRecord(111, 10000), seatRecord(kMe, 5000)};
        if (three) players.push_back(seatRecord(333, 4000));
        table.give(CMD_TABLE_INFO, snapshot(false, players));
        // The last field lists the ids in the hand, joined by "#". It names the same players as
        // the snapshot before it.
        table.give(CMD_START_GAME, fields({"10000", "0", three ? "111#222#333" : "111#222"}));
        // Drops whatever the start sent, so that a test sees only its own requests.
        table.sent();
    }
    int faceUp(int hand) const
    {
        int n = 0;
        for (GMBaCayCard* card : scene->getDealer()->listCardHandByID(hand)) n += card->isFaceShown() ? 1 : 0;
        return n;
    }
    eng::Node* pointMark(int points) const
    {
        // The node name carries the points, as in the kNamePoint prefix followed by ":13". A mark
        // is therefore found by its value and not by its seat, and a test needs different points
        // for each hand it wants to tell apart.
        return scene->getTableLayer()->getChildByName(std::string(GMBaCayScene::kNamePoint) + ":" + std::to_string(points));
    }
    // Null both when no child has the name and when the child is not a dialog, so one check covers
    // an offer that was never opened and one already closed.
    GMDialogSystem* dialog(const char* name) const { return dynamic_cast<GMDialogSystem*>(scene->getChildByName(name)); }
};

// Follows one deal through three separate clocks: the cards landing, the reveal button waking and
// the touch lock ending. It then takes both ways of showing the cards, peeling each one and
// pressing the button.
TEST_F(BaCayHand, TheDealLocksTouchesThenTheRevealButtonWakesAndShowsMyPoints)
{
    startHand();
    table.give(CMD_BET, fields({"100", "222"}));
    // My cards: 9, 10, J of one kind (13 points); the bets of the hand beside.
    table.give(CMD_DEAL_CARDS, parts({"9#10#11", records({fields({"222", "100"}), fields({"111", "0"})})}));
    EXPECT_FALSE(scene->getIsTouch());
    EXPECT_FALSE(scene->getSlider()->isVisible());
    EXPECT_FALSE(scene->getBtnDatCuoc()->isVisible());
    EXPECT_TRUE(scene->getBtnLatBai()->isVisible());
    EXPECT_EQ(scene->getBtnLatBai()->getOpacity(), 150);

    // Six cards, the last 0.75 s after the first; the button wakes 0.5 s after the deal.
    table.harness.advance(0.8);
    EXPECT_EQ(scene->getDealer()->listCardHandByID(0).size(), 3u);
    EXPECT_EQ(scene->getBtnLatBai()->getOpacity(), 150);
    // Now 1.3 s in: past the button's 0.75 + 0.5 = 1.25 s, but short of the lock's 1.75 s, so the
    // two limits are told apart.
    table.harness.advance(0.5);
    EXPECT_EQ(scene->getBtnLatBai()->getOpacity(), 255);
    EXPECT_FALSE(scene->getIsTouch()) << "the lock lasts 1.75 s";
    // At 1.8 s the lock has run out. The covers are still on, since waking the button does not
    // turn the cards.
    table.harness.advance(0.5);
    EXPECT_TRUE(scene->getIsTouch());
    for (GMBaCayCard* card : scene->getDealer()->listCardHandByID(0)) EXPECT_TRUE(card->getCover()->isVisible());

    // Each card reports its peel to the table: the third dims the button again.
    for (GMBaCayCard* card : scene->getDealer()->listCardHandByID(0)) card->getNanBai()();
    // The callback is called directly in place of a finger drag, once for each of the three cards.
    EXPECT_EQ(scene->getBtnLatBai()->getOpacity(), 150);
    // The peels left the button dimmed, so it is lit again by hand before the other way of
    // revealing is tried.
    scene->getBtnLatBai()->setOpacity(255);

    scene->callbackBtnLatBai();
    EXPECT_FALSE(scene->getBtnLatBai()->isVisible());
    for (GMBaCayCard* card : scene->getDealer()->listCardHandByID(0)) EXPECT_FALSE(card->getCover()->isVisible());
    EXPECT_NE(pointMark(13), nullptr);
}

TEST_F(BaCayHand, ADealWithoutMyCardsDealsNothingButAWatcherSeesIt)
{
    startHand();
    // An empty first part means that no cards are mine. One second is longer than a whole deal of
    // six cards, so an empty hand afterwards is not just a late one.
    table.give(CMD_DEAL_CARDS, parts({""}));
    table.harness.advance(1.0);
    EXPECT_TRUE(scene->getDealer()->listCardHandByID(0).empty());
    EXPECT_TRUE(scene->mIsPlaying);

    // Watching (no seat of mine): the two players get their cards face down.
    table.give(CMD_TABLE_INFO, snapshot(false, {seatRecord(111, 10000), seatRecord(333, 5000)}));
    // The new snapshot leaves out 222, which takes my seat away. This must hold first, because the
    // same empty deal is ignored for a seated player and dealt for a watcher.
    ASSERT_EQ(scene->getUserMe(), nullptr);
    table.give(CMD_START_GAME, fields({"10000", "0", "111#333"}));
    table.give(CMD_DEAL_CARDS, parts({""}));
    table.harness.advance(1.0);
    // Hands are looked up through each seat's index, since a watcher has no hand of his own.
    EXPECT_EQ(scene->getDealer()->listCardHandByID(scene->findUserbyID(111)->getIndex()).size(), 3u);
    EXPECT_EQ(scene->getDealer()->listCardHandByID(scene->findUserbyID(333)->getIndex()).size(), 3u);
}

TEST_F(BaCayHand, TheEndSetsMyBalanceShowsTheResultsAndResetsFourSecondsLater)
{
    startHand();
    table.give(CMD_BET, fields({"100", "222"}));
    // The part with the bets may be left out; the cards alone are enough for a deal.
    table.give(CMD_DEAL_CARDS, parts({"1#2#3"}));
    // Lets the deal finish and the button wake (1.25 s) before the end arrives.
    table.harness.advance(1.5);
    // I win 100 with 6 points; the banker's cards (three kings) turn up.
    table.give(CMD_END_GAME, parts({fields({"0", "0"}),
                                    records({endRow(222, 100, 5100, 6, "1#2#3"), endRow(111, -100, 9900, 12, "13#26#39")}),
                                    "Ván đã kết thúc"}));
    EXPECT_TRUE(scene->isResetPending());
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 5100);
    EXPECT_EQ(scene->getUserMe()->getGMUserData().money, 5100);
    EXPECT_EQ(scene->findUserbyID(111)->getGMUserData().money, 9900);
    EXPECT_NE(scene->getTableLayer()->getChildByName(GMBaCayScene::kNameMoneyEffect), nullptr);
    EXPECT_NE(pointMark(6), nullptr);
    EXPECT_NE(pointMark(12), nullptr);
    for (GMBaCayCard* card : scene->getDealer()->listCardHandByID(0)) EXPECT_FALSE(card->getCover()->isVisible());
    // The banker's cards turn with an animation, so they are counted only after a second, while my
    // own covers are gone at once.
    table.harness.advance(1.0);
    EXPECT_EQ(faceUp(scene->findUserbyID(111)->getIndex()), 3);

    // 1.0 + 2.8 = 3.8 s after the end, just before the reset; the next 0.4 s takes it to 4.2 s,
    // just after.
    table.harness.advance(2.8);
    EXPECT_TRUE(scene->isResetPending()) << "results stay 4 s";
    table.harness.advance(0.4);
    EXPECT_FALSE(scene->isResetPending());
    EXPECT_FALSE(scene->mIsPlaying);
    EXPECT_TRUE(scene->getDealer()->listCardHandByID(0).empty());
}

TEST_F(BaCayHand, AHandEndedInTheBackgroundIsResetOnReturn)
{
    startHand();
    table.give(CMD_END_GAME, parts({fields({"0", "0"}), records({endRow(222, -100, 4900, 3, "")}), ""}));
    // The end has come and its reset is still waiting when the app goes away, so both are open at
    // once.
    scene->applicationDidEnterBackground();
    EXPECT_TRUE(table.atTable());
    // The leave request goes out although the scene stays at the table. Reading it here also
    // empties the list, so the later check sees only what the return adds.
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1103", {"77"}}}));
    // Nothing ticked while away; coming back runs the reset that fell due.
    scene->applicationWillEnterForeground();
    // The clock is not advanced after the return: the reset must run inside the call itself.
    EXPECT_FALSE(scene->isResetPending());
    EXPECT_FALSE(scene->mIsPlaying);
    EXPECT_TRUE(table.sent().empty()) << "out of the hand: no second leave";
}

TEST_F(BaCayHand, LeavingAtTheResetAndARefusedEnd)
{
    startHand();
    // The sixth field of the row is the leave reason; 3 is the one answered with the time-out text
    // below.
    table.give(CMD_END_GAME, parts({fields({"0", "0"}), records({endRow(222, -100, 4900, 3, "", 3)}), ""}));
    // The end only puts me on the leave list. Leaving waits for the reset, so the results can
    // still be seen.
    EXPECT_EQ(scene->getLeaveList().size(), 1u);
    // Uses the scene's own delay, so the test follows if that value changes.
    table.harness.advance(GMBaCayScene::kResetDelay + 0.5);
    EXPECT_FALSE(table.atTable());
    EXPECT_EQ(table.toast(), text("leave_table_time_out"));
}

TEST_F(BaCayHand, ARefusedEndLeavesForTheLobbyWithItsText)
{
    startHand();
    // The last argument marks the message as refused, and then the payload is the text to show
    // instead of records.
    table.give(CMD_END_GAME, "Bàn đã giải tán", false);
    table.harness.advance(0.5);
    EXPECT_FALSE(table.atTable());
    EXPECT_EQ(table.toast(), "Bàn đã giải tán");
    // Only the first request is compared; what follows the leave is left open.
    EXPECT_EQ(table.sent().front(), (SentRequest{"1103", {"77"}}));
}

TEST_F(BaCayHand, AnotherPlayersCardsTurnUpOnRequest)
{
    startHand();
    table.give(CMD_DEAL_CARDS, parts({"1#2#3"}));
    // The deal must be over first, or the zero below would only show that the banker has no cards
    // yet.
    table.harness.advance(1.5);
    // The place is kept because the hand is read by index while the message names the user id.
    const int banker = scene->findUserbyID(111)->getIndex();
    EXPECT_EQ(faceUp(banker), 0);
    // Nobody sits under 999. The wait is as long as for the real request below, so a late turn
    // would be noticed.
    table.give(CMD_TURN_CARD, fields({"999", "13#26#39"}));
    table.harness.advance(1.0);
    EXPECT_EQ(faceUp(banker), 0) << "an unknown id changes nothing";
    table.give(CMD_TURN_CARD, fields({"111", "13#26#39"}));
    table.harness.advance(1.0);
    EXPECT_EQ(faceUp(banker), 3);
}

// ---- the rejoin ----

std::string rejoin(bool dealt, int remainingMs, const std::string& myBet = "0", const std::string& offers = "")
{
    // The head carries the bet of 100, the table, whether the cards are dealt, the milliseconds
    // left, the banker 111 and the pot of 300. Offers are the fifth part and players the sixth. A
    // player's row ends with his bet and cards; only my cards are ever filled in, and only once
    // dealt.
    return parts({fields({"1", "100", "77", "4", "9", "1", dealt ? "1" : "0", std::to_string(remainingMs), "111", "300"}), "0",
                  "", "", offers,
                  records({fields({"111", "player111", "10000", "0", "0", ""}),
                           fields({"222", "player222", "5000", "0", myBet, dealt ? "1#2#3" : ""}),
                           fields({"333", "player333", "4000", "0", "100", ""})})});
}

// The time left in the message drives an automatic bet one second early: 5000 ms gives 4 s.
TEST_F(BaCayHand, ARejoinInTheBetPhaseBetsTheMinimumASecondBeforeTheServerClock)
{
    table.give(CMD_RECONNECT_TABLE, rejoin(false, 5000, "0", records({fields({"333", "200"})})));
    // A pending offer of twice the bet blinks the offering seat's second button over the shade.
    EXPECT_TRUE(scene->getSideBetLayer()->isVisible());
    // The offer is 200 on a table bet of 100, which belongs to the second button; the first stands
    // for the single bet.
    EXPECT_TRUE(scene->findUserbyID(333)->getBtnDanhBien2()->isVisible());
    EXPECT_TRUE(scene->findUserbyID(333)->getWaitingAccept());
    ASSERT_NE(scene->getUserMe(), nullptr);
    EXPECT_EQ(scene->BankerId, 111);
    EXPECT_TRUE(scene->getSlider()->isVisible());
    EXPECT_EQ(scene->getSlider()->getMaximum(), 500);
    EXPECT_EQ(scene->getBtnDatCuoc()->getOpacity(), 150);
    // 333 comes back with a bet of 100 already placed, and that is what opens this button on his
    // seat.
    EXPECT_TRUE(scene->findUserbyID(333)->getBtnKeCua()->isVisible());
    EXPECT_TRUE(scene->getBtnDanhBien()->isVisible()) << "three in the hand";
    // 3.9 s is just short of the 4 s and 4.1 s just past it, which pins the moment from both
    // sides.
    table.harness.advance(3.9);
    EXPECT_TRUE(table.sent().empty());
    table.harness.advance(0.2);
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"2000", {"11", "77", "100"}}}));
    // The automatic bet closes the phase as a pressed one would, so the controls for betting go as
    // well.
    EXPECT_FALSE(scene->getSlider()->isVisible());
    EXPECT_FALSE(scene->findUserbyID(333)->getBtnKeCua()->isVisible());

    // Once the deal has closed the phase, its time-out bets nothing.
    table.give(CMD_RECONNECT_TABLE, rejoin(false, 5000));
    // The deal arrives with the time-out of the second rejoin still ahead.
    table.give(CMD_DEAL_CARDS, parts({"1#2#3"}));
    // The button is shown again by hand, so a hidden button cannot be the reason that nothing is
    // sent; the closed phase has to be.
    scene->getBtnDatCuoc()->setVisible(true);
    table.harness.advance(5.0);
    EXPECT_TRUE(table.sent().empty());
}

// Two kinds of rejoin: a full one during a dealt hand, which restores the table, and one with too
// few parts, which clears the hand.
TEST_F(BaCayHand, ARejoinAfterTheDealRebuildsTheHandsAndAShortOneOnlyResets)
{
    table.give(CMD_RECONNECT_TABLE, rejoin(true, 0, "200", records({fields({"333", "200"})})));
    EXPECT_TRUE(scene->mIsPlaying);
    // No time has passed since the message, so the cards are placed at once and not dealt one by
    // one.
    EXPECT_EQ(scene->getDealer()->listCardHandByID(0).size(), 3u);
    EXPECT_EQ(faceUp(0), 3);
    // His row holds no cards, yet he gets three: the hand of another player is rebuilt from his
    // being in it.
    EXPECT_EQ(scene->getDealer()->listCardHandByID(scene->findUserbyID(333)->getIndex()).size(), 3u);
    EXPECT_EQ(scene->getBtnLatBai()->getOpacity(), 150);
    EXPECT_FALSE(scene->getSlider()->isVisible());
    EXPECT_TRUE(scene->getBetChip(0)->isVisible());
    EXPECT_FALSE(scene->getSideBetLayer()->isVisible()) << "the deal closed the duels";
    // The pot counts up to its value in five steps of 0.1 s, so 0.6 s is enough for the label to
    // reach 300.
    table.harness.advance(0.6);
    EXPECT_EQ(table.label(GMBaCayScene::kNamePot), "300");

    // Four parts and a head of two fields: no players to rebuild from.
    table.give(CMD_RECONNECT_TABLE, parts({fields({"1", "100"}), "0", "", ""}));
    EXPECT_FALSE(scene->mIsPlaying);
    EXPECT_TRUE(scene->getDealer()->listCardHandByID(0).empty());
    // These are the three seats of the rejoin before.
    EXPECT_EQ(scene->getNumberUser(), 3) << "the seats stay";

    // A refused rejoin shows its text in the server box, not as a toast.
    table.give(CMD_RECONNECT_TABLE, "Không tìm thấy bàn", false);
    EXPECT_EQ(table.serverBoxText(), "Không tìm thấy bàn");
}

// ---- the banker's role ----

TEST_F(BaCayHand, BuyingTheBankerRoleAndKeepingOrSellingAReceivedOne)
{
    startHand();
    // The second field is the seller. Without a seat for him there is nobody to buy from.
    table.give(CMD_BACAY_SELL_BANK, fields({"0", "999"}));
    EXPECT_EQ(dialog(GMBaCayScene::kNameBuyBankDialog), nullptr) << "a seller who is not seated";
    table.give(CMD_BACAY_SELL_BANK, fields({"0", "111"}));
    GMDialogSystem* offer = dialog(GMBaCayScene::kNameBuyBankDialog);
    ASSERT_NE(offer, nullptr);
    // Runs the dialog's confirm callback directly. The request names the table, the seller and
    // then me as buyer.
    offer->getcbConfirm()();
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"50004", {"77", "111", "222"}}}));
    // Old banker, new banker, then their balances in the same order: 9000 for 111 and 6000 for me.
    // Role and money must both move, and the open offer must close.
    table.give(CMD_BACAY_BUY_BANK, fields({"0", "111", "222", "9000", "6000"}));
    EXPECT_EQ(scene->BankerId, kMe);
    EXPECT_EQ(dialog(GMBaCayScene::kNameBuyBankDialog), nullptr);
    EXPECT_TRUE(scene->getUserMe()->getGMUserData().host);
    EXPECT_EQ(scene->getUserMe()->getGMUserData().money, 6000);
    EXPECT_FALSE(scene->findUserbyID(111)->getGMUserData().host);
    EXPECT_EQ(scene->findUserbyID(111)->getGMUserData().money, 9000);

    // An end naming me banker offers the role for sale 3 s later; closing the offer sells it.
    startHand();
    // The first field of the head names the next banker. Here it is me, although 111 held the role
    // when the hand started.
    table.give(CMD_END_GAME, parts({fields({"222", "0"}), records({endRow(222, 100, 5100, 5, "")}), ""}));
    // 2.9 s is before the 3 s of the offer and 3.1 s after it; both lie before the reset at 4 s.
    table.harness.advance(2.9);
    EXPECT_EQ(dialog(GMBaCayScene::kNameKeepBankDialog), nullptr);
    table.harness.advance(0.2);
    GMDialogSystem* keep = dialog(GMBaCayScene::kNameKeepBankDialog);
    ASSERT_NE(keep, nullptr);
    // Closing counts as an answer here: it sends the sale with the table and my id.
    keep->getcbClose()();
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"50003", {"77", "222"}}}));
}

// ---- side bets ----

TEST_F(BaCayHand, DuelOffersBlinkTheirAmountAndAnswersNameTheOffererFirst)
{
    startHand(true);
    GMBaCayUser* other = scene->findUserbyID(333);
    // Before my bet no offer shows.
    table.give(CMD_BACAY_SIDE_BET, fields({"0", "333", "222", "0", "200"}));
    EXPECT_FALSE(other->getWaitingAccept());
    // The press sends my bet and the message after it is the server's confirmation. The list is
    // emptied then, to leave only the duel requests.
    scene->callbackBtnDatCuoc();
    table.give(CMD_BET, fields({"100", "222"}));
    table.sent();

    // 200 is twice the table bet of 100, so the second button shows.
    table.give(CMD_BACAY_SIDE_BET, fields({"0", "333", "222", "0", "200"}));
    EXPECT_TRUE(scene->getSideBetLayer()->isVisible());
    EXPECT_TRUE(other->getBtnDanhBien2()->isVisible());
    EXPECT_FALSE(other->getBtnDanhBien1()->isVisible());
    // A new offer from the same seat replaces the old one: at 100 the first button takes over and
    // the second goes.
    table.give(CMD_BACAY_SIDE_BET, fields({"0", "333", "222", "0", "100"}));
    EXPECT_TRUE(other->getBtnDanhBien1()->isVisible());
    EXPECT_FALSE(other->getBtnDanhBien2()->isVisible());

    // Accepting names the offerer first; offering names me first.
    table.tapNode(other->getBtnDanhBien1());
    // The button is disabled by the tap, so the same offer cannot be accepted twice.
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"50001", {"77", "333", "222", "100"}}}));
    EXPECT_FALSE(other->getBtnDanhBien1()->isEnabled());
    // Puts the seat by hand into the state where nothing is offered to me, so the same buttons now
    // make an offer. The second one sends 2 x 100 = 200.
    other->setWaitingAccept(false);
    other->showDanhBien(true, 100);
    other->getBtnDanhBien2()->setEnabled(true);
    table.tapNode(other->getBtnDanhBien2());
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"50001", {"77", "222", "333", "200"}}}));

    // Accepted: the badge on the other seat, my money down by the amount, the shade gone.
    const double before = scene->getUserMe()->getGMUserData().money;
    table.give(CMD_BACAY_SIDE_BET, fields({"0", "333", "222", "1", "100"}));
    EXPECT_TRUE(other->getBadge()->isVisible());
    EXPECT_EQ(scene->getUserMe()->getGMUserData().money, before - 100);
    // The shade needs a moment to go, so it is checked after a short advance, while badge and
    // money are right at once.
    table.harness.advance(0.2);
    EXPECT_FALSE(scene->getSideBetLayer()->isVisible());
    table.give(CMD_BACAY_SIDE_BET, fields({"0", "333", "222", "2", "100"}));
    EXPECT_EQ(table.toast(), text("thongBao_khong_the_danh_bien"));
}

TEST_F(BaCayHand, APlayerShortOfTheBetSeesNoDuelOffer)
{
    // 150 covers the table bet of 100 but not a duel of 100 on top of it.
    table.give(CMD_TABLE_INFO, snapshot(false, {seatRecord(111, 10000), seatRecord(kMe, 150), seatRecord(333, 4000)}));
    table.give(CMD_START_GAME, fields({"10000", "0", "111#222#333"}));
    // My bet is confirmed first, so a bet not yet placed cannot be what hides the offer.
    table.give(CMD_BET, fields({"100", "222"}));
    table.give(CMD_BACAY_SIDE_BET, fields({"0", "333", "222", "0", "100"}));
    EXPECT_FALSE(scene->findUserbyID(333)->getWaitingAccept());
    EXPECT_FALSE(scene->getSideBetLayer()->isVisible());
}

// Betting along on another player's hand, with a name chosen to contain "#2", the mark that the
// text itself uses for the amount.
TEST_F(BaCayHand, KeCuaOnAnotherHandAndANameThatHoldsTheSecondMark)
{
    table.give(CMD_TABLE_INFO, snapshot(false, {seatRecord(111, 10000), seatRecord(kMe, 5000),
                                                fields({"333", "an#2", "3", "4000", "0", "0", "0"})}));
    table.give(CMD_START_GAME, fields({"10000", "0", "111#222#333"}));
    table.sent();
    GMBaCayUser* other = scene->findUserbyID(333);
    table.give(CMD_BET, fields({"100", "333"}));
    EXPECT_TRUE(other->getBtnKeCua()->isVisible());
    table.tapNode(other->getBtnKeCua());
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"50000", {"77", "333", "100"}}}));
    // A button whose seat is empty sends nothing.
    GMBaCayUser* empty = scene->findUserbyIndexArr(5);
    ASSERT_EQ(empty->getGMUserData().userId, 0);
    // The callback finds the seat through the button's tag, so the tag is set to a real place.
    // That leaves the empty seat as the only reason to send nothing.
    empty->getBtnKeCua()->setTag(empty->getIndex());
    scene->callbackBtnKeCua(empty->getBtnKeCua());
    EXPECT_TRUE(table.sent().empty());

    table.give(CMD_BACAY_BET_OTHER_SEAT, fields({"0", "333", "100"}));
    std::string expected = text("thongbao_kecuaok");
    expected.replace(expected.find("#1"), 2, "an#2");
    // The search starts after the inserted name, four characters long. Starting from the front
    // would hit the "#2" inside "an#2" and put the amount into the name.
    expected.replace(expected.find("#2", expected.find("an#2") + 4), 2, "100");
    EXPECT_EQ(table.toast(), expected);
    EXPECT_EQ(scene->getKeCuaMarks().size(), 1u);
    EXPECT_FALSE(other->getBtnKeCua()->isVisible());
    // His 100 plus my 100 stand on that hand, while only my balance pays: 5000 - 100 = 4900.
    EXPECT_EQ(other->getGMUserData().betInDeal, 200);
    EXPECT_EQ(scene->getUserMe()->getGMUserData().money, 4900);
    table.give(CMD_BACAY_BET_OTHER_SEAT, "Không thể kê cửa", false);
    EXPECT_EQ(table.toast(), "Không thể kê cửa");
}

// Joining is tried without a bet, with one, and as banker; in between the pot label is followed
// step by step.
TEST_F(BaCayHand, TheChickenPotWantsABetFirstExceptFromTheBankerAndCountsInFiveSteps)
{
    startHand();
    ASSERT_TRUE(scene->getBtnGopGa()->isVisible());
    scene->callbackBtnDanhGa();
    EXPECT_EQ(table.toast(), text("thongbao_chuadatcuoc"));
    EXPECT_TRUE(table.sent().empty());
    // Once the server confirms the bet, the same press goes through and hides its button without
    // waiting for an answer.
    table.give(CMD_BET, fields({"100", "222"}));
    scene->callbackBtnDanhGa();
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"50002", {"77", "222"}}}));
    EXPECT_FALSE(scene->getBtnGopGa()->isVisible());

    // Three joined: 300; two more make 500, counted 340, 380, 420, 460, 500.
    for (const char* id : {"222", "111", "222"}) table.give(CMD_BACAY_JOIN_POT, fields({"0", id}));
    table.harness.advance(0.6);
    EXPECT_EQ(table.label(GMBaCayScene::kNamePot), "300");
    EXPECT_TRUE(scene->findUserbyID(111)->getDatGa());
    // Called directly to reach a sum that joins of 100 would need two messages for. The step is
    // (500 - 300) / 5 = 40.
    scene->runUpdateMoneyCenterPot(dynamic_cast<eng::Label*>(scene->getPotPanel()->getChildByName(GMBaCayScene::kNamePot)), 500);
    std::vector<std::string> shown;
    for (int i = 0; i < 5; ++i) {
        table.harness.advance(0.1);
        shown.push_back(table.label(GMBaCayScene::kNamePot));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"340", "380", "420", "460", "500"}));
    // Pots beyond 2^31 count on from where they stand.
    eng::Label* pot = dynamic_cast<eng::Label*>(scene->getPotPanel()->getChildByName(GMBaCayScene::kNamePot));
    scene->runUpdateMoneyCenterPot(pot, 3e9);
    table.harness.advance(0.6);
    // The difference is 500, so the first step is 100. The pot is past the range of a 32-bit int,
    // and a count kept in one could not give 3e9 + 100.
    scene->runUpdateMoneyCenterPot(pot, 3e9 + 500);
    table.harness.advance(0.1);
    EXPECT_EQ(table.label(GMBaCayScene::kNamePot), GMCommon::convertMoney(3e9 + 100));
    EXPECT_EQ(scene->getTableChips().size(), 12u);

    // The pot goes to its winner at the end.
    table.give(CMD_END_GAME, parts({fields({"0", "111"}), records({endRow(222, -100, 4700, 3, "")}), ""}));
    EXPECT_TRUE(scene->getTableChips().empty());
    EXPECT_NE(scene->getTableLayer()->getChildByName(GMBaCayScene::kNameAnGa), nullptr);

    // The banker may join without betting.
    table.give(CMD_TABLE_INFO, snapshot(false, {seatRecord(kMe, 10000), seatRecord(111, 5000)}));
    table.give(CMD_START_GAME, fields({"10000", "0", "222#111"}));
    table.sent();
    scene->callbackBtnDanhGa();
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"50002", {"77", "222"}}}));
}

}  // namespace
