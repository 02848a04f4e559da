// The widget kit: the titled-button factory with its null results, pictures taken by sheet key and
// frame name, the click sound (only for touches the engine accepts, only with sound on), the check
// box's one click per change, the switch's state machine and the title label's font rules.
#include "Classes/core/GMCommon.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMButtonUtils.h"
#include "Classes/ui/GMCheckBoxFrame.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "Classes/ui/GMSliderFrame.h"
#include "Classes/ui/GMSwitchFrame.h"
#include "KitFixture.h"
#include "engine/text/Label.h"

namespace {

using kittest::KitFixture;

// The lambdas in the standard-button table capture nothing and so have no fixture to ask; this
// free function gives them the same singleton the fixture keeps in its buttons member.
GMButtonUtils* utils() { return Singleton<GMButtonUtils>::getInstance(); }

struct WidgetKitTest : KitFixture
{
    GMButtonUtils* buttons = Singleton<GMButtonUtils>::getInstance();
    GMImageManager* images = Singleton<GMImageManager>::getInstance();

    // Returns the node with its own type, so a widget can be created, placed and stored in one
    // expression. The node becomes a direct child of the scene, and the tests then use its
    // getPosition() as the point to touch.
    template <class T>
    T* put(T* node, eng::Vec2 at = eng::Vec2(400, 300))
    {
        EXPECT_NE(node, nullptr);
        node->setPosition(at);
        scene->addChild(node);
        return node;
    }
};

TEST_F(WidgetKitTest, TitledButtonFactoryTable)
{
    struct Case
    {
        // A set of 1 selects createWithTitle and 2 selects createWithTitle2; style is the number
        // handed to that method.
        int set, style;
        const char* key;
        const char* frame;
        eng::Color4B outline;
    };
    // Style numbers do not mean the same colour in both sets: (0, 110, 206) is style 1 in the
    // first set but style 3 in the second, and (54, 90, 48) is style 4 there and style 2 here. The
    // outline alpha goes with the set, 100 for the first and 150 for the second.
    const Case cases[] = {
        {1, 1, kKeyPhom, "phom_btn_x1.png", {0, 110, 206, 100}},  {1, 2, kKeyPhom, "phom_btn_x2.png", {120, 77, 61, 100}},
        {1, 3, kKeyPhom, "phom_btn_x3.png", {185, 114, 106, 100}}, {1, 4, kKeyPhom, "phom_btn_x4.png", {54, 90, 48, 100}},
        {2, 1, kKeyRes, "res_btn_1.png", {120, 77, 61, 150}},      {2, 2, kKeyRes, "res_btn_2.png", {54, 90, 48, 150}},
        {2, 3, kKeyRes, "res_btn_3.png", {0, 110, 206, 150}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.frame);
        GMButtonFrameWithLabel* b = c.set == 1 ? buttons->createWithTitle(c.style, "Chơi ngay")
                                               : buttons->createWithTitle2(c.style, "Chơi ngay");
        ASSERT_NE(b, nullptr);
        put(b);
        // Frames are compared by pointer below, so the button must show the very object the image
        // manager hands out for this key and name, not an equal copy.
        eng::SpriteFrame* expected = images->spriteFrame(c.key, c.frame);
        // Without this check a frame missing from the sheet could make both sides null, and the
        // comparison below would pass for a button with no picture.
        ASSERT_NE(expected, nullptr) << "the frame list puts it in the sheet";
        EXPECT_EQ(b->getShownFrame(), expected);
        harness.touchDown(b->getPosition());
        EXPECT_EQ(b->getShownFrame(), expected) << "pressed picture is the same frame";
        harness.touchUp(b->getPosition());

        eng::Label* title = b->getTitleLabel();
        EXPECT_EQ(title->getParent(), b);
        EXPECT_EQ(b->getTitleText(), "Chơi ngay");
        EXPECT_EQ(title->getTTFConfig().fontFilePath, kFontSystem3Bold);
        EXPECT_FLOAT_EQ(title->getTTFConfig().fontSize, 30.0f);
        // A new size or font file resets the outline to 0, as the font rules test shows. A width
        // of 2 here therefore means the factory set the outline as its last font step; moving that
        // step earlier would lose it.
        EXPECT_EQ(title->getOutlineSize(), 2) << "outline set after font and size survives";
        EXPECT_EQ(title->getOutlineColor(), c.outline);
        // The label is a child of the button, so its position is in the button's own space and
        // half the content size is the centre.
        EXPECT_EQ(title->getPosition(), eng::Vec2(b->getContentSize().width / 2, b->getContentSize().height / 2));
        EXPECT_GT(b->getContentSize().width, 0);
        EXPECT_TRUE(b->isCascadeOpacityEnabled());
    }
    // These values lie just outside the valid styles, 1 to 4 here and 1 to 3 for the second set.
    // Style 4 is thus good for one factory and gives null in the other.
    for (int style : {0, 5, -1}) EXPECT_EQ(buttons->createWithTitle(style, "x"), nullptr) << style;
    for (int style : {0, 4}) EXPECT_EQ(buttons->createWithTitle2(style, "x"), nullptr) << style;
}

TEST_F(WidgetKitTest, StandardButtonsPairPicturesWithTheirTexts)
{
    struct Case
    {
        const char* name;
        // The button is made when the loop calls this, not when the table is built, so a failure
        // falls under the trace of its own row.
        GMButtonFrameWithLabel* (*make)();
        const char* key;
        const char* frame;
        const char* textKey;
        eng::Color4B outline;
    };
    // Cancel and decline share a picture and an outline and differ only in their text, btnClose
    // against btnCancel. The confirm2, cancel2 and decline2 rows keep the text keys of their
    // namesakes but take picture and outline from the second set.
    const Case cases[] = {
        {"confirm", [] { return utils()->createConfirm(); }, kKeyPhom, "phom_btn_x4.png", "btnAgree", {54, 90, 48, 100}},
        {"cancel", [] { return utils()->createCancel(); }, kKeyPhom, "phom_btn_x2.png", "btnClose", {120, 77, 61, 100}},
        {"decline", [] { return utils()->createDecline(); }, kKeyPhom, "phom_btn_x2.png", "btnCancel", {120, 77, 61, 100}},
        {"confirm2", [] { return utils()->createConfirm2(); }, kKeyRes, "res_btn_2.png", "btnAgree", {54, 90, 48, 150}},
        {"cancel2", [] { return utils()->createCancel2(); }, kKeyRes, "res_btn_1.png", "btnClose", {120, 77, 61, 150}},
        {"decline2", [] { return utils()->createDecline2(); }, kKeyRes, "res_btn_1.png", "btnCancel", {120, 77, 61, 150}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GMButtonFrameWithLabel* b = c.make();
        ASSERT_NE(b, nullptr);
        const std::string text = GMCommon::getInstance()->getStringforKey(c.textKey);
        // Checked first because a key missing from the table could give an empty string on both
        // sides, and the title comparison would then prove nothing.
        EXPECT_FALSE(text.empty()) << c.textKey << " is in the text table";
        EXPECT_EQ(b->getTitleText(), text);
        // No null check is needed on the expected frame here, since the four pictures used in this
        // table are also rows of the factory table, which asserts that they exist.
        EXPECT_EQ(b->getShownFrame(), images->spriteFrame(c.key, c.frame));
        EXPECT_EQ(b->getTitleLabel()->getOutlineColor(), c.outline);
    }
}

TEST_F(WidgetKitTest, PicturesComeFromTheSheetsByKeyAndFrame)
{
    GMImageViewFrame* view = GMImageViewFrame::create(kKeyPhom, "phom_user_bg.png");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getSpriteFrame(), images->spriteFrame(kKeyPhom, "phom_user_bg.png"));
    // The view was given no size, so it takes that of its picture.
    EXPECT_EQ(view->getContentSize(), eng::Size(130, 130));

    eng::SpriteFrame* transparent = images->spriteFrame(kKeyChat, "chat_inbox_content.png");
    ASSERT_NE(transparent, nullptr);
    // The transparent widgets are not empty: they show a real frame from the chat sheet, which
    // gives them a picture like any other widget.
    EXPECT_EQ(GMImageViewFrame::createTransparent()->getSpriteFrame(), transparent);
    GMButtonFrame* area = put(GMButtonFrame::createTransparent());
    EXPECT_EQ(area->getShownFrame(), transparent);
    harness.touchDown(area->getPosition());
    // The pressed picture is the same frame, so a touch on the area changes nothing on screen.
    EXPECT_EQ(area->getShownFrame(), transparent);
    harness.touchUp(area->getPosition());

    // A frame the sheets do not have leaves the widget without that picture, but it exists.
    GMImageViewFrame* missing = GMImageViewFrame::create(kKeyPhom, "no_such_frame.png");
    // Unlike the titled factories, which answer an unknown style with null, a wrong frame name
    // still yields a widget. Callers can go on using the pointer and have to look at the frame to
    // notice the gap.
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getSpriteFrame(), nullptr);
    // The first key and name pair is the normal picture and the second the pressed one. Two
    // different frames are used so that the change on touch can be seen.
    GMButtonFrame* twoPictures = put(GMButtonFrame::create(kKeyRes, "res_btn_1.png", kKeyRes, "res_btn_3.png"));
    EXPECT_EQ(twoPictures->getShownFrame(), images->spriteFrame(kKeyRes, "res_btn_1.png"));
    harness.touchDown(twoPictures->getPosition());
    EXPECT_EQ(twoPictures->getShownFrame(), images->spriteFrame(kKeyRes, "res_btn_3.png"));
    harness.touchUp(twoPictures->getPosition());

    GMCheckBoxFrame* box = GMCheckBoxFrame::create(kKeyRes, "res_btn_1.png", kKeyRes, "res_btn_2.png");
    ASSERT_NE(box, nullptr);
    // The box is sized by its first picture, the unselected one, and by the original size of that
    // frame.
    EXPECT_EQ(box->getContentSize(), images->spriteFrame(kKeyRes, "res_btn_1.png")->getOriginalSize());
    GMSliderFrame* slider = GMSliderFrame::create();
    ASSERT_NE(slider, nullptr);
    slider->GMloadBarTexture(kKeyPhom, "phom_user_bg.png");
    // Loading the bar picture also sizes the slider, here to the same 130 by 130 that the image
    // view took from this frame.
    EXPECT_EQ(slider->getContentSize(), eng::Size(130, 130));
    EXPECT_NE(GMImageViewFrame::create(), nullptr);
    EXPECT_NE(GMButtonFrame::create(), nullptr);
    EXPECT_NE(GMCheckBoxFrame::create(), nullptr);
    EXPECT_NE(GMSliderFrame::create(), nullptr);
}

TEST_F(WidgetKitTest, ClickOnlyForAcceptedTouchesWithSoundOn)
{
    struct Case
    {
        const char* name;
        bool buttonSound, audioOn, enabled, visible, onButton;
        int clicks;
    };
    // The first row has every condition met and is the only one to expect a click. Each later row
    // turns off exactly one condition, so its silence can be put down to that one.
    const Case cases[] = {
        {"plain tap", true, true, true, true, true, 1},
        {"button sound off", false, true, true, true, true, 0},
        {"game sound off", true, false, true, true, true, 0},
        {"disabled", true, true, false, true, true, 0},
        {"invisible", true, true, true, false, true, 0},
        {"beside the button", true, true, true, true, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The whole table runs for both classes, to show that adding a title does not change the
        // sound rules of the plain button.
        for (bool titled : {false, true})
        {
            GMButtonFrame* b = titled ? GMButtonFrameWithLabel::create(kKeyRes, "res_btn_1.png")
                                      : GMButtonFrame::create(kKeyRes, "res_btn_1.png");
            put(b);
            b->setEnableSound(c.buttonSound);
            b->setEnabled(c.enabled);
            b->setVisible(c.visible);
            // The audio switch lives in a singleton and outlasts the row, so every pass sets it,
            // also when the value is true.
            Singleton<GMAudio>::getInstance()->setEnableAudio(c.audioOn);
            // Clears what the previous pass recorded; otherwise the titled pass of the plain tap
            // would count 2 clicks instead of 1.
            sound->clear();
            // A miss touches 400 units to the right, at (800, 300) for a button placed at (400,
            // 300).
            const eng::Vec2 at = c.onButton ? b->getPosition() : b->getPosition() + eng::Vec2(400, 0);
            harness.touchDown(at);
            EXPECT_EQ(clicks(), c.clicks) << (titled ? "titled" : "plain") << ": the click comes as the touch begins";
            harness.touchUp(at);
            EXPECT_EQ(clicks(), c.clicks) << "nothing more on release";
            // A button left behind would sit on the same spot as the next one and could take its
            // touch.
            b->removeFromParent();
        }
    }
    // Puts the shared switch back for the tests that follow. The loop uses no fatal checks, so a
    // failed row still gets here.
    Singleton<GMAudio>::getInstance()->setEnableAudio(true);
}

TEST_F(WidgetKitTest, CheckBoxClicksOnceAfterEveryChange)
{
    GMCheckBoxFrame* box = put(GMCheckBoxFrame::create(kKeyRes, "res_btn_1.png", kKeyRes, "res_btn_2.png"));
    std::vector<std::pair<bool, int>> seen;  // (selected, clicks heard when the listener ran)
    // Reading clicks() inside the listener records how many were heard before it ran, which is
    // what reveals the order of listener and sound.
    box->addEventListener([&](eng::Ref*, eng::ui::CheckBox::EventType type) {
        seen.push_back({type == eng::ui::CheckBox::EventType::SELECTED, clicks()});
    });
    harness.tap(box->getPosition());
    harness.tap(box->getPosition());
    harness.tap(box->getPosition());
    // The first tap selects with 0 clicks heard and then clicks; the second deselects with 1
    // heard; the third selects with 2 heard. Were the sound played first, the numbers would be 1,
    // 2 and 3.
    EXPECT_EQ(seen, (std::vector<std::pair<bool, int>>{{true, 0}, {false, 1}, {true, 2}})) << "listener, then click";
    EXPECT_EQ(clicks(), 3);
    EXPECT_TRUE(box->isSelected());

    box->setSelected(false);  // from code: no change event, no click
    harness.touchDown(box->getPosition());
    harness.touchMove(box->getPosition() + eng::Vec2(500, 0));
    harness.touchUp(box->getPosition() + eng::Vec2(500, 0));  // released off the box
    // Still the three from the taps: neither the change from code nor the touch released off the
    // box added one.
    EXPECT_EQ(clicks(), 3);
    EXPECT_FALSE(box->isSelected());
}

TEST_F(WidgetKitTest, SwitchFlipsOnCompletedTouchesOnly)
{
    GMSwitchFrame* toggle = put(GMSwitchFrame::create());
    // A new switch is off and can be asked for its state before it has pictures.
    EXPECT_FALSE(toggle->getstateOn());
    std::vector<bool> calls;
    toggle->setCallBackOnSwitch([&](bool on) { calls.push_back(on); });
    toggle->setFrameOn(kKeyRes, "res_btn_2.png");
    toggle->setFrameOff(kKeyRes, "res_btn_1.png");
    GMImageViewFrame* on = toggle->getFrameOn();
    GMImageViewFrame* off = toggle->getFrameOff();
    ASSERT_TRUE(on && off);
    EXPECT_EQ(on->getParent(), toggle);
    // The pictures are children of the switch and sit at its own origin, so they appear at the
    // point where the switch is placed and touched.
    EXPECT_EQ(on->getPosition(), eng::Vec2::ZERO);
    EXPECT_FALSE(on->isVisible());
    EXPECT_TRUE(off->isVisible());

    // Changing the state from code and by touch both swap the visible picture, but only the
    // completed touch reports through the call-back.
    toggle->setStateOn(true);
    EXPECT_TRUE(on->isVisible());
    EXPECT_FALSE(off->isVisible());
    EXPECT_TRUE(calls.empty()) << "setting the state from code runs no call-back";

    const eng::Vec2 at = toggle->getPosition();
    harness.touchDown(at);
    // The press scales the picture now showing, which is the on picture because the state was set
    // to on above.
    EXPECT_FLOAT_EQ(on->getScale(), GMSwitchFrame::kPressScale);
    harness.touchUp(at);
    EXPECT_FLOAT_EQ(on->getScale(), 1.0f);
    EXPECT_FALSE(toggle->getstateOn());
    EXPECT_TRUE(off->isVisible());
    EXPECT_FALSE(on->isVisible());
    // The call-back gets the new state, not the old one: the switch went from on to off, so the
    // single entry is false.
    EXPECT_EQ(calls, std::vector<bool>{false});

    // Pressed, dragged away and cancelled: nothing changes.
    harness.touchDown(at);
    harness.touchMove(at + eng::Vec2(600, 0));
    // The scale returns to normal as soon as the finger leaves, before the cancel arrives. The off
    // picture is checked because it is the one showing now.
    EXPECT_FLOAT_EQ(off->getScale(), 1.0f);
    harness.touchCancel(at + eng::Vec2(600, 0));
    EXPECT_FALSE(toggle->getstateOn());
    EXPECT_EQ(calls, std::vector<bool>{false});

    toggle->setEnabled(false);
    harness.tap(at);
    EXPECT_FALSE(toggle->getstateOn());
    EXPECT_TRUE(off->isVisible()) << "a disabled switch keeps its look";
    toggle->setEnabled(true);
    harness.tap(at);
    EXPECT_TRUE(toggle->getstateOn());
    // The second entry comes from the tap after enabling; the cancelled touch and the tap on the
    // disabled switch left none.
    EXPECT_EQ(calls, (std::vector<bool>{false, true}));
}

TEST_F(WidgetKitTest, TitleFontRulesDropOutlineAndCentreOnlyWithAFontFile)
{
    // Made without the titled factory, so this button has no font file, size or outline chosen
    // yet.
    GMButtonFrameWithLabel* plain = GMButtonFrameWithLabel::create(kKeyRes, "res_btn_1.png");
    ASSERT_NE(plain, nullptr);
    plain->setTitleText("Đóng");
    EXPECT_EQ(plain->getTitleText(), "Đóng");
    EXPECT_EQ(plain->getTitleLabel()->getPosition(), eng::Vec2::ZERO) << "never given a font file: not centred";
    // A size before the font file waits for it, unlogged, and is not lost.
    const size_t seen = harness.lines().size();
    plain->setTitleFontSize(30);
    // Only lines logged after the mark in seen are looked at, so earlier messages cannot fail this
    // check.
    EXPECT_TRUE(harness.missingArtLines(seen).empty());
    plain->setTitleFontName(kFontSystem3Medium);
    // The size given earlier is applied together with the font file, so the two setters can be
    // called in either order.
    EXPECT_FLOAT_EQ(plain->getTitleLabel()->getTTFConfig().fontSize, 30.0f);
    EXPECT_EQ(plain->getTitleLabel()->getTTFConfig().fontFilePath, kFontSystem3Medium);

    GMButtonFrameWithLabel* b = buttons->createConfirm2();
    ASSERT_NE(b, nullptr);
    // The outline must be there to begin with, or finding it gone after the size change would show
    // nothing.
    ASSERT_EQ(b->getTitleLabel()->getOutlineSize(), 2);
    b->setTitleFontSize(24);
    EXPECT_EQ(b->getTitleLabel()->getOutlineSize(), 0) << "a new size rebuilds the font setup without outline";
    EXPECT_FLOAT_EQ(b->getTitleLabel()->getTTFConfig().fontSize, 24.0f);
    EXPECT_EQ(b->getTitleLabel()->getTTFConfig().fontFilePath, kFontSystem3Bold);
    // Puts an outline back, so that the 0 found below is the work of the font file change and not
    // a leftover of the size change. Code that wants an outline has to set it after both.
    b->setTitleOutline(eng::Color4B(1, 2, 3, 4), 3);
    b->setTitleFontName(kFontSystem3Medium);
    EXPECT_EQ(b->getTitleLabel()->getOutlineSize(), 0) << "so does a new font file";
    // The size survives a new file just as the file survived a new size; only the outline is
    // dropped.
    EXPECT_FLOAT_EQ(b->getTitleLabel()->getTTFConfig().fontSize, 24.0f);

    b->setTitleColor(eng::Color3B(10, 20, 30));
    b->setTitleTextColor(eng::Color4B(40, 50, 60, 70));
    // The label keeps the two colours apart: setting the text colour afterwards leaves the node
    // colour as it was.
    EXPECT_EQ(b->getTitleLabel()->getColor(), eng::Color3B(10, 20, 30));
    EXPECT_EQ(b->getTitleLabel()->getTextColor(), eng::Color4B(40, 50, 60, 70));
}

}  // namespace
