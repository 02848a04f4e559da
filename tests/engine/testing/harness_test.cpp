/*
 * Exercises the test harness against the engine it starts: frame timing, waiting on other threads,
 * log capture, node searches, the list of empty pictures, touches and teardown. A test builds a
 * harness before it touches the engine, puts a scene into it where one is needed, drives frames or
 * touches, and then reads the result through the harness or the engine's own singletons. The
 * clock, log, search paths and scheduler are shared engine state, so the tests depend on the
 * harness resetting them between instances.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/HasText.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

using namespace eng;

namespace {

// Carries text through HasText without a label or a font, so the text search can be tested on the
// interface alone.
class Caption : public Node, public HasText
{
public:
    static Caption* create(const std::string& text)
    {
        auto* c = new Caption();
        c->mText = text;
        return autoreleaseIfInitialized(c, true);
    }
    std::string getShownText() const override { return mText; }

private:
    std::string mText;
};

}  // namespace

TEST(TestHarness, FramesMoveTheClockByTheSameWholeMilliseconds)
{
    TestHarness h;
    int64_t wall = Clock::wallMillis(), mono = Clock::monotonicMillis();
    h.runFrames(1);
    // A sixtieth of a second is 16.67 ms and comes out as 17. The third frame ends at exactly 50,
    // so rounding applies to the running total and not to the single frame.
    EXPECT_EQ(Clock::monotonicMillis() - mono, 17);
    h.runFrames(2);
    EXPECT_EQ(Clock::monotonicMillis() - mono, 50);
    // This is 57 more frames, 60 in all, which must come to 1000 ms. Adding 17 ms per frame would
    // give 1020.
    h.advance(1.0 - 3.0 / 60.0);
    EXPECT_EQ(h.framesRun(), 60u);
    EXPECT_EQ(Clock::monotonicMillis() - mono, 1000);
    EXPECT_EQ(Clock::wallMillis() - wall, 1000);
    // A long run must not drift: 480 s adds 480000 ms to the 1000 already passed.
    h.advance(480.0);
    EXPECT_EQ(Clock::monotonicMillis() - mono, 481000);
    EXPECT_EQ(h.director()->getTotalFrames(), h.framesRun());
}

TEST(TestHarness, AFrameOfItsOwnLengthMovesTheClockByItBetweenFramesOfASixtieth)
{
    TestHarness h;
    int64_t mono = Clock::monotonicMillis();
    float seen = 0;
    eng::Scene* scene = eng::Scene::create();
    h.enterScene(scene);
    scene->schedule([&](float dt) { seen = dt; }, "dt");
    h.runFrames(1);
    h.runFrameOf(50);
    // The first sixtieth gives 17 ms and the long frame adds its own 50. The scheduled callback
    // must also get that length as its dt, 0.05 s.
    EXPECT_EQ(Clock::monotonicMillis() - mono, 67);
    EXPECT_FLOAT_EQ(seen, 0.05f);
    // The sixtieths keep their own rounding: three of them make 50 ms, not 3 x 17.
    h.runFrames(2);
    // Three sixtieths make 50 ms and the long frame another 50.
    EXPECT_EQ(Clock::monotonicMillis() - mono, 100);
    // A frame of zero length is not counted and leaves the clock alone: the four frames are 1 + 1
    // + 2 from the calls above.
    h.runFrameOf(0);
    EXPECT_EQ(h.framesRun(), 4u);
    EXPECT_EQ(Clock::monotonicMillis() - mono, 100);
}

TEST(TestHarness, RunUntilWaitsInRealTimeWithTheClockHeld)
{
    TestHarness h;
    std::atomic<bool> replied{false};
    // A plain bool is enough because the posted function writes it on the main thread, where the
    // condition also reads it. The wait therefore has to run posted functions, or it would end
    // only at its deadline.
    bool seenOnMainThread = false;
    std::thread peer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Scheduler::performFunctionInMainThread([&] { seenOnMainThread = true; });
        replied = true;
    });
    int64_t before = Clock::monotonicMillis();
    EXPECT_TRUE(h.runUntil([&] { return seenOnMainThread; }, 5.0));
    peer.join();
    // The peer slept for 30 ms of real time, yet the engine's clock has not moved.
    EXPECT_EQ(Clock::monotonicMillis(), before);
    EXPECT_FALSE(h.runUntil([] { return false; }, 0.05));  // gives up at the deadline
}

TEST(TestHarness, CapturesTheLogAndFindsNodesByNameTypeAndText)
{
    TestHarness h;
    eng::log("GMBaseScene::push_backMasterView::%d", 1);
    eng::log("GMBaseScene::push_backMasterView::%d", 2);
    EXPECT_TRUE(h.logContains("push_backMasterView::2"));
    EXPECT_EQ(h.countLogLines("push_backMasterView"), 2);
    h.clearLog();
    EXPECT_TRUE(h.lines().empty());

    Scene* scene = Scene::create();
    Layer* panel = Layer::create();
    panel->setName("panel");
    Node* deep = Node::create();
    deep->setName("gm_toast");
    panel->addChild(deep);
    deep->addChild(Caption::create("Đăng nhập"));
    scene->addChild(panel);
    h.enterScene(scene);

    EXPECT_EQ(h.findByName("gm_toast"), deep);
    EXPECT_EQ(h.findByName("nothing"), nullptr);
    EXPECT_EQ(h.findByType<Layer>(), panel);
    // Must be an assertion that stops the test, since the next line dereferences the result.
    ASSERT_NE(h.findByText("Đăng nhập"), nullptr);
    EXPECT_EQ(h.findByText("Đăng nhập")->getParent(), deep);
    // The running scene counts itself: scene, panel, deep and the caption.
    EXPECT_EQ(h.findAllByType<Node>().size(), 4u);
    // Text is matched whole, so the first word of a caption finds nothing.
    EXPECT_EQ(h.findByText("Đăng"), nullptr);
}

TEST(TestHarness, ArtLinesAreTheEnginesOwnMissingLookupsAndUnusableFonts)
{
    TestHarness h;
    // The gap wording stands in the middle of this line and still counts as a gap, which the total
    // of 3 below relies on.
    eng::log("an earlier gap: spriteFrame not found : [a.png]");
    // Marks where the log stands now, so that the search from here leaves out the earlier gap.
    const size_t from = h.lines().size();
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nowhere.png"), nullptr);
    Label* label = Label::create();
    label->setTTFConfig(TTFConfig("fonts/none-such.ttf", 24));
    eng::log("GMBaseScene::push_backMasterView::%d", 1);

    const std::vector<std::string> gaps = h.missingArtLines(from);
    ASSERT_EQ(gaps.size(), 2u);
    EXPECT_NE(gaps[0].find("nowhere.png"), std::string::npos);
    EXPECT_NE(gaps[1].find("none-such.ttf"), std::string::npos);
    EXPECT_EQ(h.missingArtLines().size(), 3u);
    EXPECT_FALSE(TestHarness::isMissingArtLine("Label: font set [fonts/Roboto.ttf]"));
}

TEST(TestHarness, EmptyPicturesAreTheShownSpritesButtonsAndImagesWithNothingToDraw)
{
    TestHarness h;
    RefPtr<Texture2D> texture = Texture2D::createWithImage(Image(8, 8));
    Scene* scene = Scene::create();
    Node* panel = Node::create();
    panel->setName("panel");
    scene->addChild(panel);
    // Returns the child so that calls can be nested, with the inner call's result serving as the
    // parent of the outer one.
    auto add = [](Node* parent, Node* child, const std::string& name) {
        child->setName(name);
        parent->addChild(child);
        return child;
    };
    add(panel, Sprite::createWithTexture(texture.get()), "drawn");
    add(panel, Sprite::create(), "lost");
    add(panel, ui::Button::create(), "untitled");
    ui::Button* area = ui::Button::create();
    // The button keeps a size of its own, 80 by 40, instead of following its picture. With that it
    // counts as a touch area and is not listed, unlike "untitled".
    area->ignoreContentAdaptWithSize(false);
    area->setContentSize(Size(80, 40));
    add(panel, area, "touch_area");
    add(panel, ui::ImageView::create(), "blank");
    // A sized nine-patch without a picture is not listed either.
    Scale9Sprite* sized = Scale9Sprite::create();
    sized->setContentSize(Size(200, 100));
    add(panel, sized, "sized");
    // An empty holder under a picture is as lost as one at the top; one under a hidden parent
    // shows nothing, nor does a hidden or a faded-out one.
    add(add(panel, Sprite::createWithTexture(texture.get()), "frame"), Sprite::create(), "inner");
    Node* hidden = add(panel, Node::create(), "hidden");
    hidden->setVisible(false);
    add(hidden, Sprite::create(), "under_hidden");
    add(panel, Sprite::create(), "off")->setVisible(false);
    add(panel, Sprite::create(), "faded")->setOpacity(0);
    // A frameless sprite or picture widget holding parts groups them; the empty one inside is lost.
    add(add(panel, Sprite::create(), "holder"), Sprite::create(), "part");
    add(add(panel, ui::ImageView::create(), "frame_holder"), Sprite::createWithTexture(texture.get()), "shown");
    // Unnamed nodes are named by their class.
    panel->addChild(Sprite::create());
    h.enterScene(scene);

    // Paths begin at the node passed in, and the entries follow the order in which the nodes were
    // added.
    EXPECT_EQ(TestHarness::emptyPictures(panel),
              (std::vector<std::string>{"panel/lost", "panel/untitled", "panel/blank", "panel/frame/inner",
                                        "panel/holder/part", "panel/Sprite"}));
    EXPECT_EQ(TestHarness::emptyPictures(h.runningScene()).size(), 6u);
    EXPECT_TRUE(TestHarness::emptyPictures(nullptr).empty());
}

TEST(TestHarness, EachHarnessStartsFromAFreshEngine)
{
    std::string firstFolder;
    {
        TestHarness h;
        firstFolder = h.writablePath();
        h.enterScene(Scene::create());
        // The address of firstFolder is the schedule's key. The string outlives this block, so the
        // lookup in the second harness uses the very same key.
        h.director()->getScheduler()->schedule([](float) {}, &firstFolder, 1.0f, false, "left over");
        FileUtils::getInstance()->addSearchPath("/tmp/somewhere", true);
        h.runFrames(3);
    }
    // Destroying the harness removes its writable folder.
    EXPECT_FALSE(std::filesystem::exists(firstFolder));
    TestHarness h;
    EXPECT_NE(h.writablePath(), firstFolder);
    EXPECT_EQ(h.director()->getRunningScene(), nullptr);
    EXPECT_EQ(h.director()->getTotalFrames(), 0u);
    EXPECT_FALSE(h.director()->getScheduler()->isScheduled("left over", &firstFolder));
    // The path added in the block is gone and one path remains.
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths().size(), 1u);
}

TEST(TestHarness, TapAndBackReachListeners)
{
    TestHarness h;
    Scene* scene = Scene::create();
    h.enterScene(scene);
    std::vector<Vec2> ends;
    auto* l = EventListenerTouchOneByOne::create();
    // Returning true claims the touch; otherwise the listener would not be told of its end.
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchEnded = [&](Touch* t, Event*) { ends.push_back(t->getLocation()); };
    h.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    h.tap({667, 375});
    // A cancelled touch must not reach onTouchEnded, so the tap's point stays the only one
    // recorded.
    h.touchDown({1, 2}, 1);
    h.touchMove({3, 4}, 1);
    h.touchCancel({3, 4}, 1);
    EXPECT_EQ(ends, (std::vector<Vec2>{{667, 375}}));
}
