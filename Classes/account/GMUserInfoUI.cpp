/*
 * Shows a player's card with avatar, name, masked phone and at most one balance, plus a kick
 * button when the viewer may use it. The frame and divider are built once in init, while
 * everything that depends on the player sits under mContent. Each setPlayer call stores new values
 * and rebuilds that node, so one card can serve many players. The logged-in player's record in
 * GMCommon decides whether the card is the viewer's own and which balance it shows.
 */
#include "Classes/account/GMUserInfoUI.h"

#include "Classes/account/GMProfileText.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/ui/GMAvartarCircles.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"

#include <cstdio>

namespace {

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

// The anchor sets the direction of growth: 0 starts the text at x and suits captions, 1 ends it at
// x and lines the values up on the right edge.
eng::Label* addText(eng::Node* parent, const std::string& caption, const char* font, float size, float x, float y,
                    float anchorX)
{
    eng::Label* label = GMDialogParts::label(caption, font, size);
    label->setAnchorPoint(eng::Vec2(anchorX, 0.5f));
    label->setPosition(x, y);
    label->setTextColor(eng::Color4B(kColorTextPopupContent.r, kColorTextPopupContent.g, kColorTextPopupContent.b,
                                     kColorTextPopupContent.a));
    parent->addChild(label);
    return label;
}

// Centred on 556 and 600 wide, the line runs from 256 to 856.
void addLine(eng::Node* parent, float y)
{
    eng::ui::ImageView* line = eng::ui::ImageView::create();
    line->loadTexture(GMImageManager::getInstance()->spriteFrame(kKeySysDialog, "sys_line5.png"));
    // Needed for the size below to hold; otherwise the line would take its picture's size.
    line->ignoreContentAdaptWithSize(false);
    line->setContentSize(eng::Size(600, 2));
    line->setOpacity(100);
    line->setPosition(eng::Vec2(556, y));
    parent->addChild(line);
}

}  // namespace

GMUserInfoUI* GMUserInfoUI::create(GMBaseScene* scene, const GMUserInfoData& player, bool mayKick, double tableId)
{
    auto* card = new GMUserInfoUI();
    return eng::autoreleaseIfInitialized(card, card->init(scene, player, mayKick, tableId));
}

void GMUserInfoUI::registerInRegistry()
{
    // The table hands the player over with setPlayer before it shows the card.
    GMRegistry::getInstance()->setScenePanelFactory(kPanelName, [](GMBaseScene* scene, const GMRegistry::BadgeLabels&) {
        // The empty record and table id 0 are placeholders, and with them no kick button is built.
        return create(scene, GMUserInfoData(), false, 0);
    });
}

bool GMUserInfoUI::init(GMBaseScene* scene, const GMUserInfoData& player, bool mayKick, double tableId)
{
    Frame frame;
    frame.size = eng::Size(904, 585);
    frame.title = text("info_user_title");
    frame.titleY = 567.94f;
    frame.innerPosition = eng::Vec2(33.81f, 35.27f);
    frame.innerSize = eng::Size(840, 465);
    frame.closePosition = eng::Vec2(891.63f, 562.98f);
    if (!initFrame(scene, frame)) return false;
    GMImageViewFrame* inner = getInnerFrame();
    eng::ui::ImageView* divider = eng::ui::ImageView::create();
    divider->loadTexture(GMImageManager::getInstance()->spriteFrame(kKeySysDialog, "sys_line5.png"));
    divider->ignoreContentAdaptWithSize(false);
    divider->setContentSize(eng::Size(2, 465));
    divider->setOpacity(100);
    // Half of the 465 height, so the divider spans the inner frame from bottom to top.
    divider->setPosition(eng::Vec2(220, 232.5f));
    inner->addChild(divider);

    // Must exist before setPlayer, which empties and refills it. It hangs on the card itself, so
    // the content's positions are card coordinates and not those of the inner frame.
    mContent = eng::Node::create();
    addChild(mContent);
    setPlayer(player, mayKick, tableId);
    return true;
}

// The record is copied, so the caller's own may go away after the call.
void GMUserInfoUI::setPlayer(const GMUserInfoData& player, bool mayKick, double tableId)
{
    mPlayer = player;
    mMayKick = mayKick;
    mTableId = tableId;
    buildContent();
}

void GMUserInfoUI::buildContent()
{
    // Labels and avatar of an earlier player go with their parent node, and the member pointers to
    // them are set again further down.
    mContent->removeAllChildren();
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    // The ids are doubles, but whole numbers up to 2^53 are held exactly, so comparing them with
    // == works.
    const bool own = mPlayer.userId == me.mUserID;

    eng::Sprite* frame = GMDialogParts::sprite(kKeySelectGame, "bg_avatar_header.png");
    frame->setPosition(145, 290.68f);
    mContent->addChild(frame);
    mAvatar = GMAvartarCircles::create();
    if (mAvatar) {
        const eng::Size side = frame->getContentSize();
        mAvatar->setPosition(side.width / 2, side.height / 2);
        frame->addChild(mAvatar);
        mAvatar->setAvartarByServerIndex(mPlayer.avatar);
    }

    // The button needs the right to kick, another player's card and a table id above 0; if one is
    // missing, it is not built.
    if (mMayKick && !own && mTableId > 0) {
        GMButtonFrameWithLabel* kick =
            GMButtonFrameWithLabel::create(kKeySysDialog_Extend, "sys_button_red.png", kKeySysDialog_Extend, "sys_button_red.png");
        if (kick) {
            kick->setName(kNameKick);
            kick->setScale9Enabled(true);
            kick->setContentSize(eng::Size(150, 50));
            kick->setTitleFontName(kFontSystem3Bold);
            kick->setTitleFontSize(30);
            kick->setTitleText("Kick");
            kick->setTitleOutline(eng::Color4B(185, 114, 106, 150), 2);
            // Placed 150 below the avatar's centre, at y = 140.68.
            kick->setPosition(eng::Vec2(145, 290.68f - 150));
            mContent->addChild(kick);
            GMDialogParts::onPress(kick, [this] { onKick(); });
        }
    }

    mLbName = addText(mContent, GMProfileText::shortName(mPlayer.name), kFontSystem3Bold, 26, 287.43f, 371.62f, 0);
    // The id appears only on the viewer's own card.
    if (own) {
        char id[64];
        // Prints the double without decimals or an exponent, so 1234567 appears as "1234567".
        std::snprintf(id, sizeof id, "%.0f", mPlayer.userId);
        addText(mContent, id, kFontSystem3Medium, 24, 817.73f, 371.62f, 1)->setName(kNameUserId);
    }
    addLine(mContent, 338.78f);
    addText(mContent, text("ui_info_1"), kFontSystem3Medium, 24, 287.43f, 304.93f, 0);
    // The number is masked on the viewer's own card too.
    mLbPhone = addText(mContent, GMProfileText::maskPhone(mPlayer.phone), kFontSystem3Medium, 24, 817.73f, 304.93f, 1);
    addLine(mContent, 274.83f);

    // One balance: the one the viewer plays with; money 1 only while the exchange is on.
    const bool playsMoney1 = me.mMoneyType != 0;
    // With money type 0 the row shows money2, whether the exchange is on or off. With another type
    // it shows money1 if the exchange is on, and no row at all if it is off; the line below is
    // drawn in each case.
    if (!playsMoney1 || GMCommon::getInstance()->getEnableChangeRevedoz()) {
        const float y = 243.1f;
        eng::Sprite* icon = playsMoney1 ? GMDialogParts::sprite(kKeyGameData, "data_icon_gold.png")
                                        : GMDialogParts::sprite(kKeySelectGame, "sg_icon_xu.png");
        icon->setPosition(305, y);
        mContent->addChild(icon);
        addText(mContent, text(playsMoney1 ? "mney_boom" : "mney_xu"), kFontSystem3Medium, 24, 335, y, 0);
        addText(mContent, GMProfileText::convertMoney(playsMoney1 ? mPlayer.money1 : mPlayer.money2),
                kFontSystem3Medium, 24, 817.73f, y, 1)
            ->setName(kNameMoney);
    }
    addLine(mContent, 211.39f);
}

// Reached only through the button that buildContent makes, so the table id was above 0 when the
// card was built.
void GMUserInfoUI::onKick()
{
    forceCloseWithCallBack();
    GMSendData::getInstance()->kickUser(mTableId, mPlayer.userId);
}
