/*
 * Records the request and hands out ids counting up from 0.
 */
#include "engine/audio/NullAudioBackend.h"

namespace eng::audio {

int NullAudioBackend::play(const std::string& path, bool loop, float volume)
{
    mCalls.push_back({"play", path, loop, volume});
    return mNextId++;
}

}  // namespace eng::audio
