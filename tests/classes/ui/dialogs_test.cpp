// The dialog family on a headless screen: one message box at a time over the dim layer, the
// confirm and cancel buttons, a dialog that removes itself while listed, large panels shown again
// after closing, the system box's layouts and call-backs, and full-screen boxes that block touches.
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMTextCleaner.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMCheckBoxFrame.h"
#include "Classes/ui/GMDialog.h"
#include "Classes/ui/GMDialogExtend.h"
#include "Classes/ui/GMDialogInternet.h"
#include "Classes/ui/GMDialogSystem.h"
#include "Classes/ui/GMInviteMe.h"
#include "Classes/ui/GMPanelFrame.h"
#include "Classes/ui/GMPopupUpdateClient.h"
#include "Classes/ui/GMToast.h"
#include "support/DialogTestSupport.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/ImageView.h"

#include <gtest/gtest.h>

namespace {

using testsupport::PlainScreen;
using testsupport::tapNode;

// Expected texts go through the same key lookup as the dialogs' own, so a change of wording in the
// string table does not fail these tests.
std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

// googletest builds a new fixture for each test, so no dialog, dim layer or list entry carries
// over. The screen and master pointers do not own their nodes: the scene tree keeps them alive.
class Dialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes googletest skip the test body, so no test goes on to build
        // dialogs without their picture sheets.
        ASSERT_TRUE(testsupport::loadDialogSheets(harness));
        screen = PlainScreen::create();
        harness.enterScene(screen);
        master = eng::Node::create();
        screen->addChild(master);
        // Being a child is not enough: the master view is also registered with the screen, and the
        // first test relies on this to see it hidden and shown again.
        screen->push_backMasterView(master);
    }

    // The box is placed and added but not shown, so a test can set buttons, titles and call-backs
    // first. The returned pointer owns nothing; a test that reads the box after it may have closed
    // must hold its own reference.
    GMDialog* addBox()
    {
        GMDialog* box = GMDialog::create(screen);
        box->setPosition(667, 375);
        // The dim layer sits at kZoderShadow, so one step higher draws the box over it.
        screen->addChild(box, kZoderShadow + 1);
        return box;
    }

    eng::TestHarness harness;
    PlainScreen* screen = nullptr;
    eng::Node* master = nullptr;
};

TEST_F(Dialogs, OneMessageBoxAtATimeOverTheDimLayerWithMasterViewsHiddenUntilItCloses)
{
    // The second box's show() takes this one off the screen, which may drop its last other
    // reference. The RefPtr keeps it alive so that its parent can still be read.
    eng::RefPtr<GMDialog> first = addBox();
    first->show();
    harness.advance(0.1);
    GMDialog* second = addBox();
    second->show();
    EXPECT_EQ(first->getParent(), nullptr) << "the first box goes at once";
    // The new box replaces the old entry instead of joining it, so the list holds one box even
    // though show() ran twice.
    ASSERT_EQ(screen->getOpenDialogs().size(), 1u);
    EXPECT_EQ(screen->getOpenDialogs().at(0), second);
    // The opening animations need to end first; the opacity and scale below are their final
    // values.
    harness.advance(0.3);
    eng::Node* dim = screen->getShadowLayer();
    EXPECT_TRUE(dim->isVisible());
    EXPECT_EQ(dim->getOpacity(), 200);
    EXPECT_EQ(dim->getLocalZOrder(), kZoderShadow);
    EXPECT_FALSE(master->isVisible());
    // The resting scale is whatever getScaleSmoothly gives for 1, which need not be exactly 1.
    EXPECT_FLOAT_EQ(second->getScaleX(), GMCommon::getScaleSmoothly(1.0f).first);

    int confirmed = 0;
    second->setCallBackOnConfirm([&] { ++confirmed; });
    tapNode(harness, second->getBtnYes());
    EXPECT_EQ(confirmed, 1) << "the call-back runs while the box pops out";
    EXPECT_NE(second->getParent(), nullptr);
    // The box is still on the screen and its button can still be hit, so closing has to guard
    // against running the call-back twice.
    tapNode(harness, second->getBtnYes());  // a second tap during the pop-out
    // After this step the box may be freed, so the checks search the scene by type and no longer
    // use the pointer.
    harness.advance(0.16);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(harness.findByType<GMDialog>(), nullptr);
    EXPECT_TRUE(screen->getOpenDialogs().empty());
    // The dim layer and the master views are checked later than the box itself, since they may
    // come back only after the box has gone.
    harness.advance(0.25);
    EXPECT_FALSE(dim->isVisible());
    EXPECT_TRUE(master->isVisible());
}

TEST_F(Dialogs, CancelClosesWithoutConfirmingAndTheButtonLayoutsFollowTheCloseButton)
{
    GMDialog* box = addBox();
    const float w = box->getContentSize().width;
    struct Case
    {
        bool close;
        float yesX;
    };
    // The third case repeats the first to prove that hiding the close button again moves the
    // confirm button back from w / 2 + 150 to the centre, not just that a new box starts there.
    for (Case c : {Case{false, w / 2}, Case{true, w / 2 + 150}, Case{false, w / 2}}) {
        box->setEnableCloseButton(c.close);
        EXPECT_EQ(box->getBtnNo()->isVisible(), c.close);
        EXPECT_FLOAT_EQ(box->getBtnYes()->getPositionX(), c.yesX);
        EXPECT_FLOAT_EQ(box->getBtnYes()->getPositionY(), GMDialog::kButtonY);
    }
    box->setEnableCloseButton(true);
    EXPECT_FLOAT_EQ(box->getBtnNo()->getPositionX(), w / 2 - 150);
    // A new caption must not undo the two-button layout: the confirm button is still 150 to the
    // right of the centre afterwards.
    box->setGMConfirm(text("ok"));
    EXPECT_EQ(box->getBtnYes()->getTitleText(), text("ok"));
    EXPECT_FLOAT_EQ(box->getBtnYes()->getPositionX(), w / 2 + 150);

    // The title is either a picture or a label. Setting one hides the other, and the steps go both
    // ways so that neither setter can leave both showing.
    box->setPathTitle(kKeySysDialog, "sys_close2.png");
    EXPECT_FALSE(box->getLbTitle()->isVisible());
    EXPECT_TRUE(box->getSpTitle()->isVisible());
    box->setGMTitle("THÔNG BÁO");
    EXPECT_TRUE(box->getLbTitle()->isVisible());
    EXPECT_FALSE(box->getSpTitle()->isVisible());
    EXPECT_EQ(box->getLbTitle()->getString(), "THÔNG BÁO");

    bool confirmed = false;
    // The call-back is set only so that it can be seen not to run: cancel shares the closing path
    // with confirm but must leave this false.
    box->setCallBackOnConfirm([&] { confirmed = true; });
    box->show();
    harness.advance(0.3);
    tapNode(harness, box->getBtnNo());
    // Long enough for both the box's pop-out and the dim layer's fade, which are checked together
    // below.
    harness.advance(0.5);
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(harness.findByType<GMDialog>(), nullptr);
    EXPECT_FALSE(screen->getShadowLayer()->isVisible());
}

TEST_F(Dialogs, ADialogThatLeftItsParentWhileListedIsClosedSafelyByTheNextOne)
{
    GMDialog* gone = addBox();
    // From here the screen lists the box, and removing it from its parent does not take it off
    // that list.
    gone->show();
    // Some code removes it directly, without the close hooks; the pool then drains.
    gone->removeFromParent();
    // Only the list still refers to the box once these frames have run, so the pointer must not be
    // used below. The size of 1 proves that the stale entry is really there for the next show() to
    // deal with.
    harness.runFrames(2);
    ASSERT_EQ(screen->getOpenDialogs().size(), 1u);
    GMDialog* next = addBox();
    next->show();
    ASSERT_EQ(screen->getOpenDialogs().size(), 1u);
    EXPECT_EQ(screen->getOpenDialogs().at(0), next);
    // Forced closing takes effect at once, so the checks follow without advancing the clock.
    screen->forceCloseAllDialog();
    EXPECT_EQ(next->getParent(), nullptr);
    EXPECT_TRUE(screen->getOpenDialogs().empty());
}

TEST_F(Dialogs, APanelReopenedJustAfterClosingComesBackWholeAndKeepsItsDimLayer)
{
    GMDialogExtend* panel = GMDialogExtend::create(screen);
    // Panels have a dim layer of their own, apart from the one for message boxes, so the two can
    // be open, shown and hidden independently.
    screen->addChild(panel, kZoderShadowExtend + 1);
    // Unlike the message boxes, the panel gets its place from create(), with no setPosition here.
    EXPECT_EQ(panel->getPosition(), eng::Vec2(667, 360));
    GMDialog* box = addBox();
    box->show();
    panel->show();
    EXPECT_EQ(box->getParent(), nullptr) << "a panel closes the open message box";
    harness.advance(0.3);
    EXPECT_FALSE(screen->getShadowLayer()->isVisible()) << "and the box's dim layer with it";
    EXPECT_TRUE(screen->getShadowLayerExtend()->isVisible());
    EXPECT_TRUE(screen->getOpenDialogs().empty()) << "panels are not listed";

    tapNode(harness, panel->getBtnClose());
    // The tap only starts the close. Without this check the test could pass by reopening a panel
    // that had never begun to close.
    ASSERT_TRUE(panel->isClosing());
    harness.advance(0.05);
    panel->show();  // within the 0.15 s of the close
    // At 0.05 s into the close about 0.1 s of it is left. Waiting 0.6 s goes well past that point,
    // so a leftover closing step that hid the panel or its dim layer would have done so by now.
    harness.advance(0.6);
    EXPECT_EQ(panel->getParent(), screen);
    EXPECT_TRUE(panel->isVisible());
    // The close was cut short halfway through its animation, so opacity and scale must both be
    // back at their full values, not stuck at an intermediate one.
    EXPECT_EQ(panel->getOpacity(), 255);
    EXPECT_FLOAT_EQ(panel->getScaleX(), GMCommon::getScaleSmoothly(1.0f).first);
    EXPECT_TRUE(screen->getShadowLayerExtend()->isVisible());

    // A message box over the panel leaves the panel open.
    GMDialog* over = addBox();
    over->show();
    harness.advance(0.3);
    EXPECT_TRUE(panel->isVisible());

    // The two closes end differently: the message box leaves the scene, while the panel is only
    // hidden and keeps its parent.
    over->forceClose();
    panel->forceCloseWithCallBack();
    harness.advance(0.5);
    EXPECT_EQ(panel->getParent(), screen) << "a closed panel stays to be shown again";
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(screen->getShadowLayerExtend()->isVisible());
}

TEST_F(Dialogs, PanelButtonsFollowTheContentSize)
{
    GMDialogExtend* panel = GMDialogExtend::create(screen);
    screen->addChild(panel);
    struct Case
    {
        eng::Size size;
        eng::Vec2 close, confirm;
    };
    // The buttons keep their place as a share of the panel. Close is at about 0.978 of the width
    // and 0.970 of the height: 1313 gives 1284.4 and 800 gives 782.574. Confirm is at half the
    // width and about 0.077 of the height, so 703 gives 54.17 and 400 gives 30.822.
    for (const Case& c : {Case{{1313, 703}, {1284.4f, 682.09f}, {656.5f, 54.17f}},
                          Case{{800, 400}, {782.574f, 388.102f}, {400, 30.822f}}}) {
        // The same panel is resized twice, and autoAligButton() comes after the size because it
        // works from the size set at that moment.
        panel->setContentSize(c.size);
        panel->autoAligButton();
        EXPECT_NEAR(panel->getBtnClose()->getPositionX(), c.close.x, 0.01);
        EXPECT_NEAR(panel->getBtnClose()->getPositionY(), c.close.y, 0.01);
        EXPECT_NEAR(panel->getBtnYes()->getPositionX(), c.confirm.x, 0.01);
        EXPECT_NEAR(panel->getBtnYes()->getPositionY(), c.confirm.y, 0.01);
    }
}

// The mini-game history popups ask for the frames without a size: a frame shrunk to 0 x 0 would
// put every part placed on it half a frame off towards the top right, past the screen's edge.
TEST_F(Dialogs, FramePicturesWithoutASizeKeepTheirPicturesOwn)
{
    eng::Node* popup = eng::Node::create();
    screen->addChild(popup);
    // A zero size asks for the picture's own size and is not applied as a size.
    eng::ui::ImageView* natural = GMPanelFrame::addDialogPicture(popup, eng::Size::ZERO);
    // The inner frame is placed on the outer one, so an outer frame of no size would misplace it
    // too.
    eng::ui::ImageView* inner = GMPanelFrame::addInnerPicture(natural, eng::Size::ZERO, eng::Vec2(37, 31), true);
    eng::ui::ImageView* sized = GMPanelFrame::addDialogPicture(popup, eng::Size(800, 400));
    // Only a lower bound is checked, since the exact natural size depends on the artwork; 100 is
    // enough to tell a real frame from a collapsed one.
    for (eng::ui::ImageView* own : {natural, inner}) {
        EXPECT_GT(own->getContentSize().width, 100.0f);
        EXPECT_GT(own->getContentSize().height, 100.0f);
    }
    EXPECT_FLOAT_EQ(sized->getContentSize().width, 800.0f);
    EXPECT_FLOAT_EQ(sized->getContentSize().height, 400.0f);
}

TEST_F(Dialogs, SystemBoxLayoutsAndCallBackOrder)
{
    struct Case
    {
        const char* layout;
        bool confirmShown, closeShown;
        float confirmX, closeX;
    };
    // The cases are steps applied to one box in this order, each starting from the layout the last
    // one left. A lone button stands at 481.5, and a pair stands 150 to either side: 631.5 and
    // 331.5. A 0 marks the position of a hidden button, which is not compared.
    const Case cases[] = {{"initial", true, false, 481.5f, 0}, {"two", true, true, 631.5f, 331.5f},
                          {"close only", false, true, 0, 481.5f}, {"confirm only", true, false, 481.5f, 0}};
    GMDialogSystem* box = GMDialogSystem::create(screen, "nội dung");
    screen->addChild(box, kZoderShadowExtend + 2);
    for (const Case& c : cases) {
        const std::string layout = c.layout;
        if (layout == "two") box->setEnableConfirm(true);
        if (layout == "close only") box->setEnableConfirm(false);
        // The step before has hidden confirm, so this call must also bring it back and centre it,
        // or the box would have no button at all.
        if (layout == "confirm only") box->disableCloseButton();
        SCOPED_TRACE(layout);
        EXPECT_EQ(box->getBtnConfirm()->isVisible(), c.confirmShown);
        EXPECT_EQ(box->getBtnClose()->isVisible(), c.closeShown);
        if (c.confirmShown) {
            EXPECT_FLOAT_EQ(box->getBtnConfirm()->getPositionX(), c.confirmX);
        }
        if (c.closeShown) {
            EXPECT_FLOAT_EQ(box->getBtnClose()->getPositionX(), c.closeX);
        }
    }
    EXPECT_EQ(box->getLbContent()->getString(), "nội dung");
    EXPECT_EQ(box->getLbTitle()->getString(), text("server_mess_title"));

    std::vector<std::string> order;
    // The last layout had no close button. Both are restored so that confirm is chosen while close
    // is also possible.
    box->setEnableConfirm(true);
    box->setcbConfirm([&] { order.push_back("confirm"); });
    box->setcbConfirm2([&] { order.push_back("confirm2"); });
    box->setcbClose([&] { order.push_back("close"); });
    harness.advance(0.3);
    tapNode(harness, box->getBtnConfirm());
    // Confirm runs both of its call-backs in this order, and the close call-back stays silent
    // although the box goes away.
    EXPECT_EQ(order, (std::vector<std::string>{"confirm", "confirm2"}));
    // This box is removed during the tap itself, with no pop-out to wait for, so its pointer is
    // finished here and a second box is made for the close button.
    EXPECT_EQ(harness.findByType<GMDialogSystem>(), nullptr);

    GMDialogSystem* other = GMDialogSystem::create(screen, "x");
    screen->addChild(other, kZoderShadowExtend + 2);
    other->setEnableConfirm(true);
    other->setcbConfirm([&] { order.push_back("wrong"); });
    other->setcbClose([&] { order.push_back("close"); });
    harness.advance(0.3);
    // A touch that slides off the button restores it and does nothing.
    harness.touchDown(testsupport::worldCentre(other->getBtnClose()));
    // The pressed button grows to 1.05, which shows that the touch did land on it before it slides
    // away.
    EXPECT_FLOAT_EQ(other->getBtnClose()->getScale(), 1.05f);
    harness.touchMove(eng::Vec2(5, 5));
    harness.touchUp(eng::Vec2(5, 5));
    EXPECT_FLOAT_EQ(other->getBtnClose()->getScale(), 1.0f);
    // Still the two entries from the first box: a release outside the button must not count as a
    // click.
    EXPECT_EQ(order.size(), 2u);
    tapNode(harness, other->getBtnClose());
    EXPECT_EQ(order, (std::vector<std::string>{"confirm", "confirm2", "close"}));
    EXPECT_EQ(harness.findByType<GMDialogSystem>(), nullptr);
}

// A server text far longer than any real one would take seconds to lay out: the message box and
// the toast show its first letters only, whole letters, and leave a real text as it is.
TEST_F(Dialogs, AServerTextFarLongerThanAnyRealOneIsCutAtALetter)
{
    // Each round adds five bytes, as Đ takes two in UTF-8, so the loop runs 13,000 times. A cut
    // made by bytes could fall inside Đ and leave a broken letter.
    std::string huge;
    while (huge.size() < 65000) huge += "Đ\x01x ";
    GMDialogSystem* box = GMDialogSystem::create(screen, huge);
    GMToast* toast = GMToast::create();
    ASSERT_TRUE(box && toast);
    screen->addChild(box, kZoderShadowExtend + 2);
    screen->addChild(toast);
    toast->show(huge, 1, false);
    for (eng::Label* label : {box->getLbContent(), toast->getLabel()}) {
        const std::string shown = label->getString();
        EXPECT_EQ(eng::TextLayout::letterCount(shown), GMTextCleaner::kServerTextLetters);
        // The shown text must be an exact beginning of the original, so the cut may drop the tail
        // but not alter what it keeps, control characters included. The letter count above rules
        // out an empty text passing here.
        EXPECT_EQ(huge.compare(0, shown.size(), shown), 0);
    }
    // The same toast is used again, so this also shows that a new text fully replaces the
    // shortened one.
    toast->show("Không đủ tiền", 1, false);
    EXPECT_EQ(toast->getLabel()->getString(), "Không đủ tiền");
}

TEST_F(Dialogs, NothingUnderAFullScreenBoxReceivesTouches)
{
    GMButtonFrame* under = GMButtonFrame::create(kKeyRes, "res_btn_1.png");
    ASSERT_NE(under, nullptr);
    under->setPosition(eng::Vec2(120, 650));  // outside every box's frame
    screen->addChild(under, 5);
    int pressed = 0;
    under->addTouchEventListener([&](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED) ++pressed;
    });
    // Proves that the tap reaches the button at this spot. Without it, a count that stays at 1
    // later on would mean nothing.
    tapNode(harness, under);
    ASSERT_EQ(pressed, 1) << "the button works while nothing covers it";

    GMDialogSystem* system = GMDialogSystem::create(screen, "x");
    // Being added to the screen is enough for this box to block touches; no show call is needed,
    // and the connection box below behaves alike.
    screen->addChild(system, kZoderShadowExtend + 2);
    tapNode(harness, under);
    EXPECT_EQ(pressed, 1);
    // Each blocker is taken away before the next is added, so every check tests one of them alone.
    system->removeFromParent();

    GMDialogInternet* internet = GMDialogInternet::create(screen, false);
    screen->addChild(internet, kZoderShadow + 1);
    tapNode(harness, under);
    EXPECT_EQ(pressed, 1);
    internet->removeFromParent();

    GMDialog* box = addBox();
    box->show();  // the dim layer takes the touches
    tapNode(harness, under);
    EXPECT_EQ(pressed, 1);
}

TEST_F(Dialogs, ConnectionBoxTextsAndItsRetryButton)
{
    struct Case
    {
        GMDialogInternet* box;
        const char* title;
        const char* content;
    };
    // The flag changes only the content text, not the title. These boxes have no parent yet, so
    // their texts are read before any frame runs.
    const Case cases[] = {
        {GMDialogInternet::create(screen, false), "not_connect_internet_title", "not_connect_internet_content"},
        {GMDialogInternet::create(screen, true), "not_connect_internet_title", "not_connect_internet_content2"},
        {GMDialogInternet::createPopupExManager(screen), "mani_fest_title", "mani_fest_content"}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.box->getLbTitle()->getString(), text(c.title));
        EXPECT_EQ(c.box->getLbContent()->getString(), text(c.content));
    }
    GMDialogInternet* box = cases[0].box;
    screen->addChild(box, kZoderShadow + 1);
    box->Show();
    harness.advance(0.3);
    tapNode(harness, box->getButton());
    EXPECT_EQ(box->getParent(), screen) << "without a call-back the box cannot be dismissed";
    int retried = 0;
    // The tap before left the box open, so the same box can be tried again. With a call-back set,
    // one tap runs it and removes the box at once.
    box->setcbConfirm([&] { ++retried; });
    tapNode(harness, box->getButton());
    EXPECT_EQ(retried, 1);
    EXPECT_EQ(harness.findByType<GMDialogInternet>(), nullptr);
}

TEST_F(Dialogs, InvitationTickSwitchesTheDeclineButton)
{
    GMInviteMe* invite = GMInviteMe::create(screen);
    invite->setPosition(667, 375);
    screen->addChild(invite, kZoderShadow + 1);
    invite->show();
    harness.advance(0.3);
    EXPECT_EQ(invite->getLbTitle()->getString(), text("invite_title"));
    EXPECT_FALSE(invite->getBtnNo()->isVisible());
    // The decline button takes the place of the hidden "no" button, so the two must not be shown
    // together.
    EXPECT_EQ(invite->getBtnDecline()->getPosition(), invite->getBtnNo()->getPosition());
    // Two taps on the tick turn it on and then off. The caption must follow it each time, not just
    // on the first change.
    for (auto [decline, title] : {std::pair{true, "invite_decline_1"}, std::pair{false, "invite_decline_0"}}) {
        tapNode(harness, invite->getTick());
        EXPECT_EQ(invite->getDecline(), decline);
        EXPECT_EQ(invite->getBtnDecline()->getTitleText(), text(title));
    }
    std::vector<std::string> calls;
    invite->setCallBackOnConfirm([&] { calls.push_back("accept"); });
    // The tick is read when the call-back runs, so the recorded word shows the state at the moment
    // of declining.
    invite->setCallBackOnDeline([&] { calls.push_back(invite->getDecline() ? "decline all" : "decline"); });
    // The loop left the tick off, so this third tap turns it on and "decline all" is expected.
    tapNode(harness, invite->getTick());
    tapNode(harness, invite->getBtnDecline());
    EXPECT_EQ(calls, (std::vector<std::string>{"decline all"}));
    harness.advance(0.5);
    EXPECT_EQ(harness.findByType<GMInviteMe>(), nullptr);
}

TEST_F(Dialogs, AForcedUpdatePromptHasNoWayOutButConfirm)
{
    // With false the prompt has no close button. It is never added to the screen, because only its
    // layout is of interest.
    GMPopupUpdateClient* forced = GMPopupUpdateClient::create(screen, false);
    EXPECT_FALSE(forced->getBtnClose()->isVisible());
    // Closing takes the prompt off the screen, and its parent is read after that, so the test
    // holds its own reference.
    eng::RefPtr<GMPopupUpdateClient> prompt(GMPopupUpdateClient::create(screen, true));
    prompt->setPosition(667, 375);
    screen->addChild(prompt.get(), kZoderShadow + 1);
    prompt->Show();
    harness.advance(0.3);
    int confirmed = 0, closed = 0;
    prompt->setCallBackOnConfirm([&] { ++confirmed; });
    prompt->setCallBackOnClose([&] { ++closed; });
    tapNode(harness, prompt->getBtnConfirm());
    EXPECT_EQ(confirmed, 1);
    // A wait long enough for a pop-out to finish, so a prompt that had started to close on confirm
    // would be gone by the check below.
    harness.advance(0.5);
    EXPECT_EQ(prompt->getParent(), screen) << "confirm does not close the prompt";
    tapNode(harness, prompt->getBtnClose());
    EXPECT_EQ(closed, 1);
    harness.advance(0.3);
    EXPECT_EQ(prompt->getParent(), nullptr);
    EXPECT_FALSE(screen->getShadowLayer()->isVisible());
}

}  // namespace
