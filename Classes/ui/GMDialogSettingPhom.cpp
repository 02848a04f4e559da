/*
 * Adds three table options to the shared game settings. The opening values are kept beside the
 * current ones, and confirm compares the two to decide whether and how to call the table.
 */
#include "Classes/ui/GMDialogSettingPhom.h"

GMDialogSettingPhom* GMDialogSettingPhom::create(GMBaseScene* scene, bool host, bool solo, bool taiGui, bool autoReady)
{
    auto* dialog = new GMDialogSettingPhom();
    return eng::autoreleaseIfInitialized(dialog, dialog->init(scene, host, solo, taiGui, autoReady));
}

bool GMDialogSettingPhom::init(GMBaseScene* scene, bool host, bool solo, bool taiGui, bool autoReady)
{
    if (!initGameUI(scene)) return false;
    mSoloMode = solo;
    mTaiGui = taiGui;
    mAutoReady = autoReady;
    // The order matters: applySetting compares by index, 0 solo, 1 taiGui, 2 autoReady.
    mInitialValues = {solo, taiGui, autoReady};
    addGameItems(host, {
        {"setting_phom_solo", eng::Vec2(278, 410), true, getSoloMode(), [this](bool on) { setSoloMode(on); }},
        {"setting_phom_taiguiuden", eng::Vec2(278, 351), true, getTaiGui(), [this](bool on) { setTaiGui(on); }},
        {"setting_phom_autoready", eng::Vec2(278, 292), false, getAutoReady(), [this](bool on) { setAutoReady(on); }},
        {"setting_phom_sound", eng::Vec2(278, 233), false, getSound(), [this](bool on) { setSound(on); }},
        {"setting_phom_vibrate", eng::Vec2(278, 174), false, getVibrate(), [this](bool on) { setVibrate(on); }},
    });
    mCallBackOnConfirm = [this] { applySetting(); };
    return true;
}

void GMDialogSettingPhom::applySetting()
{
    // Auto ready is left out of this flag but still triggers the call: if it alone differs, the
    // table gets changed as false with the new autoReady; if nothing differs, there is no call.
    const bool changed = mSoloMode != mInitialValues[0] || mTaiGui != mInitialValues[1];
    if ((changed || mAutoReady != mInitialValues[2]) && mCallBackOnConfirmSetting)
        mCallBackOnConfirmSetting(changed, mSoloMode, mTaiGui, mAutoReady);
    applyCommonTail();
}
