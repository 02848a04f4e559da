// Builds the runtime resource folder from a checked catalogue: draws and packs the sheets, draws
// the plain pictures, copies fonts and files, makes bitmap fonts, particles and sounds. Independent
// pieces run on a small pool of threads.
#pragma once

#include "tools/resbuilder/OutputFolder.h"
#include "tools/resbuilder/ResourceCatalogue.h"

#include <functional>
#include <string>
#include <vector>

namespace resbuilder {

struct BuildOptions {
    std::string mOutputDir;
    std::string mFilesDir;    // copied verbatim over the output folder
    std::string mLabelFont;   // TTF for placeholder labels
    std::string mSymbolFont;  // TTF for the labels' letters the label font lacks (empty: none)
    std::string mLamePath;    // empty: sounds are skipped with a warning
    std::string mWorkDir;     // scratch space (sound WAVs)
    int mThreads = 4;
};

class ResourceBuilder {
public:
    ResourceBuilder(const ResourceCatalogue& catalogue, BuildOptions options);
    // Throws BuildError on the first failure. A successful build then removes the files an earlier
    // build wrote into the output folder that this one did not (see OutputFolder).
    void build();
    // Writes one sheet's PNG and plist from already drawn frames (same order as sheet.mFrames).
    static void writeSheet(const SheetSpec& sheet, const std::vector<Canvas>& frames, OutputFolder& output);
    // Runs the jobs on `threads` threads; rethrows the first exception after all have stopped.
    static void runParallel(const std::vector<std::function<void()>>& jobs, int threads);

private:
    void writeAll(OutputFolder& out);

    const ResourceCatalogue& mCatalogue;
    BuildOptions mOptions;
};

}  // namespace resbuilder
