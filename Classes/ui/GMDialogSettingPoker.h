// The Poker table's settings: five-seat table (host only), sound and vibration; the table hears of
// a changed table size on confirm.
#pragma once

#include "Classes/ui/GMDialogSetting.h"

#include <functional>
#include <vector>

class GMDialogSettingPoker : public GMDialogSetting
{
public:
    // (bool changed, bool mode5Player)
    using ConfirmCallback = std::function<void(bool, bool)>;

    static GMDialogSettingPoker* create(GMBaseScene* scene, bool host, bool mode5Player);
    using GMDialogSetting::init;
    bool init(GMBaseScene* scene, bool host, bool mode5Player);

    virtual bool getMode5Player() const { return mMode5Player; }
    virtual void setMode5Player(bool on) { mMode5Player = on; }
    virtual ConfirmCallback getCallBackOnConfirmSetting() const { return mCallBackOnConfirmSetting; }
    virtual void setCallBackOnConfirmSetting(const ConfirmCallback& callback) { mCallBackOnConfirmSetting = callback; }
    // The values the dialog was opened with.
    const std::vector<bool>& getInitialValues() const { return mInitialValues; }

protected:
    GMDialogSettingPoker() = default;

private:
    void applySetting();

    bool mMode5Player = false;
    std::vector<bool> mInitialValues;
    ConfirmCallback mCallBackOnConfirmSetting;
};
