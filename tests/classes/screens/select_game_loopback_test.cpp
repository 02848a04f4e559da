// Game selection reached through a real login against the local server: the daily offer pushed
// after the token login opens the daily bonus and its claim credits the account, the pot hours show
// the running zone's badge, and the banners are fetched once, then shown from their URL-named files
// on the next visit without asking the server again.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/screens/BannerImageView.h"
#include "Classes/screens/GMHukVang.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogDailyBonus.h"
#include "Classes/ui/GMUrlFileCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"
#include "tools/localserver/SelectGameReplies.h"

#include "LoginFixture.h"

#include <chrono>

namespace {

using localserver::SelectGameReplies;

// The shipped lobby scenario puts zone 5 inside its pot window now and ends zone 4's period.
constexpr int kRunningZone = 5;
constexpr int kOverZone = 4;

class SelectGameLoopback : public logintest::LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        GMSelectGame::registerInRegistry();
        GMCommon* common = GMCommon::getInstance();
        common->setEnableChangeRevedoz(true);
        common->mExchangeNeedsActivation = false;
        common->mExchangeGamesRequired = 0;
        clearBanners();
        // The badges count against the server's clock.
        harness.clock().setWallMillis(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count());
    }
    void TearDown() override
    {
        GMCommon::getInstance()->setEnableChangeRevedoz(false);
        GMCommon::getInstance()->mZoneJackpot.clear();
        clearBanners();
        LoginFixture::TearDown();
    }
    static void clearBanners()
    {
        GMSelectGame::urlBanner1 = GMSelectGame::urlBanner2 = GMSelectGame::urlBanner3 = "";
        GMSelectGame::likBanner1 = GMSelectGame::likBanner2 = GMSelectGame::likBanner3 = "";
    }
    // The banner shows a downloaded picture (a plain file of the banner's size), not a sheet frame.
    static bool showsPicture(BannerImageView* banner)
    {
        eng::SpriteFrame* frame = banner->getButton()->getShownFrame();
        return frame && frame->getTexture() && frame->getTexture()->getPixelsWide() == 255 &&
               frame->getTexture()->getPixelsHigh() == 411;
    }
    static bool allShowPictures(GMSelectGame* screen)
    {
        if (screen->getBanners().size() != 3) return false;
        for (BannerImageView* b : screen->getBanners())
            if (!showsPicture(b)) return false;
        return true;
    }
    size_t received(const std::string& command)
    {
        size_t n = 0;
        for (const auto& p : server.server().mainServer().received()) n += p.command == command;
        return n;
    }
};

TEST_F(SelectGameLoopback, AfterLoginTheDailyBonusRunningPotHourAndBannersShow)
{
    logIn(enterLogin(), "demo01", "demo123");
    ASSERT_TRUE(harness.runUntil([&] { return dynamic_cast<GMSelectGame*>(harness.runningScene()) != nullptr; }, 15));
    eng::RefPtr<GMSelectGame> screen(dynamic_cast<GMSelectGame*>(harness.runningScene()));

    // "100", pushed right after the token login, is handled by game selection.
    ASSERT_TRUE(harness.runUntil([&] { return screen->getDailyBonus() && screen->getDailyBonus()->isVisible(); }, 10));
    // "110": the running zone's badge counts inside its window; the ended one stays hidden.
    ASSERT_TRUE(harness.runUntil([&] { return GMCommon::getInstance()->mZoneJackpot[kRunningZone]; }, 10));
    GMHukVang* running = screen->getBadges().at(kRunningZone);
    EXPECT_TRUE(running->isVisible());
    EXPECT_EQ(running->getState(), GMHukVang::kInWindow);
    EXPECT_FALSE(screen->getBadges().at(kOverZone)->isVisible());
    // "160": three pictures fetched from the local HTTP server and kept by URL hash.
    ASSERT_TRUE(harness.runUntil([&] { return allShowPictures(screen.get()); }, 15));
    for (const std::string* url : {&GMSelectGame::urlBanner1, &GMSelectGame::urlBanner2, &GMSelectGame::urlBanner3}) {
        EXPECT_EQ(BannerImageView::getPathFileOfLik(*url), GMUrlFileCache::pathForUrl(*url));
        EXPECT_TRUE(eng::FileUtils::getInstance()->isFileExist(GMUrlFileCache::pathForUrl(*url))) << *url;
    }

    // The claim: "101" credits the account and the reply's toast says what came.
    const double xuBefore = server.server().accounts().findByName("demo01")->money2;
    testsupport::tapNode(harness, screen->getDailyBonus()->getBtnClaim());
    const SelectGameReplies::DailyReward& today = SelectGameReplies::kDailyRewards[SelectGameReplies::kBonusDay - 1];
    const std::string expected = GMSelectGame::dailyBonusToast(today.boom, today.xu, true);
    ASSERT_TRUE(harness.runUntil([&] {
        eng::Node* toast = screen->getChildByName(GMBaseScene::kToastName);
        auto* label = toast ? harness.findByType<eng::Label>(toast) : nullptr;
        return label && label->getString() == expected;
    }, 10));
    EXPECT_EQ(server.server().accounts().findByName("demo01")->money2, xuBefore + today.xu);

    // The next visit: no "160", and the pictures come from their files while the HTTP server refuses.
    const size_t asked = received(CMD_BANNER_LIST);
    EXPECT_EQ(asked, 1u);
    server.server().httpServer().setFailure(localserver::HttpServer::Failure::Refuse);
    eng::RefPtr<GMSelectGame> again(GMSelectGame::create());
    ASSERT_TRUE(again);
    harness.enterScene(again.get());
    EXPECT_TRUE(allShowPictures(again.get()));
    harness.runUntil([&] { return received(CMD_ALL_JACKPOTS) >= 2; }, 5);
    EXPECT_EQ(received(CMD_BANNER_LIST), asked);
    server.server().httpServer().setFailure(localserver::HttpServer::Failure::None);
}

}  // namespace
