// The table scene base: the hidden set-cards tool exists only while the set-cards mode is on.
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMDeploySettings.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSupport.h"
#include "Classes/tables/DebugSetBai.h"
#include "Classes/tables/GMBaseGameScene.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestHarness.h"
#include "support/TestTableScene.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using TestTable = testsupport::TestTableScene;

class BaseGameScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every screen reads texts, and the first text lookup loads the shipped deployment
        // settings (developer mode allowed): do that now, then start from no settings at all.
        GMCommon::getInstance();
        useNoDeploySettings();
    }
    void TearDown() override
    {
        GMSupport::getInstance()->setDebugSetBai(false);
        GMRegistry::getInstance()->clear();
        useNoDeploySettings();
    }
    static void useNoDeploySettings()
    {
        testsupport::TempFolder empty;
        eng::FileUtils::getInstance()->setDefaultResourceRootPath(empty.path());
        GMDeploySettings::getInstance()->load();
        eng::FileUtils::getInstance()->reset();
    }
    void allowDeveloperMode()
    {
        testsupport::writeFile(resources / "res_config/deploy_settings.plist",
                               "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                               "<key>developer_mode</key><true/></dict></plist>");
        eng::FileUtils::getInstance()->setDefaultResourceRootPath(resources.path());
        ASSERT_TRUE(GMDeploySettings::getInstance()->load());
    }
    eng::TestHarness harness;
    testsupport::TempFolder resources;
};

TEST_F(BaseGameScene, SetCardsToolOnlyWhileItsModeIsOn)
{
    TestTable* table = TestTable::create();
    harness.enterScene(table);

    // Mode off (the deployment setting does not allow it): nothing is built, and the top-up
    // button does not ask for the tool.
    GMSupport::getInstance()->setDebugSetBai(true);
    EXPECT_FALSE(table->setEnableDebugSetCards(7));
    EXPECT_EQ(table->getDebugSetBai(), nullptr);

    allowDeveloperMode();
    GMSupport::getInstance()->setDebugSetBai(true);
    ASSERT_TRUE(table->setEnableDebugSetCards(7));
    auto* tool = dynamic_cast<DebugSetBai*>(table->getDebugSetBai());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->getMatchID(), 7);
    EXPECT_EQ(tool->getParent(), table);
    EXPECT_EQ(tool->getLocalZOrder(), kZoderShadow + 10);
    EXPECT_FALSE(tool->isVisible());
    // A second table message keeps the one tool; the top-up button shows it.
    EXPECT_TRUE(table->setEnableDebugSetCards(8));
    EXPECT_EQ(table->getDebugSetBai(), tool);
    EXPECT_EQ(tool->getMatchID(), 7);
    table->onShowDidiziDialog();
    EXPECT_TRUE(tool->isVisible());
}

}  // namespace
