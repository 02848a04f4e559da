/*
 * Adds the five-player option to the shared game settings; confirm tells the table about it only
 * if it changed, then stores sound and vibration.
 */
#include "Classes/ui/GMDialogSettingPoker.h"

GMDialogSettingPoker* GMDialogSettingPoker::create(GMBaseScene* scene, bool host, bool mode5Player)
{
    auto* dialog = new GMDialogSettingPoker();
    return eng::autoreleaseIfInitialized(dialog, dialog->init(scene, host, mode5Player));
}

bool GMDialogSettingPoker::init(GMBaseScene* scene, bool host, bool mode5Player)
{
    if (!initGameUI(scene)) return false;
    mMode5Player = mode5Player;
    // Kept apart from mMode5Player, which follows the switch, so that confirm can still compare
    // with the opening value.
    mInitialValues = {mode5Player};
    addGameItems(host, {
        {"setting_poker_5", eng::Vec2(295, 366), true, getMode5Player(), [this](bool on) { setMode5Player(on); }},
        {"setting_phom_sound", eng::Vec2(295, 283), false, getSound(), [this](bool on) { setSound(on); }},
        {"setting_phom_vibrate", eng::Vec2(295, 200), false, getVibrate(), [this](bool on) { setVibrate(on); }},
    });
    mCallBackOnConfirm = [this] { applySetting(); };
    return true;
}

void GMDialogSettingPoker::applySetting()
{
    // The call-back is looked up at confirm time, so it can be set after create().
    if (mMode5Player != mInitialValues[0] && mCallBackOnConfirmSetting) mCallBackOnConfirmSetting(true, mMode5Player);
    applyCommonTail();
}
