// The bench the kit's tests share: a headless harness with the built sprite sheets the kit takes
// its pictures from, and the recording sound backend.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"

namespace kittest {

// GoogleTest builds a new fixture for each test, so the harness, the scene and the sound log start
// fresh, while the GMAudio and GMImageManager singletons carry over. A derived fixture that
// overrides SetUp has to call this one first, since the sheets and the entered scene come from
// here.
struct KitFixture : ::testing::Test
{
    eng::TestHarness harness;
    std::shared_ptr<eng::audio::NullAudioBackend> sound = std::make_shared<eng::audio::NullAudioBackend>();
    eng::Scene* scene = nullptr;

    void SetUp() override
    {
        eng::audio::AudioEngine::setBackend(sound);
        Singleton<GMAudio>::getInstance()->setEnableAudio(true);
        loadSheet("zentor01.plist", kKeyRes);
        loadSheet("zentor04.plist", kKeyPhom);
        loadSheet("zentor11.plist", kKeyChat);
        loadSheet("zentor_pop1.plist", kKeySysDialog);
        scene = eng::Scene::create();
        harness.enterScene(scene);
    }

    void loadSheet(const std::string& plist, const std::string& key)
    {
        // Two flags, because a load that fails also ends the wait: done without loaded reports a
        // bad sheet, and no done reports a callback that did not come in time.
        bool done = false, loaded = false;
        Singleton<GMImageManager>::getInstance()->load_plist(plist, key, [&](const std::string&, const std::string&, bool ok) {
            done = true;
            loaded = ok;
        });
        ASSERT_TRUE(harness.runUntil([&] { return done; })) << plist;
        ASSERT_TRUE(loaded) << plist << " is built into the resource folder";
    }

    int clicks() const
    {
        // The log starts empty with the fixture, so this is the total for the test so far.
        int n = 0;
        for (const auto& call : sound->calls())
            if (call.op == "play" && call.path == "audio/sound_ogg/click.mp3") ++n;
        return n;
    }
};

}  // namespace kittest
