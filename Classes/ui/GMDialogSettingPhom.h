// The Phom table's settings: two-player table and sending to the one who laid down (host only),
// auto ready, sound and vibration; the table hears of its options on confirm.
#pragma once

#include "Classes/ui/GMDialogSetting.h"

#include <functional>
#include <vector>

class GMDialogSettingPhom : public GMDialogSetting
{
public:
    // (bool changed, bool solo, bool taiGui, bool autoReady)
    using ConfirmCallback = std::function<void(bool, bool, bool, bool)>;

    static GMDialogSettingPhom* create(GMBaseScene* scene, bool host, bool solo, bool taiGui, bool autoReady);
    using GMDialogSetting::init;
    bool init(GMBaseScene* scene, bool host, bool solo, bool taiGui, bool autoReady);

    virtual bool getSoloMode() const { return mSoloMode; }
    virtual void setSoloMode(bool on) { mSoloMode = on; }
    virtual bool getTaiGui() const { return mTaiGui; }
    virtual void setTaiGui(bool on) { mTaiGui = on; }
    virtual bool getAutoReady() const { return mAutoReady; }
    virtual void setAutoReady(bool on) { mAutoReady = on; }
    virtual ConfirmCallback getCallBackOnConfirmSetting() const { return mCallBackOnConfirmSetting; }
    virtual void setCallBackOnConfirmSetting(const ConfirmCallback& callback) { mCallBackOnConfirmSetting = callback; }
    // The values the dialog was opened with.
    const std::vector<bool>& getInitialValues() const { return mInitialValues; }

protected:
    GMDialogSettingPhom() = default;

private:
    void applySetting();

    bool mSoloMode = false;
    bool mTaiGui = false;
    bool mAutoReady = false;
    std::vector<bool> mInitialValues;
    ConfirmCallback mCallBackOnConfirmSetting;
};
