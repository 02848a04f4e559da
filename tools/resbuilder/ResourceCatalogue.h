// Everything the lists under resources/lists/ ask for, read and checked before anything is drawn:
// sheets and their frames, plain pictures, fonts to copy, bitmap fonts, particles and sounds.
// The test suite reads the same catalogue to check the built folder against it.
#pragma once

#include "tools/resbuilder/BitmapFontMaker.h"
#include "tools/resbuilder/Painter.h"
#include "tools/resbuilder/ParticleWriter.h"
#include "tools/resbuilder/SoundMaker.h"

#include <string>
#include <vector>

namespace resbuilder {

struct SheetSpec {
    std::string mKey;
    std::string mPlistPath;    // relative to the output folder
    std::string mTexturePath;  // relative to the output folder
    std::vector<ArtSpec> mFrames;
};

struct FontCopy {
    std::string mOutputPath;
    std::string mSourcePath;  // absolute
};

class ResourceCatalogue {
public:
    // Reads listsDir/{sheets,fonts,bitmap_fonts,particles,sounds}.txt and every
    // listsDir/frames/*.txt and listsDir/pictures/*.txt; font sources resolve under fontRoot.
    // Throws BuildError naming the file and line of the first bad entry.
    static ResourceCatalogue read(const std::string& listsDir, const std::string& fontRoot);

    // Every list file read, for the build's dependency list.
    std::vector<std::string> mListFiles;
    std::vector<SheetSpec> mSheets;
    std::vector<ArtSpec> mPictures;
    std::vector<FontCopy> mFonts;
    std::vector<BitmapFontSpec> mBitmapFonts;
    std::vector<ParticleSpec> mParticles;
    std::vector<SoundSpec> mSounds;

    const SheetSpec* sheet(const std::string& key) const;
};

}  // namespace resbuilder
