/*
 * Hands five switches to the base dialog's item list and reports the table's options once, on
 * confirm. Each switch's lambda writes through a setter, and applySetting later compares the
 * members with the values saved in init. Sound and vibration use the same item list but take no
 * part in that comparison.
 */
#include "Classes/ui/GMDialogSettingTLMN.h"

GMDialogSettingTLMN* GMDialogSettingTLMN::create(GMBaseScene* scene, bool host, bool solo, bool hidenPoker, bool autoReady)
{
    auto* dialog = new GMDialogSettingTLMN();
    return eng::autoreleaseIfInitialized(dialog, dialog->init(scene, host, solo, hidenPoker, autoReady));
}

bool GMDialogSettingTLMN::init(GMBaseScene* scene, bool host, bool solo, bool hidenPoker, bool autoReady)
{
    if (!initGameUI(scene)) return false;
    mSoloMode = solo;
    mHidenPoker = hidenPoker;
    mAutoReady = autoReady;
    // applySetting reads this by index (0 solo, 1 hidden cards, 2 auto ready), so both places must
    // keep the same order.
    mInitialValues = {solo, hidenPoker, autoReady};
    addGameItems(host, {
        {"setting_phom_solo", eng::Vec2(278, 410), true, getSoloMode(), [this](bool on) { setSoloMode(on); }},
        {"setting_TLMN_HidenPoker", eng::Vec2(278, 351), true, getHidenPoker(), [this](bool on) { setHidenPoker(on); }},
        {"setting_phom_autoready", eng::Vec2(278, 292), false, getAutoReady(), [this](bool on) { setAutoReady(on); }},
        {"setting_phom_sound", eng::Vec2(278, 233), false, getSound(), [this](bool on) { setSound(on); }},
        {"setting_phom_vibrate", eng::Vec2(278, 174), false, getVibrate(), [this](bool on) { setVibrate(on); }},
    });
    mCallBackOnConfirm = [this] { applySetting(); };
    return true;
}

void GMDialogSettingTLMN::applySetting()
{
    // Auto ready stays out of `changed`: opened with all three off and only auto ready turned on,
    // the call-back gets (false, false, false, true). With nothing altered it is not called.
    const bool changed = mSoloMode != mInitialValues[0] || mHidenPoker != mInitialValues[1];
    if ((changed || mAutoReady != mInitialValues[2]) && mCallBackOnConfirmSetting)
        mCallBackOnConfirmSetting(changed, mSoloMode, mHidenPoker, mAutoReady);
    applyCommonTail();
}
