// The bench of the panel and list tests: a plain screen on a headless harness with the sheets the
// panels draw from, sound on, an empty message queue and texts looked up as the player sees them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMImageManager.h"
#include "engine/testing/TestHarness.h"
#include "support/DialogTestSupport.h"

namespace paneltest {

inline std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

struct PanelFixture : ::testing::Test
{
    eng::TestHarness harness;
    testsupport::PlainScreen* screen = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(testsupport::loadDialogSheets(harness));
        loadSheet(kPathGameData, kKeyGameData);
        loadSheet("zentor11.plist", kKeyChat);
        GMAudio::getInstance()->setEnableAudio(true);
        GMExtensionResponse::getInstance()->clear();
        GMCommon::getInstance()->setEnableChangeRevedoz(true);
        screen = testsupport::PlainScreen::create();
        harness.enterScene(screen);
    }

    void TearDown() override
    {
        GMExtensionResponse::getInstance()->clear();
        GMCommon::getInstance()->setEnableChangeRevedoz(false);
        GMAudio::getInstance()->setEnableAudio(true);
    }

    void loadSheet(const std::string& plist, const std::string& key)
    {
        if (GMImageManager::getInstance()->plistLoaded(plist)) return;
        bool done = false, loaded = false;
        GMImageManager::getInstance()->load_plist(plist, key, [&](const std::string&, const std::string&, bool ok) {
            done = true;
            loaded = ok;
        });
        ASSERT_TRUE(harness.runUntil([&] { return done; })) << plist;
        ASSERT_TRUE(loaded) << plist << " is built into the resource folder";
    }

    void tap(eng::Node* node) { testsupport::tapNode(harness, node); }
};

}  // namespace paneltest
