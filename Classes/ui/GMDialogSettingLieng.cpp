/*
 * Builds the smallest game dialog, with just the shared sound and vibration items; confirm goes
 * straight to applyCommonTail, with no table call-back.
 */
#include "Classes/ui/GMDialogSettingLieng.h"

GMDialogSettingLieng* GMDialogSettingLieng::create(GMBaseScene* scene, bool flag)
{
    auto* dialog = new GMDialogSettingLieng();
    return eng::autoreleaseIfInitialized(dialog, dialog->init(scene, flag));
}

bool GMDialogSettingLieng::init(GMBaseScene* scene, bool flag)
{
    (void)flag;  // both switches are always open
    if (!initGameUI(scene)) return false;
    // No item is host-only, so passing true as the host flag has no effect on them.
    addGameItems(true, {
        {"setting_phom_sound", eng::Vec2(295, 326), false, getSound(), [this](bool on) { setSound(on); }},
        {"setting_phom_vibrate", eng::Vec2(295, 243), false, getVibrate(), [this](bool on) { setVibrate(on); }},
    });
    mCallBackOnConfirm = [this] { applyCommonTail(); };
    return true;
}
