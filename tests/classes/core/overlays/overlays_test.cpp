// The screen overlays on the headless harness: the signal indicator's count, levels and keep-alive
// pings against the manual clock, the news banner's layout by measured label widths and its scroll,
// and the light sweep's passes.
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMClippingNodeSword.h"
#include "Classes/core/GMClippingText.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMReconnectBase.h"
#include "Classes/core/GMSignalPing.h"
#include "engine/base/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Pings are counted by finding this exact log line, so a change to the logged wording or to the
// ping's fields makes pings() return 0 although pings are still sent.
constexpr char kPingLine[] = "send to Smartfox - base :: 1  MID  1  ELEMENT  1000";

// Loads the sheet the overlays take their pictures from (decoded on a worker, completed on a
// later frame).
void loadResSheet(eng::TestHarness& harness)
{
    // The flags are shared and captured by value because the callback can outlive this call: if
    // the wait below gives up, the function returns while the load may still complete. References
    // to locals would then dangle.
    auto done = std::make_shared<bool>(false), loaded = std::make_shared<bool>(false);
    GMImageManager::getInstance()->load_plist(std::string(kKeyRes) + ".plist", kKeyRes,
                                              [done, loaded](const std::string&, const std::string&, bool ok) {
                                                  *done = true;
                                                  *loaded = ok;
                                              });
    // A fatal assertion leaves only this function, not SetUp(), which goes on to create the scene.
    // After a failure here, later picture checks fail as well.
    ASSERT_TRUE(harness.runUntil([done] { return *done; }));
    ASSERT_TRUE(*loaded) << "the build writes the " << kKeyRes << " sheet into the resource folder";
}

class Overlays : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mState is static and outlives each indicator, so a level left by one test would be the
        // starting level of the next.
        GMSignalPing::mState = 0;
        loadResSheet(harness);
        scene = eng::Scene::create();
        harness.enterScene(scene.get());
    }
    void TearDown() override { GMSignalPing::mState = 0; }

    int pings() const { return harness.countLogLines(kPingLine); }
    // Read from the reconnection object, on the same millisecond scale as now(), so the two can be
    // compared directly under the harness's clock.
    int64_t stamp() const { return GMReconnectBase::getInstance()->getTimeEnterBackground(); }
    int64_t now() const { return eng::Clock::monotonicMillis(); }

    // The level whose picture the indicator shows, -1 for none.
    static int shownLevel(GMSignalPing* indicator)
    {
        // Compares the displayed frame with res_wifi_0 to res_wifi_3. A frame the sheet lacks is
        // skipped, so a missing picture ends in -1 and not in a crash.
        for (int level = 0; level <= 3; ++level) {
            const std::string name = "res_wifi_" + std::to_string(level) + ".png";
            eng::SpriteFrame* frame = GMImageManager::getInstance()->spriteFrame(kKeyRes, name);
            if (frame && indicator->getPicture()->isFrameDisplayed(frame)) return level;
        }
        return -1;
    }

    GMSignalPing* addIndicator()
    {
        GMSignalPing* indicator = GMSignalPing::create();
        scene->addChild(indicator);
        return indicator;
    }

    // The harness is declared before the scene, so it is destroyed after it; the scene's last
    // reference goes while the harness still exists.
    eng::TestHarness harness;
    eng::RefPtr<eng::Scene> scene;
};

TEST_F(Overlays, ReplyStopsTheCountKeepsTheLevelAndThePingFollowsFiveSecondsLater)
{
    struct Case
    {
        double replyAt;
        int level;
    };
    // The level is the number of whole seconds waited for the reply: 0.5 s gives 0, 1.5 s gives 1,
    // 2.5 s gives 2. Each case resets the shared level and the log, so its ping count starts again
    // from nothing.
    for (Case c : {Case{0.5, 0}, Case{1.5, 1}, Case{2.5, 2}}) {
        SCOPED_TRACE(c.replyAt);
        GMSignalPing::mState = 0;
        harness.clearLog();
        GMSignalPing* indicator = addIndicator();
        EXPECT_EQ(pings(), 1) << "a ping as soon as it is made";
        EXPECT_EQ(stamp(), now()) << "and the reconnection clock restamped";

        harness.advance(c.replyAt);
        indicator->resetSignal();
        EXPECT_EQ(GMSignalPing::mState, c.level);
        EXPECT_EQ(shownLevel(indicator), c.level);
        EXPECT_FALSE(indicator->isCounting());

        // Stops 0.1 s short of the five-second delay, to show that neither a ping nor a level
        // change comes early.
        harness.advance(4.9);
        EXPECT_EQ(pings(), 1);
        EXPECT_EQ(GMSignalPing::mState, c.level) << "the level stays while nothing is counted";
        const int64_t beforeNext = stamp();

        // Covers the missing 0.1 s plus two frames, because the timer fires on a frame and not
        // exactly at 5 s. The slack stays small so that the restarted count is still under 0.1 s
        // below.
        harness.advance(0.1 + 2 * eng::TestHarness::kFrameSeconds);
        EXPECT_EQ(pings(), 2) << "5 s after the reply";
        EXPECT_GT(stamp(), beforeNext);
        EXPECT_TRUE(indicator->isCounting());
        EXPECT_LT(indicator->getElapsed(), 0.1f) << "the new ping restarts the count";
        EXPECT_EQ(GMSignalPing::mState, 0);
        EXPECT_EQ(shownLevel(indicator), 0);
        // An indicator left in the scene would keep pinging and writing the shared level during
        // the next case.
        indicator->removeFromParent();
    }
}

TEST_F(Overlays, WithoutRepliesTheLevelReachesThreeAndTheCheckPingsEveryFiveSeconds)
{
    GMSignalPing* indicator = addIndicator();
    const int64_t firstStamp = stamp();
    struct Step
    {
        double at;  // seconds since the indicator was made
        int level;
        int pings;
    };
    double t = 0;
    // The samples sit 0.1 s either side of a threshold, so frame rounding cannot decide the
    // result. One ping at creation plus those at 5, 10 and 15 s makes the four expected at 15.1 s.
    for (Step s : {Step{0.9, 0, 1}, Step{1.1, 1, 1}, Step{2.1, 2, 1}, Step{3.1, 3, 1}, Step{4.9, 3, 1},
                   Step{5.1, 3, 2}, Step{9.9, 3, 2}, Step{10.1, 3, 3}, Step{15.1, 3, 4}}) {
        // Step times are absolute while advance() takes a difference: going from 4.9 to 5.1 moves
        // the clock by 0.2 s.
        harness.advance(s.at - t);
        t = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_EQ(GMSignalPing::mState, s.level);
        EXPECT_EQ(shownLevel(indicator), s.level);
        EXPECT_EQ(pings(), s.pings);
    }
    EXPECT_EQ(stamp(), firstStamp) << "the check's pings leave the reconnection clock alone";
    EXPECT_NEAR(indicator->getElapsed(), 15.1, 0.05) << "and do not restart the count";
}

TEST_F(Overlays, ANewIndicatorStartsAtTheSharedLevel)
{
    addIndicator();
    // Just past the three-second mark, so the shared level has reached its maximum.
    harness.advance(3.2);
    ASSERT_EQ(GMSignalPing::mState, 3);

    // The next screen's indicator: the last level's picture until its own count says otherwise.
    eng::RefPtr<eng::Scene> next = eng::Scene::create();
    harness.enterScene(next.get());
    GMSignalPing* second = GMSignalPing::create();
    // Checked before the indicator joins the scene, while its own count has not yet run. One frame
    // later the count, still under a second, brings the level down to 0.
    EXPECT_EQ(shownLevel(second), 3);
    next->addChild(second);
    harness.runFrames(1);
    EXPECT_EQ(GMSignalPing::mState, 0);
    EXPECT_EQ(shownLevel(second), 0);

    // Levels past 3 are ignored.
    second->setSignalState(4);
    EXPECT_EQ(GMSignalPing::mState, 0);
}

TEST_F(Overlays, BaseScreenPlacesTheIndicatorAndHidesItAtTheOrigin)
{
    struct Probe : GMBaseScene
    {
        static Probe* create()
        {
            auto* p = new Probe();
            return eng::autoreleaseIfInitialized(p, p->init());
        }
    };
    // A position of exactly zero means "hidden", yet the indicator is still created, added and
    // placed, so getSignalPing() is not null in either case.
    for (eng::Vec2 at : {eng::Vec2(150.03f, 694.05f), eng::Vec2::ZERO}) {
        Probe* screen = Probe::create();
        screen->addSignalPing(at);
        GMSignalPing* indicator = screen->getSignalPing();
        ASSERT_NE(indicator, nullptr);
        EXPECT_EQ(indicator->getParent(), screen);
        EXPECT_EQ(indicator->getLocalZOrder(), kZoderShadowExtend - 10);
        EXPECT_EQ(indicator->getPosition(), at);
        EXPECT_EQ(indicator->isVisible(), !(at == eng::Vec2::ZERO));
    }
}

// ---- news banner ----

class NewsBanner : public Overlays
{
protected:
    // The container's x is measured from the banner's centre, so the right edge is at 300 and the
    // left edge at -300.
    static constexpr float kWidth = 600.0f;

    GMClippingText* makeBanner()
    {
        eng::Sprite* background = eng::Sprite::create();
        background->setContentSize(eng::Size(kWidth, 40.0f));
        GMClippingText* banner = GMClippingText::create();
        banner->initWithSpriteBG(background);
        scene->addChild(banner);
        return banner;
    }
    // Measures with the font and size the banner is expected to use, so the expected positions
    // hold whatever the font's metrics are. A change of either in the banner must be repeated
    // here.
    static float measured(const std::string& text)
    {
        return eng::Label::createWithTTF(text, kFontSystem3Medium, 24)->getContentSize().width;
    }
    static std::vector<eng::Label*> labels(GMClippingText* banner)
    {
        std::vector<eng::Label*> out;
        // A child that is not a label becomes a null entry and is not skipped, so an unexpected
        // child shows up in the count and in the null check.
        for (eng::Node* child : banner->getContainer()->getChildren()) out.push_back(dynamic_cast<eng::Label*>(child));
        return out;
    }
};

TEST_F(NewsBanner, ItemsAreLaidOutByMeasuredWidthsInTheirTextColours)
{
    GMClippingText* banner = makeBanner();
    ASSERT_EQ(banner->getContentSize(), eng::Size(kWidth, 40.0f));
    // Between them the two items fill each of the four text fields once, which ties each colour to
    // its field. Empty texts get no label and take no room.
    const std::vector<GMClippingTextData> items = {{"Tin moi", "", "", "Thang lon"}, {"", "Ba", "Mot", ""}};
    banner->runWithData(items);

    struct Expected
    {
        const char* text;
        float x;
        eng::Color4B colour;
    };
    const float a = measured("Tin moi"), b = measured("Thang lon"), c = measured("Ba"), d = measured("Mot");
    // Each text is followed by 8 points and each item by 16 more. With widths a = 80 and b = 100,
    // the second item starts at 80 + 8 + 100 + 8 + 16 = 212.
    const float second = a + 8 + b + 8 + 16;
    const std::vector<Expected> expected = {{"Tin moi", 0, {227, 137, 61, 255}},
                                            {"Thang lon", a + 8, {255, 0, 68, 255}},
                                            {"Ba", second, {194, 0, 250, 255}},
                                            {"Mot", second + c + 8, {181, 126, 252, 255}}};
    const std::vector<eng::Label*> shown = labels(banner);
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        ASSERT_NE(shown[i], nullptr);
        EXPECT_EQ(shown[i]->getString(), expected[i].text);
        EXPECT_FLOAT_EQ(shown[i]->getPositionX(), expected[i].x);
        EXPECT_EQ(shown[i]->getAnchorPoint(), eng::Vec2(0.0f, 0.5f));
        EXPECT_EQ(shown[i]->getTextColor(), expected[i].colour);
    }

    // The total runs from the right edge to past the left edge at 100 points per second, jumps
    // back and rests for a second.
    const float total = second + c + 8 + d + 8 + 16;
    eng::Node* container = banner->getContainer();
    EXPECT_FLOAT_EQ(container->getPositionX(), kWidth / 2);
    harness.advance(1.0);
    EXPECT_NEAR(container->getPositionX(), kWidth / 2 - 100, 2.0);
    const double pass = (total + kWidth) / 100.0;
    // Lands 0.05 s before the end of the pass, about 5 points short of the final position, hence
    // the tolerance of 8.
    harness.advance(pass - 1.0 - 0.05);
    EXPECT_NEAR(container->getPositionX(), -kWidth / 2 - total, 8.0);
    // Steps over the jump, to about 0.05 s into the rest; the next step reaches about 0.85 s,
    // still inside the one-second rest.
    harness.advance(0.1);
    EXPECT_FLOAT_EQ(container->getPositionX(), kWidth / 2);
    harness.advance(0.8);
    EXPECT_FLOAT_EQ(container->getPositionX(), kWidth / 2) << "resting";
    // About 1.85 s after the jump, so the container has been moving for 0.85 s and has covered
    // some 85 points, well over the 50 required.
    harness.advance(1.0);
    EXPECT_LT(container->getPositionX(), kWidth / 2 - 50) << "and off again";

    // A new run replaces the old labels.
    banner->runWithText("Bao tri");
    ASSERT_EQ(labels(banner).size(), 1u);
    EXPECT_EQ(labels(banner)[0]->getTextColor(), eng::Color4B(69, 178, 186, 255));
    // Exactly one action means the old scroll was stopped; two together would both move the
    // container.
    EXPECT_EQ(container->getNumberOfRunningActions(), 1u);
}

TEST_F(NewsBanner, AnEmptyListStillScrollsAndABannerWithoutPictureDoesNothing)
{
    GMClippingText* banner = makeBanner();
    // Fills the banner first, so that the empty list has a label to clear.
    banner->runWithData({{"x", "", "", ""}});
    banner->runWithData({});
    EXPECT_TRUE(labels(banner).empty());
    eng::Node* container = banner->getContainer();
    EXPECT_EQ(container->getNumberOfRunningActions(), 1u);
    // With no items the total is 0 and a pass covers 600 points in 6 s. After 3 s the container
    // has gone from 300 to 0.
    harness.advance(kWidth / 2 / 100.0);  // half of the W / 100 s pass
    EXPECT_NEAR(container->getPositionX(), 0.0f, 2.0);

    GMClippingText* bare = GMClippingText::create();
    // Without a background no container is made, so each call after this one has to cope with its
    // absence and add no child.
    bare->initWithSpriteBG(nullptr);
    bare->runWithText("x");
    bare->runWithData({{"a", "b", "c", "d"}});
    bare->setOpacity(10);
    EXPECT_EQ(bare->getContainer(), nullptr);
    EXPECT_EQ(bare->getChildrenCount(), 0u);

    banner->setOpacity(90);
    EXPECT_EQ(banner->getBackground()->getOpacity(), 90);
    EXPECT_EQ(banner->getOpacity(), 255) << "only the background fades";
}

TEST(NewsItems, PushRecordsAreReadFourFieldsEachAndEmptyItemsDropped)
{
    // Records at 0x02, fields at 0x01; a short record reads its missing texts as empty.
    const std::vector<GMClippingTextData> items =
        GMClippingTextData::readList("A\x01\x01\x01" "B\x02\x01\x01\x01\x02" "C\x01" "D");
    // Record one is A, empty, empty, B; record two has four empty fields and is dropped; record
    // three holds only C and D. The literal is split after the escapes because B, C and D are hex
    // digits: "\x01B" would be read as the single byte 0x1B.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].mText1, "A");
    EXPECT_EQ(items[0].mText4, "B");
    EXPECT_TRUE(items[0].mText2.empty() && items[0].mText3.empty());
    EXPECT_EQ(items[1].mText1, "C");
    EXPECT_EQ(items[1].mText2, "D");
    EXPECT_TRUE(GMClippingTextData::readList("").empty());
}

// ---- light sweep ----

TEST_F(Overlays, TheSweepCrossesThePictureByItsKind)
{
    constexpr float w = 200.0f;
    struct Sample
    {
        double at;
        float x;
    };
    struct Case
    {
        int kind;
        std::vector<Sample> samples;  // move 2 s, pause 5 s
    };
    // A pass takes 2 s and the pause 5 s, so the second pass runs from 7 to 9 s. TYPE_REVERSE
    // waits at the far side, comes back, and sets off again at 9 s without a pause, being at 0 at
    // 10 s. The two sequence kinds jump back to their starting side after each pass and wait
    // there; they are sampled at 2.1 and 9.1 s to keep clear of the jump.
    const std::vector<Case> cases = {
        {GMClippingNodeSword::TYPE_REVERSE, {{0, -w}, {1, 0}, {2, w}, {4, w}, {8, 0}, {9, -w}, {10, 0}}},
        {GMClippingNodeSword::TYPE_SEQUENCE_LEFT, {{0, -w}, {1, 0}, {2.1, -w}, {6.9, -w}, {8, 0}, {9.1, -w}}},
        {GMClippingNodeSword::TYPE_SEQUENCE_RIGHT, {{0, w}, {1, 0}, {2.1, w}, {6.9, w}, {8, 0}, {9.1, w}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        eng::Sprite* picture = eng::Sprite::create();
        picture->setContentSize(eng::Size(w, 60.0f));
        GMClippingNodeSword* sweep = GMClippingNodeSword::create();
        sweep->initWith2Sprite(picture, 2.0f, 5.0f, c.kind);
        scene->addChild(sweep);
        ASSERT_NE(sweep->getSword(), nullptr);
        // The picture itself serves as the stencil, so the moving light shows only within its
        // shape.
        EXPECT_EQ(sweep->getStencil(), picture);
        EXPECT_EQ(sweep->getContentSize(), picture->getContentSize());
        double t = 0;
        for (Sample s : c.samples) {
            harness.advance(s.at - t);
            t = s.at;
            // The light covers 400 points in 2 s, so a tolerance of 4 points allows for 0.02 s of
            // frame rounding.
            EXPECT_NEAR(sweep->getSword()->getPositionX(), s.x, 4.0) << "at " << s.at;
            EXPECT_EQ(sweep->getSword()->getPositionY(), 0.0f);
        }
        sweep->removeFromParent();
    }

    // Another kind starts nothing.
    eng::Sprite* picture = eng::Sprite::create();
    picture->setContentSize(eng::Size(w, 60.0f));
    GMClippingNodeSword* still = GMClippingNodeSword::create();
    // Kind 7 is none of the three used above: the light is still created, but no action runs on
    // it.
    still->initWith2Sprite(picture, 2.0f, 5.0f, 7);
    ASSERT_NE(still->getSword(), nullptr);
    EXPECT_EQ(still->getSword()->getNumberOfRunningActions(), 0u);
}

}  // namespace
