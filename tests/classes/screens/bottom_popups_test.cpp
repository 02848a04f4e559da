// The header bar's bottom popups (their panels per exchange flag, opening, closing and switching by
// an item's tag, the light arc's pulse), the centring list (jump targets, few-item lists, items
// turning active, the glide back after a drag) and the two-slot tile of game selection.
#include "Classes/core/GMImageManager.h"
#include "Classes/screens/GMGroup2Game.h"
#include "Classes/screens/GMHeaderBarLayer.h"
#include "Classes/screens/GMItemCenter5.h"
#include "Classes/screens/GMListViewCenter.h"
#include "Classes/ui/GMButtonFrame.h"
#include "classes/screens/HeaderBarFixture.h"
#include "engine/scene/Sprite.h"

namespace {

using TouchType = eng::ui::Widget::TouchEventType;

using namespace headerbartest;

// Drives the header bar and the centring list mostly through their own call-backs and reads the
// result from node visibility, position, scale and opacity. SetUp turns the exchange flag on and
// registers test panels by name; a bar then builds five popups from them, and an item's tag is the
// index of the popup it opens. The flag must be set before the popups are built, because it
// decides which panels go into them. CentreList extends this fixture with a list of tagged items,
// and the last tests check the two-slot tile.
struct BottomPopups : HeaderBarFixture
{
    void SetUp() override
    {
        // The base fixture comes first, since the steps below use what it provides.
        HeaderBarFixture::SetUp();
        loadSheet("zentor_data.plist", kKeyGameData);
        // The starting state for the tests; those about the flag change it themselves.
        exchange(true);
        for (const char* name : {GMHeaderBarLayer::kPanelPromotions, GMHeaderBarLayer::kPanelTerms,
                                 GMHeaderBarLayer::kPanelMissions, GMHeaderBarLayer::kPanelSettings,
                                 GMHeaderBarLayer::kPanelGifts, GMHeaderBarLayer::kPanelMail}) {
            registerPanel(name);
        }
    }
    // The bar and its popups both hang on the screen here. Building the popups is a separate call,
    // so tests about the time before it create the bar themselves.
    GMHeaderBarLayer* builtBar()
    {
        GMHeaderBarLayer* bar = GMHeaderBarLayer::create(screen);
        screen->addChild(bar);
        bar->initAllDialogs(screen);
        return bar;
    }
    // Position i is popup i, so the result reads directly against item tags: a touch with tag 3
    // should give true at index 3.
    static std::vector<bool> shown(GMHeaderBarLayer* bar)
    {
        std::vector<bool> out;
        for (eng::Node* popup : bar->getPopups()) out.push_back(popup->isVisible());
        return out;
    }
};

TEST_F(BottomPopups, PanelsOfEachPopupFollowTheExchangeFlag)
{
    struct Row
    {
        // `panel[i]` names the content of popup i; null means that the popup exists but stays
        // empty.
        bool exchange;
        const char* panel[5];
    };
    // With the flag off the terms panel replaces promotions in popup 0 and mail moves from popup 4
    // to popup 3, where the gifts were.
    const Row rows[] = {
        {true, {"GMSukienKMai", "GMNhiemVu", "GMSettingUI3", "GMGifUI3", "GMEmailUI"}},
        {false, {"GMPolicyUI", "GMNhiemVu", "GMSettingUI3", "GMEmailUI", nullptr}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.exchange ? "exchange on" : "exchange off");
        exchange(r.exchange);
        // A parent apart from both bar and screen shows that the popups go where initAllDialogs is
        // told.
        eng::Node* parent = eng::Node::create();
        screen->addChild(parent);
        GMHeaderBarLayer* bar = GMHeaderBarLayer::create(screen);
        screen->addChild(bar);
        bar->initAllDialogs(parent);

        // Five in both cases, which keeps tags 0 to 4 valid whatever the flag is.
        ASSERT_EQ(bar->getPopups().size(), 5u);
        for (int i = 0; i < 5; ++i) {
            eng::Node* popup = bar->getPopups().at(i);
            EXPECT_EQ(popup->getParent(), parent);
            // The popups share one place, which is why opening one has to hide another.
            EXPECT_EQ(popup->getPosition(), eng::Vec2(274.14f, 293.25f));
            EXPECT_FALSE(popup->isVisible());
            if (!r.panel[i]) {
                EXPECT_EQ(popup->getChildrenCount(), 0u) << i;
                continue;
            }
            ASSERT_EQ(popup->getChildrenCount(), 1u) << i;
            auto* panel = dynamic_cast<TestPanel*>(popup->getChildren().at(0));
            ASSERT_TRUE(panel);
            EXPECT_EQ(panel->getName(), r.panel[i]);
            // The panel is given the screen the bar was created with, not the node that holds the
            // popups.
            EXPECT_EQ(panel->scene, screen);
            EXPECT_EQ(panel->getPosition(), eng::Vec2::ZERO);
            // Hiding the popup hid its content with it.
            EXPECT_FALSE(panel->isVisible());
        }
        // The arc comes after the popups, hidden, 39 points from (21.27, 539.77) to (524.01, 539.77).
        eng::Node* arc = bar->getLightPoints();
        ASSERT_TRUE(arc);
        EXPECT_EQ(arc->getParent(), parent);
        EXPECT_EQ(parent->getChildren().back(), arc);
        EXPECT_FALSE(arc->isVisible());
        ASSERT_EQ(arc->getChildrenCount(), 39u);
        EXPECT_EQ(arc->getChildren().front()->getPosition(), eng::Vec2(21.27f, 539.77f));
        // Index 19 is the middle of 39, with 19 points on either side. It lies 571.33 - 539.77 =
        // 31.56 above the ends.
        EXPECT_EQ(arc->getChildren().at(19)->getPosition(), eng::Vec2(271.47f, 571.33f));
        EXPECT_EQ(arc->getChildren().back()->getPosition(), eng::Vec2(524.01f, 539.77f));

        // With the flag off popup 4 is empty, yet its item still opens it and the arc.
        if (!r.exchange) {
            GMButtonFrame* item = GMButtonFrame::create();
            // Tag 4 is the popup that has no panel in this row.
            item->setTag(4);
            bar->cbButtonItem(item, TouchType::ENDED);
            EXPECT_EQ(shown(bar), std::vector<bool>({false, false, false, false, true}));
            EXPECT_TRUE(arc->isVisible());
        }
    }
}

TEST_F(BottomPopups, APopupTakesOnlyTouchesOnItsPointWhileItShows)
{
    // A button under the popups' place: it gets a tap only when no shown popup takes it first.
    GMButtonFrame* under = GMButtonFrame::create(kKeySelectGame, "sg_add_xu.png");
    int taps = 0;
    // Counts releases only, so one tap adds exactly 1.
    under->addTouchEventListener([&taps](eng::Ref*, TouchType type) { taps += type == TouchType::ENDED; });
    const eng::Vec2 place(274.14f, 293.25f);
    under->setPosition(place);
    // Added before the bar, so the popups are later children of the screen than this button.
    screen->addChild(under);
    GMHeaderBarLayer* bar = builtBar();
    eng::Node* popup = bar->getPopups().at(0);

    harness.tap(place);
    EXPECT_EQ(taps, 1);  // hidden: passed on
    popup->setVisible(true);
    harness.tap(place + eng::Vec2(5, 5));
    EXPECT_EQ(taps, 2);  // shown, but off its point
    harness.tap(place);
    EXPECT_EQ(taps, 2);  // shown and on its point: swallowed
}

TEST_F(BottomPopups, PromotionsPanelReachesTheBarsOpenersWhileTheBarLives)
{
    // Registered here because the two call-backs under test open these panels.
    registerPanel(GMHeaderBarLayer::kPanelTopUp);
    registerPanel(GMHeaderBarLayer::kPanelCashOut);
    GMHeaderBarLayer* bar = builtBar();
    // `panels` gives the panel made last under a name, so this pointer is kept before a second bar
    // makes another.
    TestPanel* promotions = panels[GMHeaderBarLayer::kPanelPromotions];
    ASSERT_TRUE(promotions && promotions->topUp && promotions->cashOut);
    promotions->topUp();
    promotions->cashOut();
    ASSERT_TRUE(panels[GMHeaderBarLayer::kPanelTopUp]);
    EXPECT_EQ(panels[GMHeaderBarLayer::kPanelTopUp]->shows, 1);
    EXPECT_EQ(bar->getCashOutPanel(), panels[GMHeaderBarLayer::kPanelCashOut]);

    // A bar that is gone leaves its popups behind under their parent: their call-backs do nothing.
    eng::RefPtr<GMHeaderBarLayer> orphan(GMHeaderBarLayer::create(nullptr));
    eng::Node* parent = eng::Node::create();
    screen->addChild(parent);
    orphan->initAllDialogs(parent);
    TestPanel* left = panels[GMHeaderBarLayer::kPanelPromotions];
    // Makes sure the second bar built its own panel; otherwise the calls below would go to the
    // first bar, which is still alive.
    ASSERT_NE(left, promotions);
    orphan = nullptr;
    // The bar has no parent, so the reference just dropped was the test's last hold on it. The
    // frame gives a pending autorelease time to run before the call-backs are tried.
    harness.runFrames(1);
    left->topUp();
    left->cashOut();
    // Still the 1 from the first bar's call, so the orphaned call-back opened nothing.
    EXPECT_EQ(panels[GMHeaderBarLayer::kPanelTopUp]->shows, 1);
}

TEST_F(BottomPopups, ClosingBeforeAndAfterBuilding)
{
    GMHeaderBarLayer* bar = GMHeaderBarLayer::create(screen);
    screen->addChild(bar);
    // Taken after the bar is added, so a popup or arc wrongly built by closing would raise the
    // count.
    const size_t children = screen->getChildrenCount();
    bar->closeBottomUI2();
    EXPECT_EQ(screen->getChildrenCount(), children);
    EXPECT_TRUE(bar->getPopups().empty());
    EXPECT_EQ(bar->getLightPoints(), nullptr);

    bar->initAllDialogs(screen);
    bar->closeBottomUI2();  // none open
    EXPECT_EQ(shown(bar), std::vector<bool>(5, false));
    EXPECT_FALSE(bar->getLightPoints()->isVisible());

    GMButtonFrame* item = GMButtonFrame::create();
    item->setTag(2);
    bar->cbButtonItem(item, TouchType::ENDED);
    ASSERT_TRUE(bar->getLightPoints()->isVisible());
    bar->closeBottomUI2();
    EXPECT_EQ(shown(bar), std::vector<bool>(5, false));
    EXPECT_FALSE(bar->getLightPoints()->isVisible());
    // The panel itself must be hidden too, not just the popup around it.
    EXPECT_FALSE(panels[GMHeaderBarLayer::kPanelSettings]->isVisible());
}

TEST_F(BottomPopups, OpenersThatShowAPanelCloseThePopups)
{
    struct Row
    {
        // `closes` tells whether the popup opened beforehand must be gone after the call.
        const char* what;
        bool exchange;
        std::function<void(GMHeaderBarLayer*)> open;
        bool closes;
    };
    // With the flag off the plain cash-out opener leaves the popup open, while the one that goes
    // to a tab closes it. Help and missions leave it open even with the flag on.
    const Row rows[] = {
        {"profile", true, [](GMHeaderBarLayer* b) { b->cbOpenUserInforDialog(); }, true},
        {"top-up", true, [](GMHeaderBarLayer* b) { b->cbOpenDidiziDialog(); }, true},
        {"cash-out", true, [](GMHeaderBarLayer* b) { b->cbOpenRevedozDialog(); }, true},
        {"cash-out toast only", false, [](GMHeaderBarLayer* b) { b->cbOpenRevedozDialog(); }, false},
        {"cash-out on its tab", false, [](GMHeaderBarLayer* b) { b->cbOpenRevedozDialogWithDly(); }, true},
        {"help", true, [](GMHeaderBarLayer* b) { b->cbOpenHelpDialog(); }, false},
        {"missions", true, [](GMHeaderBarLayer* b) { b->cbOpenNhiemVuDialog(); }, false},
    };
    for (const char* name : {GMHeaderBarLayer::kPanelProfile, GMHeaderBarLayer::kPanelTopUp,
                             GMHeaderBarLayer::kPanelCashOut, GMHeaderBarLayer::kPanelHelp})
        registerPanel(name);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The bar is built with the flag on in each row; the row's own value is set just before
        // the opener runs. The rows thus start from the same popups and differ in the opener's
        // reading of the flag.
        exchange(true);
        GMHeaderBarLayer* bar = builtBar();
        GMButtonFrame* item = GMButtonFrame::create();
        item->setTag(1);
        bar->cbButtonItem(item, TouchType::ENDED);
        exchange(r.exchange);
        r.open(bar);
        // Popup 1 was opened through tag 1 above, and the arc must follow it in both directions.
        EXPECT_EQ(bar->getPopups().at(1)->isVisible(), !r.closes);
        EXPECT_EQ(bar->getLightPoints()->isVisible(), !r.closes);
    }
}

TEST_F(BottomPopups, ItemTouchTogglesAndSwitchesOnlyOnEndedFullOpacityKnownTags)
{
    GMHeaderBarLayer* bar = builtBar();
    GMButtonFrame* button = GMButtonFrame::create();
    // Sets tag and opacity anew on one shared button, so a low opacity from one call does not leak
    // into the next.
    auto touch = [&](int tag, TouchType type, uint8_t opacity = 255) {
        button->setTag(tag);
        button->setOpacity(opacity);
        bar->cbButtonItem(button, type);
    };
    const std::vector<bool> none(5, false);

    // None of these six touches may open anything: three phases other than ENDED, an opacity one
    // below full, and the tags just outside 0 to 4.
    for (TouchType type : {TouchType::BEGAN, TouchType::MOVED, TouchType::CANCELED}) touch(1, type);
    touch(1, TouchType::ENDED, 254);
    touch(5, TouchType::ENDED);
    touch(-1, TouchType::ENDED);
    EXPECT_EQ(shown(bar), none);
    EXPECT_FALSE(bar->getLightPoints()->isVisible());

    touch(1, TouchType::ENDED);
    EXPECT_EQ(shown(bar), std::vector<bool>({false, true, false, false, false}));
    EXPECT_TRUE(bar->getLightPoints()->isVisible());
    touch(3, TouchType::ENDED);  // another item: its popup takes the place
    EXPECT_EQ(shown(bar), std::vector<bool>({false, false, false, true, false}));
    EXPECT_TRUE(bar->getLightPoints()->isVisible());
    touch(3, TouchType::ENDED);  // the open one's item: closed, arc off
    EXPECT_EQ(shown(bar), none);
    EXPECT_FALSE(bar->getLightPoints()->isVisible());
}

TEST_F(BottomPopups, AnInactiveItemsButtonStillOpensItsPopup)
{
    GMHeaderBarLayer* bar = builtBar();
    GMItemCenter5* item = GMItemCenter5::create();
    item->setTag(4);
    item->actiItem(true);  // before pushbackItem: nothing
    EXPECT_EQ(item->getButton(), nullptr);
    EXPECT_EQ(item->getOpacity(), 255);
    // The first picture is the active look and the second the inactive one, as the two frame
    // checks below show.
    item->pushbackItem(kKeySelectGame, "sg_icon_xu.png", kKeySelectGame, "sg_add_xu.png",
                       [bar](eng::Ref* sender, TouchType type) { bar->cbButtonItem(sender, type); });
    item->setPosition(eng::Vec2(667, 200));
    screen->addChild(item);
    item->actiItem(false);

    GMButtonFrame* button = item->getButton();
    ASSERT_TRUE(button);
    // The button has to carry the item's tag, because the button is the sender from which the bar
    // reads the popup index.
    EXPECT_EQ(button->getTag(), 4);
    EXPECT_EQ(button->getShownFrame(), GMImageManager::getInstance()->spriteFrame(kKeySelectGame, "sg_add_xu.png"));
    EXPECT_FLOAT_EQ(button->getScale(), 0.7f);
    EXPECT_EQ(item->getOpacity(), 150);
    EXPECT_EQ(item->getLocalZOrder(), 1);
    // The dimming sits on the item and reaches the button only as displayed opacity: 255 * 150 /
    // 255 = 150. The button's own value stays 255, so it passes the bar's full-opacity check and
    // an inactive item can still open its popup.
    EXPECT_EQ(button->getOpacity(), 255);
    EXPECT_EQ(button->getDisplayedOpacity(), 150);

    // Goes through real touch handling rather than calling the bar, so the forwarding given to
    // pushbackItem is tested as well.
    tapOn(button);
    EXPECT_TRUE(bar->getPopups().at(4)->isVisible());
    EXPECT_TRUE(bar->getLightPoints()->isVisible());

    item->actiItem(true);
    EXPECT_EQ(button->getShownFrame(), GMImageManager::getInstance()->spriteFrame(kKeySelectGame, "sg_icon_xu.png"));
    EXPECT_FLOAT_EQ(button->getScale(), 0.9f);
    EXPECT_EQ(item->getOpacity(), 255);
    // Higher than the 1 of an inactive item, so the active one is drawn over its neighbours.
    EXPECT_EQ(item->getLocalZOrder(), 10);
}

TEST_F(BottomPopups, ListChangeSwitchesOnlyAnOpenPopup)
{
    GMHeaderBarLayer* bar = builtBar();
    // Bare items without a button: the bar needs just the tag here.
    auto item = [](int tag) {
        GMItemCenter5* i = GMItemCenter5::create();
        i->setTag(tag);
        return i;
    };
    // Scrolling the list while the popups are closed must not open one.
    bar->cbButtonChangeItem(item(3));  // nothing open: nothing opens
    EXPECT_EQ(shown(bar), std::vector<bool>(5, false));
    EXPECT_FALSE(bar->getLightPoints()->isVisible());

    GMButtonFrame* button = GMButtonFrame::create();
    button->setTag(2);
    bar->cbButtonItem(button, TouchType::ENDED);
    bar->getLightPoints()->setVisible(false);  // so the switch has to show it again
    bar->cbButtonChangeItem(item(3));
    EXPECT_EQ(shown(bar), std::vector<bool>({false, false, false, true, false}));
    EXPECT_TRUE(bar->getLightPoints()->isVisible());

    for (int tag : {-1, 5, 3}) {  // out of range, and the one already open
        // Hidden by hand before each call: if the bar ran its switch for such a tag, the arc would
        // come back on.
        bar->getLightPoints()->setVisible(false);
        bar->cbButtonChangeItem(item(tag));
        EXPECT_EQ(shown(bar), std::vector<bool>({false, false, false, true, false})) << tag;
        EXPECT_FALSE(bar->getLightPoints()->isVisible()) << tag;
    }
}

// The checks fit one pulse per second: 0.5 s shrinking to 0.2, then 0.5 s growing to 1.1. Point i
// starts i * 0.05 s after the first, so index 16 starts at 0.8 s and the last, index 38, at 1.9 s.
TEST_F(BottomPopups, LightPointsPulseOneAfterAnother)
{
    GMHeaderBarLayer* bar = builtBar();
    const auto& points = bar->getLightPoints()->getChildren();
    eng::Node* first = points.front();
    eng::Node* last = points.back();
    // Scale changes by 0.9 in 0.5 s, or 1.8 per second, so this tolerance covers about 0.04 s of
    // timing error.
    constexpr float kNear = 0.07f;  // about two frames of scaling

    harness.advance(0.5);
    // The end of the first shrink.
    EXPECT_NEAR(first->getScale(), 0.2f, kNear);
    EXPECT_FLOAT_EQ(last->getScale(), 1.0f);
    harness.advance(0.5);  // t = 1.0
    EXPECT_NEAR(first->getScale(), 1.1f, kNear);
    harness.advance(0.8);  // t = 1.8: the 39th point has not started yet
    // Its start at 1.9 s is still 0.1 s away, so the scale is untouched and can be compared
    // exactly.
    EXPECT_FLOAT_EQ(last->getScale(), 1.0f);
    EXPECT_NEAR(points.at(16)->getScale(), 1.1f, kNear);  // started at 0.8 s, one pulse done
    harness.advance(0.6);  // t = 2.4
    // 2.4 - 1.9 = 0.5 s into its first pulse, so at its smallest.
    EXPECT_NEAR(last->getScale(), 0.2f, kNear);
    // Two full pulses end at 2.0 s with scale 1.1; 0.4 of the next 0.5 s is a share of 0.8, giving
    // 1.1 - 0.72 = 0.38.
    EXPECT_NEAR(first->getScale(), 1.1f - 0.9f * 0.8f, kNear);  // 0.4 s into its third shrink
    harness.advance(0.5);  // t = 2.9, and still pulsing while hidden
    EXPECT_FALSE(bar->getLightPoints()->isVisible());
    EXPECT_NEAR(last->getScale(), 1.1f, kNear);
}

// A centring list of `count` items 150 wide in a 1024-wide view, item i tagged i % 5.
struct CentreList : BottomPopups
{
    GMListViewCenter* list = nullptr;
    // The items reported by the change call-back, in order. The pointers belong to the current
    // list, so make() empties this along with replacing it.
    std::vector<GMItemCenter5*> changes;

    void make(int count)
    {
        // Lets one test build several lists in turn without an old one staying on the screen and
        // reporting changes.
        if (list) list->removeFromParent();
        changes.clear();
        list = GMListViewCenter::create();
        list->setDirection(eng::ui::ScrollView::Direction::HORIZONTAL);
        list->setBounceEnabled(true);
        list->setContentSize(eng::Size(1024, 510));
        list->setPosition(eng::Vec2(155, 120));
        for (int i = 0; i < count; ++i) {
            GMItemCenter5* item = GMItemCenter5::create();
            // Tags repeat 0 to 4, matching the five popups, so in a long list several items share
            // a tag and tests have to compare by index.
            item->setTag(i % 5);
            item->pushbackItem(kKeySelectGame, "sg_icon_xu.png", kKeySelectGame, "sg_add_xu.png",
                               [](eng::Ref*, TouchType) {});
            list->pushBackCustomItem(item);
        }
        list->setcallbackChangeItem([this](GMItemCenter5* item) { changes.push_back(item); });
        screen->addChild(list);
    }
    GMItemCenter5* item(long index) const { return static_cast<GMItemCenter5*>(list->getItem(index)); }
    // Lines up the middle of the item with the middle of the view.
    void centre(long index) { list->jumpToItem(index, eng::Vec2::ANCHOR_MIDDLE, eng::Vec2::ANCHOR_MIDDLE); }
    // Where the list stands by its geometry. This can differ from current() until a frame has made
    // the centred item active.
    long centreIndex() const { return list->getIndex(list->getCenterItemInCurrentView()); }
    // -1 as long as no item has become active.
    long current() const { return list->getIndex(list->getCurrentItem()); }
    // Exactly the item at `index` shows the active look.
    void expectActive(long index) const
    {
        // Visits the other items too, so an item that failed to lose the active look is caught.
        for (long i = 0; i < static_cast<long>(list->getItems().size()); ++i) {
            EXPECT_EQ(item(i)->getOpacity(), i == index ? 255 : 150) << i;
            EXPECT_FLOAT_EQ(item(i)->getButton()->getScale(), i == index ? 0.9f : 0.7f) << i;
        }
    }
};

TEST_F(CentreList, EdgeItemsJumpFurtherInAndTheTargetBecomesActive)
{
    struct Row
    {
        bool exchange;
        // `centred` is the item placed in the middle by hand, `target` the one that must be there
        // after the jump.
        long centred, target;
        const char* line;
    };
    // Among 20 items the first four (0 to 3) and the last four (16 to 19) are edge items. The log
    // line's letter gives the direction: R from the start towards higher indexes, L from the end
    // towards lower ones.
    const Row rows[] = {
        {true, 3, 13, "GMListViewCenter::jumpToItem::R::3"},
        {true, 16, 6, "GMListViewCenter::jumpToItem::L::16"},
        {false, 3, 15, "GMListViewCenter::jumpToItem::R::3"},
        {false, 16, 4, "GMListViewCenter::jumpToItem::L::16"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        exchange(r.exchange);
        make(20);
        centre(r.centred);
        // Drops lines from the previous row, so the counts below belong to this list alone.
        harness.clearLog();
        // The first frame notices the edge item and jumps; the new middle item becomes active in
        // the frame after it.
        harness.runFrames(1);
        EXPECT_EQ(harness.countLogLines(r.line), 1);
        EXPECT_EQ(centreIndex(), r.target);
        EXPECT_EQ(current(), -1);  // a jump makes nothing active
        harness.runFrames(1);
        EXPECT_EQ(current(), r.target);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0], item(r.target));
        expectActive(r.target);
        // The target is no edge item, so it must neither jump again nor be reported twice.
        harness.runFrames(2);  // settled: nothing more happens
        EXPECT_EQ(changes.size(), 1u);
        EXPECT_EQ(harness.countLogLines("GMListViewCenter::jumpToItem"), 1);
    }
}

TEST_F(CentreList, ItemsBetweenTheEdgesBecomeActiveAsTheyReachTheMiddle)
{
    make(20);
    // 4 to 15 are the 12 items of this list that are not edge items, hence the 12 changes and no
    // jump below.
    for (long i = 4; i <= 15; ++i) {
        SCOPED_TRACE(i);
        centre(i);
        harness.runFrames(1);
        EXPECT_EQ(current(), i);
        EXPECT_EQ(changes.back(), item(i));
        expectActive(i);
        EXPECT_EQ(item(i)->getLocalZOrder(), 10);
    }
    EXPECT_EQ(changes.size(), 12u);
    EXPECT_EQ(harness.countLogLines("GMListViewCenter::jumpToItem"), 0);

    // An item with a negative tag in the middle changes nothing.
    item(9)->setTag(-1);
    centre(9);
    harness.runFrames(1);
    EXPECT_EQ(current(), 15);
    EXPECT_EQ(changes.size(), 12u);
}

TEST_F(CentreList, FewItemsJumpOnlyBetweenTheEdgesOrNotAtAll)
{
    // Nine items leave one item between the four at either edge; shorter lists never jump, and a
    // target is kept between the edges so that the item jumped to does not jump again.
    struct Row
    {
        long count;
        bool exchange;
        long index, target;
    };
    // The rows fit a simple rule. From the start edge the target is count - 7 with the flag on or
    // count - 5 with it off; from the end edge it is 6 or 4. The result is kept within 4 to count
    // - 5, and -1 means no jump. With 20 items and the flag on that gives 20 - 7 = 13. With 10
    // items it gives 3, raised to 4, and from the other edge 6, lowered to 5.
    const Row rows[] = {
        {6, true, 0, -1},   // would be item -1
        {8, false, 3, -1},  // would be item 3 itself, every frame
        {8, false, 4, -1},  // would be item 4 itself
        {9, false, 0, 4},  {9, false, 5, 4},
        {9, true, 2, 4},    // would be item 2, an edge item again
        {9, true, 7, 4},    // would be item 6, an edge item again
        {10, true, 3, 4},  {10, true, 6, 5},
        {11, true, 0, 4},  {11, true, 7, 6},  // enough items: as for long lists
        {20, true, 3, 13}, {20, false, 16, 4}, {20, true, 4, -1}, {20, true, 15, -1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(GMListViewCenter::jumpTarget(r.index, r.count, r.exchange), r.target)
            << r.count << " items, exchange " << r.exchange << ", index " << r.index;

    // Eight items, 1200 wide in a 1024 view: item 3 in the middle once jumped to itself each frame.
    exchange(false);
    make(8);
    centre(3);
    // Several frames, because a jump back to the same item would show as one log line in each.
    harness.runFrames(3);
    EXPECT_EQ(harness.countLogLines("GMListViewCenter::jumpToItem"), 0);
    EXPECT_EQ(current(), 3);
    expectActive(3);
}

TEST_F(CentreList, ReleasingADragGlidesTheCurrentItemBackToTheMiddle)
{
    exchange(false);
    make(20);
    centre(10);
    harness.runFrames(1);
    ASSERT_EQ(current(), 10);
    // The resting position that the glide has to restore.
    const eng::Vec2 centred = list->getInnerContainerPosition();

    // Below the items, on the list itself; 40 points is not enough to bring another item in.
    const eng::Vec2 start = list->convertToWorldSpace(eng::Vec2(600, 20));
    harness.touchDown(start);
    harness.touchMove(start + eng::Vec2(-20, 0));
    // The items are 150 wide, so a neighbour gets nearer to the middle only past 75 points; 40
    // leaves item 10 current.
    harness.touchMove(start + eng::Vec2(-40, 0));
    harness.runFrames(1);
    ASSERT_EQ(current(), 10);
    // The content follows the finger point for point, which proves that there is something to
    // glide back from.
    ASSERT_FLOAT_EQ(list->getInnerContainerPosition().x, centred.x - 40);
    harness.touchUp(start + eng::Vec2(-40, 0));
    EXPECT_TRUE(list->isAutoScrolling());
    // A little longer than the scroll itself, so the position is read after the glide has ended.
    harness.advance(eng::ui::ListView::kDefaultScrollSeconds + 0.1);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, centred.x);
    EXPECT_EQ(current(), 10);
}

TEST_F(BottomPopups, TwoSlotTileShowsBothSlotsComingSoon)
{
    GMGroup2Game* tile = GMGroup2Game::create();
    tile->initWith2Slot(1, 2);
    tile->setPosition(eng::Vec2(667, 375));
    screen->addChild(tile);
    EXPECT_EQ(tile->getContentSize(), eng::Size(259, 247));

    GMImageManager* images = GMImageManager::getInstance();
    struct Row
    {
        const char* name;
        const char* frame;
        float y;
    };
    // 123.5 is half the tile's height of 247, and the slots sit 130 above and below it, at 253.5
    // and -6.5. Both centres therefore lie outside the tile's own box.
    const Row rows[] = {{"sg_slot_upper", "sg_slot1.png", 123.5f + 130}, {"sg_slot_lower", "sg_slot2.png", 123.5f - 130}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto* button = dynamic_cast<GMButtonFrame*>(tile->getChildByName(r.name));
        ASSERT_TRUE(button);
        // Checked first, because otherwise two missing frames would compare equal as null in the
        // next line.
        ASSERT_NE(images->spriteFrame(kKeyGameData, r.frame), nullptr);
        EXPECT_EQ(button->getShownFrame(), images->spriteFrame(kKeyGameData, r.frame));
        EXPECT_EQ(button->getPosition(), eng::Vec2(129.5f, r.y));
        eng::Node* mark = button->getChildByName("sg_comingsoon");
        ASSERT_TRUE(dynamic_cast<eng::Sprite*>(mark));
        EXPECT_EQ(static_cast<eng::Sprite*>(mark)->getSpriteFrame(), images->spriteFrame(kKeyGameData, "sg_comingsoon.png"));
        EXPECT_EQ(mark->getPosition(), eng::Vec2(193.18f, 186.28f));

        // Removes the toast of the upper slot, so the lower slot's check cannot pass on an old
        // one.
        screen->removeChildByName(GMBaseScene::kToastName);
        // Pressed it grows; released it shrinks back and only toasts.
        const eng::Size& s = button->getContentSize();
        // Worked out before the press, while the button is still at its normal scale.
        const eng::Vec2 at = button->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
        harness.touchDown(at);
        harness.advance(0.2);
        EXPECT_FLOAT_EQ(button->getScale(), 1.05f);
        harness.touchMove(at + eng::Vec2(6, 4));  // a move changes nothing
        harness.advance(0.2);
        EXPECT_FLOAT_EQ(button->getScale(), 1.05f);
        harness.touchUp(at);
        harness.advance(0.2);
        EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
        EXPECT_EQ(toastText(), GMCommon::getInstance()->getStringforKey("game_comingsoon"));
        // The literal text as well as the lookup: comparing with the lookup alone would also pass
        // if the key had the wrong text.
        EXPECT_EQ(toastText(), "Trò chơi sắp ra mắt.");
    }
}

TEST_F(BottomPopups, TwoSlotTileBuiltWithoutAGameScreenRunningShowsNoToast)
{
    // A plain engine scene rather than a GMBaseScene, so there is no game screen to show a toast
    // on.
    eng::Scene* plain = eng::Scene::create();
    harness.enterScene(plain);
    GMGroup2Game* tile = GMGroup2Game::create();
    tile->initWith2Slot(3, 4);  // numbers without pictures still get both buttons
    tile->setPosition(eng::Vec2(667, 375));
    plain->addChild(tile);
    eng::Node* upper = tile->getChildByName("sg_slot_upper");
    ASSERT_TRUE(upper);
    ASSERT_TRUE(tile->getChildByName("sg_slot_lower"));
    // The slot has no picture to give it a size, so without this the tap would have no area to
    // hit.
    upper->setContentSize(eng::Size(100, 100));  // something to touch
    tapOn(upper);
    harness.advance(0.2);
    // Searches the whole scene by type, so a toast would be found under any parent or name.
    EXPECT_EQ(eng::TestHarness::findAll([](eng::Node* n) { return dynamic_cast<GMToast*>(n) != nullptr; }, plain).size(),
              0u);
    // The release still brings the button back to its normal size; just the toast is left out.
    EXPECT_FLOAT_EQ(upper->getScale(), 1.0f);
}

}  // namespace
