// An action button of the Phom table: a titled kit button without the click sound whose picture
// and opacity show whether it takes touches.
#pragma once

#include "Classes/ui/GMButtonFrameWithLabel.h"

class GMButtonPhom : public GMButtonFrameWithLabel
{
public:
    static GMButtonPhom* create();
    bool init() override;

    virtual bool getTouchAble() const { return mTouchAble; }
    // Touchable: opacity 255 and the bright picture; not: opacity 150 and the dim one.
    void setTouchAble(bool touchable);

protected:
    friend class GMButtonFrame;
    GMButtonPhom() = default;

private:
    bool mTouchAble = true;
};
