// The Tien Len table's settings: two-player table and hidden cards (host only), auto ready, sound
// and vibration; the table hears of its options on confirm.
#pragma once

#include "Classes/ui/GMDialogSetting.h"

#include <functional>
#include <vector>

class GMDialogSettingTLMN : public GMDialogSetting
{
public:
    // (bool changed, bool solo, bool hidenPoker, bool autoReady)
    using ConfirmCallback = std::function<void(bool, bool, bool, bool)>;

    static GMDialogSettingTLMN* create(GMBaseScene* scene, bool host, bool solo, bool hidenPoker, bool autoReady);
    using GMDialogSetting::init;
    bool init(GMBaseScene* scene, bool host, bool solo, bool hidenPoker, bool autoReady);

    virtual bool getSoloMode() const { return mSoloMode; }
    virtual void setSoloMode(bool on) { mSoloMode = on; }
    virtual bool getHidenPoker() const { return mHidenPoker; }
    virtual void setHidenPoker(bool on) { mHidenPoker = on; }
    virtual bool getAutoReady() const { return mAutoReady; }
    virtual void setAutoReady(bool on) { mAutoReady = on; }
    virtual ConfirmCallback getCallBackOnConfirmSetting() const { return mCallBackOnConfirmSetting; }
    virtual void setCallBackOnConfirmSetting(const ConfirmCallback& callback) { mCallBackOnConfirmSetting = callback; }
    // The values the dialog was opened with.
    const std::vector<bool>& getInitialValues() const { return mInitialValues; }

protected:
    GMDialogSettingTLMN() = default;

private:
    void applySetting();

    bool mSoloMode = false;
    bool mHidenPoker = false;
    bool mAutoReady = false;
    std::vector<bool> mInitialValues;
    ConfirmCallback mCallBackOnConfirmSetting;
};
