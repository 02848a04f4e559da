// The Ba Cay hand from the deal to the results: the deal and the reveal, a player's cards shown,
// the end of the hand with its points, money and next banker, the rejoin of a running hand, and
// the banker's sale.
#include "Classes/betting/GMBaCayScene.h"

#include "Classes/betting/GMBaCayCard.h"
#include "Classes/betting/GMBaCayUser.h"
#include "Classes/betting/GMCardInGameBaCay.h"
#include "Classes/betting/GMLayerDanhBien.h"
#include "Classes/betting/GMThreeCardEffects.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/tables/GMFrameBet.h"
#include "Classes/tables/GMSliderBetBacay.h"
#include "Classes/tables/GMTableSeating.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMDialogSystem.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <cmath>

namespace {

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

// A part past the end reads as an empty string, so the handlers below can ask for a part by number
// without first checking how many the server sent.
std::string partAt(const std::vector<std::string>& parts, size_t i) { return i < parts.size() ? parts[i] : std::string(); }

struct IdAmount
{
    double userId = 0;
    double amount = 0;
};

// Records of a user id and an amount.
std::vector<IdAmount> idAmounts(const std::vector<std::string>& records)
{
    // Rows keep the order of the records. An empty record is skipped, as parsing it would add a
    // row that names nobody.
    std::vector<IdAmount> out;
    for (const std::string& record : records) {
        if (record.empty()) continue;
        GMJsonMessageData r(record);
        IdAmount row;
        row.userId = r.readDouble();
        row.amount = r.readDouble();
        out.push_back(row);
    }
    return out;
}

}  // namespace

// A watcher has no seat, so the answer is then false whatever BankerId holds.
bool GMBaCayScene::meBanker() const { return mUserMe && mUserMe->getGMUserData().userId == BankerId; }

void GMBaCayScene::chargeSeat(GMBaCayUser* seat, double amount)
{
    // The stored money changes first, then the label is given both ends of the count: 5000 charged
    // with 200 stores 4800 and counts from 5000 to 4800.
    if (!seat) return;
    GMUserData& user = seat->getGMUserData();
    const double before = user.money;
    user.money = before - amount;
    seat->effectUpdateMoney(before, user.money);
}

void GMBaCayScene::hideBetControls()
{
    // This walks mSeats rather than mPlayList, so a ke-cua button is also hidden on a seat that
    // has dropped out of the order of play.
    for (GMBaCayUser* seat : mSeats) seat->showKeCua(false);
    for (eng::Node* node : std::initializer_list<eng::Node*>{mSlider, mBtnDatCuoc, mBtnDanhBien})
        if (node) node->setVisible(false);
    if (mSideBetLayer) mSideBetLayer->setVisible(false);
    showTextWait(false);
    if (mBtnGopGa) {
        // Stopping comes before hiding, since an action still running on the button could go on
        // changing it afterwards.
        mBtnGopGa->stopAllActions();
        mBtnGopGa->setVisible(false);
    }
}

// ---- the deal ----

void GMBaCayScene::onGMEventReceiverListCards(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    // Part 0 holds the local player's cards, part 1 the bets of the deal.
    const std::vector<std::string> parts = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    const std::string cards = GMJsonMessageData(partAt(parts, 0)).readUTF();
    // A player has one bet in the deal: the first of a player's records counts.
    for (const IdAmount& row : idAmounts(GMTableSeating::recordTexts(partAt(parts, 1)))) {
        // Ids and amounts arrive as doubles; the fraction is cut off before the id is looked up
        // and the amount stored.
        GMBaCayUser* seat = findUserbyID(std::trunc(row.userId));
        if (!seat || seat->getGMUserData().userId == BankerId) continue;
        // The larger of the record's amount and the bet already held is passed on, so a record
        // can't lower a bet: with betInDeal at 500, a record of 300 still sets 500.
        setValueBetUser(seat, std::max(std::trunc(row.amount), seat->getGMUserData().betInDeal));
    }
    // Without a seat the deal is run even though no cards came. A seated player with an empty card
    // string gets no deal, for instance when he is not in this hand.
    const bool watcher = mUserMe == nullptr;
    if ((watcher || !cards.empty()) && mDealer) {
        mMyCards = cards;
        // The cards tell the table of each peel; set here, since the dealer renews its pool when
        // it enters a scene.
        for (GMBaCayCard* card : mDealer->getPool()) card->setNanBai([this] { cbNanbaiSuccess(); });
        // The dealer gets the guest flag, the seats in order of play and my cards before
        // dealCard() starts, because the deal works from them.
        mDealer->setIsGuest(watcher);
        mDealer->setDealCard(mPlayList, cards);
        mDealer->setIsGameBacay(true);
        mDealer->dealCard();
    }
    if (mUserMe && mUserMe->getGMUserData().inDeal && mBtnLatBai) {
        // The button appears dimmed while the cards are still being dealt; cbAfterDealCard()
        // brings it to full opacity.
        mBtnLatBai->setOpacity(150);
        mBtnLatBai->setVisible(true);
    }
    // Clearing the flag and stopping the tagged timeout keeps closeBetPhase() from sending an
    // automatic bet after the cards are out. hideBetControls() alone would leave that timer
    // running.
    mBetPhaseOpen = false;
    stopActionByTag(kTagBetTimeout);
    hideBetControls();
    mIsPlaying = true;
    blockTouchByTime(kTouchLockSeconds);
}

void GMBaCayScene::cbAfterDealCard()
{
    // Watchers and players outside the deal have no cards to turn, so the button stays as it is
    // for them.
    if (!mUserMe || !mUserMe->getGMUserData().inDeal) return;
    runAction(eng::Sequence::create(eng::DelayTime::create(kLatBaiDelay), eng::CallFunc::create([this] {
                                        // This runs kLatBaiDelay after the deal, half a second,
                                        // and undoes the dimming set when the cards came.
                                        if (!mBtnLatBai) return;
                                        mBtnLatBai->setVisible(true);
                                        mBtnLatBai->setOpacity(255);
                                    })));
}

void GMBaCayScene::callbackBtnLatBai()
{
    // The points are worked out here from mMyCards, without waiting for the server. A hand that
    // can't be scored gives -1, which showPoint() ignores.
    if (mBtnLatBai) mBtnLatBai->setVisible(false);
    if (mDealer) mDealer->latBai();
    showPoint(mUserMe, caculatePointOfCards(mMyCards));
}

void GMBaCayScene::onGMEventLatBai(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    GMBaCayUser* seat = findUserbyID(data.readDouble());
    const std::string cards = data.readUTF();
    // The named seat's cards lie in the dealer's hand of that seat: turn those.
    if (seat && mDealer) mDealer->showAllCardHandByUser(seat, cards);
}

// ---- the end of the hand ----

int GMBaCayScene::findSeat(double userId)
{
    // A user without a seat gives -1. The null test is needed as well as the search, because the
    // lookup may return null and that must not count as a place. The functions below take such a
    // place as an index into mSeats.
    GMBaCayUser* seat = findUserbyID(userId);
    const auto it = std::find(mSeats.begin(), mSeats.end(), seat);
    return seat && it != mSeats.end() ? int(it - mSeats.begin()) : -1;
}

bool GMBaCayScene::isOwnSeat(int seat) const { return seat >= 0 && seat < seatCount() && mSeats[size_t(seat)] == mUserMe; }

void GMBaCayScene::storeSeatResult(int seat, double money, bool notEnoughMoney)
{
    // The index is used unchecked, here and in the three functions after this one, so the caller
    // must pass a place that findSeat() found or one below seatCount().
    GMUserData& user = mSeats[size_t(seat)]->getGMUserData();
    user.ready = false;
    user.money = money;
    user.notEnoughMoney = notEnoughMoney;
    mSeats[size_t(seat)]->refreshMoney();
}

bool GMBaCayScene::seatLacksMoney(int seat) const
{
    const GMUserData& user = mSeats[size_t(seat)]->getGMUserData();
    // A seat without a user id counts as not lacking money, even if the flag is still set from the
    // player who sat there before.
    return user.userId > 0 && user.notEnoughMoney;
}

void GMBaCayScene::setSeatLeaveReason(int seat, int reason) { mSeats[size_t(seat)]->getGMUserData().leaveReason = reason; }

void GMBaCayScene::addSeatToClear(int seat)
{
    GMBaCayUser* widget = mSeats[size_t(seat)];
    // A seat enters the leave list once, however often it is reported, so clearing the list
    // handles it a single time.
    if (std::find(mLeaveList.begin(), mLeaveList.end(), widget) == mLeaveList.end()) mLeaveList.push_back(widget);
}

void GMBaCayScene::onGMEventENDGAME(const GMJsonMessage& message)
{
    const std::vector<std::string> parts = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    // On failure the hand is not settled: the table is left and the lobby opens with the server's
    // text from part 0.
    if (!message.getSuccess()) {
        GMSendData::getInstance()->leaveTable(mMatchId);
        goToLobbyShowing(partAt(parts, 0));
        return;
    }
    doEventTimeGameOver();
    mResetPending = true;
    mBetPhaseOpen = false;
    showTextWait(false);
    // This must come before the reset is scheduled below, or it would cancel it. It also ends a
    // bet timeout or a delayed reveal button still waiting on the scene.
    stopAllActions();
    hideAllButtons();
    // The marks leave the table first and the list is emptied after, so it keeps no pointers to
    // removed nodes.
    for (eng::Node* mark : mKeCuaMarks) mark->removeFromParent();
    mKeCuaMarks.clear();
    // The reset waits 4 seconds so the results can be seen. The offer to sell the banker role
    // comes after 3, one second before it.
    eng::Action* reset = eng::Sequence::create(eng::DelayTime::create(kResetDelay), eng::CallFunc::create([this] { onReset(); }));
    reset->setTag(kTagReset);
    runAction(reset);

    GMJsonMessageData head(partAt(parts, 0));
    // The head holds two ids, the next banker and the winner of the chicken pot. Zero or less
    // means none, and BankerId then keeps its value.
    const double newBanker = head.readDouble();
    const double chickenWinner = head.readDouble();
    // BankerId is updated before the rows are read, because each row sets its seat's host flag by
    // comparing with it.
    if (newBanker > 0) BankerId = newBanker;
    if (chickenWinner > 0)
        if (GMBaCayUser* winner = findUserbyID(chickenWinner)) {
            // The pot's chips move to the winner and the total drops to 0. When there is no winner
            // the total is left untouched and carries on.
            runEffectAnGa(winner->getPosition());
            runEffectChipOut(winner);
            mPotTotal = 0;
            runUpdateMoneyCenterPot(mLbPot, 0);
        }

    for (const GMUserEndGame& row : GMUserEndGame::readRows(partAt(parts, 1), GMUserEndGame::Layout::BaCay, "user.iIsOut :: ")) {
        GMBaCayUser* seat = findUserbyID(row.dUserId);
        if (!seat) continue;
        GMUserData& user = seat->getGMUserData();
        user.host = row.dUserId == BankerId;
        // The old amount is taken before applyTo(), which works on the seats through the overrides
        // above and can replace user.money. Read afterwards, the count would have no start value.
        const double before = user.money;
        row.applyTo(*this);
        seat->effectUpdateMoney(before, user.money);
        seat->refreshStatus();
        runEffectMoney(row.dMoneyChange, seat->getPosition());
        if (row.dMoneyChange > 0) runEffectLightWin(seat);
        if (seat == mUserMe) {
            // My cards are already in my hand, so they are just turned. Another player's cards
            // have to come from his row, and an empty string leaves them as they lie.
            if (mDealer) mDealer->latBai();
            if (row.dMoneyChange > 0)
                GMAudio::getInstance()->addMoney();
            else
                GMAudio::getInstance()->subMoney();
        } else if (!row.sCards.empty() && mDealer) {
            mDealer->showAllCardHandByUser(seat, row.sCards);
        }
        // A row with -1 has no points to show.
        if (row.iPoint != -1) showPoint(seat, row.iPoint);
    }
    // This follows the loop so that it sees the results of all the rows.
    GMUserEndGame::finishRows(*this);
    eng::log("Thông Báo: %s", partAt(parts, 2).c_str());

    // The id comes from the logged-in user rather than from mUserMe, which may be null. With fewer
    // than two in the order of play there is nobody to sell to.
    const double me = GMCommon::getInstance()->mMe.mUserID;
    if (newBanker > 0 && newBanker == me && mPlayList.size() >= 2)
        runAction(eng::Sequence::create(eng::DelayTime::create(kKeepBankDelay),
                                        eng::CallFunc::create([this, newBanker] { showNhanChuong(newBanker); })));
}

// ---- what shows over the seats ----

void GMBaCayScene::showPoint(GMBaCayUser* seat, int points)
{
    // Callers needn't check first: a missing seat, or points outside 1 to 13, draws nothing.
    if (!seat || !mTableLayer || points < 1 || points > 13) return;
    const bool mine = seat == mUserMe && seat->getIndex() == 0;
    // My own mark at place 0 sits 10 further right and 10 higher than the marks of the other
    // seats.
    const eng::Vec2 at = seatPosition(seat->getIndex()) + (mine ? eng::Vec2(110, 80) : eng::Vec2(100, 70));
    eng::Node* mark = nullptr;
    if (points <= 10) {
        eng::Label* label = GMDialogParts::label(std::to_string(points) + " " + text("scores_end"), kFontSystem3Bold, 36);
        label->setTextColor(eng::Color4B(255, 255, 0, 255));
        mark = label;
    } else {
        static constexpr const char* kPictures[] = {"lieng_atro.png", "lieng_sap.png", "lieng_vay.png"};
        // The picture is chosen by points - 11, so 11 takes the first, 12 the second and 13 the
        // third. The range check at the top keeps the index within the three.
        mark = GMDialogParts::sprite(kKeyLieng, kPictures[points - 11]);
    }
    mark->setName(std::string(kNamePoint) + ":" + std::to_string(points));
    mark->setPosition(at);
    // The mark starts invisible so that FadeIn has something to raise. It removes itself after
    // 0.25 + 3.0 seconds, so no pointer to it is kept.
    mark->setOpacity(0);
    mTableLayer->addChild(mark, 5);
    mark->runAction(eng::Sequence::create(eng::FadeIn::create(0.25f), eng::DelayTime::create(3.0f), eng::RemoveSelf::create()));
}

void GMBaCayScene::runEffectMoney(double amount, const eng::Vec2& position)
{
    GMThreeCardEffects::flyMoney(mTableLayer, amount, position, kNameMoneyEffect);
}

void GMBaCayScene::runEffectLightWin(GMBaCayUser* seat) { GMThreeCardEffects::lightWin(seat, kNameLight); }

// ---- the rejoin ----

void GMBaCayScene::onGMEventReconnect(const GMJsonMessage& message)
{
    const std::vector<std::string> parts = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    if (!message.getSuccess()) {
        showDialogServer(partAt(parts, 0), {});
        return;
    }
    // The table is cleared before the number of parts is checked, so a snapshot with fewer than
    // six parts leaves a reset table with its dialogs closed.
    onResetReconnect();
    if (parts.size() < 6) {
        forceCloseAllDialog();
        return;
    }
    GMJsonMessageData head(parts[0]);
    // Each read moves on to the next field, so the order here is the message's order. With
    // kEnable2Money off the money type is not read at all, and the first field is then the bet.
    const bool moneyType = kEnable2Money ? head.readBool() : true;
    mBet = head.readDouble();
    mMatchId = head.readDouble();
    mTableNumber = head.readInt();
    mMaxPlayers = head.readInt();
    // These two flags choose the state to rebuild: not playing is between hands, playing without
    // dealt is the bet phase, and dealt means the cards are out.
    const bool playing = head.readBool();
    const bool dealt = head.readBool();
    const int remaining = head.readInt();
    BankerId = head.readDouble();
    const double pot = head.readDouble();
    applyTableHead(moneyType, playing);

    const bool joinedPot = GMCommon::strTodouble(GMJsonMessageData(parts[1]).readUTF()) > 0;
    std::vector<GMUserData> records;
    std::vector<std::string> cardsOf;
    for (const std::string& record : GMTableSeating::recordTexts(parts[5])) {
        if (record.empty()) continue;
        GMJsonMessageData r(record);
        GMUserData user;
        user.userId = r.readDouble();
        user.name = r.readUTF();
        user.money = GMTableSeating::readMoney(r);
        user.waiting = r.readBool();
        user.betInDeal = r.readDouble();
        user.gameText1 = r.readUTF();
        // A record without a valid user id is dropped before it can be taken for the banker.
        if (!(user.userId > 0)) continue;
        // The list is still empty at the first record kept, and that one is the banker: he is
        // marked host and ready.
        if (records.empty()) user.host = user.ready = true;
        user.inDeal = playing;
        records.push_back(user);
    }
    // The seats must be filled before the side bets below, which find their seats by user id.
    // mMyCards is read from my seat for the same reason.
    fillSeats(records);
    mMyCards = mUserMe ? mUserMe->getGMUserData().gameText1 : std::string();
    const bool meIn = meInHand();

    if (playing) {
        for (const IdAmount& row : idAmounts(GMCommon::splitString(parts[2], SEPERATOR_ARRAY))) {
            GMBaCayUser* seat = findUserbyID(row.userId);
            if (seat && meIn && seat->getGMUserData().inDeal) showKeCua(seat);
        }
        for (const IdAmount& row : idAmounts(GMCommon::splitString(parts[3], SEPERATOR_ARRAY))) {
            GMBaCayUser* seat = findUserbyID(row.userId);
            if (!seat) continue;
            // An amount above the table bet belongs to the second duel button, otherwise to the
            // first: with a bet of 1000, 1000 picks button 1 and 2000 picks button 2.
            GMButtonFrame* button = row.amount > mBet ? seat->getBtnDanhBien2() : seat->getBtnDanhBien1();
            if (!button) continue;
            // The button stays in view but dimmed and disabled. Its actions are stopped first so a
            // blink can't change the opacity again.
            button->stopAllActions();
            button->setVisible(true);
            button->setEnabled(false);
            button->setOpacity(150);
        }
        for (const IdAmount& row : idAmounts(GMCommon::splitString(parts[4], SEPERATOR_ARRAY))) {
            GMBaCayUser* seat = findUserbyID(row.userId);
            if (!seat) continue;
            // The duel buttons sit inside this layer, so it has to be opened or the blinking
            // button would not be seen.
            if (mSideBetLayer && !mSideBetLayer->isVisible()) mSideBetLayer->shadow_appearance();
            seat->blikButton(row.amount > mBet ? 2 : 1, mBet);
        }
        if (meIn && mBtnGopGa) {
            mBtnGopGa->setVisible(true);
            // The chicken pot can be joined only before the deal and only once. Otherwise the
            // button runs for the time left, with 7500 ms becoming 7.5 seconds.
            if (joinedPot || dealt)
                mBtnGopGa->setVisible(false);
            else
                showGa(true, float(remaining) / 1000);
        }
        mPotTotal = pot;
        runUpdateMoneyCenterPot(mLbPot, pot);
    }

    if (dealt) {
        // This comes after the side bets were restored, so a duel layer opened above is hidden
        // again once the cards are out.
        for (eng::Node* node : std::initializer_list<eng::Node*>{mSlider, mBtnDatCuoc, mBtnDanhBien, mSideBetLayer})
            if (node) node->setVisible(false);
        showTextWait(false);
        if (mBtnGopGa) mBtnGopGa->setVisible(false);
        mIsPlaying = true;
        for (GMBaCayUser* seat : mPlayList)
            if (seat->getGMUserData().inDeal) setValueBetUser(seat, seat->getGMUserData().betInDeal);
        if (mUserMe && mDealer) {
            mDealer->onMeReconnect(mPlayList, mMyCards);
            if (mBtnLatBai) {
                mBtnLatBai->setVisible(true);
                // Dimmed as during a deal, because the hand is only now being rebuilt by the
                // dealer.
                mBtnLatBai->setOpacity(150);
            }
        }
    } else if (playing) {
        showTextWait(false);
        if (mPotPanel) mPotPanel->setVisible(true);
        reopenBetPhase(remaining);
        doEventTimeStartGame();
        forceCloseAllDialog();
    }
    // Together with the branch above, dialogs are closed in every case but a running hand whose
    // cards are out.
    if (!playing) forceCloseAllDialog();
}

void GMBaCayScene::reopenBetPhase(int remaining)
{
    // The phase opens for watchers too, so that the timeout below also ends it for them and sets
    // mIsPlaying.
    mBetPhaseOpen = true;
    if (meInHand()) {
        const bool banker = meBanker();
        if (!banker)
            for (GMBaCayUser* seat : mPlayList)
                if (seat != mUserMe && seat->getGMUserData().inDeal && seat->getGMUserData().userId != BankerId)
                    seat->showKeCua(true);
        const double mine = mUserMe->getGMUserData().betInDeal;
        if (!banker && !(mine > 0) && mSlider && mBtnDatCuoc) {
            // The limit is five table bets or my own money, whichever is less. With a bet of 1000
            // and 3000 in hand the slider runs from 1000 to 3000; with 600 both ends are 600.
            const double most = std::min(5 * mBet, mUserMe->getGMUserData().money);
            mSlider->setRaiseMoney(std::min(mBet, most), most);
            mSlider->setVisible(true);
            mBtnDatCuoc->setVisible(true);
            mBtnDatCuoc->setOpacity(150);
        } else if (mine > 0) {
            // A bet placed before the connection was lost is shown again, and the slider and bet
            // button are not offered.
            IsDatCuoc = true;
            setValueBetUser(mUserMe, mine);
        }
        if (getNumberUserPlaying() >= 3 && mBtnDanhBien) mBtnDanhBien->setVisible(true);
    }
    // The phase ends a second before the server's clock does; never before now.
    const float seconds = float(std::max(0, remaining / 1000 - 1));
    // With 8500 ms left, the whole-number division gives 8 and the delay is 7 seconds. With 900 ms
    // it would be -1, so it is raised to 0.
    eng::Action* timeout =
        eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create([this] { closeBetPhase(true); }));
    // The tag lets the arrival of the cards stop this timer alone, without touching the scene's
    // other actions.
    timeout->setTag(kTagBetTimeout);
    runAction(timeout);
}

void GMBaCayScene::closeBetPhase(bool autoBet)
{
    // Only an open phase bets for the player: once the deal came, the bet is the server's.
    if (!mBetPhaseOpen) return;
    mBetPhaseOpen = false;
    // A visible bet button stands for "no bet yet", so this test has to run before
    // hideBetControls() hides the button. The banker is left out, as the others bet against him.
    if (autoBet && meInHand() && !meBanker() && mBtnDatCuoc && mBtnDatCuoc->isVisible()) {
        mChosenBet = mBet;
        GMSendData::getInstance()->bet(GMCommon::getInstance()->mMe.mZoneID, mMatchId, mBet);
    }
    hideBetControls();
    mIsPlaying = true;
}

// ---- the banker's role ----

void GMBaCayScene::onGMEventBanChuong(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showDialogServer(partAt(GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY), 0), {});
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    // The first field is not used, but it must be read to reach the seller's id behind it.
    data.readDouble();
    const double seller = data.readDouble();
    GMBaCayUser* seat = findUserbyID(seller);
    if (!seat || !mUserMe) return;
    // An offer still open is removed first, so a repeated message replaces it rather than stacking
    // a second dialog.
    removeChildByName(kNameBuyBankDialog);
    GMDialogSystem* dialog = GMDialogSystem::create(this, seat->getGMUserData().name + text("thongBao_ban_chuong"));
    if (!dialog) return;
    dialog->setName(kNameBuyBankDialog);
    dialog->setTitle(text("thongBao_mua_chuong"));
    dialog->setEnableConfirm(true);
    dialog->setConfirmString(text("btnMuaChuong"));
    // The seller is captured by value since the handler has returned by the time the player
    // confirms. The buyer's id and the table are looked up at that moment.
    dialog->setcbConfirm([this, seller] {
        GMSendData::getInstance()->muaChuong(mMatchId, seller, GMCommon::getInstance()->mMe.mUserID);
    });
    addChild(dialog, kZoderShadow + 1);
}

void GMBaCayScene::onGMEventMuaChuong(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showDialogServer(partAt(GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY), 0), {});
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    data.readDouble();
    const double oldBanker = data.readDouble();
    const double newBanker = data.readDouble();
    const double oldMoney = data.readDouble();
    const double newMoney = data.readDouble();
    // Without a valid new banker nothing changes: the role, the amounts and an open offer stay as
    // they are.
    if (!(newBanker > 0)) return;
    BankerId = newBanker;
    removeChildByName(kNameBuyBankDialog);
    for (GMBaCayUser* seat : mPlayList) {
        GMUserData& user = seat->getGMUserData();
        if (user.userId == oldBanker) {
            // The message carries final amounts, so they replace the stored money instead of being
            // added to it.
            user.money = oldMoney;
            user.host = false;
        }
        // This is a separate test, not an else, so if both ids are the same the seat ends up as
        // host with newMoney.
        if (user.userId == newBanker) {
            user.money = newMoney;
            user.host = true;
        }
        seat->refreshMoney();
        seat->refreshStatus();
    }
}

void GMBaCayScene::showNhanChuong(double bankerId)
{
    // The count is checked again because players may have left during the 3 seconds since the hand
    // ended.
    if (mPlayList.size() < 2) return;
    removeChildByName(kNameKeepBankDialog);
    GMDialogSystem* dialog = GMDialogSystem::create(this, text("thongBao_nhan_chuong"));
    if (!dialog) return;
    dialog->setName(kNameKeepBankDialog);
    dialog->setTitle(text("thongBao_nhan_chuong_title"));
    dialog->setEnableConfirm(true);
    // Keeping the role needs nothing sent; closing the offer sells it.
    dialog->setcbClose([this, bankerId] { GMSendData::getInstance()->banChuong(mMatchId, bankerId); });
    addChild(dialog, kZoderShadow + 1);
}
