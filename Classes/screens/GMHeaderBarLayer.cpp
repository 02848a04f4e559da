/*
 * Builds the header bar with avatar, name and two money amounts, and opens the panels and bottom
 * popups reached from it. create stores the scene, and one of the two init methods passes its
 * layout to build. From onEnter on, scene events refresh the amounts, avatar, name and mission
 * rows, and some are passed on to panels already open. Panels are kept in slots and made through
 * the scene, while initAllDialogs makes the popups once and the item buttons address them by tag.
 * Opening the profile, top-up or cash-out panel also closes the popups.
 */
#include "Classes/screens/GMHeaderBarLayer.h"

#include "Classes/core/GMMoneyText.h"
#include "Classes/ui/GMDialogParts.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "Classes/screens/GMBasePopup3.h"
#include "Classes/screens/GMHeaderBarPanel.h"
#include "Classes/screens/GMItemCenter5.h"
#include "Classes/ui/GMAvartarCircles.h"
#include "Classes/ui/GMButtonFrame.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <iterator>

namespace {

// Falls back to an empty sprite when the frame is missing, so callers can place and add the result
// without a null check.
eng::Sprite* sheetSprite(const char* key, const char* frame)
{
    eng::Sprite* sprite = Singleton<GMImageManager>::getInstance()->sprite(key, frame);
    return sprite ? sprite : eng::Sprite::create();
}

// Two separate switches steer this class. This one governs the gold amount, its button and the
// choice of top-up panel; the exchange flag below governs access to cash-out and which bottom
// popups exist.
bool rewardFeature() { return Singleton<GMSupport>::getInstance()->IsEnalbeDThuong(); }

bool exchangeFlag() { return GMCommon::getInstance()->getEnableChangeRevedoz(); }

// The light arc over the bottom popups, in the light-point node's space.
constexpr eng::Vec2 kLightPointPositions[] = {
    {21.27f, 539.77f},   {36.33f, 539.77f},   {51.38f, 539.77f},   {65.37f, 539.77f},   {79.89f, 539.77f},
    {93.19f, 539.77f},   {105.54f, 539.77f},  {120.4f, 539.77f},   {133.99f, 544.16f},  {146.24f, 549.48f},
    {158.5f, 553.75f},   {171.29f, 556.94f},  {184.61f, 560.14f},  {198.47f, 563.34f},  {211.79f, 566.0f},
    {224.58f, 567.6f},   {237.37f, 569.73f},  {249.09f, 570.26f},  {259.75f, 570.8f},   {271.47f, 571.33f},
    {285.33f, 571.33f},  {298.65f, 570.8f},   {312.5f, 569.73f},   {325.82f, 568.13f},  {338.08f, 566.0f},
    {351.94f, 562.8f},   {364.72f, 560.14f},  {378.05f, 555.87f},  {391.9f, 551.08f},   {404.16f, 546.28f},
    {418.01f, 539.89f},  {430.83f, 539.77f},  {443.62f, 539.77f},  {455.87f, 539.77f},  {468.13f, 539.77f},
    {481.38f, 539.77f},  {494.64f, 539.77f},  {508.96f, 539.77f},  {524.01f, 539.77f},
};
// initAllDialogs reads the table with kLightPoints as its bound, so adding or removing a point
// without changing that constant stops the build here.
static_assert(std::size(kLightPointPositions) == GMHeaderBarLayer::kLightPoints);

}  // namespace

GMHeaderBarLayer* GMHeaderBarLayer::create(GMBaseScene* scene)
{
    auto* bar = new GMHeaderBarLayer();
    if (!eng::autoreleaseIfInitialized(bar, bar->init())) return nullptr;
    // The scene has to be set before the bar enters it, as onEnter registers no events without
    // one.
    bar->setGMSceneTarget(scene);
    return bar;
}

GMHeaderBarLayer::~GMHeaderBarLayer() = default;

// ---- building ----

void GMHeaderBarLayer::initUISelectGame()
{
    build({"sg_bg_all_top.png", 836.03f, 694.05f, 1.17f, 29.36f, 0.7f, -26.22f, 666.67f, 180.81f, 29.36f, 459.66f,
           48.17f, true});
}

void GMHeaderBarLayer::initUILobby()
{
    // The lobby asks for no cash-out button, and its -1 tells build to leave the avatar where it
    // is when the reward feature is off.
    build({"sg_bg_all_button.png", 667.0f, 42.0f, 121.25f, 100.57f, 1.0f, 26.22f, 635.4f, 343.51f, 42.01f, 505.4f,
           -1.0f, false});
}

// Everything below becomes a child of mBar or of one of its children, so the layout's positions,
// apart from the bar's own, are in the bar's space and follow its scaling.
void GMHeaderBarLayer::build(const Layout& l)
{
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    const bool reward = rewardFeature();

    mBar = sheetSprite(kKeySelectGame, l.barFrame);
    addChild(mBar, 15);
    GMCommon::autoScaleNode(mBar);
    mBar->setPosition(l.barX, l.barY);

    mAvatarButton = GMButtonFrame::create(kKeyChat, "bg_avatar_header.png", kKeyChat, "bg_avatar_header.png");
    mAvatarButton->setPosition(l.avatarX, l.avatarY);
    mAvatarButton->setScale(l.avatarScale);
    // The press effect is given the layout's scale and not 1.0; otherwise an avatar drawn at 0.7
    // would come out of a press at full size.
    GMDialogParts::onPress(mAvatarButton, mAvatarButton, l.avatarScale, l.avatarScale + 0.05f,
                  [this] { cbOpenUserInforDialog(); });
    mBar->addChild(mAvatarButton);
    mAvatar = GMAvartarCircles::create();
    const eng::Size& buttonSize = mAvatarButton->getContentSize();
    mAvatar->setPosition(buttonSize.width / 2, buttonSize.height / 2);
    mAvatar->setAvartarByServerIndex(me.mAvatar);
    // The negative order puts the picture beneath the button's frame, whose rim then covers its
    // edge.
    mAvatarButton->addChild(mAvatar, -1);

    mNameLabel = eng::Label::createWithTTF(GMCommon::cutString(shownName(me), 10), kFontSystem3Bold, 22);
    mNameLabel->setPosition(l.avatarX, l.nameY);
    mBar->addChild(mNameLabel);

    // addMoneyFrame sets mXuLabel through its reference parameter, so the amount can be filled in
    // only after this call. The xu amount is mMoney2 and the boom amount is mMoney1.
    mXuFrame = addMoneyFrame(l.xuX, l.frameY, mXuLabel, eng::Color4B::WHITE, true, nullptr);
    convertMoney(me.mMoney2, mXuLabel);

    eng::Sprite* boomIcon = nullptr;
    // The reward switch also decides whether the frame can be pressed and gets an add button.
    mBoomFrame = addMoneyFrame(l.boomX, l.frameY, mBoomLabel, eng::Color4B(255, 205, 73, 255), reward, &boomIcon);
    convertMoney(me.mMoney1, mBoomLabel);
    if (reward) {
        // If the gold picture is missing, the coin set by addMoneyFrame stays.
        if (eng::SpriteFrame* gold = Singleton<GMImageManager>::getInstance()->spriteFrame(kKeyGameData,
                                                                                         "data_icon_gold.png"))
            boomIcon->setSpriteFrame(gold);
        GMSupport::addEffectLight(mBoomFrame, eng::Vec2(25.34f, 28.59f));
    } else {
        // The frame is hidden, not left out, so mBoomLabel stays valid and money events can go on
        // writing to it. The xu frame then moves to its place for standing alone.
        mBoomFrame->setVisible(false);
        mXuFrame->setPositionX(l.xuXAlone);
        // A negative value means the avatar and its name keep their normal place.
        if (l.avatarXAlone >= 0) {
            mAvatarButton->setPositionX(l.avatarXAlone);
            mNameLabel->setPositionX(l.avatarXAlone);
        }
    }

    if (!l.cashOutButton) return;
    mCashOutButton = GMButtonFrame::create();
    mCashOutButton->setPosition(425.1f, 32.72f);
    mBar->addChild(mCashOutButton);
    // Without the reward feature it stays an empty button that does nothing.
    if (reward) {
        mCashOutButton->loadFrameTextureNormal(kKeyGameData, "data_button_tieuvang.png");
        mCashOutButton->loadFrameTexturePressed(kKeyGameData, "data_button_tieuvang.png");
        GMDialogParts::onPress(mCashOutButton, mCashOutButton, 1.0f, 1.05f, [this] { cbOpenRevedozDialog(); });
    }
}

// Makes one money frame and hands back its parts: the label through the reference, the coin
// through icon when that is not null. With plus, the frame and an added button both open the
// top-up panel; without it, the frame is returned with no press handler.
GMButtonFrame* GMHeaderBarLayer::addMoneyFrame(float x, float y, eng::Label*& label, const eng::Color4B& colour,
                                               bool plus, eng::Sprite** icon)
{
    GMButtonFrame* frame = GMButtonFrame::create(kKeySelectGame, "sg_icon_bg_xu.png");
    frame->setPosition(x, y);
    mBar->addChild(frame);
    label = eng::Label::createWithTTF("", kFontSystem3Bold, 22);
    label->setTextColor(colour);
    label->setPosition(109.69f, 21.0f);
    frame->addChild(label);
    eng::Sprite* coin = sheetSprite(kKeySelectGame, "sg_icon_xu.png");
    coin->setPosition(19.08f, 21.0f);
    frame->addChild(coin);
    if (icon) *icon = coin;
    if (!plus) return frame;

    auto openTopUp = [this] { cbOpenDidiziDialog(); };
    GMDialogParts::onPress(frame, frame, 1.0f, 1.05f, openTopUp);
    GMButtonFrame* add = GMButtonFrame::create(kKeySelectGame, "sg_add_xu.png");
    add->setPosition(205.11f, 21.0f);
    add->setTouchEnabled(true);
    // The frame is passed as the node to scale, so pressing the small button animates the whole
    // frame, just as pressing the frame does.
    GMDialogParts::onPress(add, frame, 1.0f, 1.05f, openTopUp);
    frame->addChild(add);
    return frame;
}

std::string GMHeaderBarLayer::shownName(const GM_ME_Data& me)
{
    // A display name under six bytes gives way to the user name: "Lucky" has five and is not
    // shown, "Lucky7" is. The size is in bytes, so a letter stored in several bytes counts more
    // than once.
    return me.mDisplayName.size() < 6 ? me.mUserName : me.mDisplayName;
}

void GMHeaderBarLayer::setDisPlayName(const std::string& name)
{
    if (mNameLabel) mNameLabel->setString(GMCommon::cutString(name, 10));
}

// Shrinks the text as the number gains digits: up to ten digits give 22, 10000000000 gives 20 and
// 100000000000 gives 18. From 1000000000000 on it is 22 again, the same limit that convertMoney
// passes to moneyText.
float GMHeaderBarLayer::moneyFontSize(double value)
{
    if (value > 999999999999.0 || value <= 9999999999.0) return 22;
    if (value <= 99999999999.0) return 20;
    return 18;
}

void GMHeaderBarLayer::convertMoney(double value, eng::Label* label)
{
    if (!label) return;
    label->setString(moneyText(value, 999999999999.0 + 1));
    // The label's present settings are read, changed in size alone and put back, so the font file
    // and the rest stay as they were.
    eng::TTFConfig config = label->getTTFConfig();
    config.fontSize = moneyFontSize(value);
    label->setTTFConfig(config);
}

// ---- events ----

void GMHeaderBarLayer::onEnter()
{
    eng::Layer::onEnter();
    if (!mSceneTarget) return;
    // The scene drops these when it exits; until then each keeps the bar alive.
    eng::RefPtr<GMHeaderBarLayer> self(this);
    mSceneTarget->addGMEvent(EVENT_UPDATE_MY_MONEY, [self](GMJsonMessage m) { self->onGMEventUpdateMyMoney(m); });
    mSceneTarget->addGMEvent(EVENT_UPDATE_MY_AVARTAR, [self](GMJsonMessage m) { self->onGMEventUpdateMyAvartar(m); });
    mSceneTarget->addGMEvent(EVENT_UPDATE_MY_NAME_HEADER_BAR, [self](GMJsonMessage m) { self->onGMEventUpdateMyName(m); });
    mSceneTarget->addGMEvent(CMD_MISSION_TAB_STATE, [self](GMJsonMessage m) { self->onGMEventMissionTab(m); });
}

void GMHeaderBarLayer::onGMEventUpdateMyMoney(const GMJsonMessage& message)
{
    // A failed reply leaves the amounts on display untouched.
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    // Each read moves on to the next field, so the order counts: boom comes first in the message,
    // xu second.
    const double boom = data.readDouble();
    const double xu = data.readDouble();
    convertMoney(boom, mBoomLabel);
    convertMoney(xu, mXuLabel);
    // A panel not opened yet has an empty slot; the cast of its null pointer gives null and it is
    // passed over.
    for (eng::Node* panel : {mCashOut.get(), mProfile.get()})
        if (auto* p = dynamic_cast<GMHeaderBarPanel*>(panel)) p->changeDisplayMoney(boom, xu);
}

void GMHeaderBarLayer::onGMEventUpdateMyAvartar(const GMJsonMessage& message)
{
    if (!message.getSuccess() || !mAvatar) return;
    // The picture number comes from the shared player record and not from the message, so the
    // record must be up to date before this event is posted.
    mAvatar->setAvartarByServerIndex(GMCommon::getInstance()->mMe.mAvatar);
}

void GMHeaderBarLayer::onGMEventUpdateMyName(const GMJsonMessage& message)
{
    // The display-name dialog posts this one with the success flag left clear.
    GMJsonMessageData data(message.readDataReceiver());
    // Here the name is taken from the message itself, so the player record need not have changed
    // yet.
    setDisPlayName(data.readUTF());
}

void GMHeaderBarLayer::onGMEventMissionTab(const GMJsonMessage& message)
{
    // Tested before the rows are cleared, so a failed reply keeps the previous list.
    if (!message.getSuccess()) return;
    // Each reply is the whole mission tab: it replaces the rows of the one before.
    mMissionRows.clear();
    const std::string& fields = message.readDataReceiver();
    // Empty data means no missions: the list stays cleared and the profile is still told, so it
    // does not go on showing old rows.
    if (!fields.empty()) {
        for (const std::string& record : GMJsonMessageData::split(fields, SEPERATOR_ARRAY[0])) {
            GMJsonMessageData data(record);
            GMMissionLobbyData row;
            row.id = data.readInt();
            row.text = data.readUTF();
            row.value1 = data.readInt();
            row.value2 = data.readInt();
            // Rows with a zero or negative id are dropped: ids 3, 0 and 7 leave 3 and 7.
            if (row.id > 0) mMissionRows.push_back(row);
        }
    }
    // Reaches a profile that already exists. One opened later is given mMissionRows by
    // cbOpenUserInforDialog, which is why the rows are stored.
    if (auto* profile = dynamic_cast<GMHeaderBarPanel*>(mProfile.get())) profile->setEventMissionTabData(mMissionRows);
}

// ---- panels ----

eng::Node* GMHeaderBarLayer::openPanel(eng::RefPtr<eng::Node>& slot, const char* name)
{
    // mSceneTarget is used without a check, so every caller tests it first. The slot is passed by
    // reference so that the panel can be kept there for the next opening.
    return mSceneTarget->keptPanel(slot, name, kZoderShadowExtend + 1, true);
}

// Returns whether there was a panel to show, which lets callers leave the bottom popups open when
// nothing appeared. A panel of another type has no show method to call and is just made visible.
bool GMHeaderBarLayer::showPanel(eng::Node* panel, bool withTabDly)
{
    if (!panel) return false;
    if (auto* p = dynamic_cast<GMHeaderBarPanel*>(panel)) {
        if (withTabDly) p->ShowWithTabDly();
        else p->show();
    } else {
        panel->setVisible(true);
    }
    return true;
}

GMUserInfoData GMHeaderBarLayer::profileRecord()
{
    const GM_ME_Data me = GMCommon::getInstance()->mMe;
    GMUserInfoData info;
    info.userId = me.mUserID;
    // The full name is passed on; the cut to ten is for the bar's label alone.
    info.name = shownName(me);
    info.money1 = me.mMoney1;
    info.money2 = me.mMoney2;
    info.value1 = me.mValue12;
    info.value2 = me.mValue27;
    info.value3 = me.mValue11;
    info.value4 = me.mValue13;
    info.phone = me.mPhone;
    info.avatar = me.mAvatar;
    return info;
}

void GMHeaderBarLayer::cbOpenUserInforDialog()
{
    if (!mSceneTarget) return;
    // Has to be read before openPanel, which may fill the slot. The record is handed over on the
    // first opening; after that the kept panel receives money and missions from the event
    // handlers.
    const bool first = !mProfile;
    eng::Node* panel = openPanel(mProfile, kPanelProfile);
    if (!panel) return;
    if (first) {
        if (auto* p = dynamic_cast<GMHeaderBarPanel*>(panel)) {
            p->setUserInfo(profileRecord());
            p->setEventMissionTabData(mMissionRows);
        }
    }
    showPanel(panel);
    closeBottomUI2();
}

void GMHeaderBarLayer::cbOpenDidiziDialog()
{
    if (!mSceneTarget) return;
    // Top-up with the reward feature, the chip store without; chosen once, when first opened.
    if (showPanel(openPanel(mTopUp, rewardFeature() ? kPanelTopUp : kPanelStore))) closeBottomUI2();
}

void GMHeaderBarLayer::cbOpenRevedozDialog()
{
    if (!mSceneTarget) return;
    // With the exchange switch off the press is answered by a toast and the bottom popups stay as
    // they are.
    if (!GMCommon::getInstance()->getEnableChangeRevedoz()) {
        mSceneTarget->showGMToast(GMCommon::getInstance()->getStringforKey("func_comingsoon"));
        return;
    }
    if (showPanel(openPanel(mCashOut, kPanelCashOut))) closeBottomUI2();
}

void GMHeaderBarLayer::cbOpenRevedozDialogWithDly()
{
    if (!mSceneTarget) return;
    // The true argument picks ShowWithTabDly in place of the plain show.
    if (showPanel(openPanel(mCashOut, kPanelCashOut), true)) closeBottomUI2();
}

void GMHeaderBarLayer::cbOpenHelpDialog()
{
    if (!mSceneTarget) return;
    // Unlike the profile and cash-out, this leaves an open bottom popup in place.
    showPanel(openPanel(mHelp, kPanelHelp));
}

void GMHeaderBarLayer::cbOpenNhiemVuDialog()
{
    if (!mSceneTarget) return;
    showPanel(openPanel(mMissions, kPanelMissions));
}

void GMHeaderBarLayer::cbOpenSettingDialog()
{
    if (mSceneTarget) mSceneTarget->onSetting();
}

// ---- bottom popups ----

eng::Node* GMHeaderBarLayer::bottomPanel(int popup)
{
    // Maps a popup's place to its content. With the exchange flag on, places 0 to 4 are
    // promotions, missions, settings, gifts and mail; with it off, 0 becomes the terms, 3 the mail
    // and 4 has none. A null result is allowed.
    GMRegistry* registry = GMRegistry::getInstance();
    const bool exchange = exchangeFlag();
    switch (popup) {
    case 0: {
        if (!exchange) return registry->createPanel(kPanelTerms, mSceneTarget);
        eng::Node* panel = registry->createPanel(kPanelPromotions, mSceneTarget);
        if (auto* p = dynamic_cast<GMHeaderBarPanel*>(panel)) {
            // The weak pointer does not keep the bar alive. If mSelf has gone by the time the
            // player presses, lock gives nothing and the press is ignored.
            std::weak_ptr<GMHeaderBarLayer*> bar = mSelf;
            p->setCbDidizi([bar] {
                if (auto self = bar.lock()) (*self)->cbOpenDidiziDialog();
            });
            p->setCbRevedoz([bar] {
                if (auto self = bar.lock()) (*self)->cbOpenRevedozDialog();
            });
        }
        return panel;
    }
    case 1: return registry->createPanel(kPanelMissions, mSceneTarget);
    case 2: return registry->createPanel(kPanelSettings, mSceneTarget);
    case 3:
        return exchange ? registry->createPanel(kPanelGifts, mSceneTarget, mGiftBadges)
                        : registry->createPanel(kPanelMail, mSceneTarget, mMailBadges);
    case 4: return exchange ? registry->createPanel(kPanelMail, mSceneTarget, mMailBadges) : nullptr;
    default: return nullptr;
    }
}

void GMHeaderBarLayer::initAllDialogs(eng::Node* parent)
{
    // Built once; a second call would leave the first popups unreachable under their parent.
    if (!parent || mLightPoints) return;
    for (int i = 0; i < kBottomPopups; ++i) {
        GMBasePopup3* popup = GMBasePopup3::create();
        // The popups are addressed by their place in the list: one that cannot be made ends it.
        if (!popup) break;
        // A popup's index here is the tag its item button must carry, so the order of creation may
        // not change on its own.
        mPopups.pushBack(popup);
        parent->addChild(popup);
        popup->setPosition(274.14f, 293.25f);
        // A place without content still gets its empty popup, which keeps the later indexes in
        // step with the tags.
        if (eng::Node* panel = bottomPanel(i)) {
            panel->setPosition(eng::Vec2::ZERO);
            popup->addChild(panel);
        }
        popup->setVisible(false);
    }

    // One parent node for all the points lets a single setVisible switch the whole arc. It also
    // marks the popups as built.
    mLightPoints = eng::Node::create();
    mLightPoints->setVisible(false);
    mLightPoints->setPosition(eng::Vec2::ZERO);
    parent->addChild(mLightPoints.get());
    // One pulse lasts 0.5 + 0.5 = 1 s, so point 20, which starts 20 * 0.05 = 1 s late, beats in
    // step with point 0. The last of the 39 points starts after 1.9 s.
    for (int i = 0; i < kLightPoints; ++i) {
        eng::Sprite* point = sheetSprite(kKeySelectGame, "sg_light_point.png");
        point->setPosition(kLightPointPositions[i]);
        mLightPoints->addChild(point);
        // Each point starts 0.05 s after the one before it, so the pulse runs along the arc.
        point->runAction(eng::Sequence::create(eng::DelayTime::create(i * 0.05f), eng::CallFunc::create([point] {
            // An endless action cannot be a step of a Sequence, so the delay ends in a call that
            // starts it. Stopping the actions first clears the finished delay sequence.
            point->stopAllActions();
            point->runAction(eng::RepeatForever::create(
                eng::Sequence::create(eng::ScaleTo::create(0.5f, 0.2f), eng::ScaleTo::create(0.5f, 1.1f))));
        })));
    }
}

// Hides the others before showing this one, so at most one popup is visible, and the light arc
// comes on with it.
void GMHeaderBarLayer::showOnlyPopup(eng::Node* popup)
{
    for (eng::Node* other : mPopups)
        if (other != popup) other->setVisible(false);
    popup->setVisible(true);
    if (mLightPoints) mLightPoints->setVisible(true);
}

void GMHeaderBarLayer::cbButtonItem(eng::Ref* sender, eng::ui::Widget::TouchEventType type)
{
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (!node || type != eng::ui::Widget::TouchEventType::ENDED) return;
    // The button's own opacity: an inactive item dims what its button shows, not the button.
    const int tag = node->getTag();
    // The negative test has to come before the cast, which would turn -1 into a huge index. A tag
    // beyond the list, as when fewer popups could be made, is ignored.
    if (node->getOpacity() != 255 || tag < 0 || static_cast<size_t>(tag) >= mPopups.size()) return;
    eng::Node* popup = mPopups.at(static_cast<size_t>(tag));
    // A second press on the same item closes its popup. With popup 1 open, pressing item 2
    // switches to popup 2, and pressing it again hides both popup and lights.
    if (popup->isVisible()) {
        popup->setVisible(false);
        if (mLightPoints) mLightPoints->setVisible(false);
        return;
    }
    showOnlyPopup(popup);
}

void GMHeaderBarLayer::cbButtonChangeItem(GMItemCenter5* item)
{
    if (!item) return;
    const int tag = item->getTag();
    if (tag < 0 || static_cast<size_t>(tag) >= mPopups.size()) return;
    eng::Node* popup = mPopups.at(static_cast<size_t>(tag));
    bool anyShown = false;
    for (eng::Node* p : mPopups) anyShown = anyShown || p->isVisible();
    // Changing item follows an open popup but never opens the first one, and it does not close the
    // one already shown; cbButtonItem does both.
    if (!anyShown || popup->isVisible()) return;
    showOnlyPopup(popup);
}

void GMHeaderBarLayer::closeBottomUI2()
{
    // Before initAllDialogs has run there is nothing to close, so panels can be opened from a bar
    // without popups.
    if (!mLightPoints) return;
    for (eng::Node* popup : mPopups) popup->setVisible(false);
    mLightPoints->setVisible(false);
}
