// The Ba Cay hand on the table: the points of three cards, shown to the player (the server
// judges every hand).
#include "Classes/betting/GMBaCayScene.h"

#include "Classes/betting/GMBaCayUser.h"
#include "Classes/betting/GMCardInGameBaCay.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/tables/GMFrameBet.h"
#include "Classes/tables/GMSliderBetBacay.h"
#include "Classes/ui/GMButtonFrame.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <array>

// Returns a rank, not plain points: 1 to 9 for the last digit of the sum, 10 and 11 for a ten, 12
// for three equal numbers, 13 for a run in one kind. The input is three different card ids from 1
// to 52 parted by '#'; anything else gives -1. So "1#2#3" is a run of one kind and gives 13.
int GMBaCayScene::caculatePointOfCards(const std::string& cards)
{
    // Three-card numbering: blocks of thirteen carry the kinds 2, 1, 3, 4.
    static constexpr int kKinds[4] = {2, 1, 3, 4};
    struct Card
    {
        int number;
        int kind;
    };
    std::array<Card, 3> hand{};
    std::array<int, 3> ids{};
    size_t count = 0, start = 0;
    // Running up to and including size() also visits the empty piece after a closing '#', so
    // "1#2#3#" has a fourth piece and gives -1.
    while (start <= cards.size()) {
        size_t end = cards.find('#', start);
        if (end == std::string::npos) end = cards.size();
        // Tested before the piece is stored, because both arrays hold just three entries.
        if (count == 3) return -1;
        const int id = GMJsonMessageData::parseInt(cards.substr(start, end - start));
        if (id < 1 || id > 52) return -1;
        ids[count] = id;
        // The id is split into number and kind: id 40 gives 39 % 13 + 1 = 1 and kKinds[39 / 13] =
        // 4, while id 14 gives number 1 and kind 1.
        hand[count++] = {(id - 1) % 13 + 1, kKinds[(id - 1) / 13]};
        start = end + 1;
    }
    if (count != 3 || ids[0] == ids[1] || ids[0] == ids[2] || ids[1] == ids[2]) return -1;
    // The run test and the check for a 1 below both rely on the lowest number standing first.
    std::stable_sort(hand.begin(), hand.end(), [](const Card& x, const Card& y) { return x.number < y.number; });
    const int a = hand[0].number, b = hand[1].number, c = hand[2].number;
    const bool oneKind = hand[0].kind == hand[1].kind && hand[1].kind == hand[2].kind;
    // The special hands are tested before the sum, which would otherwise rank 4, 5, 6 of one kind
    // as 5. A run does not wrap: 12, 13, 1 is sorted to 1, 12, 13 and falls through to the sum.
    if (oneKind && b == a + 1 && c == a + 2) return 13;
    if (a == b && b == c) return 12;
    // Tens are taken off only while the sum is above 10, so a full ten stays 10 and does not
    // become 0: 1 + 9 + 10 = 20 ends at 10, and 7 + 8 + 9 = 24 ends at 4.
    int sum = a + b + c;
    while (sum > 10) sum -= 10;
    // A ten whose lowest card is a 1 of kind 4 ranks one higher. Ids 40, 4 and 5 are the numbers
    // 1, 4, 5 and give 11; with id 1 in place of 40 they give 10.
    if (sum == 10 && a == 1) return hand[0].kind == 4 ? 11 : 10;
    return sum;
}

// Changes only the look of the bet button. The amount is not kept here: callbackBtnDatCuoc reads
// it from the slider when the button is pressed.
void GMBaCayScene::callbackSliderBet(double value)
{
    eng::log("betValue: %ld", static_cast<long>(value));
    if (mBtnDatCuoc && mUserMe && mUserMe->getGMUserData().inDeal) mBtnDatCuoc->setOpacity(value <= 0 ? 150 : 255);
}

// Sends the bet and hides the controls at once. No money moves here: onGMEventBET charges the seat
// when the server accepts, and shows the controls again when it refuses.
void GMBaCayScene::callbackBtnDatCuoc()
{
    const double chosen = mSlider ? mSlider->mCurrentMoney : 0;
    // Without a slider, or with the slider at zero, the table bet is sent. The amount is kept
    // because onGMEventDatGa draws the own chip from it again.
    mChosenBet = chosen > 0 ? chosen : mBet;
    GMSendData::getInstance()->bet(GMCommon::getInstance()->mMe.mZoneID, mMatchId, mChosenBet);
    if (mSlider) mSlider->setVisible(false);
    if (mBtnDatCuoc) mBtnDatCuoc->setVisible(false);
    Singleton<GMAudio>::getInstance()->buttonClick();
}


// Counts its calls. The third one dims the button and sets the count back to zero, ready for the
// next three cards.
void GMBaCayScene::cbNanbaiSuccess()
{
    if (++mPeelCount < 3) return;
    if (mBtnLatBai) mBtnLatBai->setOpacity(150);
    mPeelCount = 0;
}

// The highest bet is the smallest of three limits. With a table bet of 100, a banker holding 900,
// four players and 1000 of one's own, that is min(500, 900 / 3, 1000) = 300.
double GMBaCayScene::maxBet(double tableBet, double bankerMoney, int playersInHand, double ownMoney)
{
    // Alone, or with no banker's money to bet against, there is nothing to bet.
    if (playersInHand < 2 || !(bankerMoney > 0)) return 0;
    // The banker's money is split over the other players, so that it covers a full bet from each
    // of them. The check above keeps the divisor at 1 or more.
    return std::min({5 * tableBet, bankerMoney / (playersInHand - 1), ownMoney});
}

void GMBaCayScene::onGMEventSTARTGAME(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    onReset();
    GMJsonMessageData data(message.readDataReceiver());
    const int betTime = data.readInt();
    const int second = data.readInt();
    // Ids without a seat are dropped and a repeated id counts once, so a doubled name cannot pass
    // for the second player a hand needs.
    std::vector<GMBaCayUser*> listed;
    for (const std::string& id : GMCommon::splitString(data.readUTF(), "#"))
        if (GMBaCayUser* seat = findUserbyID(GMCommon::strTodouble(id)))
            if (std::find(listed.begin(), listed.end(), seat) == listed.end()) listed.push_back(seat);
    // A hand needs two players: anything less leaves the table as it is.
    if (listed.size() < 2) return;
    mBetTime = betTime;
    mBetTime2 = second;
    mIsPlaying = true;
    forceCloseAllDialog();
    // Everyone is first put out of the hand, then the listed seats are taken back in, so a seat
    // the message does not name ends up waiting.
    for (GMBaCayUser* seat : mPlayList) {
        GMUserData& user = seat->getGMUserData();
        user.waiting = true;
        user.inDeal = user.ready = false;
    }
    // Each seat goes to the front of the list, so walking backwards keeps the message's order: for
    // A, B, C the front grows from C to B, C to A, B, C. Seats that are not listed stay behind
    // them.
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
        GMUserData& user = (*it)->getGMUserData();
        user.waiting = user.ready = false;
        user.inDeal = true;
        removeFromPlayList(*it);
        mPlayList.insert(mPlayList.begin(), *it);
    }
    // Must follow the loops above, since the display order depends on the inDeal flags and on the
    // order of mPlayList.
    refreshDisplayUser();
    if (GMBaCayUser* banker = findUserbyID(BankerId)) {
        // openBetPhase finds the banker's money through this host flag, so it has to be set before
        // that call.
        banker->getGMUserData().host = true;
        banker->refreshStatus();
        // The time is divided by 1000 in whole numbers and kept from going below zero: 15500 gives
        // 15.
        banker->turnMe(static_cast<float>(std::max(0, betTime / 1000)));
    }
    showTextWait(false);
    if (mPotPanel) mPotPanel->setVisible(true);
    openBetPhase();
    doEventTimeStartGame();
}

void GMBaCayScene::openBetPhase()
{
    mBetPhaseOpen = true;
    if (mPotPanel) mPotPanel->setVisible(true);
    // Comes before the banker is turned away below, because the banker may pay into the pot too.
    if (mBtnGopGa) mBtnGopGa->setVisible(meInHand());
    if (!meInHand() || meBanker()) return;
    // Stays zero when no seat carries the host flag; maxBet then returns 0 and the slider is not
    // offered.
    double bankerMoney = 0;
    for (GMBaCayUser* seat : mPlayList)
        if (seat->getGMUserData().host) bankerMoney = seat->getGMUserData().money;
    const double own = mUserMe->getGMUserData().money;
    const double most = maxBet(mBet, bankerMoney, getNumberUserPlaying(), own);
    eng::log("moneyCanBet: %f -  mUserMe->getGMUserData().lMoney: %f", most, own);
    if (!(most > 0) || !mSlider || !mBtnDatCuoc) return;
    // The first figure is capped by the second: with a table bet of 100 and a limit of 60, both
    // are 60.
    mSlider->setRaiseMoney(std::min(mBet, most), most);
    mSlider->setVisible(true);
    mBtnDatCuoc->setVisible(true);
    mBtnDatCuoc->setOpacity(255);
}

void GMBaCayScene::setValueBetUser(GMBaCayUser* seat, double amount)
{
    // A null seat is looked up as index -1, and without a chip nothing is drawn.
    if (GMFrameBet* chip = getBetChip(seat ? seat->getIndex() : -1)) {
        chip->setVisible(true);
        chip->setValueBet(amount);
    }
}

void GMBaCayScene::onGMEventBET(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        const std::vector<std::string> parts = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
        showGMToast(parts.empty() ? std::string() : parts[0]);
        // "1108" has already marked the hand as played, so the open bet phase is what says the
        // player may still bet.
        if (mUserMe && mUserMe->getGMUserData().inDeal && mBetPhaseOpen) {
            // callbackBtnDatCuoc hid both controls when it sent the bet, so a refused player needs
            // them back to try again.
            if (mBtnDatCuoc) mBtnDatCuoc->setVisible(true);
            if (mSlider) mSlider->setVisible(true);
        }
        return;
    }
    eng::log("onGMEventBET");
    GMJsonMessageData data(message.readDataReceiver());
    const double amount = data.readDouble();
    const double userId = data.readDouble();
    GMBaCayUser* seat = findUserbyID(userId);
    if (seat && seat->getGMUserData().inDeal) {
        GMUserData& user = seat->getGMUserData();
        // Set, not added to: this is the seat's main bet, and onGMEventKeCua later adds to the
        // same field.
        user.betInDeal = amount;
        chargeSeat(seat, amount);
        setValueBetUser(seat, amount);
        const bool banker = meBanker();
        if (seat == mUserMe) {
            IsDatCuoc = true;
            // A duel needs a third player, because onBtnDanhBien leaves out the banker and
            // oneself.
            if (!banker && getNumberUserPlaying() > 2 && mBtnDanhBien) mBtnDanhBien->setVisible(true);
        } else if (userId != BankerId && mUserMe && mUserMe->getGMUserData().inDeal && !banker) {
            // Reached for a bet by somebody else who is not the banker, while the own player is in
            // the hand and not the banker either.
            seat->showKeCua(true);
        }
    }
    // Checked after the charge above, so it sees what is left once the bet is paid.
    if (mUserMe && mUserMe->getGMUserData().money < mBet) {
        if (mBtnGopGa) mBtnGopGa->setVisible(false);
        if (mBtnDanhBien) mBtnDanhBien->setOpacity(150);
    }
}
