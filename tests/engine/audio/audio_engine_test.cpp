/*
 * Plays sounds through the static AudioEngine on two backends, one that records calls and one that
 * decodes through SDL_mixer. The engine is shared by the whole process, so both tests finish with
 * end() to leave no backend to the next one. The SDL driver is chosen by an environment variable,
 * which has to be set before a backend is opened. The mixer test makes its own MP3 and is skipped
 * where the lame program is not installed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "support/TempFolder.h"

#include <SDL_mixer.h>

using eng::audio::AudioEngine;
using eng::audio::NullAudioBackend;

namespace {

// Sets an environment variable for one scope.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : mName(name)
    {
        // The old value is copied because setenv may invalidate the pointer from getenv. The name
        // is kept as a bare pointer, which suits the string literals passed here.
        if (const char* old = std::getenv(name)) mOld = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() { mOld.empty() ? unsetenv(mName) : setenv(mName, mOld.c_str(), 1); }

private:
    const char* mName;
    std::string mOld;
};

// A short mono 16-bit sine wave as a WAV file.
std::string sineWav()
{
    const uint32_t rate = 22050, samples = rate / 5;
    // WAV numbers are stored low byte first, so 16 in four bytes becomes 10 00 00 00 in hex.
    auto le = [](std::string& s, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    std::string w = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 for the headers plus 4410 samples of 2
    // bytes, 8856 in all.
    le(w, 36 + samples * 2, 4);
    w += "WAVEfmt ";
    // The format block: 16 bytes long, PCM, one channel, the sample rate, bytes per second, bytes
    // per sample frame and bits per sample.
    le(w, 16, 4); le(w, 1, 2); le(w, 1, 2); le(w, rate, 4); le(w, rate * 2, 4); le(w, 2, 2); le(w, 16, 2);
    w += "data";
    le(w, samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i)
        le(w, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 440.0 * 6.2831853 / rate))), 2);
    return w;
}

TEST(AudioEngine, WithoutADeviceTheEngineRunsAndRecordsCalls)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    // Drops a backend that may be left from before, so the play below has to choose one under the
    // driver name just set.
    AudioEngine::end();
    int id = AudioEngine::play2d("audio/sound_ogg/click.mp3", false, 1.0f);
    auto* null = dynamic_cast<NullAudioBackend*>(AudioEngine::getBackend());
    ASSERT_NE(null, nullptr) << AudioEngine::getBackend()->name();
    EXPECT_GE(id, 0);
    AudioEngine::play2d("audio/sound_ogg/vaoban.mp3", true, 0.5f);
    // An empty path is refused before it is recorded, which is why the list below holds four calls
    // and not five.
    EXPECT_EQ(AudioEngine::play2d("", false, 1.0f), AudioEngine::INVALID_AUDIO_ID);
    AudioEngine::pauseAll();
    AudioEngine::resumeAll();

    // Refers into the backend itself, so it must be read before end().
    const auto& calls = null->calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].path, "audio/sound_ogg/click.mp3");
    EXPECT_FALSE(calls[0].loop);
    EXPECT_EQ(calls[1].path, "audio/sound_ogg/vaoban.mp3");
    EXPECT_TRUE(calls[1].loop);
    EXPECT_FLOAT_EQ(calls[1].volume, 0.5f);
    EXPECT_EQ(calls[2].op, "pauseAll");
    EXPECT_EQ(calls[3].op, "resumeAll");
    AudioEngine::end();
}

TEST(AudioEngine, MixerDecodesAndPlaysAnMp3MadeByLame)
{
    if (std::system("command -v lame >/dev/null 2>&1") != 0) GTEST_SKIP() << "lame is not installed";
    testsupport::TempFolder dir;
    testsupport::writeFile(dir / "tone.wav", sineWav());
    // This file exists but holds no MP3 data, while absent.mp3 is never written; both have to give
    // the invalid id.
    testsupport::writeFile(dir / "broken.mp3", std::string(2000, '\x55'));
    std::string cmd = "lame --quiet '" + (dir / "tone.wav") + "' '" + (dir / "tone.mp3") + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");  // SDL's silent device: real decoding, no sound
    auto mixer = eng::audio::SdlMixerBackend::open();
    ASSERT_NE(mixer, nullptr);
    // Ownership passes to the engine, and mixer is empty from here on.
    AudioEngine::setBackend(std::move(mixer));
    const int first = AudioEngine::play2d(dir / "tone.mp3");
    EXPECT_GE(first, 0);
    AudioEngine::stopAll();
    // Ids are the plays' own, not mixer channels: the freed channel's next sound is told apart.
    const int second = AudioEngine::play2d(dir / "tone.mp3");
    EXPECT_GE(second, 0);
    EXPECT_NE(second, first);
    // A looping sound is streamed as music, not decoded into a channel's sample.
    const int music = AudioEngine::play2d(dir / "tone.mp3", true, 0.5f);
    EXPECT_GE(music, 0);
    EXPECT_NE(music, second);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    AudioEngine::pauseAll();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    AudioEngine::resumeAll();
    AudioEngine::stopAll();
    // stopAll reaches the music stream as well as the channels.
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(AudioEngine::play2d(dir / "broken.mp3"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::play2d(dir / "absent.mp3"), AudioEngine::INVALID_AUDIO_ID);
    AudioEngine::stopAll();

    // The game's own sounds, named as the game names them (relative to the resource folder).
    int gameSounds = 0;
    std::error_code ec;
    // With the error code a missing folder gives an empty loop instead of an exception, so the
    // test only prints its note.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(GC_RUNTIME_RESOURCES) + "/audio/sound_ogg", ec)) {
        if (entry.path().extension() != ".mp3") continue;
        std::string name = "audio/sound_ogg/" + entry.path().filename().string();
        EXPECT_GE(AudioEngine::play2d(name), 0) << name;
        AudioEngine::stopAll();
        ++gameSounds;
    }
    if (gameSounds == 0) std::cerr << "note: no built game sounds found beside the program\n";
    AudioEngine::pauseAll();
    AudioEngine::resumeAll();
    AudioEngine::end();
}

}  // namespace
