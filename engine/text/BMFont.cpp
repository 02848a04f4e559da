#include "engine/text/BMFont.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/TextureCache.h"

namespace eng {
namespace {

// Hostile or broken files stay within these.
constexpr int kMaxPages = 16;
constexpr int kMaxGlyphs = 65536;
constexpr int kMaxMetric = 8192;
constexpr uint32_t kMaxCodePoint = 0x10FFFF;

std::unordered_map<std::string, std::shared_ptr<const BMFont>>& cache()
{
    static auto* fonts = new std::unordered_map<std::string, std::shared_ptr<const BMFont>>();
    return *fonts;
}

// key=value pairs of one line; values may be quoted.
std::unordered_map<std::string, std::string> fields(const std::string& line, size_t from)
{
    std::unordered_map<std::string, std::string> out;
    size_t i = from;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string key = line.substr(keyStart, i - keyStart);
        if (i >= line.size() || line[i] != '=') continue;
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            const size_t end = line.find('"', i + 1);
            value = line.substr(i + 1, (end == std::string::npos ? line.size() : end) - i - 1);
            i = end == std::string::npos ? line.size() : end + 1;
        } else {
            const size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            value = line.substr(start, i - start);
        }
        if (!key.empty()) out[key] = value;
    }
    return out;
}

int integer(const std::unordered_map<std::string, std::string>& f, const char* key, int fallback = 0)
{
    auto it = f.find(key);
    if (it == f.end()) return fallback;
    int v = fallback;
    const auto* begin = it->second.data();
    const auto result = std::from_chars(begin, begin + it->second.size(), v);
    if (result.ec != std::errc()) return fallback;
    return std::clamp(v, -kMaxMetric, kMaxMetric);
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
    bool sawCommon = false;
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> pageFiles;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t space = line.find(' ');
        const std::string tag = line.substr(0, space);
        if (space == std::string::npos) continue;
        if (tag == "common") {
            const auto f = fields(line, space);
            mLineHeight = std::max(0, integer(f, "lineHeight"));
            mBase = std::max(0, integer(f, "base"));
            sawCommon = true;
        } else if (tag == "page") {
            const auto f = fields(line, space);
            const int id = integer(f, "id", -1);
            auto file = f.find("file");
            if (id < 0 || id >= kMaxPages || file == f.end() || file->second.empty()) continue;
            // A page names a file beside the font; a path out of its folder is not followed.
            if (file->second.find("..") != std::string::npos || file->second[0] == '/') continue;
            if (pageFiles.size() <= size_t(id)) pageFiles.resize(size_t(id) + 1);
            pageFiles[size_t(id)] = file->second;
        } else if (tag == "char") {
            if (int(mGlyphs.size()) >= kMaxGlyphs) continue;
            const auto f = fields(line, space);
            const int id = integer(f, "id", -1);
            if (id < 0 || uint32_t(id) > kMaxCodePoint) continue;
            Glyph g;
            g.x = std::max(0, integer(f, "x"));
            g.y = std::max(0, integer(f, "y"));
            g.width = std::max(0, integer(f, "width"));
            g.height = std::max(0, integer(f, "height"));
            g.xOffset = integer(f, "xoffset");
            g.yOffset = integer(f, "yoffset");
            g.xAdvance = integer(f, "xadvance");
            g.page = std::clamp(integer(f, "page"), 0, kMaxPages - 1);
            mGlyphs[uint32_t(id)] = g;
        } else if (tag == "kerning") {
            const auto f = fields(line, space);
            const int first = integer(f, "first", -1), second = integer(f, "second", -1);
            if (first < 0 || second < 0) continue;
            mKerning[(uint64_t(uint32_t(first)) << 32) | uint32_t(second)] = integer(f, "amount");
        }
    }
    if (!sawCommon || mGlyphs.empty()) return false;
    for (const std::string& file : pageFiles) {
        Texture2D* texture = file.empty() ? nullptr : TextureCache::getInstance()->addImage(folder + file);
        if (!file.empty() && !texture) log("BMFont: cannot load the page [%s]", file.c_str());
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
    auto it = mKerning.find((uint64_t(first) << 32) | second);
    return it == mKerning.end() ? 0 : it->second;
}

Texture2D* BMFont::page(int index) const
{
    return index >= 0 && index < int(mPages.size()) ? mPages[size_t(index)].get() : nullptr;
}

}  // namespace eng
