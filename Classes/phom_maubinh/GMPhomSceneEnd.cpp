// The end of a Phom deal: the results, the U endings, the table effects also used during play,
// and the reset 5.5 s later.
#include "Classes/phom_maubinh/GMPhomScene.h"

#include "Classes/betting/GMThreeCardEffects.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "Classes/phom_maubinh/GMButtonPhom.h"
#include "Classes/phom_maubinh/GMPhomUser.h"
#include "Classes/tables/GMCard.h"
#include "Classes/tables/GMTableSeating.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/Actions.h"
#include "engine/actions/EaseCurve.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/text/LabelBMFont.h"

#include <algorithm>

namespace {

// The position in this table is the code runEffectTypeWin takes, so the order must stay: 0 is the
// U picture, 1 to 4 are the placings, 5 to 9 the special cases. The ten entries match the 0 to 9
// range check there.
const char* const kResultPictures[] = {"phom_u.png",      "phom_nhat.png",  "phom_nhi.png",  "phom_ba.png",
                                       "phom_bet.png",    "phom_ancaychot.png", "phom_utron.png", "phom_uden.png",
                                       "phom_ukhan.png",  "phom_xaokhan.png"};

// Grows from nothing with a bounce, stays 3 s and goes.
void popAndRemove(eng::Node* node)
{
    node->setScale(0.0f);
    // One second of growth plus three of rest keeps a picture up for 4 s, so one started with the
    // results is gone before the reset. RemoveSelf takes the node off its parent, so callers need
    // not remember it.
    node->runAction(eng::Sequence::create(eng::EaseBounceOut::create(eng::ScaleTo::create(1.0f, 1.0f)),
                                          eng::DelayTime::create(3.0f), eng::RemoveSelf::create()));
}

}  // namespace

// ---- effects ----

void GMPhomScene::runEffectTypeWin(GMPhomUser* seat, int code, const eng::Vec2& worldPoint)
{
    // The code indexes the picture table, so a code outside 0 to 9 is dropped here without a sound
    // or a picture.
    if (!seat || !seat->getRootNodeEffects() || code < 0 || code > 9) return;
    eng::Node* effects = seat->getRootNodeEffects();
    eng::Sprite* picture = GMDialogParts::sprite(kKeyPhom, kResultPictures[code]);
    picture->setName(kResultPictures[code]);
    // The point is taken as world coordinates and has to be turned into the space of the effects
    // node that becomes the parent.
    picture->setPosition(effects->convertToNodeSpace(worldPoint));
    effects->addChild(picture);
    if (code == 5) GMThreeCardEffects::lightBehind(picture);
    // Code 9 is shown for a winner whose MOM flag is set; the flag is cleared as the picture goes
    // up.
    if (code == 9) seat->setMOM(false);
    popAndRemove(picture);
    // The placing voices are for the player's own seat. Codes 0 and 5 to 8 have no voice in the
    // switch because their callers play a sound themselves.
    if (seat != mUserMe) return;
    GMAudio* audio = GMAudio::getInstance();
    switch (code) {
        case 1: case 9: audio->phom_nhat(); break;
        case 2: audio->phom_nhi(); break;
        case 3: audio->phom_ba(); break;
        case 4: audio->phom_bet(); break;
        default: break;
    }
}

void GMPhomScene::runEffectLightWin(GMPhomUser* seat)
{
    if (!seat) return;
    // A z order one below the seat's puts the light behind it when both hang on mRootNode.
    GMThreeCardEffects::lightAt(mRootNode, seat->getPosition(), seat->getLocalZOrder() - 1, "phom_light_effect.png", 3.5f);
}

void GMPhomScene::runEffectMoney(GMPhomUser* seat, double amount)
{
    if (!seat || !seat->getRootNodeEffects()) return;
    eng::Node* effects = seat->getRootNodeEffects();
    // The seat's position is in its parent's space, so it goes through world space to reach the
    // effects node. The amount carries its sign: a payer is passed a negative one.
    GMThreeCardEffects::flyMoney(effects, amount,
                                 effects->convertToNodeSpace(seat->getParent()->convertToWorldSpace(seat->getPosition())),
                                 "runEffectMoney", 0);
}

void GMPhomScene::runEffectScoreEndGame(GMPhomUser* seat, int points, const eng::Vec2& tablePoint)
{
    if (!seat || !seat->getRootNodeEffects()) return;
    eng::Node* effects = seat->getRootNodeEffects();
    eng::Sprite* plate = GMDialogParts::sprite(kKeyBinh, "chi_bg_chi.png");
    // Unlike runEffectTypeWin, this takes a point in mRootNode's space, such as an entry of
    // mPhomPlaces, and converts it by way of world space.
    plate->setPosition(effects->convertToNodeSpace(mRootNode->convertToWorldSpace(tablePoint)));
    effects->addChild(plate);
    eng::Label* label = eng::Label::createWithTTF(std::to_string(points) + " " +
                                                      GMCommon::getInstance()->getStringforKey("scores_end"),
                                                  kFontSystem3Bold, 44);
    label->setTextColor(eng::Color4B(kColorEffectText.r, kColorEffectText.g, kColorEffectText.b, kColorEffectText.a));
    label->enableOutline(eng::Color4B(0, 0, 0, 255), 1);
    const eng::Size size = plate->getContentSize();
    // The label is a child of the plate, so it is centred in the plate's own coordinates and
    // disappears with it.
    label->setPosition(size.width / 2, size.height / 2);
    plate->addChild(label);
    plate->runAction(eng::Sequence::create(eng::DelayTime::create(3.0f), eng::RemoveSelf::create()));
}

void GMPhomScene::showUWinEffect(int leftover, int endType, GMPhomUser* seat)
{
    if (!seat) return;
    if (leftover < 1) GMAudio::getInstance()->phom_UTron();
    else GMAudio::getInstance()->phom_U();
    // End type 11 picks picture 7 whatever is left over. Otherwise a leftover card gives 0 and
    // none gives 6: leftover 17 with end type 1 shows phom_u.png, leftover 0 shows phom_utron.png.
    const int code = endType == 11 ? 7 : (leftover > 0 ? 0 : 6);
    runEffectTypeWin(seat, code, seat->getPositioneEffectTypeWin());
    runEffectLightWin(seat);
    // Another player's remaining hand cards are hidden; the player's own stay as they are.
    if (seat != mUserMe)
        for (GMCard* card : seat->getCardsHand()) card->setVisible(false);
}

// ---- "1114" ----

void GMPhomScene::onGMEventENDGAME(const GMJsonMessage& message)
{
    // On failure the payload is the reason text, not results. The table is left and the text is
    // shown in the lobby.
    if (!message.getSuccess()) {
        const double table = mMatchId;
        const std::string reason = message.readDataReceiver();
        GMSendData::getInstance()->leaveTable(table);
        // The callback owns a copy of the reason and asks the director for the running scene,
        // because the scene to show the toast on is the lobby and not this one.
        goToLobby([reason] {
            if (auto* lobby = dynamic_cast<GMBaseScene*>(eng::Director::getInstance()->getRunningScene()))
                lobby->showGMToast(reason);
        });
        return;
    }
    doEventTimeGameOver();
    // While this is set, a new deal message makes onGMEventReceiverListCards call onReset at once
    // instead of waiting for the timer.
    mEndDisplay = true;
    // The reset is scheduled before the payload is read, so a message with too few parts still
    // brings the table back. It runs as an action of the scene, which lets stopAllActions in
    // onReset cancel it if a new deal resets first.
    runAction(eng::Sequence::create(eng::DelayTime::create(kResetDelay), eng::CallFunc::create([this] { onReset(); })));
    hideAllButtons();
    for (GMPhomUser* seat : mDealList) {
        seat->nextTURN();
        // Ready marks belong to the deal that just ended; clearing them makes players confirm
        // again for the next one.
        if (seat->getGMUserData().ready) {
            seat->getGMUserData().ready = false;
            seat->refreshStatus();
        }
    }
    showArrowBocBai(eng::Vec2::ZERO, false);
    showArrowAnBai(eng::Vec2::ZERO, false);

    const std::vector<std::string> parts = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    if (parts.size() < 2) return;
    // Fields are read by position: winner id, end type, new host. The reads must keep this order.
    GMJsonMessageData head(parts[0]);
    const double winnerId = head.readDouble();
    const int endType = head.readInt();
    const double newHost = head.readDouble();
    switchOwnerTable(newHost);

    std::vector<GMUserPhomEndGame> rows;
    // Stays default-constructed when no row carries the winner's id, so its cards are then empty.
    GMUserPhomEndGame winner;
    if (!parts[1].empty())
        for (const std::string& text : GMCommon::splitString(parts[1], SEPERATOR_ARRAY)) {
            GMJsonMessageData data(text);
            GMUserPhomEndGame row;
            // These reads also follow the message's field order; moving one shifts the values
            // after it.
            row.userId = data.readDouble();
            row.rankValue = data.readInt();
            row.cards = data.readUTF();
            row.moneyChange = data.readDouble();
            row.newMoney = data.readDouble();
            row.notEnoughMoney = data.readBool();
            row.leaveReason = data.readInt();
            row.winner = row.userId == winnerId;
            if (row.winner) winner = row;
            rows.push_back(row);
        }

    // downPhomMe has already set mUFlag if the player's own lay-down was a U, and then the U
    // display is not repeated here.
    if (!mUFlag) {
        GMPhomUser* winnerSeat = findUserbyID(mDealList, winnerId);
        // For these three end types the hands in the rows are opened at once. Type 2 gets picture
        // 8, types 13 and 14 get picture 0.
        if (endType == 2 || endType == 13 || endType == 14) {
            mUFlag = true;
            for (const GMUserPhomEndGame& row : rows)
                if (GMPhomUser* seat = findUserbyID(mDealList, row.userId)) seat->showCardEndGame(row.cards, seat->getPosition());
            if (winnerSeat) {
                // gameFlag2 tells cbDataEndGame that this seat's cards are dealt with, so it does
                // not open them again.
                winnerSeat->getGMUserData().gameFlag2 = true;
                runEffectTypeWin(winnerSeat, endType == 2 ? 8 : 0, winnerSeat->getPositioneEffectTypeWin());
                GMAudio::getInstance()->phom_UKhan();
                runEffectLightWin(winnerSeat);
            }
        } else if (endType > 0 && winnerSeat) {
            mUFlag = true;
            winnerSeat->getGMUserData().gameFlag2 = true;
            // A result above 0 is the index of the card left outside the melds. It goes to the
            // discard pile first, by fireCardMe for the own seat and fireCard for another.
            const int leftover = winnerSeat->getCardsWhenUuEndGame(winner.cards);
            if (leftover > 0) {
                if (winnerSeat == mUserMe) {
                    if (GMCard* card = mUserMe->me_FindCardHand(leftover)) fireCardMe(card);
                } else {
                    fireCard(winnerSeat, leftover);
                }
            }
            // The reference keeps the seat alive until the callback runs 0.2 s later.
            eng::RefPtr<GMPhomUser> keep(winnerSeat);
            runAction(eng::Sequence::create(eng::DelayTime::create(0.2f), eng::CallFunc::create([this, keep, leftover, endType] {
                showUWinEffect(leftover, endType, keep.get());
            })));
        }
    }
    // Money and the leaver list are updated before any display step, so they do not depend on the
    // delayed call below.
    processDataEndGame(rows);
    if (mUFlag) {
        // Rows and winner are captured by value because the locals are gone when the action fires.
        runAction(eng::Sequence::create(eng::DelayTime::create(0.2f), eng::CallFunc::create([this, rows, winner, endType] {
            cbDataEndGame(rows, winner, endType);
        })));
    } else {
        cbDataEndGame(rows, winner, endType);
    }
}

void GMPhomScene::processDataEndGame(const std::vector<GMUserPhomEndGame>& rows)
{
    for (const GMUserPhomEndGame& row : rows) {
        // The search covers mSeats; a row whose player has no seat is skipped.
        GMPhomUser* seat = findUserbyID(mSeats, row.userId);
        if (!seat) continue;
        GMUserData& user = seat->getGMUserData();
        // A negative balance is shown as zero: -500 becomes 0.
        user.money = std::max(row.newMoney, 0.0);
        user.notEnoughMoney = row.notEnoughMoney;
        seat->refreshMoney();
        // One player can have both a leave reason and too little money; the search keeps the seat
        // from entering the list twice.
        const auto leave = [this, seat] {
            if (std::find(mLeaverList.begin(), mLeaverList.end(), seat) == mLeaverList.end()) mLeaverList.push_back(seat);
        };
        if (row.leaveReason > 0) {
            user.leaveReason = row.leaveReason;
            leave();
            eng::log("user will leave table :: %s", user.name.c_str());
        }
        if (row.notEnoughMoney) {
            leave();
            // onReset checks this flag first and then takes the not-enough-money path instead of
            // preparing a new deal.
            if (seat == mUserMe) setMeNotEnoughMoney(true);
            eng::log("user notEnoughMoney :: %s - ID :: %.0f", user.name.c_str(), user.userId);
        }
        if (seat == mUserMe) {
            // The conditional yields a reference, so the assignment writes straight into whichever
            // balance the money type selects.
            GM_ME_Data& me = GMCommon::getInstance()->mMe;
            (me.mMoneyType != 0 ? me.mMoney1 : me.mMoney2) = std::max(row.newMoney, 0.0);
            GMSupport::getInstance()->logAddSoVanDanh();
        }
    }
}

void GMPhomScene::cbDataEndGame(std::vector<GMUserPhomEndGame> rows, const GMUserPhomEndGame& winner, int endType)
{
    if (rows.empty()) return;
    // Someone who is not in the deal gets no placing of their own, so the sound is played here.
    if (!mUserMe || !mUserMe->getGMUserData().inDeal) GMAudio::getInstance()->phom_nhat();
    // The winner's rank value is negated to sort to the front and the others ascend: winner 5 with
    // 30 and 12 sorts as -5, 12, 30. Equal keys keep the message order, which is why the sort is
    // stable.
    std::stable_sort(rows.begin(), rows.end(), [](const GMUserPhomEndGame& a, const GMUserPhomEndGame& b) {
        return (a.winner ? -1 : 1) * a.rankValue < (b.winner ? -1 : 1) * b.rankValue;
    });
    const size_t n = rows.size();
    for (size_t i = 0; i < n; ++i) {
        GMPhomUser* seat = findUserbyID(mSeats, rows[i].userId);
        if (!seat) continue;
        seat->refreshMoney();
        // A non-zero end type has no placings, so pictures and scores are skipped and the seat's
        // money is just refreshed.
        if (endType != 0) continue;
        // A seat with MOM gets no placing or score. As winner it gets picture 9 and the light; as
        // a losing own seat it gets a sound.
        if (seat->getMOM()) {
            if (rows[i].userId == winner.userId) {
                runEffectTypeWin(seat, 9, seat->getPositioneEffectTypeWin());
                runEffectLightWin(seat);
            } else if (seat == mUserMe) {
                GMAudio::getInstance()->phom_mom();
            }
            continue;
        }
        // The last row takes picture 4 whatever the number of players: four rows give 1, 2, 3, 4,
        // three give 1, 2, 4 and two give 1, 4.
        const int code = i == n - 1 ? 4 : static_cast<int>(i) + 1;
        runEffectTypeWin(seat, code, seat->getPositioneEffectTypeWin());
        if (i == 0 && n > 1) runEffectLightWin(seat);
        runEffectScoreEndGame(seat, GMPhomUser::getScoreCardsHand(rows[i].cards), mPhomPlaces[seat->getIndex()]);
    }
    // Money flies for any end type, so this is a separate loop, outside the end type check above.
    for (const GMUserPhomEndGame& row : rows) {
        GMPhomUser* seat = findUserbyID(mSeats, row.userId);
        if (!seat) continue;
        runEffectMoney(seat, row.moneyChange);
        if (seat != mUserMe && !seat->getGMUserData().gameFlag2) seat->showCardEndGame(row.cards, seat->getPosition());
    }
}

// ---- the reset ----

void GMPhomScene::onReset()
{
    // Drops the scene's pending actions, including a waiting reset and delayed U displays, so
    // nothing from the old deal fires into the next.
    stopAllActions();
    setIsTouch(true);
    if (getMeNotEnoughMoney()) {
        cbMeNotEnoughMoney();
        return;
    }
    // Turn checks elsewhere test for an id above 0, so -1 means that nobody has the turn.
    mCurrentTurnId = mPreviousTurnId = -1;
    mSelectedCard = nullptr;
    mLastDiscard = nullptr;
    mEndDisplay = mUFlag = mIsPlaying = false;
    mHandList.clear();
    mDownSelection.clear();
    mGuiSelection.clear();
    mSendPlan.clear();
    mLeaveState = -1;
    mSentCount = 0;

    if (!mLeaverList.empty()) GMAudio::getInstance()->userLeaveTable();
    // A true result sends the player to the lobby and ends the reset; leave reason 2 adds the
    // time-out toast.
    if (GMTableSeating::standUpLeavers(mLeaverList, mDealList, mUserMe, [](GMPhomUser* s) { s->onUserStandUp(); })) {
        if (mUserMe->getGMUserData().leaveReason == 2) goToLobbyWithToast("leave_table_time_out");
        else goToLobby();
        return;
    }
    // Watchers are seated after the leavers have stood up, so the freed seats can be given to
    // them.
    GMTableSeating::seatWatchers(mListObserver, mSeats, mDealList, "GMPhomScene",
                                 [this] { return GMTableSeating::freeSeat(mSeats); },
                                 [](GMPhomUser* seat, const GMUserData& record) { seat->onUserSitdownSuccess(record); });
    refreshDisplayUser();

    for (GMPhomUser* seat : mSeats) {
        seat->resetCardEndGame();
        // Cleared for the next deal; a flag left set would stop that seat's cards from being
        // opened at its end.
        seat->getGMUserData().gameFlag2 = false;
        if (seat->getGMUserData().userId > 0) seat->refreshMoney();
    }
    mDeckCard->setVisible(false);
    for (GMPhomUser* seat : mSeats) {
        // The check for an id above 0 keeps an empty seat from being taken for the host.
        if (seat->getGMUserData().userId > 0 && seat->getGMUserData().userId == mOwnerId) seat->getGMUserData().host = true;
        seat->refreshStatus();
    }
    hideAllButtons();
    if (!mUserMe) return;
    const GMUserData& me = mUserMe->getGMUserData();
    // A guest who is not ready gets the ready button. The host gets a button once at least one
    // player is ready, and the automatic start is checked then.
    if (!isMe(mOwnerId)) {
        if (!me.ready) showBtnReady(true, false);
    } else if (getNumberUserReady() > 0) {
        showBtnReady(true, true);
        autoStartIfReady();
    }
    // This comes last so that it hides the button shown just above once the automatic ready has
    // been sent. The host is left out.
    if (mAutoReady && !me.ready && !isMe(mOwnerId)) {
        GMSendData::getInstance()->ready(mMatchId, true);
        showBtnReady(false, false);
    }
}
