#include "engine/audio/AudioEngine.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/base/Log.h"

namespace eng::audio {
namespace {

std::shared_ptr<AudioBackend>& current()
{
    static std::shared_ptr<AudioBackend> backend;
    return backend;
}

}  // namespace

AudioBackend* AudioEngine::getBackend()
{
    auto& backend = current();
    if (!backend) {
        if (auto mixer = SdlMixerBackend::open()) {
            backend = std::move(mixer);
        } else {
            eng::log("AudioEngine: sounds are recorded, not played");
            backend = std::make_shared<NullAudioBackend>();
        }
    }
    return backend.get();
}

void AudioEngine::setBackend(std::shared_ptr<AudioBackend> backend) { current() = std::move(backend); }

void AudioEngine::end() { current().reset(); }

int AudioEngine::play2d(const std::string& path, bool loop, float volume)
{
    if (path.empty()) return INVALID_AUDIO_ID;
    return getBackend()->play(path, loop, volume);
}

void AudioEngine::pauseAll() { getBackend()->pauseAll(); }
void AudioEngine::resumeAll() { getBackend()->resumeAll(); }
void AudioEngine::stopAll() { getBackend()->stopAll(); }

}  // namespace eng::audio
