// The engine's sound player: plays files by path and pauses or resumes everything. It opens
// SDL2_mixer on first use and falls back to a recording null backend when no device opens.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace eng::audio {

class AudioEngine
{
public:
    static constexpr int INVALID_AUDIO_ID = -1;

    static int play2d(const std::string& path, bool loop = false, float volume = 1.0f);
    static void pauseAll();
    static void resumeAll();
    static void stopAll();

    // The backend in use (opened on first call).
    static AudioBackend* getBackend();
    // Tests install their own backend; null returns to opening a device at the next call.
    static void setBackend(std::shared_ptr<AudioBackend> backend);
    // Releases the backend and its device.
    static void end();
};

}  // namespace eng::audio
