// The side bets of a Ba Cay hand: ke cua (a bet on another player's hand), the danh bien duels
// between two players, offered and answered over the dimming overlay, and the chicken pot that
// one seat wins at the end.
#include "Classes/betting/GMBaCayScene.h"

#include "Classes/betting/GMBaCayUser.h"
#include "Classes/betting/GMLayerDanhBien.h"
#include "Classes/betting/GMThreeCardEffects.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

namespace {

// An empty answer gives an empty string, so the failure branches can show the result without
// checking it.
std::string firstPart(const GMJsonMessage& message)
{
    const std::vector<std::string> parts = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    return parts.empty() ? std::string() : parts[0];
}

// "#1" and "#2" replaced in one pass, so a name holding "#2" stays as written.
std::string fillTwo(const std::string& pattern, const std::string& one, const std::string& two)
{
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // The test for a following character comes first, so a '#' at the end is copied as it is.
        // For "#1: #2" with "a#2" and "50" the result is "a#2: 50".
        if (pattern[i] == '#' && i + 1 < pattern.size() && (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
            out += pattern[i + 1] == '1' ? one : two;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace

void GMBaCayScene::lockSideBetsWhenShort(bool hideGopGa)
{
    // The comparison is strict: a player with exactly one table bet left keeps the side bets. Call
    // it after chargeSeat, so that it sees the money left.
    if (!mUserMe || !(mUserMe->getGMUserData().money < mBet)) return;
    if (hideGopGa && mBtnGopGa) mBtnGopGa->setVisible(false);
    // It only locks; nothing here turns the buttons back on when the money grows again.
    if (mBtnDanhBien) mBtnDanhBien->setOpacity(150);
    for (GMBaCayUser* seat : mPlayList)
        if (seat->getGMUserData().inDeal) seat->showKeCua(false);
}

// ---- ke cua ----

void GMBaCayScene::callbackBtnKeCua(GMButtonFrame* button)
{
    // The button's tag carries the index of the seat it belongs to.
    GMBaCayUser* seat = button ? findUserbyIndexArr(button->getTag()) : nullptr;
    // A button whose seat has emptied bets on nobody.
    if (!seat || !(seat->getGMUserData().userId > 0)) return;
    GMSendData::getInstance()->keCua(mMatchId, seat->getGMUserData().userId, mBet);
}

void GMBaCayScene::onGMEventKeCua(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showGMToast(firstPart(message));
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    // The first number is not used, but it has to be read to reach the target's id behind it.
    data.readDouble();
    GMBaCayUser* target = findUserbyID(data.readDouble());
    const double amount = data.readDouble();
    if (!target) return;
    GMUserData& user = target->getGMUserData();
    // A seated player who is not the banker gets the mark, the notice and the charge. The banker
    // and watchers skip this and only see the target's chip grow.
    if (mUserMe && !meBanker()) {
        showKeCua(target);
        target->showKeCua(false);
        showGMToast(fillTwo(GMCommon::getInstance()->getStringforKey("thongbao_kecuaok"), user.name, GMCommon::convertMoney(amount)));
        chargeSeat(mUserMe, amount);
    }
    // Added to the main bet, so the chip shows both: 100 with another 50 on top reads 150.
    user.betInDeal += amount;
    setValueBetUser(target, user.betInDeal);
    if (mUserMe && mUserMe->getGMUserData().money < mBet) {
        if (mBtnDanhBien) mBtnDanhBien->setOpacity(150);
        if (mBtnGopGa) mBtnGopGa->setVisible(false);
    }
}

void GMBaCayScene::showKeCua(GMBaCayUser* seat)
{
    if (!seat || !mTableLayer) return;
    seat->dimAvatar(false);
    eng::Sprite* mark = GMDialogParts::sprite(kKeyLieng, "lieng_kecua.png");
    mark->setName(kNameKeCuaMark);
    mark->setPosition(seat->getPosition());
    // Starts invisible so that FadeIn has something to bring up.
    mark->setOpacity(0);
    mTableLayer->addChild(mark, 6);
    mark->runAction(eng::FadeIn::create(0.25f));
    // Listed so that the marks can be reached again after this call.
    mKeCuaMarks.push_back(mark);
}

// ---- danh bien ----

void GMBaCayScene::onBtnDanhBien()
{
    for (GMBaCayUser* seat : mPlayList) {
        const GMUserData& user = seat->getGMUserData();
        // The own seat, the banker and anyone not in the hand cannot be challenged.
        if (seat == mUserMe || !user.inDeal || user.userId == BankerId) continue;
        seat->showDanhBien(true, mBet);
    }
    if (mSideBetLayer) mSideBetLayer->shadow_appearance();
}

void GMBaCayScene::callbackBtnBien_1(GMButtonFrame* button) { callbackBtnBien(button, mBet); }

// The two buttons differ only in the stake: with a table bet of 100, the first offers 100 and this
// one 200.
void GMBaCayScene::callbackBtnBien_2(GMButtonFrame* button) { callbackBtnBien(button, 2 * mBet); }

void GMBaCayScene::callbackBtnBien(GMButtonFrame* button, double amount)
{
    GMBaCayUser* seat = button ? findUserbyIndexArr(button->getTag()) : nullptr;
    if (!seat) return;
    // Both of the seat's buttons are disabled by one press, so the same player is not sent two
    // offers.
    GMButtonFrame* other = button == seat->getBtnDanhBien1() ? seat->getBtnDanhBien2() : seat->getBtnDanhBien1();
    if (other) other->setEnabled(false);
    button->stopAllActions();
    button->setEnabled(false);
    const double them = seat->getGMUserData().userId;
    if (!(them > 0)) return;
    const double me = GMCommon::getInstance()->mMe.mUserID;
    // Answering an offer names its sender first; an offer of mine names me first.
    if (seat->getWaitingAccept())
        GMSendData::getInstance()->danhBien(mMatchId, them, me, amount);
    else
        GMSendData::getInstance()->danhBien(mMatchId, me, them, amount);
}

// The state decides the path: 0 is an offer waiting for an answer, 1 an agreed duel, and anything
// else ends in a notice that it cannot take place.
void GMBaCayScene::onGMEventDanhBien(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showDialogServer(firstPart(message), {});
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    data.readDouble();
    const double from = data.readDouble();
    const double to = data.readDouble();
    const int state = data.readInt();
    const double amount = data.readDouble();
    const double me = GMCommon::getInstance()->mMe.mUserID;
    GMBaCayUser* offering = findUserbyID(from);
    GMBaCayUser* receiving = findUserbyID(to);
    if (state == 0) {
        // An offer matters only to the player it is addressed to; other screens ignore it.
        if (to != me || !mUserMe || !offering) return;
        const double money = mUserMe->getGMUserData().money;
        // There is no flag for this here: the bet counts as placed once its button is gone, and
        // also when there is no button.
        const bool betPlaced = !mBtnDatCuoc || !mBtnDatCuoc->isVisible();
        // The offer is dropped without a notice unless the player can pay both a table bet and the
        // offered stake.
        if (money < mBet || money < amount || !betPlaced) return;
        if (mSideBetLayer && !mSideBetLayer->isVisible()) mSideBetLayer->shadow_appearance();
        // The stake picks the button to answer with: at a table bet of 100, an offer of 200 uses
        // the second and one of 100 the first.
        offering->blikButton(amount > mBet ? 2 : 1, mBet);
        return;
    }
    if (state == 1) {
        if (!offering || !receiving) return;
        // The mark goes on the opponent's seat. When two others duel, both of their seats get one.
        if (to != me) receiving->danhBien(true, amount);
        if (from != me) offering->danhBien(true, amount);
        if (to == me && mSideBetLayer) mSideBetLayer->shadow_disappearance();
        // Only the own seat is charged, on either side of the duel; a duel between others changes
        // no money here.
        if (to == me || from == me) chargeSeat(mUserMe, amount);
        lockSideBetsWhenShort(true);
        return;
    }
    if (offering) showGMToast(GMCommon::getInstance()->getStringforKey("thongBao_khong_the_danh_bien"));
}

// ---- the chicken pot ----

void GMBaCayScene::showGa(bool on, float)
{
    if (!mBtnGopGa) return;
    mBtnGopGa->setVisible(on);
    // Running actions are stopped in both cases, so an earlier effect does not go on after the
    // button is switched.
    mBtnGopGa->stopAllActions();
}

void GMBaCayScene::callbackBtnDanhGa()
{
    // The pot is open only after the own bet was accepted, which is when onGMEventBET sets
    // IsDatCuoc. The banker places no bet and is let through.
    if (!IsDatCuoc && !meBanker()) {
        showGMToast(GMCommon::getInstance()->getStringforKey("thongbao_chuadatcuoc"));
        return;
    }
    // Hidden before the answer comes, so one press sends one payment. The pot itself grows in
    // onGMEventDatGa.
    if (meInHand() && mBtnGopGa) mBtnGopGa->setVisible(false);
    GMSendData::getInstance()->datGa(mMatchId, GMCommon::getInstance()->mMe.mUserID);
}

void GMBaCayScene::onGMEventDatGa(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showDialogServer(firstPart(message), {});
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    data.readDouble();
    GMBaCayUser* seat = findUserbyID(data.readDouble());
    if (!seat) return;
    // Every payment is one table bet, so three payments at 100 make a pot of 300.
    mPotTotal += mBet;
    runEffectChipIn(seat);
    runUpdateMoneyCenterPot(mLbPot, mPotTotal);
    seat->datGa(true);
    chargeSeat(seat, mBet);
    eng::log("----------------------mm = %.0f", seat->getGMUserData().money);
    // What follows concerns the own controls only; for other seats the pot, chips and money are
    // already done.
    if (seat != mUserMe) return;
    if (mBtnGopGa) {
        mBtnGopGa->stopAllActions();
        mBtnGopGa->setVisible(false);
    }
    if (mChosenBet > 0) setValueBetUser(mUserMe, mChosenBet);
    // False, because the pot button has just been hidden above.
    lockSideBetsWhenShort(false);
}

void GMBaCayScene::runUpdateMoneyCenterPot(eng::Label* label, double total)
{
    if (!label) return;
    if (mPotPanel) mPotPanel->setVisible(true);
    // Counted from the last total shown, kept as a double: pots pass 2^31.
    GMThreeCardEffects::countPot(label, mPotShown, total);
    // Updated after the call, which needs the old total to count from: a second payment of 100
    // counts from 100 to 200, and the next one starts at 200.
    mPotShown = total;
}

void GMBaCayScene::runEffectChipIn(GMBaCayUser* seat)
{
    if (!seat || !mTableLayer) return;
    for (int n = 1; n <= 4; ++n) {
        eng::Sprite* chip = GMDialogParts::sprite(kKeyPoker, "poker_chip" + std::to_string(n) + ".png");
        chip->setName(kNameChip);
        chip->setPosition(seat->getPosition());
        mTableLayer->addChild(chip, 7);
        // The list gathers the chips of every payment until runEffectChipOut hands them out or
        // clears them.
        mTableChips.push_back(chip);
    }
    // The chips rest at the seat for a quarter of a second before they fly. The list is read when
    // the callback runs, so chips cleared in the meantime are not touched, and those of earlier
    // payments are moved again.
    runAction(eng::Sequence::create(eng::DelayTime::create(0.25f), eng::CallFunc::create([this] {
                                        for (size_t i = 0; i < mTableChips.size(); ++i) {
                                            const eng::Vec2 to(float(GMCommon::random(-30, 29)), float(GMCommon::random(25, 54)));
                                            // Each chip starts 0.05 seconds after the one before
                                            // it, so the fourth leaves after 0.15 seconds.
                                            mTableChips[i]->runAction(eng::Sequence::create(
                                                eng::DelayTime::create(0.05f * float(i)), eng::MoveTo::create(0.25f, to)));
                                        }
                                        GMAudio::getInstance()->chipIn();
                                    })));
}

void GMBaCayScene::runEffectChipOut(GMBaCayUser* seat)
{
    // Without a winner the chips are taken off the table at once, with no flight and no sound.
    if (!seat) {
        for (eng::Node* chip : mTableChips) chip->removeFromParent();
        mTableChips.clear();
        return;
    }
    GMAudio::getInstance()->chipIn();
    const bool mine = seat == mUserMe;
    for (size_t k = 0; k < mTableChips.size(); ++k) {
        eng::Node* chip = mTableChips[k];
        // A chip may still be on its way to the middle; without this, that move would pull against
        // the new one.
        chip->stopAllActions();
        chip->setVisible(true);
        // Each chip removes itself when it reaches the winner, so no later clean-up is needed.
        chip->runAction(eng::Sequence::create(eng::DelayTime::create(0.05f * float(k)), eng::MoveTo::create(0.25f, seat->getPosition()),
                                              eng::RemoveSelf::create()));
        if (mine) GMAudio::getInstance()->addMoney();
    }
    GMAudio::getInstance()->chipIn();
    // The chips are about to remove themselves, so their pointers must not stay in the list for
    // the next payment or payout.
    mTableChips.clear();
}

void GMBaCayScene::runEffectAnGa(const eng::Vec2& position)
{
    if (!mTableLayer) return;
    eng::Sprite* badge = GMDialogParts::sprite(kKeyLieng, "lieng_anga.png");
    badge->setName(kNameAnGa);
    badge->setPosition(position);
    mTableLayer->addChild(badge, 4);
    eng::Sprite* light = GMDialogParts::sprite(kKeyPhom, "phom_light_effect.png");
    const eng::Size size = badge->getContentSize();
    // The light is a child of the badge, so its middle is given in the badge's own coordinates: a
    // badge of 80 by 40 puts it at 40, 20.
    light->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    light->setOpacity(0);
    // The negative order draws the light behind the badge.
    badge->addChild(light, -1);
    // This has no end of its own; it stops when the badge removes itself and takes the light with
    // it.
    light->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::RotateTo::create(3.0f, 180.0f), eng::RotateTo::create(3.0f, 360.0f))));
    light->runAction(eng::Sequence::create(eng::DelayTime::create(0.25f), eng::FadeIn::create(0.5f)));
    badge->setOpacity(0);
    // The badge is on the table for 0.25 + 2.25 = 2.5 seconds, well past the 0.75 seconds the
    // light needs to appear.
    badge->runAction(eng::Sequence::create(eng::FadeIn::create(0.25f), eng::DelayTime::create(2.25f), eng::RemoveSelf::create()));
}
