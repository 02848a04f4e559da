/*
 * Adds the solo and auto ready options to the shared game settings. Confirm compares both with
 * their opening values, calls the table if either differs and then stores sound and vibration.
 */
#include "Classes/ui/GMDialogSettingSam.h"

GMDialogSettingSam* GMDialogSettingSam::create(GMBaseScene* scene, bool host, bool solo, bool autoReady)
{
    auto* dialog = new GMDialogSettingSam();
    return eng::autoreleaseIfInitialized(dialog, dialog->init(scene, host, solo, autoReady));
}

bool GMDialogSettingSam::init(GMBaseScene* scene, bool host, bool solo, bool autoReady)
{
    if (!initGameUI(scene)) return false;
    mSoloMode = solo;
    mAutoReady = autoReady;
    // Index 0 is solo and 1 is autoReady, as applySetting expects.
    mInitialValues = {solo, autoReady};
    addGameItems(host, {
        {"setting_phom_solo", eng::Vec2(295, 391), true, getSoloMode(), [this](bool on) { setSoloMode(on); }},
        {"setting_phom_autoready", eng::Vec2(295, 321), false, getAutoReady(), [this](bool on) { setAutoReady(on); }},
        {"setting_phom_sound", eng::Vec2(295, 253), false, getSound(), [this](bool on) { setSound(on); }},
        {"setting_phom_vibrate", eng::Vec2(295, 185), false, getVibrate(), [this](bool on) { setVibrate(on); }},
    });
    mCallBackOnConfirm = [this] { applySetting(); };
    return true;
}

void GMDialogSettingSam::applySetting()
{
    // Stands for solo alone. A player who only turns auto ready on makes the table receive false,
    // the old solo value and true.
    const bool changed = mSoloMode != mInitialValues[0];
    if ((changed || mAutoReady != mInitialValues[1]) && mCallBackOnConfirmSetting)
        mCallBackOnConfirmSetting(changed, mSoloMode, mAutoReady);
    applyCommonTail();
}
