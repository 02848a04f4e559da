/*
 * Forwards sound calls to one shared backend held in a service slot, which is filled on demand.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/ServiceSlot.h"

namespace eng::audio {

AudioBackend* AudioEngine::getBackend()
{
    return ServiceSlot<AudioBackend>::get([]() -> std::shared_ptr<AudioBackend> {
        // A mixer that cannot open yields null, and the recording backend takes its place, so
        // callers still get play ids.
        if (auto mixer = SdlMixerBackend::open()) return mixer;
        eng::log("AudioEngine: sounds are recorded, not played");
        return std::make_shared<NullAudioBackend>();
    });
}

void AudioEngine::setBackend(std::shared_ptr<AudioBackend> backend) { ServiceSlot<AudioBackend>::set(std::move(backend)); }

void AudioEngine::end() { ServiceSlot<AudioBackend>::set(nullptr); }

int AudioEngine::play2d(const std::string& path, bool loop, float volume)
{
    // An empty path is turned away before a backend is asked for, so it opens no device.
    if (path.empty()) return INVALID_AUDIO_ID;
    return getBackend()->play(path, loop, volume);
}

void AudioEngine::pauseAll() { getBackend()->pauseAll(); }
void AudioEngine::resumeAll() { getBackend()->resumeAll(); }
void AudioEngine::stopAll() { getBackend()->stopAll(); }

}  // namespace eng::audio
