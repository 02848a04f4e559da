/*
 * Renders each character of a fixed set from a TTF, packs the pictures onto one page and writes
 * that page with a text .fnt describing it. The character list, glyphs, sizes and packed
 * rectangles are parallel lists: index i means the same character in all of them, so their order
 * must not change between the steps. Packing has to come before the text is written, because the
 * char lines quote the packed positions and the page's final size.
 */
#include "tools/resbuilder/BitmapFontMaker.h"

#include "tools/resbuilder/FileOutput.h"
#include "tools/resbuilder/SheetPacker.h"
#include "tools/resbuilder/TextRenderer.h"

#include <filesystem>
#include <sstream>

namespace resbuilder {

const std::u32string& BitmapFontMaker::characters() {
    // Built once, on the first call. The find checks skip letters already in the opening string,
    // such as K and x, since a repeat would produce two char lines with the same id. The 23
    // opening characters gain 21 capitals and 25 small letters, 69 in all.
    static const std::u32string kChars = [] {
        std::u32string s = U" 0123456789.,+-KMBTQx/:";
        for (char32_t c = U'A'; c <= U'Z'; ++c) {
            if (s.find(c) == std::u32string::npos) s += c;
        }
        for (char32_t c = U'a'; c <= U'z'; ++c) {
            if (s.find(c) == std::u32string::npos) s += c;
        }
        return s;
    }();
    return kChars;
}

void BitmapFontMaker::make(const BitmapFontSpec& entry, OutputFolder& output) {
    TextRenderer text(entry.mTtfPath);
    const std::u32string& chars = characters();
    std::vector<GlyphPicture> glyphs;
    std::vector<std::pair<int, int>> sizes;
    for (char32_t c : chars) {
        glyphs.push_back(text.renderGlyph(c, entry.mSize, entry.mTop, entry.mBottom, entry.mOutlineWidth, entry.mOutline));
        // Blank glyphs still take a 1x1 cell so every char line points at a real place on the page.
        sizes.emplace_back(std::max(1, glyphs.back().mPicture.width()), std::max(1, glyphs.back().mPicture.height()));
    }
    PackResult packed = SheetPacker::pack(sizes, entry.mFntPath, 1024);
    Canvas page(packed.mWidth, packed.mHeight);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        page.copyFrom(glyphs[i].mPicture, packed.mRects[i].mX, packed.mRects[i].mY);
    }

    std::filesystem::path fnt(entry.mFntPath);
    // The .fnt names its page without a folder and the PNG is saved beside it:
    // "fonts/font_vang.fnt" refers to "font_vang.png", written as "fonts/font_vang.png".
    std::string pageName = fnt.stem().string() + ".png";
    std::string face = std::filesystem::path(entry.mTtfPath).stem().string();
    auto [lineHeight, base] = text.lineMetrics(entry.mSize, entry.mOutlineWidth);

    std::ostringstream out;
    out << "info face=\"" << face << "\" size=" << entry.mSize
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2 outline="
        << entry.mOutlineWidth << "\n";
    out << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << page.width()
        << " scaleH=" << page.height() << " pages=1 packed=0\n";
    out << "page id=0 file=\"" << pageName << "\"\n";
    out << "chars count=" << chars.size() << "\n";
    for (size_t i = 0; i < chars.size(); ++i) {
        const GlyphPicture& g = glyphs[i];
        const PackRect& r = packed.mRects[i];
        // A blank glyph has a 1x1 cell on the page but is listed as 0 by 0, so nothing is drawn
        // for it while xadvance still moves the pen.
        bool blank = g.mPicture.width() == 0;
        out << "char id=" << uint32_t(chars[i]) << " x=" << r.mX << " y=" << r.mY
            << " width=" << (blank ? 0 : r.mWidth) << " height=" << (blank ? 0 : r.mHeight)
            << " xoffset=" << g.mOffsetX << " yoffset=" << g.mOffsetY << " xadvance=" << g.mAdvance
            << " page=0 chnl=15\n";
    }
    FileOutput::writeText(output.file(entry.mFntPath), out.str());
    page.savePng(output.file((fnt.parent_path() / pageName).generic_string()));
}

}  // namespace resbuilder
