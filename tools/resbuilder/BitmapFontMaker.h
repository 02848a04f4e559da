// Makes an AngelCode bitmap font (text .fnt + one PNG page) from a TTF: the money and win labels'
// characters, filled with a vertical gradient and outlined so they read on any table.
#pragma once

#include "tools/resbuilder/Canvas.h"
#include "tools/resbuilder/OutputFolder.h"

#include <string>

namespace resbuilder {

struct BitmapFontSpec {
    std::string mFntPath;   // relative to the output folder, e.g. "fonts/font_vang.fnt"
    std::string mTtfPath;   // absolute path of the source font
    int mSize = 32;
    Colour mTop, mBottom, mOutline;
    int mOutlineWidth = 2;
};

class BitmapFontMaker {
public:
    // The characters every money font carries.
    static const std::u32string& characters();
    // Writes the .fnt and its page (same name, ".png") into the output folder.
    static void make(const BitmapFontSpec& entry, OutputFolder& output);
};

}  // namespace resbuilder
