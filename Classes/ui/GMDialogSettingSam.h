// The Sam table's settings: two-player table (host only), auto ready, sound and vibration; the
// table hears of its options on confirm.
#pragma once

#include "Classes/ui/GMDialogSetting.h"

#include <functional>
#include <vector>

class GMDialogSettingSam : public GMDialogSetting
{
public:
    // (bool changed, bool solo, bool autoReady)
    using ConfirmCallback = std::function<void(bool, bool, bool)>;

    static GMDialogSettingSam* create(GMBaseScene* scene, bool host, bool solo, bool autoReady);
    using GMDialogSetting::init;
    bool init(GMBaseScene* scene, bool host, bool solo, bool autoReady);

    virtual bool getSoloMode() const { return mSoloMode; }
    virtual void setSoloMode(bool on) { mSoloMode = on; }
    virtual bool getAutoReady() const { return mAutoReady; }
    virtual void setAutoReady(bool on) { mAutoReady = on; }
    virtual ConfirmCallback getCallBackOnConfirmSetting() const { return mCallBackOnConfirmSetting; }
    virtual void setCallBackOnConfirmSetting(const ConfirmCallback& callback) { mCallBackOnConfirmSetting = callback; }
    // The values the dialog was opened with.
    const std::vector<bool>& getInitialValues() const { return mInitialValues; }

protected:
    GMDialogSettingSam() = default;

private:
    void applySetting();

    bool mSoloMode = false;
    bool mAutoReady = false;
    std::vector<bool> mInitialValues;
    ConfirmCallback mCallBackOnConfirmSetting;
};
