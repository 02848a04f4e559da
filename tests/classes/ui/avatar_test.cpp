// Round avatars: built-in and empty avatars, Facebook pictures fetched once from the loopback
// HTTPS server with the test CA and read from the file afterwards, ids that are not numbers
// refused, failed and stale replies, and the URL-named cache files.
#include <filesystem>
#include <set>

#include "Classes/core/GMDeploySettings.h"
#include "Classes/ui/GMAvartarCircles.h"
#include "Classes/ui/GMUrlFileCache.h"
#include "KitFixture.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Image.h"
#include "engine/scene/Sprite.h"
#include "support/HeadlessCanvas.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempFolder.h"

namespace {

using kittest::KitFixture;
using testsupport::LoopbackHttpServer;

// A 40 x 20 PNG, so the 130 x 130 scaling shows in both axes.
std::string picturePng() { return testsupport::solidPngBytes(40, 20, 0x3366ccff); }

// Puts a loopback picture server behind the avatar code. The server's handler reads png and status
// through this at each request, so a test picks the next reply by assigning status before it asks
// for a picture.
struct AvatarTest : KitFixture
{
    std::string png = picturePng();
    int status = 200;
    std::unique_ptr<LoopbackHttpServer> server;
    testsupport::TempFolder settingsFolder;

    void SetUp() override
    {
        KitFixture::SetUp();
        server = std::make_unique<LoopbackHttpServer>(
            [this](const LoopbackHttpServer::Request&) {
                LoopbackHttpServer::Reply reply;
                reply.status = status;
                // The content type stays image/png for failures too, so the status and the body
                // are what tell a good reply from a bad one.
                reply.body = status == 200 ? png : "not found";
                reply.contentType = "image/png";
                return reply;
            },
            true);
        eng::network::HttpClient::getInstance()->setSslCaFile(LoopbackHttpServer::testCaFile());
        // The port is known once the server exists, so the host setting has to be written after
        // it.
        usePictureHost("127.0.0.1:" + std::to_string(server->port()));
    }
    // HttpClient is a single shared instance, so the test CA set in SetUp would otherwise stay in
    // force for the tests that run after this one.
    void TearDown() override { eng::network::HttpClient::getInstance()->setSslCaFile(""); }

    // Hands the host over through a real settings file that GMDeploySettings loads. The text is
    // spliced into the XML unescaped, so it must not hold characters such as & or <.
    void usePictureHost(const std::string& host)
    {
        testsupport::writeFile(settingsFolder / "deploy.plist",
                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                               "<key>facebook_picture_host</key><string>" + host + "</string></dict></plist>\n");
        ASSERT_TRUE(Singleton<GMDeploySettings>::getInstance()->load(settingsFolder / "deploy.plist"));
    }
    GMAvartarCircles* avatar()
    {
        GMAvartarCircles* a = GMAvartarCircles::create();
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_NE(a, nullptr);
        scene->addChild(a);
        return a;
    }
    // Counts requests that reached the server, not replies the client has handled. A test that
    // checks the effect of a reply has to run more frames afterwards.
    bool waitForRequests(size_t n)
    {
        return harness.runUntil([&] { return server->requests().size() >= n; });
    }
    static void expectShownAt130(GMAvartarCircles* a)
    {
        eng::Node* shown = a->getShownAvatar();
        ASSERT_NE(shown, nullptr);
        // The drawn size is the content size times the scale on each axis: the 40 x 20 picture
        // needs 3.25 across and 6.5 down to measure 130 both ways. The single child checked below
        // shows that a new avatar replaces the old one instead of piling up on it.
        EXPECT_FLOAT_EQ(shown->getContentSize().width * shown->getScaleX(), 130.0f);
        EXPECT_FLOAT_EQ(shown->getContentSize().height * shown->getScaleY(), 130.0f);
        EXPECT_EQ(a->getAvatarHolder()->getChildrenCount(), 1u);
    }
};

TEST_F(AvatarTest, MaskIsTheRoundBackdropAndBuiltInAvatarsShowByNumber)
{
    GMAvartarCircles* a = avatar();
    ASSERT_NE(a->getStencil(), nullptr);
    EXPECT_EQ(a->getStencil()->getParent(), a) << "the mask is also drawn as the backdrop";
    EXPECT_EQ(a->getContentSize(), a->getStencil()->getContentSize());
    EXPECT_FLOAT_EQ(a->getAlphaThreshold(), 0.005f);
    EXPECT_EQ(a->getShownAvatar(), nullptr);

    a->setAvartarByServerIndex("5");
    // The index is padded to four digits in the frame name, so "5" has to show avartar0005.png.
    // Comparing sprite frames tells which picture is up, which the size check cannot.
    auto* builtIn = dynamic_cast<eng::Sprite*>(a->getShownAvatar());
    ASSERT_NE(builtIn, nullptr);
    EXPECT_EQ(builtIn->getSpriteFrame(), Singleton<GMImageManager>::getInstance()->spriteFrame(kKeySysDialog, "avartar0005.png"));
    expectShownAt130(a);

    // An empty index takes the shown avatar away and asks the server for nothing.
    a->setAvartarByServerIndex("");
    EXPECT_EQ(a->getShownAvatar(), nullptr);
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(AvatarTest, FacebookPictureDownloadsOnceThenComesFromTheFile)
{
    GMAvartarCircles* first = avatar();
    // The fb prefix marks a Facebook id and is dropped: the digits after it go into the request
    // path and into the name of the saved file.
    first->setAvartarByServerIndex("fb100004567");
    ASSERT_TRUE(harness.runUntil([&] { return first->getShownAvatar() != nullptr; }));
    ASSERT_EQ(server->requests().size(), 1u);
    EXPECT_EQ(server->requests()[0].method, "GET");
    EXPECT_EQ(server->requests()[0].target, "/v2.8/100004567/picture?type=large");
    const std::string file = harness.writablePath() + "100004567.png";
    EXPECT_TRUE(std::filesystem::exists(file));
    expectShownAt130(first);

    // No frame runs between setting the id and the check, so this passes only if the picture is
    // read from the file within the call. The frames after it give a stray second request time to
    // reach the server.
    GMAvartarCircles* second = avatar();
    second->setAvartarByServerIndex("fb100004567");
    expectShownAt130(second);  // at once, from the file
    harness.runFrames(3);
    EXPECT_EQ(server->requests().size(), 1u) << "no second download";
}

TEST_F(AvatarTest, IdsThatAreNotNumbersResetTheAvatarAndFetchNothing)
{
    GMAvartarCircles* a = avatar();
    // The texts try a climb out of the folder, a plain and an encoded slash, a space, a query and
    // letters. Avatar 3 is put up before each one, so an empty holder afterwards proves that the
    // refusal clears the old picture and does not just skip the new one.
    for (const char* text : {"fb../../settings", "fb12/34", "fb12%2F34", "fb 12", "fb12?x=1", "fbabc"})
    {
        SCOPED_TRACE(text);
        a->setAvartarByServerIndex("3");
        ASSERT_NE(a->getShownAvatar(), nullptr);
        a->setAvartarByServerIndex(text);
        EXPECT_EQ(a->getShownAvatar(), nullptr);
    }
    // Length is limited as well as content: 32 digits pass and 33 do not.
    EXPECT_FALSE(GMAvartarCircles::isFacebookId(std::string(33, '7')));
    EXPECT_TRUE(GMAvartarCircles::isFacebookId(std::string(32, '7')));
    harness.runFrames(3);
    EXPECT_TRUE(server->requests().empty());
    // Bare file names are gathered from the writable folder and its subfolders, so a file saved
    // under a refused id is found whichever of them it landed in.
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(harness.writablePath()))
        files.insert(entry.path().filename().string());
    EXPECT_EQ(files.count("settings"), 0u);
    EXPECT_EQ(files.count("settings.png"), 0u);
}

TEST_F(AvatarTest, FailedOrStaleRepliesLeaveTheAvatarAsItIs)
{
    GMAvartarCircles* a = avatar();
    status = 404;
    a->setAvartarByServerIndex("2");
    a->setAvartarByServerIndex("fb42");
    // At this point the request has arrived but its reply may still be on the way, hence the extra
    // frames and the timed wait before the checks. Avatar 2 has to stay up the whole time, and the
    // 404 must leave no 42.png.
    ASSERT_TRUE(waitForRequests(1));
    harness.runFrames(5);
    // The failed reply must have arrived by now; give it a bounded moment more.
    harness.runUntil([] { return false; }, 0.3);
    auto* shown = dynamic_cast<eng::Sprite*>(a->getShownAvatar());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getSpriteFrame(), Singleton<GMImageManager>::getInstance()->spriteFrame(kKeySysDialog, "avartar0002.png"));
    EXPECT_FALSE(std::filesystem::exists(harness.writablePath() + "42.png"));

    // The seat gets another player's built-in avatar before the picture arrives: the picture is
    // kept in its file but not shown over the newer avatar.
    status = 200;
    a->setAvartarByServerIndex("fb43");
    a->setAvartarByServerIndex("7");
    // The saved file is the sign that the late reply was handled. Two more frames then give the
    // picture a chance to appear wrongly over avatar 7.
    ASSERT_TRUE(harness.runUntil([&] { return std::filesystem::exists(harness.writablePath() + "43.png"); }));
    harness.runFrames(2);
    shown = dynamic_cast<eng::Sprite*>(a->getShownAvatar());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getSpriteFrame(), Singleton<GMImageManager>::getInstance()->spriteFrame(kKeySysDialog, "avartar0007.png"));
}

TEST_F(AvatarTest, RemovedAvatarSurvivesUntilItsReply)
{
    // Removal drops the scene's reference, so this one keeps the avatar readable by the test. The
    // picture still has to be set on it when the reply comes, although it has no parent by then.
    eng::RefPtr<GMAvartarCircles> kept;
    {
        GMAvartarCircles* a = avatar();
        a->setAvartarByServerIndex("fb77");
        kept = a;
        a->removeFromParent();
    }
    ASSERT_TRUE(harness.runUntil([&] { return kept->getShownAvatar() != nullptr; }));
    EXPECT_EQ(kept->getParent(), nullptr);
}

TEST(UrlFileCache, FilesAreNamedByTheHashOfTheWholeUrl)
{
    eng::TestHarness harness;
    // The first two differ in the query alone, the third in host and folder but not in the last
    // segment, and the fourth carries dot segments. Four entries in the set mean that no two share
    // a file.
    const std::string a = GMUrlFileCache::pathForUrl("https://cdn.test/icons/a.png?v=1");
    const std::string b = GMUrlFileCache::pathForUrl("https://cdn.test/icons/a.png?v=2");
    const std::string c = GMUrlFileCache::pathForUrl("https://other.test/x/a.png?v=1");
    const std::string evil = GMUrlFileCache::pathForUrl("https://cdn.test/../../../etc/passwd");
    std::set<std::string> all{a, b, c, evil};
    EXPECT_EQ(all.size(), 4u) << "URLs that share a last segment keep their own files";
    const std::string folder = harness.writablePath() + GMUrlFileCache::kFolder;
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    for (const std::string& path : all)
    {
        // Searching backwards from position 0 can match at the very start only, which makes this a
        // prefix test.
        ASSERT_EQ(path.rfind(folder, 0), 0u) << path;
        const std::string name = path.substr(folder.size());
        EXPECT_EQ(name.size(), 64u + 4u) << name;
        // A name is 64 lowercase hex digits plus ".png", 68 characters. The first character
        // outside the hex set must therefore be the dot at position 64, which rules out any piece
        // of the URL in the name.
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), 64u) << name;
        EXPECT_EQ(name.substr(64), ".png");
    }
    EXPECT_EQ(GMUrlFileCache::pathForUrl("https://cdn.test/icons/a.png?v=1"), a) << "stable";
    EXPECT_EQ(GMAvartarCircles::getPathFileOfLink("https://cdn.test/icons/a.png?v=1"), a);
    // SHA-256 of the empty text, a known vector.
    EXPECT_EQ(GMUrlFileCache::hashHex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST_F(AvatarTest, DownloadSavesOnlyPicturesFromSuccessfulReplies)
{
    struct Case
    {
        const char* name;
        int status;
        std::string body;
        bool saved;
    };
    // The 404 carries a valid picture, so the status alone must refuse it; the last two succeed
    // with 200, so there the body must be what refuses them.
    const Case cases[] = {
        {"picture", 200, png, true},
        {"not found", 404, png, false},
        {"not a picture", 200, "<html>oops</html>", false},
        {"empty body", 200, "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer one(
            [&c](const LoopbackHttpServer::Request&) {
                LoopbackHttpServer::Reply reply;
                reply.status = c.status;
                reply.body = c.body;
                return reply;
            },
            true);
        // The case name in the query gives each case its own hash and so its own file, and a
        // picture saved earlier cannot pass for a later result. The name is encoded because "not
        // found" holds a space, which becomes %20.
        const std::string url = one.baseUrl() + "/icons/a.png?case=" + GMUrlFileCache::percentEncode(c.name);
        const std::string path = GMUrlFileCache::pathForUrl(url);
        int calls = 0;
        bool saved = false;
        GMUrlFileCache::download(url, path, [&](bool ok) {
            ++calls;
            saved = ok;
        });
        ASSERT_TRUE(harness.runUntil([&] { return calls > 0; }));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(std::filesystem::exists(path), c.saved);
        // The .part file must be gone after a refusal as well as after a success.
        EXPECT_FALSE(std::filesystem::exists(path + ".part"));
        if (c.saved)
        {
            eng::Image back;
            EXPECT_TRUE(back.initWithImageFile(path));
            EXPECT_EQ(back.getWidth(), 40);
        }
    }
}

TEST(UrlFileCache, PercentEncodingKeepsOnlyUnreservedBytes)
{
    // A percent sign is encoded like any other reserved byte, so "%2F" turns into "%252F": text
    // must go through here once, not twice. Encoding works on bytes, which is why the two UTF-8
    // bytes of "đ" give two escapes.
    const std::pair<const char*, const char*> cases[] = {
        {"100004567", "100004567"}, {"a-b_c.d~", "a-b_c.d~"}, {"../x", "..%2Fx"},
        {"a b?c=d&e#f", "a%20b%3Fc%3Dd%26e%23f"}, {"%2F", "%252F"}, {"đ", "%C4%91"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(GMUrlFileCache::percentEncode(in), out) << in;
}

}  // namespace
