/*
 * Loads bitmap fonts through a process-wide cache and answers glyph, kerning and page lookups from
 * the parsed data. load resolves the name and returns the cached font, or has parse read the text
 * and fetch the page textures before storing the result. Callers share ownership, so a font they
 * hold outlives purgeCache.
 */
#include "engine/text/BMFont.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/TextureCache.h"

namespace eng {
namespace {

std::unordered_map<std::string, std::shared_ptr<const BMFont>>& cache()
{
    // Allocated once and not deleted, so the map stays usable during static destruction.
    static auto* fonts = new std::unordered_map<std::string, std::shared_ptr<const BMFont>>();
    return *fonts;
}

}  // namespace

std::shared_ptr<const BMFont> BMFont::load(const std::string& fntFile)
{
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(fntFile);
    if (full.empty()) {
        log("BMFont: no font file [%s]", fntFile.c_str());
        return nullptr;
    }
    // Keyed by the resolved path, so two names for one file share a font. Failures are not stored,
    // and a later call tries again.
    auto it = cache().find(full);
    if (it != cache().end()) return it->second;
    auto font = std::make_shared<BMFont>();
    const size_t slash = full.find_last_of('/');
    if (!font->parse(files->getStringFromFile(full), slash == std::string::npos ? "" : full.substr(0, slash + 1))) {
        log("BMFont: [%s] is not a bitmap font", fntFile.c_str());
        return nullptr;
    }
    cache()[full] = font;
    return font;
}

void BMFont::purgeCache() { cache().clear(); }

bool BMFont::parse(const std::string& text, const std::string& folder)
{
    BMFontFile file;
    if (!file.read(text)) return false;
    mLineHeight = file.lineHeight;
    mBase = file.base;
    mGlyphs = std::move(file.glyphs);
    mKerning = std::move(file.kerning);
    mPages.clear();
    for (const std::string& name : file.pageFiles) {
        Texture2D* texture = name.empty() ? nullptr : TextureCache::getInstance()->addImage(folder + name);
        if (!name.empty() && !texture) log("BMFont: cannot load the page [%s]", name.c_str());
        // A page without a texture still takes its slot, so the pages after it keep their index.
        mPages.emplace_back(texture);
    }
    return true;
}

const BMFont::Glyph* BMFont::glyph(uint32_t codePoint) const
{
    auto it = mGlyphs.find(codePoint);
    return it == mGlyphs.end() ? nullptr : &it->second;
}

int BMFont::kerning(uint32_t first, uint32_t second) const
{
    if (mKerning.empty()) return 0;
    // `first` fills the high 32 bits, so the pair (65, 66) has a different key from (66, 65).
    auto it = mKerning.find((uint64_t(first) << 32) | second);
    return it == mKerning.end() ? 0 : it->second;
}

Texture2D* BMFont::page(int index) const
{
    return index >= 0 && index < int(mPages.size()) ? mPages[size_t(index)].get() : nullptr;
}

}  // namespace eng
