/*
 * Builds one list entry of fixed size and fills it from a player's record. The layout step makes
 * the avatar, the two labels, the line along the bottom and the tap listener, and has to run
 * before a record is set, because the setters write straight into those parts. The record is
 * copied into the item. A tap reads that copy, not the labels, to fill the card it opens.
 */
#include "Classes/betting/xocdia/XocDiaUserItem.h"

#include "Classes/account/GMUserInfoData.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/tables/GMBaseGameScene.h"
#include "Classes/tables/GMTablePlayerCard.h"
#include "Classes/ui/GMAvartarCircles.h"
#include "Classes/ui/GMBaseDialog.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

namespace xocdia {

XocDiaUserItem* XocDiaUserItem::create()
{
    auto* item = new XocDiaUserItem();
    return eng::autoreleaseIfInitialized(item, item->init());
}

bool XocDiaUserItem::init()
{
    if (!GMImageViewFrame::init()) return false;
    loadFrameTexture(kKeyChat, "chat_inbox_content.png");
    // Scale-9 drawing and a size of its own are switched on before the size is set, so the entry
    // measures 189 by 100 whatever the picture's size.
    setScale9Enabled(true);
    ignoreContentAdaptWithSize(false);
    setContentSize(eng::Size(kWidth, kHeight));

    GMImageViewFrame* frame = GMImageViewFrame::create(kKeyPhom, "phom_avartar1.png");
    // The avatar becomes a child of this frame, so the half scale applies to it as well.
    frame->setScale(0.5f);
    frame->setPosition(eng::Vec2(40, 50));
    addChild(frame, 1);
    mAvatar = GMAvartarCircles::create();
    const eng::Size frameSize = frame->getContentSize();
    mAvatar->setPosition(frameSize.width / 2, frameSize.height / 2);
    // Over the frame: the frame is the empty seat's opaque "+" picture and would hide it.
    frame->addChild(mAvatar, 1);

    // Pointers to the two members let one loop fill both: the name at height 65, the money at 38.
    eng::Label** labels[] = {&mLbName, &mLbMoney};
    const float heights[] = {65, 38};
    for (int i = 0; i < 2; ++i) {
        eng::Label* label = GMDialogParts::label("", kFontSystem3Medium, 18);
        label->setAnchorPoint(eng::Vec2(0, 0.5f));
        label->setPosition(eng::Vec2(90, heights[i]));
        addChild(label, 1);
        *labels[i] = label;
    }
    mLbMoney->setTextColor(eng::Color4B(255, 255, 37, 255));

    eng::Sprite* line = GMDialogParts::sprite(kKeyRes, "res_line.png");
    line->setAnchorPoint(eng::Vec2(0, 0));
    line->setPosition(eng::Vec2(0, 0));
    // Stretches the line to the full width: a picture 63 wide gets a scale of 3. A width of 0 is
    // skipped to avoid dividing by it.
    if (line->getContentSize().width > 0) line->setScaleX(kWidth / line->getContentSize().width);
    line->setOpacity(100);
    addChild(line, 1);

    setTouchEnabled(true);
    addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED) showInfo();
    });
    return true;
}

void XocDiaUserItem::setGMData(const GMUserData& user)
{
    mUser = user;
    mLbName->setString(GMCommon::cutString(user.name, kNameLength));
    mLbMoney->setString(GMCommon::convertMoney(user.money));
    mAvatar->setAvartarByServerIndex(user.avatar);
}

// Changes the label alone; the record in mUser keeps its amount.
void XocDiaUserItem::setMoney(double money) { mLbMoney->setString(GMCommon::convertMoney(money)); }

void XocDiaUserItem::showInfo()
{
    auto* scene = dynamic_cast<GMBaseScene*>(eng::Director::getInstance()->getRunningScene());
    if (!scene) return;
    eng::Node* card = GMRegistry::getInstance()->createPanel(GMBaseGameScene::kPanelUserInfo, scene);
    if (!card) {
        scene->showGMToast(GMCommon::getInstance()->getStringforKey("func_comingsoon"));
        return;
    }
    // The panel comes from a registry as a plain node, so the steps below test its type and fill
    // in only what it supports.
    const GMUserInfoData profile = GMBaseGameScene::profileOf(mUser);
    card->setPosition(eng::Vec2(667, 360));
    scene->addChild(card, kZoderShadowExtend + 1);
    if (auto* dialog = dynamic_cast<GMBaseDialog*>(card); dialog && !dialog->getGMSceneTarget())
        dialog->setGMSceneTarget(scene);
    if (auto* playerCard = dynamic_cast<GMTablePlayerCard*>(card)) playerCard->setPlayer(profile, false, -1);
    GMBaseGameScene::showWindow(card);
}

}  // namespace xocdia
