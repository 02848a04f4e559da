// Checks the runtime resource folder the build wrote against the lists it was built from.
#include "tools/resbuilder/BitmapFontMaker.h"
#include "tools/resbuilder/CardFace.h"
#include "tools/resbuilder/ResourceCatalogue.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;
using namespace resbuilder;

namespace {

// The tests read what a finished build left here and build nothing themselves, so the resources
// have to be made first.
const std::string kOut = GC_BINARY_DIR "/Resources";

// The lists are read on first use and kept until the program ends, so references and pointers into
// the catalogue stay valid throughout a test.
const ResourceCatalogue& catalogue() {
    static const ResourceCatalogue cat = ResourceCatalogue::read(GC_SOURCE_DIR "/resources/lists", GC_FONT_ROOT);
    return cat;
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Loads a picture and converts it to four bytes per pixel in the order red, green, blue, alpha,
// the layout pixelAt relies on. Returns null if the file can't be read or converted, so callers
// check before they touch pixels. The deleter is a function pointer and has to be given even with
// null.
SurfacePtr loadRgba(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return {nullptr, SDL_FreeSurface};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return {rgba, SDL_FreeSurface};
}

SDL_Color pixelAt(SDL_Surface* s, int x, int y) {
    // Rows are pitch bytes apart, which may be more than four times the width. With a pitch of
    // 400, pixel (3, 2) starts at byte 2*400 + 3*4 = 812. Nothing is checked here: the surface
    // must be RGBA32 and the point inside it.
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The plist's top dictionary as key -> value node.
std::map<std::string, pugi::xml_node> dictOf(pugi::xml_node dict) {
    std::map<std::string, pugi::xml_node> out;
    // A plist dictionary lists key and value elements in turn, so the value is the node right
    // after its key. A repeated key keeps its last value, and a missing dictionary gives an empty
    // map. The nodes are only handles into the document, which must outlive the map.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        out[k.text().as_string()] = k.next_sibling();
    }
    return out;
}

struct Rect {
    int x, y, w, h;
};

bool parseRect(const std::string& text, Rect& r) {
    // All four numbers must be found: "{{2,14},{30,20}}" gives x 2, y 14, w 30, h 20.
    return std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h) == 4;
}

// A sheet as read back from disk. mPicture is null if the texture couldn't be read, so tests that
// look at pixels assert it first.
struct LoadedSheet {
    SurfacePtr mPicture{nullptr, SDL_FreeSurface};
    std::map<std::string, Rect> mFrames;
};

// Reads a sheet's plist and texture and checks that they agree with each other; comparing them
// with the lists is left to the tests. The checks are EXPECTs because gtest's ASSERT macros work
// only in functions returning void.
LoadedSheet loadSheet(const SheetSpec& sheet) {
    LoadedSheet out;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file((kOut + "/" + sheet.mPlistPath).c_str())) << sheet.mPlistPath;
    // Looking up a missing key adds an empty node, whose text reads as empty or 0, so a damaged
    // plist fails the checks below instead of crashing.
    auto top = dictOf(doc.child("plist").child("dict"));
    auto meta = dictOf(top["metadata"]);
    EXPECT_EQ(meta["format"].text().as_int(), 2) << sheet.mKey;
    std::string texture = meta["textureFileName"].text().as_string();
    // The plist names its texture without a folder, so only the file name is compared.
    EXPECT_EQ(texture, fs::path(sheet.mTexturePath).filename().string());
    out.mPicture = loadRgba(kOut + "/" + sheet.mTexturePath);
    // An ASSERT can't be used here, so the failure is recorded by hand, and the return keeps the
    // size check from using a null picture.
    if (!out.mPicture) {
        ADD_FAILURE() << "cannot read " << sheet.mTexturePath;
        return out;
    }
    // The size comes from the decoded picture, so a plist left over from another packing is
    // noticed: 512 by 256 must read "{512,256}".
    EXPECT_EQ(meta["size"].text().as_string(),
              "{" + std::to_string(out.mPicture->w) + "," + std::to_string(out.mPicture->h) + "}");
    for (auto& [name, node] : dictOf(top["frames"])) {
        auto f = dictOf(node);
        Rect r{};
        EXPECT_TRUE(parseRect(f["frame"].text().as_string(), r)) << name;
        // Frames are packed untrimmed and upright, so the offset is zero and the source size
        // equals the packed size: a 30 by 20 frame has "{30,20}" and "{{0,0},{30,20}}".
        EXPECT_STREQ(f["offset"].text().as_string(), "{0,0}") << name;
        // A plist boolean is an empty element, so its value is the element's name and not its
        // text.
        EXPECT_STREQ(f["rotated"].name(), "false") << name;
        EXPECT_EQ(f["sourceSize"].text().as_string(), "{" + std::to_string(r.w) + "," + std::to_string(r.h) + "}");
        EXPECT_EQ(f["sourceColorRect"].text().as_string(),
                  "{{0,0},{" + std::to_string(r.w) + "," + std::to_string(r.h) + "}}");
        out.mFrames[name] = r;
    }
    return out;
}

}  // namespace

TEST(ResourcesOutput, EverySheetHoldsItsListedFramesInsideThePictureWithoutOverlap) {
    ASSERT_FALSE(catalogue().mSheets.empty());
    for (const SheetSpec& sheet : catalogue().mSheets) {
        SCOPED_TRACE(sheet.mKey);
        LoadedSheet loaded = loadSheet(sheet);
        ASSERT_TRUE(loaded.mPicture);
        // Equal counts, together with each listed name being found below, mean that the sheet
        // holds no unlisted frame either.
        EXPECT_EQ(loaded.mFrames.size(), sheet.mFrames.size());
        for (const ArtSpec& frame : sheet.mFrames) {
            auto it = loaded.mFrames.find(frame.mName);
            ASSERT_NE(it, loaded.mFrames.end()) << frame.mName << " missing";
            const Rect& r = it->second;
            EXPECT_EQ(r.w, frame.mWidth) << frame.mName;
            EXPECT_EQ(r.h, frame.mHeight) << frame.mName;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= loaded.mPicture->w && r.y + r.h <= loaded.mPicture->h)
                << frame.mName << " lies outside the sheet";
            // A placeholder always draws something, except the invisible touch areas, which draw
            // nothing at all.
            int opaque = 0;
            for (int y = r.y; y < r.y + r.h; ++y) {
                for (int x = r.x; x < r.x + r.w; ++x) opaque += pixelAt(loaded.mPicture.get(), x, y).a > 0;
            }
            if (frame.mStyle == "clear") EXPECT_EQ(opaque, 0) << frame.mName << " must stay transparent";
            else EXPECT_GT(opaque, 0) << frame.mName << " is blank";
            // A low banner lies over its seat only: nothing of it shows in its upper 60 %.
            if (frame.mStyle == "lowbanner") {
                int above = 0;
                // The product comes first because this is integer arithmetic: a height of 45 gives
                // 270 / 10 = 27 rows, while 6 / 10 alone would be 0.
                for (int y = r.y; y < r.y + r.h * 6 / 10; ++y) {
                    for (int x = r.x; x < r.x + r.w; ++x) above += pixelAt(loaded.mPicture.get(), x, y).a > 0;
                }
                EXPECT_EQ(above, 0) << frame.mName << " draws in its clear top";
            }
        }
        for (auto a = loaded.mFrames.begin(); a != loaded.mFrames.end(); ++a) {
            // Starting after a compares each pair once and never a frame with itself.
            for (auto b = std::next(a); b != loaded.mFrames.end(); ++b) {
                const Rect &p = a->second, &q = b->second;
                // Touching edges count as apart: a frame at x 0 with width 10 and another at x 10
                // share no pixel. The packer's own test checks the gap between them.
                bool apart = p.x + p.w <= q.x || q.x + q.w <= p.x || p.y + p.h <= q.y || q.y + q.h <= p.y;
                EXPECT_TRUE(apart) << a->first << " overlaps " << b->first;
            }
        }
    }
}

TEST(ResourcesOutput, CardFacesAndBacksUseTheGameNames) {
    const SheetSpec* cards = catalogue().sheet("zentor05");
    // The lookup gives null for an unknown key, so this must stop the test before the pointer is
    // used.
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->mPlistPath, "zentor05.plist");
    LoadedSheet loaded = loadSheet(*cards);
    for (int i = 1; i <= 52; ++i) EXPECT_TRUE(loaded.mFrames.count("poker" + std::to_string(i) + ".png")) << i;
    for (const char* name : {"poker0a.png", "poker0b.png", "pokerEat.png", "pokerCrash.png"}) {
        EXPECT_TRUE(loaded.mFrames.count(name)) << name;
    }
}

TEST(ResourcesOutput, CardFacesAreBlackForSpadesAndClubsAndRedForDiamondsAndHearts) {
    const SheetSpec* cards = catalogue().sheet("zentor05");
    ASSERT_NE(cards, nullptr);
    LoadedSheet loaded = loadSheet(*cards);
    ASSERT_TRUE(loaded.mPicture);
    // First and last card of each suit block: ace and king of spades, clubs, diamonds, hearts.
    const struct {
        int index;
        bool red;
    } cases[] = {{1, false}, {13, false}, {14, false}, {26, false}, {27, true}, {39, true}, {40, true}, {52, true}};
    for (const auto& c : cases) {
        std::string name = "poker" + std::to_string(c.index) + ".png";
        ASSERT_TRUE(loaded.mFrames.count(name)) << name;
        const Rect& r = loaded.mFrames[name];
        int dark = 0, red = 0, light = 0;
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) {
                SDL_Color p = pixelAt(loaded.mPicture.get(), x, y);
                // Only nearly opaque pixels are judged; soft edges and transparent corners have no
                // dependable colour.
                if (p.a < 250) continue;
                // The three classes leave gaps between them, so blended pixels along a symbol's
                // edge fall into none: a pink of 255, 128, 128 is neither red nor light. That is
                // what lets the checks below ask for exactly zero of the wrong colour.
                dark += p.r < 60 && p.g < 60 && p.b < 60;
                red += p.r > 150 && p.g < 80 && p.b < 80;
                light += p.r > 240 && p.g > 240 && p.b > 240;
            }
        }
        // Measured against the whole rectangle, transparent corners included: a face of 100 by 140
        // needs more than 7000 light pixels.
        EXPECT_GT(light, r.w * r.h / 2) << name << ": a face is mostly white";
        if (c.red) {
            EXPECT_GT(red, 200) << name;
            EXPECT_EQ(dark, 0) << name;
        } else {
            EXPECT_GT(dark, 200) << name;
            EXPECT_EQ(red, 0) << name;
        }
    }
}

TEST(ResourcesOutput, BitmapFontsParseAndEveryCharLiesOnItsPage) {
    ASSERT_FALSE(catalogue().mBitmapFonts.empty());
    for (const BitmapFontSpec& font : catalogue().mBitmapFonts) {
        SCOPED_TRACE(font.mFntPath);
        std::ifstream in(kOut + "/" + font.mFntPath);
        ASSERT_TRUE(in) << "missing";
        std::map<std::string, std::map<std::string, std::string>> heads;
        std::map<int, std::map<std::string, int>> chars;
        // Matches key=value pairs. The quoted form is tried first so that a value with spaces
        // stays whole; its quotes remain part of the value.
        std::regex field(R"re((\w+)=("[^"]*"|\S+))re");
        for (std::string line; std::getline(in, line);) {
            // The first word names the line's kind. A line without a space is taken whole, since
            // find then returns npos.
            std::string tag = line.substr(0, line.find(' '));
            std::map<std::string, std::string> values;
            for (std::sregex_iterator it(line.begin(), line.end(), field), end; it != end; ++it) {
                values[(*it)[1]] = (*it)[2];
            }
            // The "char" lines hold numbers only and are filed by character code. The "chars" line
            // with the count is a different tag and goes to the heads.
            if (tag == "char") {
                std::map<std::string, int> numbers;
                for (auto& [k, v] : values) numbers[k] = std::stoi(v);
                chars[numbers["id"]] = numbers;
            } else {
                heads[tag] = values;
            }
        }
        ASSERT_TRUE(heads.count("info") && heads.count("common") && heads.count("page") && heads.count("chars"));
        EXPECT_EQ(heads["info"]["size"], std::to_string(font.mSize));
        // Two lines with the same id would merge into one map entry, so a repeated character shows
        // up here as a count that is too high.
        EXPECT_EQ(std::stoul(heads["chars"]["count"]), chars.size());
        EXPECT_EQ(heads["common"]["pages"], "1");
        std::string pageFile = heads["page"]["file"];
        ASSERT_GE(pageFile.size(), 2u);
        // Cuts off the quotes kept by the pattern; the size check above keeps the subtraction from
        // going below zero.
        pageFile = pageFile.substr(1, pageFile.size() - 2);
        // The page's name is relative to the folder of the .fnt file, not to the resource root.
        SurfacePtr page = loadRgba((fs::path(kOut + "/" + font.mFntPath).parent_path() / pageFile).string());
        ASSERT_TRUE(page) << pageFile;
        EXPECT_EQ(std::stoi(heads["common"]["scaleW"]), page->w);
        EXPECT_EQ(std::stoi(heads["common"]["scaleH"]), page->h);
        int lineHeight = std::stoi(heads["common"]["lineHeight"]);

        for (char32_t code : BitmapFontMaker::characters()) {
            ASSERT_TRUE(chars.count(int(code))) << "char " << int(code) << " missing";
            auto& c = chars[int(code)];
            EXPECT_TRUE(c["x"] >= 0 && c["y"] >= 0 && c["x"] + c["width"] <= page->w && c["y"] + c["height"] <= page->h)
                << "char " << int(code) << " outside the page";
            EXPECT_GT(c["xadvance"], 0) << "char " << int(code);
            // The offset is counted from the top of the line: with a line height of 40, an offset
            // of 8 and a height of 30 end at 38 and fit.
            EXPECT_LE(c["yoffset"] + c["height"], lineHeight) << "char " << int(code) << " below the line";
            // A space has no ink and may have no width; it needs only the advance checked above.
            if (code == U' ') continue;
            EXPECT_GT(c["width"], 0) << "char " << int(code);
            int opaque = 0;
            for (int y = c["y"]; y < c["y"] + c["height"]; ++y) {
                for (int x = c["x"]; x < c["x"] + c["width"]; ++x) opaque += pixelAt(page.get(), x, y).a > 0;
            }
            EXPECT_GT(opaque, 0) << "char " << int(code) << " is blank";
        }
    }
}

TEST(ResourcesOutput, FontsArePackageCopiesAndPicturesHaveTheirListedSizes) {
    // Spelled out here rather than taken from the lists, so that dropping one of these fonts from
    // the lists fails the test.
    const std::string names[] = {"fonts/Roboto-Bold.ttf", "fonts/Roboto-Medium.ttf", "fonts/Roboto-MediumItalic.ttf",
                                 "fonts/Roboto-BoldItalic.ttf", "fonts/arial.ttf"};
    for (const std::string& name : names) {
        auto it = std::find_if(catalogue().mFonts.begin(), catalogue().mFonts.end(),
                               [&](const FontCopy& f) { return f.mOutputPath == name; });
        ASSERT_NE(it, catalogue().mFonts.end()) << name << " not listed";
        ASSERT_TRUE(fs::exists(kOut + "/" + name)) << name;
        // Compares lengths, not contents, which is enough to notice a cut-off copy.
        EXPECT_EQ(fs::file_size(kOut + "/" + name), fs::file_size(it->mSourcePath)) << name;
    }
    ASSERT_FALSE(catalogue().mPictures.empty());
    for (const ArtSpec& picture : catalogue().mPictures) {
        SurfacePtr png = loadRgba(kOut + "/" + picture.mName);
        ASSERT_TRUE(png) << picture.mName;
        EXPECT_EQ(png->w, picture.mWidth) << picture.mName;
        EXPECT_EQ(png->h, picture.mHeight) << picture.mName;
    }
}

TEST(ResourcesOutput, ParticlesNameAnExistingTextureAndSoundsAreMp3) {
    ASSERT_FALSE(catalogue().mParticles.empty());
    for (const ParticleSpec& particle : catalogue().mParticles) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((kOut + "/" + particle.mPlistPath).c_str())) << particle.mPlistPath;
        auto d = dictOf(doc.child("plist").child("dict"));
        // A sample of the emitter's keys from its different groups, such as motion, colour, size,
        // blending and texture, not the full set.
        for (const char* key : {"maxParticles", "duration", "emitterType", "particleLifespan", "speed", "gravityy",
                                "startColorRed", "finishColorAlpha", "startParticleSize", "blendFuncSource",
                                "blendFuncDestination", "sourcePositionVariancex", "maxRadius", "textureFileName"}) {
            EXPECT_TRUE(d.count(key)) << particle.mPlistPath << " lacks " << key;
        }
        EXPECT_EQ(d["maxParticles"].text().as_int(), particle.mCount);
        // The texture is looked up next to the plist, so its name may lead to another folder
        // relative to it.
        fs::path texture = fs::path(kOut + "/" + particle.mPlistPath).parent_path() / d["textureFileName"].text().as_string();
        EXPECT_TRUE(fs::exists(texture)) << texture;
    }
#ifdef GC_HAVE_LAME
    // Adding or removing a sound in the lists means changing this number as well.
    ASSERT_EQ(catalogue().mSounds.size(), 25u);
    for (const SoundSpec& sound : catalogue().mSounds) {
        std::ifstream in(kOut + "/" + sound.mPath, std::ios::binary);
        ASSERT_TRUE(in) << sound.mPath;
        // Zeroed first, so a file shorter than three bytes matches neither signature.
        unsigned char head[3] = {};
        in.read(reinterpret_cast<char*>(head), 3);
        bool id3 = head[0] == 'I' && head[1] == 'D' && head[2] == '3';
        // An MP3 without a tag starts with a frame header, whose first eleven bits are set: 0xFF,
        // then the top three bits of the next byte. 0xFB passes, as 0xFB & 0xE0 is 0xE0.
        bool frameSync = head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
        EXPECT_TRUE(id3 || frameSync) << sound.mPath << " is not an MP3";
        // Keeps out a file that has a proper start but next to no sound after it.
        EXPECT_GT(fs::file_size(kOut + "/" + sound.mPath), 400u) << sound.mPath;
    }
#endif
}
