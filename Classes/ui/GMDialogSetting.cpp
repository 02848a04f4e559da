/*
 * Runs the general settings dialog and supplies the building blocks of the per-game ones. Values
 * are read into members first, each switch then starts from its member and writes back to it, and
 * only the confirm call-back carries the members to UserDefault and GMAudio. The general dialog
 * can be shown repeatedly and reloads its switches in show(). A per-game dialog calls initGameUI,
 * sets its own values, adds its items, ends its confirm with applyCommonTail and is removed from
 * its parent on closing.
 */
#include "Classes/ui/GMDialogSetting.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMPanelFrame.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "Classes/ui/GMSwitchFrame.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

namespace {

constexpr float kItemY = 314.0f;
// Four columns 205 apart, placed evenly around the middle of the dialog.
constexpr float kItemOffsets[] = {-307.5f, -102.5f, 102.5f, 307.5f};
const eng::Vec2 kGeneralClose(942.28f, 478.25f);
const eng::Vec2 kGeneralSwitchOffset(3, -135);

const eng::Size kGameSize(904, 585);
const eng::Vec2 kGameTitleStrip(452, 567.94f);
const eng::Vec2 kGameClose(891.63f, 562.98f);
const eng::Vec2 kGameSwitchOffset(450, 0);
const eng::Vec2 kGameLabelOffset(-100, 0);
constexpr uint8_t kDisabledOpacity = 150;

// A key that was never written reads as true, so these settings start switched on.
bool stored(const char* key) { return eng::UserDefault::getInstance()->getBoolForKey(key, true); }

}  // namespace

GMDialogSetting::~GMDialogSetting() = default;

GMDialogSetting* GMDialogSetting::create(GMBaseScene* scene)
{
    auto* dialog = new GMDialogSetting();
    return eng::autoreleaseIfInitialized(dialog, dialog->init(scene));
}

void GMDialogSetting::registerInRegistry()
{
    // The factory runs on demand and builds a new dialog at each call. It can pass a null scene
    // because init only hands the scene on to the base class.
    GMRegistry::getInstance()->setPanelFactory(GMBaseScene::kNameDialogSetting, [] { return GMDialogSetting::create(nullptr); });
}

bool GMDialogSetting::init(GMBaseScene* scene)
{
    if (!GMDialog::init(scene)) return false;
    setEnableCloseButton(false);
    setGMTitle(GMCommon::getInstance()->getStringforKey("setting_title"));
    placeCloseButton(kGeneralClose);
    // Has to run before the items are added, since each switch takes its first state from these
    // members.
    readStoredValues();

    const float centre = getContentSize().width / 2;
    const char* icons[] = {"sys_ic_amthanh.png", "sys_ic_mayrung.png", "sys_ic_moichoi.png", "sys_ic_banday.png"};
    // The same order as the icons above and as the values in show(), which finds the switches by
    // index; a new item must be added in all three places.
    bool* members[] = {&mSoundOn, &mVibrateOn, &mInviteOn, &mShowFullTables};
    for (int i = 0; i < 4; ++i) {
        // Each call-back captures its own copy of the pointer into the dialog, which stays valid
        // after these local arrays are gone.
        bool* member = members[i];
        addItem(*member, icons[i], eng::Vec2(centre + kItemOffsets[i], kItemY), [member](bool on) { *member = on; });
    }
    mCallBackOnConfirm = [this] { applyGeneral(); };
    return true;
}

void GMDialogSetting::readStoredValues()
{
    // Sound is taken from GMAudio and not from the store, so the switch shows the state that is in
    // force.
    mSoundOn = GMAudio::getInstance()->getEnableAudio();
    mVibrateOn = stored(kVibrate);
    mInviteOn = stored(kInviteOn);
    mShowFullTables = stored(kKeyDisPlayTAbleFull);
}

void GMDialogSetting::show()
{
    // Per-game dialogs are left out: their switches stand in another order and hold the table's
    // values, so in the Phom dialog the sound value would land on the solo switch.
    if (!mRemoveWhenClosed) {
        readStoredValues();
        const bool values[] = {mSoundOn, mVibrateOn, mInviteOn, mShowFullTables};
        for (size_t i = 0; i < mSwitches.size() && i < 4; ++i) mSwitches.at(i)->setStateOn(values[i]);
    }
    GMDialogExtend::show();
}

void GMDialogSetting::placeCloseButton(const eng::Vec2& position)
{
    // The message box's cancel button gives way to the corner close button, which takes its member.
    if (mBtnNo) mBtnNo->removeFromParent();
    // The old button is detached before this assignment, because afterwards mBtnNo no longer leads
    // to it.
    mBtnNo = GMPanelFrame::createCloseButton(position, [this] { forceCloseWithCallBack(); });
    if (mBtnNo) addChild(mBtnNo.get());
}

GMSwitchFrame* GMDialogSetting::makeSwitch(bool value, const eng::Vec2& position, const SwitchCallback& onSwitch)
{
    GMSwitchFrame* control = GMSwitchFrame::create();
    if (!control) return nullptr;
    control->setFrameOn(kKeySysDialog, "sys_setting_btn_on.png");
    control->setFrameOff(kKeySysDialog, "sys_setting_btn_off.png");
    control->setPosition(position);
    control->setStateOn(value);
    // Attached after the first state is set, so setting that state cannot reach the call-back.
    control->setCallBackOnSwitch(onSwitch);
    addChild(control);
    // The order of these calls fixes the indices that show() and getSwitches() work with.
    mSwitches.pushBack(control);
    return control;
}

void GMDialogSetting::addItem(bool value, const std::string& iconFrame, const eng::Vec2& position,
                              const SwitchCallback& onSwitch)
{
    // The position is the icon's; an icon at y 314 gets its switch at y 179, 3 units to the right.
    makeSwitch(value, position + kGeneralSwitchOffset, onSwitch);
    eng::Sprite* icon = GMDialogParts::sprite(kKeySysDialog, iconFrame);
    icon->setPosition(position);
    addChild(icon);
}

void GMDialogSetting::applyGeneral()
{
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setBoolForKey(kVibrate, mVibrateOn);
    store->setBoolForKey(kSoundOn, mSoundOn);
    store->setBoolForKey(kInviteOn, mInviteOn);
    GMAudio::getInstance()->setEnableAudio(mSoundOn);
    // Compared before it is overwritten, so the event goes out only on a real change. With nothing
    // stored yet the old value counts as true: switching off stores and posts, leaving it on does
    // neither.
    if (stored(kKeyDisPlayTAbleFull) != mShowFullTables) {
        store->setBoolForKey(kKeyDisPlayTAbleFull, mShowFullTables);
        GMJsonMessage message(kKeyDisPlayTAbleFull);
        message.setSuccess(true);
        message.writeBool(mShowFullTables);
        message.pack();
        // Posted after the new value is in the store, so a listener that reads the key there finds
        // it.
        GMCommon::notificationGMEvent(message);
    }
    store->flush();
}

// ---- per-game dialogs ----

bool GMDialogSetting::initGameUI(GMBaseScene* scene)
{
    if (!GMDialog::init(scene)) return false;
    // Makes show() leave the switches alone and callBackOnClose remove the dialog.
    removeWhenClosed();
    GMPanelFrame::framePanel(this, kGameSize, GMCommon::getInstance()->getStringforKey("setting_title"), kGameTitleStrip);
    setPosition(667, 360);
    GMPanelFrame::addInnerBackground(this, eng::Vec2(33.81f, 105.27f), eng::Size(840, 395));
    placeCloseButton(kGameClose);
    // Read here so that the derived init can build its sound and vibration items from them. The
    // invitation and full-table members keep their defaults, and applyCommonTail does not store
    // them.
    mSoundOn = GMAudio::getInstance()->getEnableAudio();
    mVibrateOn = stored(kVibrate);
    return true;
}

void GMDialogSetting::addGameItem(bool enabled, bool value, const std::string& textKey, const eng::Vec2& position,
                                  const SwitchCallback& onSwitch)
{
    const uint8_t opacity = enabled ? 255 : kDisabledOpacity;
    // For an item at (295, 366) the switch goes to (745, 366) and the text starts at x 195.
    if (GMSwitchFrame* control = makeSwitch(value, position + kGameSwitchOffset, onSwitch)) {
        // Lets the opacity reach the child nodes of the switch as well.
        control->setCascadeOpacityEnabled(true);
        control->setOpacity(opacity);
        // A disabled switch still shows the table's value, but the player cannot change it, so
        // confirm finds it unchanged.
        if (!enabled) control->setEnabled(false);
    }
    eng::Label* label = eng::Label::createWithTTF(GMCommon::getInstance()->getStringforKey(textKey), kFontSystem3Medium, 30);
    if (!label) return;
    label->setTextColor(eng::Color4B(kColorTextPopupTitle.r, kColorTextPopupTitle.g, kColorTextPopupTitle.b,
                                     kColorTextPopupTitle.a));
    // Anchored at the left edge, so texts of different length start at the same x.
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    label->setPosition(position + kGameLabelOffset);
    label->setOpacity(opacity);
    addChild(label);
    mItemLabels.pushBack(label);
}

void GMDialogSetting::addGameItems(bool host, const std::vector<GameItem>& items)
{
    for (const GameItem& item : items)
        addGameItem(host || !item.hostOnly, item.value, item.textKey, item.position, item.onSwitch);
}

void GMDialogSetting::applyCommonTail()
{
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setBoolForKey(kVibrate, mVibrateOn);
    store->setBoolForKey(kSoundOn, mSoundOn);
    store->flush();
    // The stored value is flushed first, then the running audio follows it.
    GMAudio::getInstance()->setEnableAudio(mSoundOn);
}

void GMDialogSetting::callBackOnClose()
{
    GMDialogExtend::callBackOnClose();
    // Comes last because it may free the dialog; no member may be used after it.
    if (mRemoveWhenClosed) removeFromParent();
}
