/*
 * Passes sounds to the audio engine while one flag allows it; the flag is read from the saved
 * settings at construction, on by default, and empty paths are ignored.
 */
#include "Classes/core/GMAudio.h"

#include "Classes/core/GMConstants.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/UserDefault.h"

GMAudio::GMAudio() : mEnableAudio(eng::UserDefault::getInstance()->getBoolForKey(kSoundOn, true)) {}

void GMAudio::playSound(const std::string& path)
{
    if (mEnableAudio && !path.empty()) eng::audio::AudioEngine::play2d(path, false, 1.0f);
}

void GMAudio::playMucsic(const std::string& path)
{
    // Loops, unlike playSound.
    if (mEnableAudio && !path.empty()) eng::audio::AudioEngine::play2d(path, true, 1.0f);
}

void GMAudio::pauseAll()
{
    if (mEnableAudio) eng::audio::AudioEngine::pauseAll();
}

void GMAudio::resumeAll()
{
    if (mEnableAudio) eng::audio::AudioEngine::resumeAll();
}
