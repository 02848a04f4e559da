// The account panels' tab buttons: the picture and the title look of each state, for both kinds.
#include "AccountFixture.h"
#include "Classes/account/GMTabUser3.h"
#include "Classes/account/GMTabUser3Vostral.h"

namespace {

// Loads the dialog sheets before each test, because the tabs take their pictures from them. No
// screen or connection is needed.
struct TabButtons : ::testing::Test
{
    eng::TestHarness harness;
    void SetUp() override { ASSERT_TRUE(testsupport::loadDialogSheets(harness)); }
};

TEST_F(TabButtons, EachKindShowsItsPictureAndTitleLookPerState)
{
    struct Case
    {
        const char* kind;
        GMTabUser3* tab;
        const char* closedFrame;
        const char* openFrame;
        eng::Color4B closedTitle;
        eng::Color4B openTitle;
        // Distance of the open title below the tab's middle: with 7 its y is half the height minus
        // 7, with 0 it is centred.
        float titleDrop;
    };
    // The tabs are made while this table is built, so a failed creation shows up only at the null
    // check in the loop.
    const Case cases[] = {
        {"Vostral", GMTabUser3Vostral::create(), "sys_tabx1.png", "sys_tabx2.png", {255, 255, 255, 150},
         {255, 255, 255, 255}, 0},
        {"plain", GMTabUser3::create(), "sys_tab_u1.png", "sys_tab_u2.png", {77, 77, 77, 200}, {255, 255, 255, 255}, 7},
    };
    GMImageManager* images = GMImageManager::getInstance();
    for (const Case& c : cases) {
        // Adds the kind to each failure message, since both kinds run through the same checks.
        SCOPED_TRACE(c.kind);
        ASSERT_NE(c.tab, nullptr);
        c.tab->setTitle("Tab");
        EXPECT_TRUE(c.tab->isTouchEnabled());
        EXPECT_FALSE(c.tab->IsOpen()) << "made closed";
        EXPECT_EQ(c.tab->getSpriteFrame(), images->spriteFrame(kKeySysDialog, c.closedFrame));
        EXPECT_EQ(c.tab->getTitle()->getTextColor(), c.closedTitle);

        c.tab->Open();
        EXPECT_TRUE(c.tab->IsOpen());
        // IsOpen() and getIsClose() must stay opposites, so both are read after a change.
        EXPECT_FALSE(c.tab->getIsClose());
        EXPECT_EQ(c.tab->getSpriteFrame(), images->spriteFrame(kKeySysDialog, c.openFrame));
        EXPECT_EQ(c.tab->getTitle()->getTextColor(), c.openTitle);
        const eng::Size size = c.tab->getContentSize();
        EXPECT_FLOAT_EQ(c.tab->getTitle()->getPositionX(), size.width / 2);
        EXPECT_FLOAT_EQ(c.tab->getTitle()->getPositionY(), size.height / 2 - c.titleDrop);

        c.tab->Close();
        EXPECT_TRUE(c.tab->getIsClose());
        EXPECT_EQ(c.tab->getSpriteFrame(), images->spriteFrame(kKeySysDialog, c.closedFrame));
        // Opening and closing change the look only; the text set at the start has to survive.
        EXPECT_EQ(c.tab->getTitle()->getString(), "Tab");
    }
}

}  // namespace
