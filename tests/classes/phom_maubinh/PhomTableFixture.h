// The bench of the Phom table tests: a Phom table entered headless on the table harness (table 77,
// own id 22, zone 4), with auto-ready off, and the seat of a user id.
#pragma once

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/phom_maubinh/GMPhomScene.h"
#include "Classes/phom_maubinh/GMPhomUser.h"
#include "engine/platform/UserDefault.h"
#include "support/TableHarness.h"

#include <gtest/gtest.h>

class PhomTableFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(table.start());
        GMCommon::getInstance()->setEnableChangeRevedoz(false);
        GMCommon::getInstance()->mMe.mZoneID = GMPhomScene::kZone;
        eng::UserDefault::getInstance()->setBoolForKey(kAutoReady, false);
        scene = GMPhomScene::create();
        table.enter(scene);
        table.sent();
    }
    void TearDown() override { eng::UserDefault::getInstance()->setBoolForKey(kAutoReady, false); }

    std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }
    GMPhomUser* seatOf(double id) const { return scene->findUserbyID(scene->getSeats(), id); }

    testsupport::TableHarness table;
    GMPhomScene* scene = nullptr;
};
