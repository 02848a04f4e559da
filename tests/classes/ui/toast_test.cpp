// Toasts: lifetime held to 1..10 s on the test clock, the end scale with and without the device
// scale, the screen's single toast and the engine-wide overlapping ones.
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMEngine.h"
#include "Classes/ui/GMToast.h"
#include "KitFixture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/Label.h"

namespace {

using kittest::KitFixture;

// Steps the test clock to just before and just after the moments that matter in a toast's life and
// reads which toasts are still on the scene and how they look. A helper creates a toast, adds it
// to the scene and then shows it. One test builds its own harness with a different frame size
// instead of using the fixture, and the last one enters a real screen to compare toasts asked of
// the screen, which replace one another, with those asked of the engine object, which pile up.
struct ToastTest : KitFixture
{
    GMToast* place(const std::string& text, float seconds, bool scaleToDevice)
    {
        GMToast* toast = GMToast::create();
        EXPECT_NE(toast, nullptr);
        scene->addChild(toast);
        toast->show(text, seconds, scaleToDevice);
        return toast;
    }
};

TEST_F(ToastTest, LifetimeIsClampedAndEndsPopTimeAfterIt)
{
    struct Case
    {
        float asked, kept;
    };
    // One request below the range, one above it and one inside it, which must come through
    // unchanged.
    for (Case c : {Case{0.5f, 1.0f}, Case{15.0f, 10.0f}, Case{3.5f, 3.5f}})
    {
        // The toast leaves the scene when its time is up; this reference keeps the object alive so
        // that its parent can still be read.
        eng::RefPtr<GMToast> toast = place("Đã lưu", c.asked, false);
        // The pop time comes on top of the clamped time: a toast asked for 15 s lives 10 s plus
        // the pop.
        const double life = GMToast::kPopSeconds + c.kept;
        // The clock moves in frames, so the first look is three frames early; the next step adds a
        // millisecond to get past rounding at the exact end.
        harness.advance(life - 3 * eng::TestHarness::kFrameSeconds);
        EXPECT_EQ(toast->getParent(), scene) << "asked " << c.asked << ": still shown just before its end";
        harness.advance(3 * eng::TestHarness::kFrameSeconds + 0.001);
        EXPECT_EQ(toast->getParent(), nullptr) << "asked " << c.asked << ": gone " << life << " s after show";
    }
}

TEST_F(ToastTest, PopsInToItsScaleWithPanelAroundTheText)
{
    GMToast* toast = place("Không đủ tiền", 2, false);
    // No frame has run since show(), so these are the values the pop starts from.
    EXPECT_EQ(toast->getOpacity(), 0);
    EXPECT_FLOAT_EQ(toast->getScaleX(), 0.2f);
    EXPECT_EQ(toast->getLabel()->getString(), "Không đủ tiền");
    const eng::Size text = toast->getLabel()->getContentSize();
    EXPECT_GT(text.width, 0);
    // The text's size depends on the font, so the panel is checked against the measured text plus
    // fixed margins of 60 in width and 30 in height.
    EXPECT_EQ(toast->getPanel()->getContentSize(), eng::Size(text.width + 60, text.height + 30));
    EXPECT_EQ(toast->getPanel()->getOpacity(), 230);
    EXPECT_EQ(toast->getLabel()->getTextColor(), eng::Color4B(255, 237, 154, 255));

    harness.advance(0.2);
    EXPECT_EQ(toast->getOpacity(), 255);
    EXPECT_FLOAT_EQ(toast->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(toast->getScaleY(), 1.0f);
}

// On a frame narrower than the design aspect the device scale squeezes y; without scaleToDevice
// the toast ends at 1 all the same.
TEST(ToastDeviceScale, ScaleToDeviceFollowsTheFrameAspectOnlyWhenAsked)
{
    // This frame is 4:3, about 1.33, against about 1.78 for the 1334 x 750 design.
    eng::TestHarness harness(eng::Size(1000.0f, 750.0f));
    auto* scene = eng::Scene::create();
    harness.enterScene(scene);
    GMToast* fitted = GMToast::create();
    GMToast* plain = GMToast::create();
    scene->addChild(fitted);
    scene->addChild(plain);
    fitted->show("a", 2, true);
    plain->show("b", 2, false);
    harness.advance(0.2);
    auto [x, y] = GMCommon::getScaleSmoothly(1.0f);
    // With equal factors the two axes could not be told apart and the checks below would prove
    // little, so the test stops here.
    ASSERT_NE(x, y) << "the frame aspect differs from the design aspect";
    EXPECT_FLOAT_EQ(fitted->getScaleX(), x);
    EXPECT_FLOAT_EQ(fitted->getScaleY(), y);
    EXPECT_FLOAT_EQ(plain->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(plain->getScaleY(), 1.0f);
}

// Adds nothing to the base screen, so the toast handling under test is the base class's own.
class ToastScreen : public GMBaseScene
{
public:
    static ToastScreen* create()
    {
        auto* screen = new ToastScreen();
        return eng::autoreleaseIfInitialized(screen, screen->init());
    }
};

TEST_F(ToastTest, ScreenKeepsOneToastAndEngineToastsOverlap)
{
    ToastScreen* screen = ToastScreen::create();
    harness.enterScene(screen);
    // Drops the calls recorded up to now, so that only the two toasts can add to the count below.
    sound->clear();

    screen->showGMToast("thứ nhất");
    screen->showGMToast("thứ hai");
    harness.runFrames(1);
    auto toasts = harness.findAllByType<GMToast>(screen);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->getName(), GMBaseScene::kToastName);
    EXPECT_EQ(toasts[0]->getLocalZOrder(), 9999);
    EXPECT_EQ(toasts[0]->getLabel()->getString(), "thứ hai");
    EXPECT_EQ(toasts[0]->getPosition(), eng::Vec2(1334 * 0.5f, 750 * 0.15f));
    int toastSounds = 0;
    for (const auto& call : sound->calls()) toastSounds += call.path == "audio/sound_ogg/toast.mp3";
    // Each request plays the sound, although the first toast has been replaced and only one
    // remains.
    EXPECT_EQ(toastSounds, 2);

    GMEngine::getInstance()->displayMessage("một");
    GMEngine::getInstance()->displayMessage("hai");
    auto all = harness.findAllByType<GMToast>(screen);
    // The screen's one toast and both engine toasts; the engine's are told apart by their z-order.
    ASSERT_EQ(all.size(), 3u);
    int engineToasts = 0;
    for (GMToast* t : all)
        if (t->getLocalZOrder() == GMEngine::kZoderToast)
        {
            ++engineToasts;
            EXPECT_EQ(t->getPosition(), eng::Vec2(667, 140));
        }
    EXPECT_EQ(engineToasts, 2);
    // 0.15 s + 3.5 s later every toast has gone.
    harness.advance(3.7);
    EXPECT_TRUE(harness.findAllByType<GMToast>(screen).empty());
}

}  // namespace
