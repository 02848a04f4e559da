/*
 * Makes a button from a sheet's picture and styles its title; the button has no parent or position
 * yet, so the caller places and adds it.
 */
#include "Classes/minigames/MiniGameButtons.h"

#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"

// The last number is the alpha: 100 of 255 keeps the outlines translucent.
const eng::Color4B MiniGameButtons::kOutlineBlue(0, 110, 206, 100);
const eng::Color4B MiniGameButtons::kOutlineGreen(54, 90, 48, 100);
const eng::Color4B MiniGameButtons::kOutlineRed(185, 114, 106, 100);

GMButtonFrameWithLabel* MiniGameButtons::actionButton(const std::string& sheet, const std::string& picture,
                                                      const std::string& title, const eng::Color4B& outline)
{
    GMButtonFrameWithLabel* button = GMButtonFrameWithLabel::create(sheet, picture);
    button->setTitleFontPath(kFontSystem3Bold);
    button->setTitleFontSize(27);
    button->setTitleText(title);
    button->setTitleOutline(outline, 2);
    return button;
}
