// Audio backend on SDL2_mixer: short sounds (the game's ".mp3" files) decoded once, kept, and
// played on free mixer channels; a looping sound is background music, streamed from its file
// (one at a time: a new one replaces the old). Every play gets an id of its own.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng::audio {

class SdlMixerBackend : public AudioBackend
{
public:
    // Null when SDL's audio or the mixer cannot open a device.
    static std::unique_ptr<SdlMixerBackend> open();
    ~SdlMixerBackend() override;

    int play(const std::string& path, bool loop, float volume) override;
    void pauseAll() override;
    void resumeAll() override;
    void stopAll() override;
    const char* name() const override { return "sdl_mixer"; }

private:
    SdlMixerBackend() = default;
    int playMusic(const std::string& file, float volume);

    std::map<std::string, Mix_Chunk*> mChunks;
    Mix_Music* mMusic = nullptr;
    int mNextId = 0;
};

}  // namespace eng::audio
