/*
 * Runs a build in two rounds of parallel jobs followed by a plain file copy. The first round draws
 * sheet frames into memory and writes the independent outputs; the second packs those frames into
 * sheets, so it may start only when the first has ended. The jobs share one OutputFolder, through
 * which they obtain their output paths. Old files are removed only after everything has succeeded.
 */
#include "tools/resbuilder/ResourceBuilder.h"

#include "tools/resbuilder/FileOutput.h"
#include "tools/resbuilder/ListFile.h"
#include "tools/resbuilder/PlistWriter.h"
#include "tools/resbuilder/SheetPacker.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace resbuilder {

// The catalogue is kept by reference and must outlive the builder; the options are the builder's
// own.
ResourceBuilder::ResourceBuilder(const ResourceCatalogue& catalogue, BuildOptions options)
    : mCatalogue(catalogue), mOptions(std::move(options)) {}

// Workers take job indexes from one shared counter, so jobs may run in any order and must not
// depend on each other. The calling thread works too: threads = 4 starts three more, and 0 or less
// still runs everything on the caller.
void ResourceBuilder::runParallel(const std::vector<std::function<void()>>& jobs, int threads) {
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto worker = [&] {
        // fetch_add gives each index to one worker only, and a worker stops when its index is past
        // the end.
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
            try {
                jobs[i]();
            } catch (...) {
                std::lock_guard lock(failureMutex);
                if (!failure) failure = std::current_exception();
                // Later fetches now start at the end of the list, so no new job begins, though
                // jobs already running still finish.
                next = jobs.size();  // stop handing out work
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < std::max(1, threads); ++t) pool.emplace_back(worker);
    worker();
    // Joining comes before the rethrow because the workers use the locals above, and destroying a
    // thread that is still joinable terminates the program.
    for (auto& th : pool) th.join();
    if (failure) std::rethrow_exception(failure);
}

// For example, (2, 34, 30, 20) gives "{{2,34},{30,20}}".
static std::string rectText(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
           std::to_string(h) + "}}";
}

// Index i means the same frame in sheet.mFrames, frames and packed.mRects, since the packer
// returns its rectangles in input order. Changing the order of one of them would put pictures
// under the wrong names.
void ResourceBuilder::writeSheet(const SheetSpec& sheet, const std::vector<Canvas>& frames, OutputFolder& output) {
    std::vector<std::pair<int, int>> sizes;
    for (const auto& f : sheet.mFrames) sizes.emplace_back(f.mWidth, f.mHeight);
    // A sheet without frames still gets a PNG and a plist, on a 1x1 page.
    PackResult packed = sizes.empty() ? PackResult{1, 1, {}} : SheetPacker::pack(sizes, sheet.mKey);

    Canvas page(packed.mWidth, packed.mHeight);
    PlistWriter plist;
    plist.beginDict().key("frames").beginDict();
    for (size_t i = 0; i < sheet.mFrames.size(); ++i) {
        const ArtSpec& f = sheet.mFrames[i];
        const PackRect& r = packed.mRects[i];
        page.copyFrom(frames[i], r.mX, r.mY);
        std::string size = "{" + std::to_string(f.mWidth) + "," + std::to_string(f.mHeight) + "}";
        plist.key(f.mName).beginDict();
        plist.key("frame").string(rectText(r.mX, r.mY, f.mWidth, f.mHeight));
        // Frames are placed whole and upright, so the offset is zero, nothing is rotated and the
        // source rectangle covers the full frame.
        plist.key("offset").string("{0,0}");
        plist.key("rotated").boolean(false);
        plist.key("sourceColorRect").string(rectText(0, 0, f.mWidth, f.mHeight));
        plist.key("sourceSize").string(size);
        plist.endDict();
    }
    plist.endDict();
    std::string texture =
        fs::path(sheet.mTexturePath).lexically_relative(fs::path(sheet.mPlistPath).parent_path()).string();
    plist.key("metadata").beginDict();
    plist.key("format").integer(2);
    plist.key("size").string("{" + std::to_string(page.width()) + "," + std::to_string(page.height()) + "}");
    plist.key("textureFileName").string(texture);
    plist.endDict().endDict();

    page.savePng(output.file(sheet.mTexturePath));
    plist.save(output.file(sheet.mPlistPath));
}

// finish is reached only when writeAll returned normally. It deletes earlier files this build did
// not write, so running it after a failure would also delete files the build simply had not got
// to.
void ResourceBuilder::build() {
    OutputFolder out(mOptions.mOutputDir);
    try {
        writeAll(out);
    } catch (...) {
        // Whatever this build got to write stays listed; the first error is the one to report.
        try {
            out.keepAll();
        } catch (const std::exception&) {
        }
        throw;
    }
    // A sheet left over from an earlier list would shadow the update pack's sheet of the same name.
    if (int removed = out.finish()) {
        std::printf("resbuilder: removed %d files an earlier build wrote to %s\n", removed, out.root().c_str());
    }
}

void ResourceBuilder::writeAll(OutputFolder& out) {
    TextRenderer labels(mOptions.mLabelFont, mOptions.mSymbolFont);
    Painter painter(labels);

    // Pass 1: every independent piece, frames drawn into memory.
    std::vector<std::vector<Canvas>> frames(mCatalogue.mSheets.size());
    std::vector<std::function<void()>> jobs;
    for (size_t s = 0; s < mCatalogue.mSheets.size(); ++s) {
        // The slots are created before a job runs, so no vector grows while workers write. Each
        // job fills its own slot and needs no lock.
        frames[s].resize(mCatalogue.mSheets[s].mFrames.size());
        for (size_t f = 0; f < frames[s].size(); ++f) {
            // s and f are captured by value because the loop changes them. The rest is captured by
            // reference, which holds because runParallel returns before these locals are gone.
            jobs.push_back([&, s, f] { frames[s][f] = painter.paint(mCatalogue.mSheets[s].mFrames[f]); });
        }
    }
    for (const ArtSpec& picture : mCatalogue.mPictures) {
        jobs.push_back([&, picture] { painter.paint(picture).savePng(out.file(picture.mName)); });
    }
    for (const FontCopy& font : mCatalogue.mFonts) {
        jobs.push_back([&, font] { FileOutput::copyFile(font.mSourcePath, out.file(font.mOutputPath)); });
    }
    for (const BitmapFontSpec& font : mCatalogue.mBitmapFonts) {
        jobs.push_back([&, font] { BitmapFontMaker::make(font, out); });
    }
    for (const ParticleSpec& particle : mCatalogue.mParticles) {
        jobs.push_back([&, particle] { ParticleWriter::write(particle, out); });
    }
    // A missing encoder is not an error: the build goes on without the sounds and warns only if
    // some were listed.
    if (mOptions.mLamePath.empty()) {
        if (!mCatalogue.mSounds.empty()) {
            std::fprintf(stderr, "resbuilder: warning: lame not found, %zu sounds skipped\n", mCatalogue.mSounds.size());
        }
    } else {
        for (const SoundSpec& sound : mCatalogue.mSounds) {
            jobs.push_back([&, sound] { SoundMaker::make(sound, mOptions.mLamePath, mOptions.mWorkDir, out); });
        }
    }
    runParallel(jobs, mOptions.mThreads);

    // Pass 2: pack and write the sheets.
    jobs.clear();
    for (size_t s = 0; s < mCatalogue.mSheets.size(); ++s) {
        // All frames are complete here, because the first runParallel joined its threads and would
        // have thrown if a drawing job had failed.
        jobs.push_back([&, s] { writeSheet(mCatalogue.mSheets[s], frames[s], out); });
    }
    runParallel(jobs, mOptions.mThreads);

    // Hand-written property lists and texts last, so they win over anything drawn.
    FileOutput::copyTree(mOptions.mFilesDir, out);
}

}  // namespace resbuilder
