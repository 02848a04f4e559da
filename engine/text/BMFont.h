// A bitmap font read from an AngelCode text .fnt file: line height, base line, the glyphs'
// rectangles on their PNG pages, advances and kerning. Fonts are read once and shared.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Texture2D.h"
#include "engine/text/BMFontFile.h"

namespace eng {

class BMFont
{
public:
    using Glyph = BMFontFile::Glyph;

    // The font of that file (through the search paths), read the first time; null when the file
    // is missing or is not a font.
    static std::shared_ptr<const BMFont> load(const std::string& fntFile);
    static void purgeCache();
    // Reads .fnt text; pages are loaded from `folder`. False for text that is not a font.
    bool parse(const std::string& text, const std::string& folder);

    int getLineHeight() const { return mLineHeight; }
    int getBase() const { return mBase; }
    const Glyph* glyph(uint32_t codePoint) const;
    int kerning(uint32_t first, uint32_t second) const;
    Texture2D* page(int index) const;
    int pageCount() const { return int(mPages.size()); }

private:
    int mLineHeight = 0;
    int mBase = 0;
    std::unordered_map<uint32_t, Glyph> mGlyphs;
    std::unordered_map<uint64_t, int> mKerning;
    std::vector<RefPtr<Texture2D>> mPages;
};

}  // namespace eng
