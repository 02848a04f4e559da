/*
 * Draws one lobby seat and builds its parts on demand. init makes just the backdrop; loadAvartar
 * adds the frame with the avatar at the first non-zero index, and the name and money setters add
 * the plate. Parts once made are kept and reused for the next player. The setters fill the plate
 * without changing whether it shows.
 */
#include "Classes/screens/GMAvartarLobby.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/ui/GMAvartarCircles.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/Label.h"

namespace {

// An empty sprite stands in for a missing frame, so callers use the result without a null test.
eng::Sprite* sheetSprite(const char* key, const char* frame)
{
    eng::Sprite* sprite = Singleton<GMImageManager>::getInstance()->sprite(key, frame);
    return sprite ? sprite : eng::Sprite::create();
}

}  // namespace

GMAvartarLobby* GMAvartarLobby::create()
{
    auto* seat = new GMAvartarLobby();
    return eng::autoreleaseIfInitialized(seat, seat->init());
}

bool GMAvartarLobby::init()
{
    if (!eng::Sprite::init()) return false;
    setCascadeOpacityEnabled(true);

    eng::Sprite* backdrop = sheetSprite(kKeyPhom, "phom_bg_avatar.png");
    backdrop->setScale(0.9f);
    addChild(backdrop);
    // The avatar and the name plate are made when somebody sits: a lobby holds thousands of
    // empty seats.
    return true;
}

bool GMAvartarLobby::makeAvatar()
{
    // The frame alone marks the work as done, even if the avatar could not be made after it;
    // loadAvartar therefore tests mAvatar as well.
    if (mFrame) return true;
    mFrame = sheetSprite(kKeySelectGame, "bg_avatar_header.png");
    mFrame->setScale(0.55f);
    // The seat passes its opacity to the frame, and this passes it on to the avatar inside.
    mFrame->setCascadeOpacityEnabled(true);
    addChild(mFrame);
    mAvatar = GMAvartarCircles::create();
    if (!mAvatar) return false;
    const eng::Size& frameSize = mFrame->getContentSize();
    // The centre in the frame's own unscaled coordinates; as a child, the avatar shrinks with the
    // frame's 0.55.
    mAvatar->setPosition(frameSize.width / 2, frameSize.height / 2);
    mFrame->addChild(mAvatar);
    return true;
}

bool GMAvartarLobby::makePlate()
{
    if (mPlate) return true;
    eng::SpriteFrame* plateFrame = Singleton<GMImageManager>::getInstance()->spriteFrame(kKeyPhom, "phom_bgten.png");
    mPlate = plateFrame ? eng::Scale9Sprite::createWithSpriteFrame(plateFrame) : eng::Scale9Sprite::create();
    if (!mPlate) return false;
    mPlate->setPreferredSize(eng::Size(140, 70));
    mPlate->setPosition(69.95f, 6.0f);
    // Hidden as loadAvartar leaves it.
    mPlate->setVisible(false);
    addChild(mPlate, 1);  // over the avatar, whichever is made first
    mNameLabel = eng::Label::createWithTTF("", kFontSystem3Medium, 26);
    mMoneyLabel = eng::Label::createWithTTF("", kFontSystem3Medium, 26);
    if (!mNameLabel || !mMoneyLabel) return false;
    // On the 140 by 70 plate x 70 is the middle, with the name at 50 over the money at 20.
    mNameLabel->setPosition(70, 50);
    mMoneyLabel->setPosition(70, 20);
    mPlate->addChild(mNameLabel);
    mPlate->addChild(mMoneyLabel);
    return true;
}

void GMAvartarLobby::loadAvartar(int n)
{
    if (mPlate) mPlate->setVisible(false);
    if (mFrame) mFrame->setVisible(n != 0);
    // The test of n comes first, so an empty seat never creates the avatar parts.
    if (n != 0 && makeAvatar() && mAvatar) mAvatar->setAvartarByServerIndex(std::to_string(n));
}

void GMAvartarLobby::setNamePlayer(const std::string& name)
{
    if (makePlate() && mNameLabel) mNameLabel->setString(GMCommon::cutString(name, 9));
}

void GMAvartarLobby::setMoneyPlayer(double money)
{
    if (makePlate() && mMoneyLabel) mMoneyLabel->setString("$ " + GMCommon::convertMoney(money));
}
