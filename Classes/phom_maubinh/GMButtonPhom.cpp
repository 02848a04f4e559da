/*
 * Builds a titled button and keeps its touch flag, opacity and picture in step.
 */
#include "Classes/phom_maubinh/GMButtonPhom.h"

#include "Classes/core/GMConstants.h"

GMButtonPhom* GMButtonPhom::create() { return createButton<GMButtonPhom>(); }

bool GMButtonPhom::init()
{
    if (!GMButtonFrameWithLabel::init()) return false;
    mTouchAble = true;
    setEnableSound(false);
    loadFrameTextureNormal(kKeyPhom, "phom_btn_x1.png");
    loadFrameTexturePressed(kKeyPhom, "phom_btn_x1.png");
    // Lets the title fade with the picture when setTouchAble lowers the opacity.
    setCascadeOpacityEnabled(true);
    setTitleFontSize(30);
    setTitleFontPath(kFontSystem3Bold);  // last: giving the font file centres the title
    return true;
}

// Both states get the same picture, so pressing does not change the look.
void GMButtonPhom::setTouchAble(bool touchable)
{
    mTouchAble = touchable;
    const char* picture = touchable ? "phom_btn_x1.png" : "phom_btn_x2.png";
    setOpacity(touchable ? 255 : 150);
    loadFrameTextureNormal(kKeyPhom, picture);
    loadFrameTexturePressed(kKeyPhom, picture);
}
