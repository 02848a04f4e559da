// The Tai Xiu test window: the mini-window double plus the Tai Xiu calls of the carrier and the
// close-all paths; its forced close ends it even while "tx_ontop" is on.
#pragma once

#include "Classes/minigames/GMTaiXiuWindow.h"
#include "support/MiniWindowDouble.h"

namespace testsupport {

class TaiXiuWindowDouble : public MiniWindowDouble, public GMTaiXiuWindow
{
public:
    static TaiXiuWindowDouble* make();

    void forceClose() override;
    void runServerMess_Slide() override { note("slide"); }
    void onGMEventClippingText() override { note("clipping"); }
};

}  // namespace testsupport
