/*
 * Plays looped sounds as streamed music and the rest as cached chunks on mixer channels. One piece
 * of music is held at a time, while loaded chunks stay in memory until the backend is destroyed.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace eng::audio {

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        eng::log("AudioEngine: SDL audio unavailable: %s", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        eng::log("AudioEngine: no audio device: %s", Mix_GetError());
        // Undoes the steps already taken, since no object exists whose destructor would do it.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(32);
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend());
}

SdlMixerBackend::~SdlMixerBackend()
{
    // Playback is halted before the sounds are freed, and they are freed while the mixer is still
    // open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (mMusic) Mix_FreeMusic(mMusic);
    for (auto& entry : mChunks) Mix_FreeChunk(entry.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixerBackend::playMusic(const std::string& file, float volume)
{
    Mix_HaltMusic();
    if (mMusic) Mix_FreeMusic(mMusic);
    mMusic = Mix_LoadMUS(file.c_str());  // opens the file; it is decoded as it plays
    if (!mMusic || Mix_PlayMusic(mMusic, -1) != 0) {
        eng::log("AudioEngine: cannot play %s: %s", file.c_str(), Mix_GetError());
        if (mMusic) Mix_FreeMusic(mMusic);
        mMusic = nullptr;
        return -1;
    }
    // Volume 0.5 becomes 64, half of the mixer's maximum of 128.
    Mix_VolumeMusic(static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    return mNextId++;
}

int SdlMixerBackend::play(const std::string& path, bool loop, float volume)
{
    // Sounds are named as resources: found along the search paths.
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    const std::string file = full.empty() ? path : full;
    if (loop) return playMusic(file, volume);
    // A reference into the map, so assigning the loaded chunk also caches it for the next play.
    Mix_Chunk*& chunk = mChunks[path];
    if (!chunk) chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        // Removes the null entry the lookup added, so the map keeps loaded chunks alone.
        mChunks.erase(path);
        eng::log("AudioEngine: cannot load %s: %s", path.c_str(), Mix_GetError());
        return -1;
    }
    // Takes the first free channel and plays the chunk once.
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) return -1;  // every channel busy
    // Set on each play because a channel keeps its volume from the sound before.
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    return mNextId++;
}

void SdlMixerBackend::pauseAll()
{
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SdlMixerBackend::resumeAll()
{
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

void SdlMixerBackend::stopAll()
{
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
}

}  // namespace eng::audio
