/*
 * Adds the solo option to the shared game settings and reports it on confirm only if it differs
 * from its opening value.
 */
#include "Classes/ui/GMDialogSettingBinh.h"

GMDialogSettingBinh* GMDialogSettingBinh::create(GMBaseScene* scene, bool host, bool solo)
{
    auto* dialog = new GMDialogSettingBinh();
    return eng::autoreleaseIfInitialized(dialog, dialog->init(scene, host, solo));
}

bool GMDialogSettingBinh::init(GMBaseScene* scene, bool host, bool solo)
{
    if (!initGameUI(scene)) return false;
    // Set before the items are built, because the list below reads it through getSoloMode().
    mSoloMode = solo;
    mInitialValues = {solo};
    addGameItems(host, {
        {"setting_phom_solo", eng::Vec2(295, 366), true, getSoloMode(), [this](bool on) { setSoloMode(on); }},
        {"setting_phom_sound", eng::Vec2(295, 283), false, getSound(), [this](bool on) { setSound(on); }},
        {"setting_phom_vibrate", eng::Vec2(295, 200), false, getVibrate(), [this](bool on) { setVibrate(on); }},
    });
    mCallBackOnConfirm = [this] { applySetting(); };
    return true;
}

void GMDialogSettingBinh::applySetting()
{
    // Switching on and off again counts as unchanged, so the changed argument is always true here.
    if (mSoloMode != mInitialValues[0] && mCallBackOnConfirmSetting) mCallBackOnConfirmSetting(true, mSoloMode);
    applyCommonTail();
}
