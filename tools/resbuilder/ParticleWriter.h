// Writes particle-designer style emitter descriptions: a short burst of sparks whose colours come
// from the list entry, radiating out and falling under gravity.
#pragma once

#include "tools/resbuilder/Canvas.h"
#include "tools/resbuilder/OutputFolder.h"

#include <string>

namespace resbuilder {

struct ParticleSpec {
    std::string mPlistPath;    // relative to the output folder
    std::string mTexturePath;  // relative to the output folder; must already be listed as a picture
    Colour mStart, mFinish;
    int mCount = 60;
};

class ParticleWriter {
public:
    static void write(const ParticleSpec& entry, OutputFolder& output);
};

}  // namespace resbuilder
