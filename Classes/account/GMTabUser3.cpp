/*
 * Draws a tab button whose picture and title colour follow its open or closed state. A Look given
 * at construction holds the values for both states, so a derived tab changes its appearance
 * without new code. Every state change loads the picture, recolours the title, stores the flag and
 * then centres the title again.
 */
#include "Classes/account/GMTabUser3.h"

#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/text/Label.h"

GMTabUser3::GMTabUser3()
    : GMTabUser3(Look{"sys_tab_u1.png", "sys_tab_u2.png", eng::Color4B(77, 77, 77, 200),
                      eng::Color4B(255, 255, 255, 255), 7.0f})
{
}

GMTabUser3::~GMTabUser3() = default;

GMTabUser3* GMTabUser3::create()
{
    auto* tab = new GMTabUser3();
    return eng::autoreleaseIfInitialized(tab, tab->init());
}

bool GMTabUser3::init()
{
    if (!GMImageViewFrame::init()) return false;
    loadFrameTexture(kKeySysDialog, mLook.closedFrame);
    setTouchEnabled(true);
    mTitle = GMDialogParts::label("", kFontSystem3Bold, 26);
    addChild(mTitle.get());
    placeTitle();
    // Close colours and places the title, so the label must exist by now.
    Close();
    return true;
}

void GMTabUser3::Open()
{
    loadFrameTexture(kKeySysDialog, mLook.openFrame);
    mTitle->setTextColor(mLook.openTitle);
    setIsClose(false);
    placeTitle();
}

void GMTabUser3::Close()
{
    loadFrameTexture(kKeySysDialog, mLook.closedFrame);
    mTitle->setTextColor(mLook.closedTitle);
    setIsClose(true);
    placeTitle();
}

void GMTabUser3::setTitle(const std::string& text) { mTitle->setString(text); }

void GMTabUser3::placeTitle()
{
    // The button takes its picture's size, which a state change may alter.
    const eng::Size size = getContentSize();
    // With a picture 60 high and a drop of 7, the title's centre is at 60 / 2 - 7 = 23.
    mTitle->setPosition(size.width / 2, size.height / 2 - mLook.titleDrop);
}
