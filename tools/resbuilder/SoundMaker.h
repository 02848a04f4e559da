// Makes the short sound effects: synthesises a tone, sweep, chime or noise burst as 16-bit WAV
// (varied by the file name so no two sounds are the same) and encodes it to MP3 with `lame`.
#pragma once

#include "tools/resbuilder/OutputFolder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace resbuilder {

struct SoundSpec {
    std::string mPath;  // relative to the output folder, e.g. "audio/sound_ogg/click.mp3"
    std::string mKind;  // click, chime, rise, fall, noise, fanfare
};

class SoundMaker {
public:
    static constexpr int kSampleRate = 22050;

    static bool isKind(const std::string& kind);
    // Mono samples of the sound.
    static std::vector<int16_t> synthesise(const SoundSpec& entry);
    static std::vector<uint8_t> wavBytes(const std::vector<int16_t>& samples);
    // Writes the WAV under workDir and runs lame to make the MP3; throws BuildError on failure.
    static void make(const SoundSpec& entry, const std::string& lamePath, const std::string& workDir,
                     OutputFolder& output);
};

}  // namespace resbuilder
