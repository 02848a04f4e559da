// The resource builder: draws the placeholder art, packs the sprite sheets and writes every other
// runtime resource the game names, from the lists under resources/lists/.
//
//   resbuilder --resources DIR --out DIR --font-root DIR --label-font REL [--symbol-font REL] [--lame PATH]
//              [--work DIR] [--stamp FILE] [-j N]
#include "tools/resbuilder/FileOutput.h"
#include "tools/resbuilder/ListFile.h"
#include "tools/resbuilder/ResourceBuilder.h"
#include "tools/resbuilder/ResourceCatalogue.h"

#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

using namespace resbuilder;

// Exits with 2 for a bad command line, 1 when SDL_ttf or the build fails, and 0 on success.
int main(int argc, char** argv) {
    std::string resources, fontRoot, labelFont, symbolFont, stamp;
    BuildOptions options;
    // hardware_concurrency() may return 0 when the count is unknown, which becomes 1 thread; 16
    // cores are capped at 6.
    options.mThreads = int(std::min(6u, std::max(1u, std::thread::hardware_concurrency())));
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Captures `i` by reference, so fetching a value also steps the loop past it. The next
        // argument is taken whatever it looks like, even if it starts with a dash.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "resbuilder: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        // Names must match whole, so `-j4` is an unknown argument while `-j 4` works. A count
        // given with -j is not capped at 6, and text that is not a number becomes 1. A repeated
        // option keeps its last value.
        if (arg == "--resources") resources = value();
        else if (arg == "--out") options.mOutputDir = value();
        else if (arg == "--font-root") fontRoot = value();
        else if (arg == "--label-font") labelFont = value();
        else if (arg == "--symbol-font") symbolFont = value();
        else if (arg == "--lame") options.mLamePath = value();
        else if (arg == "--work") options.mWorkDir = value();
        else if (arg == "--stamp") stamp = value();
        else if (arg == "-j") options.mThreads = std::max(1, std::atoi(value().c_str()));
        else {
            std::fprintf(stderr, "resbuilder: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (resources.empty() || options.mOutputDir.empty() || fontRoot.empty() || labelFont.empty()) {
        std::fprintf(stderr, "usage: resbuilder --resources DIR --out DIR --font-root DIR --label-font REL "
                             "[--symbol-font REL] [--lame PATH] [--work DIR] [--stamp FILE] [-j N]\n");
        return 2;
    }
    // The default sits beside the output folder, not in it: `build/res` gives
    // `build/resbuilder-work`.
    if (options.mWorkDir.empty()) options.mWorkDir = options.mOutputDir + "/../resbuilder-work";
    options.mFilesDir = resources + "/files";
    options.mLabelFont = fontRoot + "/" + labelFont;
    if (!symbolFont.empty()) options.mSymbolFont = fontRoot + "/" + symbolFont;
    // A path that does not exist is treated like no encoder at all instead of stopping here; the
    // summary then reports 0 sounds.
    if (!options.mLamePath.empty() && !std::filesystem::exists(options.mLamePath)) options.mLamePath.clear();

    auto started = std::chrono::steady_clock::now();
    // Must succeed before any font is opened.
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "resbuilder: TTF_Init failed: %s\n", TTF_GetError());
        return 1;
    }
    int rc = 0;
    try {
        ResourceCatalogue catalogue = ResourceCatalogue::read(resources + "/lists", fontRoot);
        // The builder is a temporary, destroyed at the end of this statement and so well before
        // TTF_Quit() below.
        ResourceBuilder(catalogue, options).build();
        size_t frameCount = 0;
        for (const auto& s : catalogue.mSheets) frameCount += s.mFrames.size();
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        std::printf("resbuilder: %zu sheets (%zu frames), %zu pictures, %zu fonts, %zu bitmap fonts, "
                    "%zu particles, %zu sounds in %lld ms\n",
                    catalogue.mSheets.size(), frameCount, catalogue.mPictures.size(), catalogue.mFonts.size(),
                    catalogue.mBitmapFonts.size(), catalogue.mParticles.size(),
                    options.mLamePath.empty() ? size_t(0) : catalogue.mSounds.size(), (long long)ms.count());
        // Written last, so a build that throws leaves the stamp untouched. A failure to write it
        // that throws also ends in exit code 1.
        if (!stamp.empty()) FileOutput::writeText(stamp, "ok\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "resbuilder: error: %s\n", e.what());
        rc = 1;
    }
    // Reached after success and after a caught error alike, once the objects of the try block are
    // destroyed.
    TTF_Quit();
    return rc;
}
