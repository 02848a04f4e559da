// The Tai Xiu rules popup ("HƯỚNG DẪN"): one page of pictures and texts with the two worked
// examples, a total of 11 for Tai and 10 for Xiu.
#pragma once

#include "Classes/minigames/BaseMiniGame.h"

class TaiXiuPopupGuide : public BaseMiniGame
{
public:
    static constexpr char kName[] = "taixiu_popup_help";

    static TaiXiuPopupGuide* make();
    void registerGMEvent(GMBaseScene*) override {}
    void removeAllGMEvent(GMBaseScene*) override {}
    void subscribeRequest() override {}
    void loadFinish() override;

protected:
    TaiXiuPopupGuide() = default;
};
