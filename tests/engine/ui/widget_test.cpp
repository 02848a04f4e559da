// Widgets: who takes a touch (hit under mirroring and turning, visibility, enabling, swallowing
// layouts), the call-backs a touch produces, sizes that follow the picture, and the value widgets
// (check box, slider, switch) reporting only what the player changed.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Switch.h"
#include "engine/ui/Text.h"

using eng::Vec2;
using eng::ui::Widget;
using TE = eng::ui::Widget::TouchEventType;

namespace {

struct WidgetTest : ::testing::Test, uitest::UiFixture
{
    // A 100 x 40 button centred at `at` in `parent` (the scene by default).
    eng::ui::Button* button(const Vec2& at, eng::Node* parent = nullptr)
    {
        auto* b = eng::ui::Button::create();
        b->loadTextureNormal(uitest::frame(100, 40));
        b->setPosition(at);
        (parent ? parent : scene)->addChild(b);
        // The button already belongs to its parent; callers get a plain pointer that is good for
        // as long as the parent keeps it.
        return b;
    }
};

TEST_F(WidgetTest, HitTestFollowsMirroringAndTurning)
{
    struct Case
    {
        const char* name;
        float scaleX, scaleY, parentRotation;
        Vec2 inside, outside;  // world points
    };
    // The button is 100 x 40 with its anchor at its corner, at (20, 10) in a parent placed at
    // (400, 300): plain it covers x 420..520, y 310..350.
    const Case cases[] = {
        {"plain", 1, 1, 0, {470, 330}, {400, 330}},
        {"mirrored in x", -1, 1, 0, {370, 330}, {470, 330}},
        {"mirrored in y", 1, -1, 0, {470, 290}, {470, 330}},
        // A parent turned by -90 degrees (anticlockwise) stands the button upright at x 350..390,
        // y 320..420.
        {"parent turned by -90", 1, 1, -90, {370, 370}, {470, 330}},
        {"mirrored under a turned parent", -1, 1, -90, {370, 270}, {370, 370}},
    };
    // Traced for the turned parent: the offset (20, 10) becomes (-10, 20), which puts the corner
    // at (390, 320). The width then runs up to y 420 and the height left to x 350. Mirroring in x
    // flips the width to run down from 320 to 220, so (370, 270) is inside and (370, 370) no
    // longer is.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Node* parent = eng::Node::create();
        parent->setPosition(400, 300);
        parent->setRotation(c.parentRotation);
        scene->addChild(parent);
        auto* b = button(Vec2(20, 10), parent);
        // Scaling pivots on the anchor. With the anchor at the corner, a mirrored button lands
        // wholly on the other side of that corner, so the plain and mirrored areas do not overlap.
        b->setAnchorPoint(Vec2::ZERO);
        b->setScale(c.scaleX, c.scaleY);
        uitest::TouchLog log;
        log.attach(b);
        EXPECT_TRUE(b->hitTest(c.inside));
        EXPECT_FALSE(b->hitTest(c.outside));
        // The outside point is tapped first, while the count is still zero, so a click counted
        // there cannot be mistaken for the one that is wanted.
        harness.tap(c.outside);
        EXPECT_EQ(log.clicks, 0);
        harness.tap(c.inside);
        EXPECT_EQ(log.clicks, 1);
        // A button left behind would take taps meant for the next case: the plain one covers (470,
        // 330), which is the outside point of the case after it.
        parent->removeFromParent();
    }
}

TEST_F(WidgetTest, TouchIsRefusedWhenDisabledHiddenOrUnderAHiddenAncestor)
{
    eng::Node* holder = eng::Node::create();
    scene->addChild(holder);
    auto* b = button(Vec2(200, 200), holder);
    uitest::TouchLog log;
    log.attach(b);

    // Each cause of refusal is undone before the next is set, so every tap is refused for one
    // reason alone.
    b->setEnabled(false);
    harness.tap(Vec2(200, 200));
    b->setEnabled(true);
    holder->setVisible(false);
    harness.tap(Vec2(200, 200));
    // The button's own visible flag is still on; the answer comes from the hidden holder above it.
    EXPECT_FALSE(Widget::isAncestorsVisible(b));
    holder->setVisible(true);
    b->setTouchEnabled(false);
    harness.tap(Vec2(200, 200));
    EXPECT_EQ(log.clicks, 0);
    // No BEGAN either: a refused touch is not started and then cancelled, it never reaches the
    // widget.
    EXPECT_TRUE(log.events.empty());

    b->setTouchEnabled(true);
    harness.tap(Vec2(200, 200));
    EXPECT_EQ(log.events, (std::vector<TE>{TE::BEGAN, TE::ENDED}));
    EXPECT_EQ(log.clicks, 1);
}

TEST_F(WidgetTest, TouchMovedOffEndsCancelledWithoutClick)
{
    auto* b = button(Vec2(200, 200));
    uitest::TouchLog log;
    log.attach(b);
    harness.touchDown(Vec2(200, 200));
    EXPECT_TRUE(b->isHighlighted());
    // The button spans x 150..250, so this point is well outside it. The touch still belongs to
    // the button, which hears of the move and drops its highlight.
    harness.touchMove(Vec2(400, 200));
    EXPECT_FALSE(b->isHighlighted());
    harness.touchUp(Vec2(400, 200));
    // CANCELED takes the place of ENDED when the finger lifts outside, and no click comes with it.
    EXPECT_EQ(log.events, (std::vector<TE>{TE::BEGAN, TE::MOVED, TE::CANCELED}));
    EXPECT_EQ(log.clicks, 0);
}

TEST_F(WidgetTest, TouchEnabledLayoutSwallowsATapMeantForAButtonUnderIt)
{
    auto* b = button(Vec2(300, 300));
    uitest::TouchLog log;
    log.attach(b);
    auto* backdrop = eng::ui::Layout::create();
    backdrop->setContentSize(eng::Size(1334, 750));
    backdrop->setBackGroundColorType(eng::ui::Layout::BackGroundColorType::SOLID);
    backdrop->setBackGroundColor(eng::Color3B::BLACK);
    backdrop->setBackGroundColorOpacity(150);
    // Added after the button, so it lies above it and is asked first.
    scene->addChild(backdrop);

    harness.tap(Vec2(300, 300));
    EXPECT_EQ(log.clicks, 1) << "a layout that is not touch-enabled lets the tap through";
    backdrop->setTouchEnabled(true);
    harness.tap(Vec2(300, 300));
    EXPECT_EQ(log.clicks, 1) << "a touch-enabled layout takes the tap";
    // Hidden but still touch-enabled: visibility alone is enough to let the tap reach the button
    // again.
    backdrop->setVisible(false);
    harness.tap(Vec2(300, 300));
    EXPECT_EQ(log.clicks, 2);
}

TEST_F(WidgetTest, ContentSizeFollowsThePictureUntilToldOtherwise)
{
    auto* view = eng::ui::ImageView::create(uitest::frame(30, 20));
    EXPECT_EQ(view->getContentSize(), eng::Size(30, 20));
    view->setContentSize(eng::Size(200, 50));
    EXPECT_EQ(view->getContentSize(), eng::Size(30, 20)) << "the size given is only remembered";
    // The remembered 200 x 50 takes effect here without being set again.
    view->ignoreContentAdaptWithSize(false);
    EXPECT_EQ(view->getContentSize(), eng::Size(200, 50));
    view->ignoreContentAdaptWithSize(true);
    view->loadTexture(uitest::frame(40, 10));
    EXPECT_EQ(view->getContentSize(), eng::Size(40, 10));

    // Scale-nine makes the size the caller's, and turning it off restores following the picture.
    view->setScale9Enabled(true);
    EXPECT_FALSE(view->isIgnoreContentAdaptWithSize());
    view->setContentSize(eng::Size(300, 60));
    EXPECT_EQ(view->getContentSize(), eng::Size(300, 60));
    // The size goes back to that of the picture loaded last, 40 x 10, and not to the first picture
    // or to either size given by hand.
    view->setScale9Enabled(false);
    EXPECT_EQ(view->getContentSize(), eng::Size(40, 10));

    // A widget that follows its picture has no size before it has one; a layout takes the size it
    // is given at once.
    EXPECT_EQ(eng::ui::LoadingBar::create()->getContentSize(), eng::Size::ZERO);
    auto* layout = eng::ui::Layout::create();
    layout->setContentSize(eng::Size(50, 60));
    EXPECT_EQ(layout->getContentSize(), eng::Size(50, 60));
}

TEST_F(WidgetTest, ButtonShowsPressedPictureAndZoomsOnlyWhileHeld)
{
    // All three have the same size and are told apart by pointer, so the checks below compare
    // which frame is shown.
    eng::SpriteFrame* normal = uitest::frame(100, 40);
    eng::SpriteFrame* pressed = uitest::frame(100, 40, 0xff0000ff);
    eng::SpriteFrame* disabled = uitest::frame(100, 40, 0x808080ff);
    auto* b = button(Vec2(200, 200));
    b->loadTextureNormal(normal);
    b->loadTexturePressed(pressed);
    b->loadTextureDisabled(disabled);
    b->setPressedActionEnabled(true);
    harness.touchDown(Vec2(200, 200));
    EXPECT_EQ(b->getShownFrame(), pressed);
    EXPECT_FLOAT_EQ(b->getShownZoom(), 1.1f);
    // The button spans x 150..250. Grown by 1.1 it would reach 255, so a touch area that followed
    // the zoom would include 253.
    EXPECT_TRUE(b->hitTest(Vec2(249, 200))) << "the touch area does not grow";
    EXPECT_FALSE(b->hitTest(Vec2(253, 200)));
    harness.touchUp(Vec2(200, 200));
    EXPECT_EQ(b->getShownFrame(), normal);
    EXPECT_FLOAT_EQ(b->getShownZoom(), 1.0f);
    // Disabling swaps the picture at once, with no touch or frame in between.
    b->setEnabled(false);
    EXPECT_EQ(b->getShownFrame(), disabled);
}

TEST_F(WidgetTest, LayoutBackgroundOpacityMultipliesTheNodeOpacity)
{
    auto* layout = eng::ui::Layout::create();
    layout->setContentSize(eng::Size(40, 40));
    layout->setBackGroundColorType(eng::ui::Layout::BackGroundColorType::SOLID);
    layout->setBackGroundColor(eng::Color3B(255, 255, 255));
    layout->setBackGroundColorOpacity(128);
    layout->setOpacity(128);
    // The two opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.
    EXPECT_EQ(layout->getDisplayedBackGroundOpacity(), 64);

    // Held by a RefPtr because this root has no parent to keep it alive while it is drawn.
    eng::RefPtr<eng::Node> root = eng::Node::create();
    root->addChild(layout);
    testsupport::HeadlessCanvas canvas(60, 60);
    canvas.draw(root.get());
    // White at a quarter over black.
    EXPECT_TRUE(testsupport::near(canvas.at(20, 20), 64, 64, 64, 4));
    // The layout covers 40 x 40 from the origin, so this point on the 60 x 60 canvas is outside it
    // and stays black.
    EXPECT_TRUE(testsupport::near(canvas.at(50, 50), 0, 0, 0));
}

TEST_F(WidgetTest, ClippingLayoutCutsDrawingAndTouchesOfWhatItHolds)
{
    auto* clip = eng::ui::Layout::create();
    clip->setContentSize(eng::Size(50, 50));
    clip->setPosition(Vec2(100, 100));
    clip->setClippingEnabled(true);
    scene->addChild(clip);
    // In world points the button spans x 100..200 and the layout x 100..150, both at y 125.
    auto* b = button(Vec2(50, 25), clip);  // 100 x 40: half of it sticks out to the right
    uitest::TouchLog log;
    log.attach(b);
    // Inside the button's own rectangle but beyond the layout's edge at 150, so only the clipping
    // can refuse it.
    harness.tap(Vec2(180, 125));
    EXPECT_EQ(log.clicks, 0) << "the part outside the clipping layout is not there to touch";
    harness.tap(Vec2(140, 125));
    EXPECT_EQ(log.clicks, 1);

    // The layout moves to a root of its own, so that the canvas draws it and its button without
    // the rest of the scene.
    eng::RefPtr<eng::Node> root = eng::Node::create();
    clip->removeFromParentAndCleanup(false);
    root->addChild(clip);
    testsupport::HeadlessCanvas canvas(300, 300);
    canvas.draw(root.get());
    const auto box = canvas.inkBox();
    EXPECT_EQ(box.x, 100);
    // The button is 100 wide when drawn in full; half of it is left after the cut.
    EXPECT_EQ(box.w, 50);
}

TEST_F(WidgetTest, CheckBoxReportsTapsButNotCode)
{
    auto* box = eng::ui::CheckBox::create();
    box->loadTextureBackGround(uitest::frame(30, 30));
    box->loadTextureFrontCross(uitest::frame(30, 30, 0x00ff00ff));
    box->setPosition(Vec2(100, 100));
    scene->addChild(box);
    std::vector<eng::ui::CheckBox::EventType> seen;
    std::vector<bool> stateSeenByTouchCallback;
    box->addEventListener([&](eng::Ref*, eng::ui::CheckBox::EventType t) { seen.push_back(t); });
    // Reads the state from inside the touch call-back, which shows that the box has already
    // flipped when ENDED is reported.
    box->addTouchEventListener([&](eng::Ref*, TE t) {
        if (t == TE::ENDED) stateSeenByTouchCallback.push_back(box->isSelected());
    });

    box->setSelected(true);
    box->setSelected(false);
    // The box was switched on and off again, so the taps below start from unselected.
    EXPECT_TRUE(seen.empty());
    harness.tap(Vec2(100, 100));
    harness.tap(Vec2(100, 100));
    // Pressed inside the box (x 85..115) and lifted far outside. The touch ends cancelled, so it
    // adds to neither list.
    harness.touchDown(Vec2(100, 100));
    harness.touchMove(Vec2(300, 100));
    harness.touchUp(Vec2(300, 100));
    using CE = eng::ui::CheckBox::EventType;
    EXPECT_EQ(seen, (std::vector<CE>{CE::SELECTED, CE::UNSELECTED}));
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(stateSeenByTouchCallback, (std::vector<bool>{true, false}));
}

TEST_F(WidgetTest, SliderSetFromCodeReportsNothingWhileADragReportsPercents)
{
    auto* slider = eng::ui::Slider::create();
    slider->loadBarTexture(uitest::frame(200, 10));
    slider->loadProgressBarTexture(uitest::frame(200, 10, 0x00ff00ff));
    slider->loadSlidBallTextureNormal(uitest::frame(20, 20));
    slider->setPosition(Vec2(300, 300));  // spans x 200..400
    scene->addChild(slider);
    using SE = eng::ui::Slider::EventType;
    std::vector<std::pair<SE, int>> seen;
    // The percent is read inside the call-back, so each entry shows the value already stored when
    // its event was sent.
    slider->addEventListener([&](eng::Ref*, SE t) { seen.emplace_back(t, slider->getPercent()); });

    slider->setPercent(30);
    // Values out of range are held at the nearest end, 150 at 100 and -5 at 0, and like any value
    // set from code they raise no event.
    slider->setPercent(150);
    EXPECT_EQ(slider->getPercent(), 100);
    slider->setPercent(-5);
    EXPECT_EQ(slider->getPercent(), 0);
    EXPECT_TRUE(seen.empty());

    // A press on the bar brings the ball to it: (250 - 200) / 200 is 25 percent. The change is
    // reported before the ball is reported as down.
    harness.touchDown(Vec2(250, 300));
    harness.touchMove(Vec2(300, 330));  // off the bar: the held ball still follows
    harness.touchMove(Vec2(450, 300));  // past the end
    // The move to x 450 would be 125 percent and was held at 100; letting go at the same point
    // reports only the ball going up.
    harness.touchUp(Vec2(450, 300));
    EXPECT_EQ(seen, (std::vector<std::pair<SE, int>>{{SE::ON_PERCENTAGE_CHANGED, 25},
                                                      {SE::ON_SLIDEBALL_DOWN, 25},
                                                      {SE::ON_PERCENTAGE_CHANGED, 50},
                                                      {SE::ON_PERCENTAGE_CHANGED, 100},
                                                      {SE::ON_SLIDEBALL_UP, 100}}));
    seen.clear();
    // 40 above the slider's middle, where the bar reaches only 5 and the ball only 10.
    harness.tap(Vec2(300, 340));
    EXPECT_TRUE(seen.empty()) << "a touch away from bar and ball is not the slider's";
    // Depends on the drag having left the slider at 100: the 20-wide ball is then centred on x 400
    // and reaches 410, while the bar ends at 400.
    harness.tap(Vec2(408, 305));
    EXPECT_FALSE(seen.empty()) << "the ball sticking out past the end is part of the slider";
}

TEST_F(WidgetTest, SwitchFlipsOnTapAndDragButNotFromCode)
{
    auto* onLabel = eng::Label::createWithTTF("ON", "fonts/Roboto-Bold.ttf", 16);
    auto* offLabel = eng::Label::createWithTTF("OFF", "fonts/Roboto-Bold.ttf", 16);
    auto* control = eng::ui::Switch::create(uitest::frame(80, 30), uitest::frame(80, 30, 0x00ff00ff),
                                            uitest::frame(80, 30, 0x808080ff), uitest::frame(30, 30), onLabel, offLabel);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->getContentSize(), eng::Size(80, 30));
    control->setPosition(Vec2(200, 200));  // spans x 160..240
    scene->addChild(control);
    std::vector<bool> changes;
    // Records the state as seen inside the call-back, so the list holds one entry for each
    // reported change and which way it went.
    control->addEventListener([&](eng::Ref*, eng::ui::Switch::EventType) { changes.push_back(control->isOn()); });

    control->setOn(true);
    control->setOn(false);
    EXPECT_TRUE(changes.empty());
    harness.tap(Vec2(200, 200));
    EXPECT_TRUE(control->isOn());
    // The switch is on as soon as it is tapped, but the thumb takes time to slide there; the
    // position is compared once it has arrived.
    harness.advance(0.5);
    EXPECT_FLOAT_EQ(control->getSliderPosition(), 1.0f);
    // Drag the thumb most of the way back: off. A short drag back towards on stays off.
    harness.touchDown(Vec2(225, 200));
    // A 30-wide thumb at the on end is centred on x 225 and at the off end on 175. Moving 45 to
    // the left leaves it well past the middle at 200, so letting go turns the switch off.
    harness.touchMove(Vec2(180, 200));
    harness.touchUp(Vec2(180, 200));
    harness.touchDown(Vec2(180, 200));
    // Moves 15 of the 50 between the ends, short of the middle, so the thumb goes back to off.
    harness.touchMove(Vec2(195, 200));
    harness.touchUp(Vec2(195, 200));
    // One change from the tap and one from the first drag. The second drag ends in the state it
    // began with and reports nothing.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(control->isOn());
}

TEST_F(WidgetTest, TextAndTitlesAreFoundByWhatTheyShow)
{
    auto* text = eng::ui::Text::create("Xin chào", "fonts/Roboto-Bold.ttf", 24);
    scene->addChild(text);
    // A loose lower bound, since the exact width depends on the font's glyphs.
    EXPECT_GT(text->getContentSize().width, 50);
    auto* b = button(Vec2(100, 100));
    b->setTitleFontName("fonts/Roboto-Bold.ttf");
    b->setTitleText("Đồng ý");
    EXPECT_EQ(harness.findByText("Xin chào"), text);
    // The search returns the button itself, so a test can tap what it finds by its title.
    EXPECT_EQ(harness.findByText("Đồng ý"), b);
    EXPECT_EQ(b->getChildrenCount(), 0u) << "the title is drawn by the button, not added as a child";
}

}  // namespace
