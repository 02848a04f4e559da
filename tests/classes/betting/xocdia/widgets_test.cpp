// The Xoc Dia seat item of the players' list and the amount bar for buying a sold door.
#include "Classes/betting/xocdia/RaiseBar.h"
#include "Classes/betting/xocdia/XocDiaUserItem.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/tables/GMBaseGameScene.h"
#include "Classes/ui/GMSliderFrame.h"
#include "Classes/ui/GMToast.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "support/DialogTestSupport.h"
#include "support/TestPanel.h"

#include <gtest/gtest.h>

namespace {

using xocdia::XocDiaUserItem;

// Puts the seat item and the amount bar on a plain screen and checks their labels, the reaction to
// a tap and the arithmetic behind the slider. The sheets are loaded before the screen is entered,
// and item() builds a seat with a fixed user id of 33 that the card test looks for later.
class XocDiaWidgets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A sheet that does not load ends SetUp with a fatal failure, and the test body is then
        // skipped.
        for (auto [path, key] : {std::pair{kPathChat, kKeyChat}, {kPathPhom, kKeyPhom}, {kPathRes, kKeyRes},
                                 {kPathPoker, kKeyPoker}})
            ASSERT_TRUE(testsupport::loadSheet(harness, path, key));
        screen = testsupport::PlainScreen::create();
        harness.enterScene(screen);
        harness.runFrames(1);
    }
    // The registry outlives a test, and the card factory registered below captures a local
    // variable by reference. Clearing it keeps a later test from calling that factory.
    void TearDown() override { GMRegistry::getInstance()->clear(); }

    // Every call adds one more item at the same spot, and earlier ones stay on the screen. A test
    // that taps should therefore create just one.
    XocDiaUserItem* item(const std::string& name, double money)
    {
        XocDiaUserItem* it = XocDiaUserItem::create();
        GMUserData user;
        user.userId = 33;
        user.name = name;
        user.money = money;
        it->setGMData(user);
        it->setPosition(400, 300);
        screen->addChild(it);
        harness.runFrames(1);
        return it;
    }
    // Gives an empty string when no toast is on the screen, which is why the tap test also checks
    // that the text is not empty.
    std::string toast() const
    {
        auto* t = dynamic_cast<GMToast*>(harness.findByName(GMBaseScene::kToastName));
        return t && t->getLabel() ? t->getLabel()->getString() : "";
    }

    eng::TestHarness harness;
    testsupport::PlainScreen* screen = nullptr;
};

TEST_F(XocDiaWidgets, ItemShowsCutNameAndShortMoney)
{
    struct Case
    {
        const char* name;
        const char* shown;
    };
    // The limit is 9 bytes, not 9 letters. In the last name the first letter takes 2 bytes, the
    // second 3, the space and the H one each, 7 in all. The next letter would fill bytes 8 to 10,
    // so the cut falls back to 7.
    const Case cases[] = {
        {"nguyen_van_an", "nguyen_va"},  // 9 of 13
        {"an_choi", "an_choi"},
        {"Đỗ Hữu Tài", "Đỗ H"},          // byte 9 falls inside "ữ": cut before it
    };
    for (const Case& c : cases) EXPECT_EQ(item(c.name, 0)->getLbName()->getString(), c.shown) << c.name;
    XocDiaUserItem* rich = item("dai_gia", 1500000);
    EXPECT_EQ(rich->getLbMoney()->getString(), GMCommon::convertMoney(1500000));
    // Guards against a convertMoney that returns the plain digits, which the line above would
    // accept.
    EXPECT_NE(rich->getLbMoney()->getString(), "1500000");
    rich->setMoney(2000);
    EXPECT_EQ(rich->getLbMoney()->getString(), GMCommon::convertMoney(2000));
}

TEST_F(XocDiaWidgets, TapOpensThePlayerCardOrSaysComingSoon)
{
    XocDiaUserItem* it = item("dai_gia", 70000);
    testsupport::tapNode(harness, it);
    EXPECT_EQ(toast(), GMCommon::getInstance()->getStringforKey("func_comingsoon"));
    EXPECT_FALSE(toast().empty());

    testsupport::TestPanel* card = nullptr;
    // The slot is looked up at the tap, so the same item that showed the toast opens the card once
    // a factory is there.
    GMRegistry::getInstance()->setScenePanelFactory(GMBaseGameScene::kPanelUserInfo,
                                                    [&](GMBaseScene*, const GMRegistry::BadgeLabels&) {
                                                        card = testsupport::TestPanel::create();
                                                        return card;
                                                    });
    testsupport::tapNode(harness, it);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->shows, 1);
    EXPECT_EQ(card->profile.userId, 33);
    EXPECT_EQ(card->profile.name, "dai_gia");
    // The seat knows one amount, and both money fields of the profile receive it.
    EXPECT_EQ(card->profile.money1, 70000);
    EXPECT_EQ(card->profile.money2, 70000);
    EXPECT_FALSE(card->mayKick);
    EXPECT_EQ(card->tableId, -1);
    EXPECT_EQ(card->getParent(), screen);
}

TEST_F(XocDiaWidgets, AmountBarMovesInWholeStepsOfOnePercent)
{
    xocdia::RaiseBar* bar = xocdia::RaiseBar::create();
    screen->addChild(bar);
    EXPECT_FALSE(bar->isVisible());
    // A new range starts at its minimum. The callback then turns a percentage into an amount and
    // drops the fraction.
    bar->setRaiseMoney(0, 12345);
    EXPECT_EQ(bar->raiseValue(), 0);
    bar->onRaiseChangePercent(37);
    EXPECT_EQ(bar->raiseValue(), 4567);  // 37 x 123.45 = 4567.65
    EXPECT_EQ(bar->getAmountLabel()->getString(), GMCommon::convertMoney(4567));
    // The test moves the slider and calls the callback itself, so the result does not depend on
    // whether setPercent reports the change.
    bar->getSlider()->setPercent(100);
    bar->onRaiseChangePercent(100);
    EXPECT_EQ(bar->raiseValue(), 12345);

    // With 500 to 100 the maximum wins: the value is 100 at the start and stays 100 at 50 percent.
    bar->setRaiseMoney(500, 100);  // minimum above the maximum: one value
    EXPECT_EQ(bar->raiseValue(), 100);
    bar->onRaiseChangePercent(50);
    EXPECT_EQ(bar->raiseValue(), 100);
}

}  // namespace
