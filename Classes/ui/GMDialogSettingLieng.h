// Sound and vibration only, for Ba Cay, Lieng, the full-screen slot and Xoc Dia.
#pragma once

#include "Classes/ui/GMDialogSetting.h"

class GMDialogSettingLieng : public GMDialogSetting
{
public:
    static GMDialogSettingLieng* create(GMBaseScene* scene, bool flag);
    using GMDialogSetting::init;
    bool init(GMBaseScene* scene, bool flag);


protected:
    GMDialogSettingLieng() = default;
};
