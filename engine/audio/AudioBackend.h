// What the audio engine plays through: SDL2_mixer on a real (or SDL dummy) device, or a backend
// that only records the calls where no device opens.
#pragma once

#include <string>

namespace eng::audio {

class AudioBackend
{
public:
    virtual ~AudioBackend() = default;
    // Returns a play id (0 or more), or -1 when the file cannot be played.
    virtual int play(const std::string& path, bool loop, float volume) = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void stopAll() = 0;
    virtual const char* name() const = 0;
};

}  // namespace eng::audio
