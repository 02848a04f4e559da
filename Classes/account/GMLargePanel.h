// The frame the large account panels share (mailbox, leaderboards, gifts, help pages, terms): the
// large panel picture at the panel's own size with its title plate, no confirm or cancel button,
// an inner frame anchored at its lower left corner and the corner close button. Each panel gives
// its own numbers and builds its content on the inner frame.
#pragma once

#include "Classes/ui/GMDialogExtend.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <string>

class GMImageViewFrame;

class GMLargePanel : public GMDialogExtend
{
public:
    struct Frame
    {
        eng::Size size;
        std::string title;
        float titleY = 680.45f;  // the title plate's height, centred across
        eng::Vec2 innerPosition;
        eng::Size innerSize;
        eng::Vec2 closePosition;
    };

    GMImageViewFrame* getInnerFrame() const { return mInnerFrame.get(); }

protected:
    GMLargePanel() = default;
    // The message box and the large panel's close rule, then the frame's numbers.
    bool initFrame(GMBaseScene* scene, const Frame& frame);

    eng::RefPtr<GMImageViewFrame> mInnerFrame;
};
