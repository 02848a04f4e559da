// What the Lieng table puts over the seats and the pot: hand values, action pictures, chips, the
// pot count, the bet frames, money changes and the winner's light; and my cards turned face up.
#include "Classes/betting/GMLiengScene.h"

#include "Classes/betting/GMBaCayCard.h"
#include "Classes/betting/GMBaCayUser.h"
#include "Classes/betting/GMBettingTableKit.h"
#include "Classes/betting/GMCardInGameBaCay.h"
#include "Classes/betting/GMLiengGetChip.h"
#include "Classes/betting/GMLiengPopupOpenCard.h"
#include "Classes/betting/GMThreeCardEffects.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/tables/GMFrameBet.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <cmath>
#include <cstdlib>

namespace {

// Builds effects as nodes on the table layer, placed by seatPosition. Point pictures and passing
// action pictures remove themselves when their actions end, while chips and the fold and all-in
// pictures are listed in tableSprites and stay until runEffectChipOut or onReset takes them away.
// Pot counts share mPotValue as their starting figure. For card opening, callbackBtnLatBai shows
// the box, callback_LatBai records and sends my choice, and onGMEventLatBai turns the card that
// the server's message names.
constexpr float kFadeSeconds = 0.25f;

}  // namespace

void GMLiengScene::showPoint(GMBaCayUser* seat, int value)
{
    // Negative values mean there is nothing to show. The rest fall into bands: 0 to 9 is written
    // as a number with text, 10 to 99, 100 to 9999 and 10000 upwards each have a picture. So 7
    // gives a label, 45 gives lieng_anh.png and 120 gives lieng_lieng.png.
    if (!seat || value < 0) return;
    eng::Vec2 at = seatPosition(seat) + eng::Vec2(100, 70);
    if (seat == mUserMe && seat->getIndex() == 0) at += eng::Vec2(10, 10);
    eng::Node* shown = nullptr;
    if (value <= 9) {
        eng::Label* label = GMDialogParts::label(std::to_string(value) + " " + GMCommon::getInstance()->getStringforKey("scores_end"),
                                                 kFontSystem3Bold, 34);
        label->setTextColor(eng::Color4B(255, 255, 0, 255));
        shown = label;
    } else {
        const char* frame = value <= 99 ? "lieng_anh.png" : value <= 9999 ? "lieng_lieng.png" : "lieng_sap.png";
        eng::Sprite* picture = GMDialogParts::sprite(kKeyLieng, frame);
        picture->setName(std::string(kNamePoint) + ":" + frame);
        shown = picture;
    }
    // Pictures already carry a name ending in their frame, so just the label takes the plain name
    // here.
    if (shown->getName().empty()) shown->setName(kNamePoint);
    shown->setPosition(at);
    shown->setOpacity(0);
    tableLayer->addChild(shown, 5);
    // The whole run lasts 3.25 s, which ends before the 5 s reset when it starts with the end of a
    // game. It runs on the node itself, so the scene's stopAllActions in onReset does not cut it
    // short.
    shown->runAction(eng::Sequence::create(eng::FadeIn::create(kFadeSeconds), eng::DelayTime::create(3.0f), eng::RemoveSelf::create()));
}

void GMLiengScene::showStatus(GMBaCayUser* seat, int type)
{
    // -1 is the fold and must pass; -2 and below show nothing.
    if (!seat || type <= -2) return;
    const char* frame = "";
    const char* sheet = kKeyPoker;
    switch (type) {
    case kBetFold: frame = "poker_bo.png"; break;
    case kBetCall: frame = "poker_theo.png"; break;
    case kBetRaise: frame = "poker_to.png"; break;
    case kBetAllIn: frame = "poker_tattay.png"; break;
    case kBetNhuong: frame = "lieng_nhuong.png", sheet = kKeyLieng; break;
    default: break;
    }
    seat->dimAvatar(false);
    eng::Sprite* picture = *frame ? GMDialogParts::sprite(sheet, frame) : eng::Sprite::create();
    picture->setName(std::string(kNameStatus) + ":" + frame);
    picture->setPosition(seatPosition(seat));
    // The plate is a child of the picture, so without cascading it would stand at full opacity
    // while the picture fades in.
    picture->setCascadeOpacityEnabled(true);
    picture->setOpacity(0);
    eng::Sprite* plate = GMDialogParts::sprite(kKeyBinh, "chi_bg_chi.png");
    const eng::Size size = picture->getContentSize();
    plate->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    picture->addChild(plate, -1);
    tableLayer->addChild(picture, 6);
    const bool stays = type == kBetFold || type == kBetAllIn;
    // Listed pictures leave together with the chips. One that removes itself after its second on
    // show must stay off the list, or the later clean-up would use a pointer to a node already
    // gone.
    if (stays) tableSprites.push_back(picture);
    // The callback runs more than a second later, so it holds its own reference to the seat.
    eng::RefPtr<GMBaCayUser> keepSeat(seat);
    picture->runAction(eng::Sequence::create(
        eng::FadeIn::create(kFadeSeconds), eng::DelayTime::create(1.0f), eng::CallFunc::create([picture, stays, keepSeat] {
            if (stays) return;  // kept on the table until the end of the game
            keepSeat->dimAvatar(false);
            picture->removeFromParent();
        })));
}

void GMLiengScene::runEffectChipIn(GMBaCayUser* seat, double, int)
{
    if (!seat) return;
    // A minimum that is zero or negative is replaced by the table's bet, and this stays set for
    // later users of lminMoney.
    if (!(GMLiengGetChip::lminMoney > 0)) {
        eng::log("runEffectChipIn :: error");
        GMLiengGetChip::lminMoney = mBet;
    }
    const eng::Vec2 from = seatPosition(seat);
    // Chip 1 waits 0.05 s and chip 4 waits 0.2 s, so they leave one after another and the last
    // lands after 0.45 s. Higher numbers lie on top, at depths 8 to 11.
    for (int n = 4; n >= 1; --n) {
        eng::Sprite* chip = GMDialogParts::sprite(kKeyPoker, "poker_chip" + std::to_string(n) + ".png");
        chip->setName("lieng_chip");
        chip->setPosition(from);
        tableLayer->addChild(chip, n + 7);
        tableSprites.push_back(chip);
        // Targets are in table layer coordinates: x from -50 to 49 and y from 25 to 74, so the
        // chips land scattered near the layer's origin.
        const eng::Vec2 to(float(std::rand() % 100 - 50), float(std::rand() % 50 + 25));
        chip->runAction(eng::Sequence::create(eng::DelayTime::create(0.05f * float(n)), eng::MoveTo::create(0.25f, to)));
    }
    GMAudio::getInstance()->chipIn();
}

void GMLiengScene::runUpdateMoneyCenterPot(eng::Label* label, double pot)
{
    if (!label) return;
    potBox->setVisible(true);
    // The old value must be passed before it is overwritten below. With 300 remembered and 500
    // arriving, the count is given 300 and 500; a following 900 is given 500 and 900.
    GMThreeCardEffects::countPot(label, mPotValue, pot);
    // Remembered now, so a count that a later pot interrupts still starts from the newest value.
    mPotValue = pot;
}

void GMLiengScene::setValueBetUser(GMBaCayUser* seat, double amount)
{
    if (!seat) return;
    GMFrameBet* frame = getBetFrame(seat->getIndex());
    if (!frame) return;
    // The frame belongs to the seat's display index, and the amount is passed on as it stands,
    // with no adding up here.
    frame->setVisible(true);
    frame->setValueBet(amount);
}

void GMLiengScene::runEffectMoney(double change, const eng::Vec2& position)
{
    GMThreeCardEffects::flyMoney(tableLayer, change, position, kNameMoneyEffect);
}

void GMLiengScene::runEffectLightWin(GMBaCayUser* seat) { GMThreeCardEffects::lightWin(seat, kNameLight); }

// ---- card opening ----

void GMLiengScene::callbackBtnLatBai()
{
    if (!mOpenCard->isVisible()) mOpenCard->showView(myCards, openedCards);
    GMAudio::getInstance()->buttonClick();
}

void GMLiengScene::callback_LatBai(int cardIndex, int position)
{
    // At most two cards may be opened in a game; further choices are dropped before anything moves
    // or is sent.
    if (openedCards.size() >= 2) return;
    // Hand 0 is the one at display index 0, my own. The card is found by its card index, not by
    // its place, and lifted by 20 to mark it; onGMEventENDGAME sets its height back.
    for (GMBaCayCard* card : mDealer->listCardHandByID(0)) {
        if (card->getIndex() != cardIndex) continue;
        card->runAction(eng::MoveBy::create(0.2f, eng::Vec2(0, 20)));
        break;
    }
    // Counted at once, without waiting for the server's answer, so a quick third choice already
    // meets the limit above.
    openedCards.push_back(cardIndex);
    GMSendData::getInstance()->latBai(mMatchId, cardIndex, position);
    if (openedCards.size() >= 2) btnLatBai->setOpacity(kDimmed);
    GMAudio::getInstance()->buttonClick();
}

void GMLiengScene::onGMEventLatBai(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showDialogServer(GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY).front(), nullptr);
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    // The fields must be read in this order: player, card, position.
    GMBaCayUser* seat = findUserbyID(data.readDouble());
    const int card = data.readInt();
    const int position = data.readInt();
    if (!seat) return;
    const std::vector<GMBaCayCard*> hand = mDealer->listCardHandByID(seat->getIndex());
    // The position comes from the message and is used as an index, so it is checked against the
    // hand; an empty hand fails here too.
    if (position < 0 || position >= int(hand.size())) return;
    hand[size_t(position)]->setIndex_Swicth_RO_CO(card);
    GMAudio::getInstance()->bacay_latbai();
}
