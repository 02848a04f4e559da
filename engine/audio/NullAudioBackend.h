// Audio backend for machines without a sound device (headless runs, CI) and for tests: plays
// nothing and keeps a list of every call.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng::audio {

class NullAudioBackend : public AudioBackend
{
public:
    struct Call
    {
        std::string op;  // "play", "pauseAll", "resumeAll", "stopAll"
        std::string path;
        bool loop = false;
        float volume = 0;
    };

    int play(const std::string& path, bool loop, float volume) override;
    void pauseAll() override { mCalls.push_back({"pauseAll", "", false, 0}); }
    void resumeAll() override { mCalls.push_back({"resumeAll", "", false, 0}); }
    void stopAll() override { mCalls.push_back({"stopAll", "", false, 0}); }
    const char* name() const override { return "null"; }

    const std::vector<Call>& calls() const { return mCalls; }
    void clear() { mCalls.clear(); }

private:
    std::vector<Call> mCalls;
    int mNextId = 0;
};

}  // namespace eng::audio
