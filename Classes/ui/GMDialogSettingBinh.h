// The Mau Binh table's settings: two-player table (host only), sound and vibration; the table
// hears of a changed table size on confirm.
#pragma once

#include "Classes/ui/GMDialogSetting.h"

#include <functional>
#include <vector>

class GMDialogSettingBinh : public GMDialogSetting
{
public:
    // (bool changed, bool solo)
    using ConfirmCallback = std::function<void(bool, bool)>;

    static GMDialogSettingBinh* create(GMBaseScene* scene, bool host, bool solo);
    using GMDialogSetting::init;
    bool init(GMBaseScene* scene, bool host, bool solo);

    virtual bool getSoloMode() const { return mSoloMode; }
    virtual void setSoloMode(bool on) { mSoloMode = on; }
    virtual ConfirmCallback getCallBackOnConfirmSetting() const { return mCallBackOnConfirmSetting; }
    virtual void setCallBackOnConfirmSetting(const ConfirmCallback& callback) { mCallBackOnConfirmSetting = callback; }
    // The values the dialog was opened with.
    const std::vector<bool>& getInitialValues() const { return mInitialValues; }

protected:
    GMDialogSettingBinh() = default;

private:
    void applySetting();

    bool mSoloMode = false;
    std::vector<bool> mInitialValues;
    ConfirmCallback mCallBackOnConfirmSetting;
};
