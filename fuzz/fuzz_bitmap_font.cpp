// Arbitrary bytes through the bitmap-font reader (.fnt files arrive in update packs). Nothing may
// crash, leak or hit undefined behaviour, and what it reads stays within its stated bounds.
#include "engine/text/BMFontFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    eng::BMFontFile font;
    if (!font.read(std::string(reinterpret_cast<const char*>(data), size))) return 0;
    using F = eng::BMFontFile;
    if (font.pageFiles.size() > size_t(F::kMaxPages) || font.glyphs.size() > size_t(F::kMaxGlyphs) ||
        font.kerning.size() > size_t(F::kMaxKerningPairs))
        std::abort();
    for (const auto& [id, g] : font.glyphs) {
        if (g.width < 0 || g.height < 0 || g.width > F::kMaxMetric || g.page < 0 || g.page >= F::kMaxPages) std::abort();
    }
    for (const std::string& file : font.pageFiles)
        if (file.find("..") != std::string::npos || (!file.empty() && file[0] == '/')) std::abort();
    return 0;
}
