/*
 * Builds the standard titled buttons from two numbered picture sets. Each public factory checks
 * the style against its own outline table, then passes the picture name pattern, sheet and
 * matching colour to one helper that does the shared work. The confirm, close and cancel forms
 * only pick a style and a text key.
 */
#include "Classes/ui/GMButtonUtils.h"

#include <array>
#include <cstdio>

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"

namespace {

struct Rgb
{
    uint8_t r, g, b;
};

// Outline colour by style; each goes with the button picture of the same number.
constexpr std::array<Rgb, 4> kOutlines = {{{0, 110, 206}, {120, 77, 61}, {185, 114, 106}, {54, 90, 48}}};
// Read with style - 1, like the table above, but the numbering differs: the outline 120, 77, 61 is
// style 2 there and style 1 here.
constexpr std::array<Rgb, 3> kOutlines2 = {{{120, 77, 61}, {54, 90, 48}, {0, 110, 206}}};

GMButtonFrameWithLabel* titled(const char* frameFormat, const std::string& sheetKey, int style,
                               const std::string& text, Rgb outline, uint8_t alpha)
{
    char frame[64];
    // Puts the style into the pattern, so "phom_btn_x%d.png" with style 3 gives "phom_btn_x3.png".
    // The same frame then serves as normal and pressed picture.
    std::snprintf(frame, sizeof frame, frameFormat, style);
    GMButtonFrameWithLabel* button = GMButtonFrameWithLabel::create(sheetKey, frame, sheetKey, frame);
    if (!button) return nullptr;
    button->setCascadeOpacityEnabled(true);  // fading the button fades its title
    button->setTitleFontPath(kFontSystem3Bold);
    button->setTitleFontSize(GMButtonUtils::kTitleFontSize);
    button->setTitleText(text);
    // Last: a change of font file or size rebuilds the font setup and would drop it.
    button->setTitleOutline(eng::Color4B(outline.r, outline.g, outline.b, alpha), GMButtonUtils::kOutlineWidth);
    return button;
}

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

}  // namespace

GMButtonFrameWithLabel* GMButtonUtils::createWithTitle(int style, const std::string& title)
{
    // Keeps the table read below in range: styles 0 and 5 give null, so callers must be ready for
    // that.
    if (style < 1 || style > int(kOutlines.size())) return nullptr;
    return titled("phom_btn_x%d.png", kKeyPhom, style, title, kOutlines[style - 1], 100);
}

GMButtonFrameWithLabel* GMButtonUtils::createWithTitle2(int style, const std::string& title)
{
    if (style < 1 || style > int(kOutlines2.size())) return nullptr;
    return titled("res_btn_%d.png", kKeyRes, style, title, kOutlines2[style - 1], 150);
}

// Confirm is style 4 in the first set and 2 in the second, both outlined 54, 90, 48; close and
// cancel share a style and differ only in their text.
GMButtonFrameWithLabel* GMButtonUtils::createConfirm() { return createWithTitle(4, text("btnAgree")); }
GMButtonFrameWithLabel* GMButtonUtils::createCancel() { return createWithTitle(2, text("btnClose")); }
GMButtonFrameWithLabel* GMButtonUtils::createDecline() { return createWithTitle(2, text("btnCancel")); }
GMButtonFrameWithLabel* GMButtonUtils::createConfirm2() { return createWithTitle2(2, text("btnAgree")); }
GMButtonFrameWithLabel* GMButtonUtils::createCancel2() { return createWithTitle2(1, text("btnClose")); }
GMButtonFrameWithLabel* GMButtonUtils::createDecline2() { return createWithTitle2(1, text("btnCancel")); }
