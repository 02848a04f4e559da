// Advertising banners: a picture fetched once from the loopback server and shown from its
// URL-named file afterwards, addresses that are never fetched, and links opened only as web links.
#include "Classes/screens/BannerImageView.h"
#include "Classes/ui/GMButtonFrame.h"
#include "classes/ui/KitFixture.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlatformEvents.h"
#include "support/HeadlessCanvas.h"
#include "support/LoopbackHttpServer.h"

namespace {

using testsupport::LoopbackHttpServer;

// Checks a banner view against a loopback server whose reply each test can choose. The server
// builds its answer from `status` and `png` at the time of a request, and the tests judge the view
// by the size of its button, by the file on disk and by the number of requests. Touches are
// checked through a replaced URL launcher, which collects links in place of opening them. The
// picture and status are declared before the server because its handler reads them.
struct Banner : kittest::KitFixture
{
    std::string png = testsupport::solidPngBytes(60, 20, 0xcc3366ff);
    int status = 200;
    LoopbackHttpServer server{[this](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Reply reply;
        reply.status = status;
        // A failed reply keeps the image content type, so the status and the body are what mark it
        // as bad.
        reply.body = status == 200 ? png : "gone";
        reply.contentType = "image/png";
        return reply;
    }};

    // The launcher set by a test refers to a local vector of that test, so it must not stay
    // installed after the test ends.
    void TearDown() override { eng::Device::setUrlLauncher(nullptr); }
    std::string url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(server.port()) + path; }
    BannerImageView* banner()
    {
        BannerImageView* b = BannerImageView::create();
        // Not an ASSERT, because those need a function that returns void.
        EXPECT_NE(b, nullptr);
        b->setBannerSize(eng::Size(300, 100));
        // The same point the touch test taps.
        b->setPosition(667, 375);
        scene->addChild(b);
        return b;
    }
    // The picture is 60 by 20, so a button of 300 by 100 means the view has shown it at the banner
    // size.
    static bool shows(BannerImageView* b) { return b->getButton()->getContentSize() == eng::Size(300, 100); }
};

TEST_F(Banner, FetchedOnceThenShownFromItsFile)
{
    // Carries a query and a .jpg ending although the body is a PNG, so neither may get in the way
    // of loading.
    const std::string address = url("/img/ad1.jpg?v=2");
    BannerImageView* first = banner();
    first->loadBannerUrl(address);
    ASSERT_TRUE(harness.runUntil([&] { return shows(first); }));
    EXPECT_TRUE(eng::FileUtils::getInstance()->isFileExist(BannerImageView::getPathFileOfLik(address)));

    BannerImageView* second = banner();
    second->loadBannerUrl(address);
    EXPECT_TRUE(shows(second));  // at once, from the file
    // Gives an unwanted second request time to reach the server before the count is checked.
    harness.runFrames(5);
    EXPECT_EQ(server.requests().size(), 1u);

    // The file name comes from the address's hash: nothing of the address reaches the path.
    const std::string path = BannerImageView::getPathFileOfLik("http://x/../../etc/ad.png");
    EXPECT_EQ(path.find(".."), std::string::npos);
    // The two addresses differ just in the host, and that is enough for separate files.
    EXPECT_NE(path, BannerImageView::getPathFileOfLik("http://y/../../etc/ad.png"));
}

TEST_F(Banner, AddressesThatAreNeverFetched)
{
    status = 404;
    BannerImageView* b = banner();
    b->loadBannerUrl("");
    b->loadBannerUrl("ads/banner1.png");              // no "http"
    b->loadBannerUrl("file:///etc/passwd?http");      // "http" inside, but not a web link
    b->loadBannerUrl(url("/missing.png"));            // fetched, fails: the picture stays
    // The wait ends when the request arrives, which is before the view has dealt with the reply;
    // the ten frames after it leave time for that.
    ASSERT_TRUE(harness.runUntil([&] { return server.requests().size() == 1; }));
    harness.runFrames(10);
    EXPECT_FALSE(shows(b));
    // The body of a failed reply must not be stored, or a later load would take it for the
    // picture.
    EXPECT_FALSE(eng::FileUtils::getInstance()->isFileExist(BannerImageView::getPathFileOfLik(url("/missing.png"))));
}

TEST_F(Banner, TouchOpensOnlyWebLinks)
{
    std::vector<std::string> launched;  // never a real browser
    eng::Device::setUrlLauncher([&](const std::string& link) {
        launched.push_back(link);
        return true;
    });
    eng::PlatformEvents::instance().startRecording();
    BannerImageView* b = banner();
    // No picture is loaded here, so the button gets its size by hand to give the tap something to
    // hit.
    b->getButton()->setContentSize(eng::Size(300, 100));
    b->setBannerLik("javascript:alert(1)");
    harness.tap({667, 375});
    b->setBannerLik("https://example.invalid/promo");
    harness.tap({667, 375});
    // The refused link is reported as an event and never reaches the launcher, whose list below
    // holds just the web link.
    EXPECT_EQ(eng::PlatformEvents::instance().details("openURLRefused"),
              std::vector<std::string>{"javascript:alert(1)"});
    EXPECT_EQ(launched, std::vector<std::string>{"https://example.invalid/promo"});
    EXPECT_EQ(clicks(), 0);

    b->setTouchEnable(false);
    // The banner still holds the web link from before, so an unchanged count of 1 comes from the
    // disabled touch alone.
    harness.tap({667, 375});
    EXPECT_EQ(launched.size(), 1u);
}

}  // namespace
