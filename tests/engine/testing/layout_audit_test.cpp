// The layout audit on small scenes: one scene per kind of finding, with the near misses beside it
// that must stay quiet; and the allow-list's reading and matching.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/LayoutAudit.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "support/HeadlessCanvas.h"

using eng::LayoutFinding;
using Kind = eng::LayoutFinding::Kind;

namespace {

constexpr char kBold[] = "fonts/Roboto-Bold.ttf";

// A w x h picture: solid, or a frame `ring` pixels wide around a transparent middle.
eng::Texture2D* picture(int w, int h, int ring = 0)
{
    // A ring of 0 makes the edge test true everywhere, which gives the solid picture. With ring 12
    // and height 60, rows 12 to 47 are transparent between the side bars. The lowest byte of the
    // colour is its alpha.
    return testsupport::makeTexture(w, h, [=](int x, int y) -> uint32_t {
        const bool edge = ring == 0 || x < ring || y < ring || x >= w - ring || y >= h - ring;
        return edge ? 0x204080ffu : 0u;
    });
}

// Enters an empty scene named "screen" before the test body runs, so the expected paths start with
// that name. Googletest builds a new fixture for each test, so nothing placed in one scene reaches
// another test.
struct LayoutAuditTest : ::testing::Test
{
    eng::TestHarness harness;
    eng::Scene* scene = nullptr;

    LayoutAuditTest()
    {
        scene = eng::Scene::create();
        scene->setName("screen");
        harness.enterScene(scene);
    }

    // Without a parent the label goes straight into the scene. An empty name leaves it unnamed,
    // which makes its path show the class instead.
    eng::Label* label(const std::string& text, const eng::Vec2& at, const std::string& name = "caption",
                      eng::Node* parent = nullptr)
    {
        eng::Label* l = eng::Label::createWithTTF(text, kBold, 24);
        // An ASSERT cannot be used here, because it returns without a value and this function has
        // to return a label.
        EXPECT_NE(l, nullptr);
        if (!name.empty()) l->setName(name);
        l->setPosition(at);
        (parent ? parent : scene)->addChild(l);
        return l;
    }
    // The order z decides whether the picture is drawn before or after a label, which has order 0.
    eng::Sprite* sprite(eng::Texture2D* texture, const eng::Vec2& at, int z = 0, const std::string& name = "cover")
    {
        eng::Sprite* s = eng::Sprite::createWithTexture(texture);
        s->setName(name);
        s->setPosition(at);
        scene->addChild(s, z);
        return s;
    }
    // The picture is solid and exactly as large as the requested size, so the button takes that
    // size from it. The position is the button's centre: at x 1334 with width 120 it spans 1274 to
    // 1394.
    eng::ui::Button* button(const eng::Vec2& at, const eng::Size& size, const std::string& name, eng::Node* parent = nullptr)
    {
        auto* b = eng::ui::Button::create();
        b->loadTextureNormal(eng::SpriteFrame::createWithTexture(picture(int(size.width), int(size.height)),
                                                                 eng::Rect(0, 0, size.width, size.height)));
        b->setName(name);
        b->setPosition(at);
        (parent ? parent : scene)->addChild(b);
        return b;
    }
    std::vector<LayoutFinding> audit() { return eng::LayoutAudit::run(scene); }
    // Joins the findings into one text for the failure messages.
    static std::string all(const std::vector<LayoutFinding>& findings)
    {
        std::string out;
        for (const auto& f : findings) out += f.describe() + "\n";
        return out;
    }
    // Compares kind and path exactly and returns a number, so a finding reported twice fails a
    // check for 1.
    static int count(const std::vector<LayoutFinding>& findings, Kind kind, const std::string& path)
    {
        return int(std::count_if(findings.begin(), findings.end(),
                                 [&](const LayoutFinding& f) { return f.kind == kind && f.path == path; }));
    }
};

TEST_F(LayoutAuditTest, LettersWithoutAGlyphAreNamedAndVietnameseIsNot)
{
    label("Đã xác nhận ✓ ★", {300, 300}, "done");
    label("Bỏ lượt, Đánh, Hủy, Báo Sâm", {300, 500}, "plain");
    const auto findings = audit();
    ASSERT_EQ(count(findings, Kind::MissingGlyph, "screen/done"), 1) << all(findings);
    // The detail quotes the missing letters together, without the space that stands between them
    // in the text. Reading the first finding is sound only because the assertion above proved the
    // list is not empty.
    EXPECT_NE(findings.front().detail.find("\"✓★\""), std::string::npos) << findings.front().detail;
    EXPECT_EQ(count(findings, Kind::MissingGlyph, "screen/plain"), 0) << all(findings);
}

TEST_F(LayoutAuditTest, TextLargerThanItsFixedBoxIsCut)
{
    // At size 24 the sentence needs more room than 80 by 30, while the same sentence fits in 600
    // by 60.
    label("Một hai ba bốn năm sáu", {300, 300}, "short")->setDimensions(80, 30);
    label("Một hai ba bốn năm sáu", {300, 500}, "roomy")->setDimensions(600, 60);
    const auto findings = audit();
    EXPECT_EQ(count(findings, Kind::TextCut, "screen/short"), 1) << all(findings);
    EXPECT_EQ(count(findings, Kind::TextCut, "screen/roomy"), 0) << all(findings);
}

TEST_F(LayoutAuditTest, TextRunningOffTheScreenIsFoundUnlessAClipHidesThatPart)
{
    // The label is centred 14 px from the right edge of a screen 1334 wide, so its right end runs
    // past it. The next one is centred on the bottom edge and loses its lower half.
    label("ÁT RÔ", {1320, 300}, "right");
    label("ÁT RÔ", {600, 0}, "bottom");
    label("ÁT RÔ", {600, 300}, "inside");
    // In a clipping list that stops short of the edge, the part past the edge is never drawn.
    auto* list = eng::ui::Layout::create();
    list->setName("list");
    list->setContentSize(eng::Size(200, 100));
    list->setPosition(eng::Vec2(1100, 500));
    list->setClippingEnabled(true);
    scene->addChild(list);
    // The row is centred on the list's right edge, at 1100 + 200 = 1300. Its tail would pass 1334,
    // but the list clips it at 1300, so there is nothing to report.
    label("ÁT RÔ ÁT RÔ ÁT RÔ ÁT RÔ", {200, 50}, "row", list);
    const auto findings = audit();
    EXPECT_EQ(count(findings, Kind::TextOffScreen, "screen/right"), 1) << all(findings);
    EXPECT_EQ(count(findings, Kind::TextOffScreen, "screen/bottom"), 1) << all(findings);
    EXPECT_EQ(count(findings, Kind::TextOffScreen, "screen/inside"), 0) << all(findings);
    EXPECT_EQ(count(findings, Kind::TextOffScreen, "screen/list/row"), 0) << all(findings);
}

TEST_F(LayoutAuditTest, TextIsCoveredOnlyByOpaquePixelsDrawnAfterIt)
{
    struct Case
    {
        const char* what;
        int ring;       // 0: a solid picture
        int z;          // against the label's 0
        uint8_t opacity;
        float share;    // of the label's width under the picture
        bool covered;
    };
    // Each row after the first changes one thing: draw order, transparency of the middle, opacity
    // or share. The last two rows put the limit for "covered" somewhere between a tenth and a half
    // of the label.
    const Case cases[] = {
        {"a solid picture over it", 0, 1, 255, 1.0f, true},
        {"the same picture drawn before it", 0, -1, 255, 1.0f, false},
        {"a frame whose transparent middle holds it", 12, 1, 255, 1.0f, false},
        {"a solid picture at half opacity", 0, 1, 128, 1.0f, false},
        {"a solid picture over a tenth of it", 0, 1, 255, 0.1f, false},
        {"a solid picture over half of it", 0, 1, 255, 0.5f, true},
    };
    for (const Case& c : cases) {
        // Empties the scene but keeps it, so the previous case's label and picture cannot add
        // findings and the paths stay the same.
        scene->removeAllChildrenWithCleanup(true);
        eng::Label* text = label("BÁO SÂM", {600, 300});
        // Example for a width of 100 and a share of 0.5: the label spans 550 to 650. The picture
        // is 140 wide with its centre at 600 + 50 + 20 = 670, so it spans 600 to 740 and covers
        // the right half.
        const float width = text->getContentSize().width;
        // The picture is 40 px wider than the label; its left edge falls `share` of the width
        // before the label's right end.
        eng::Sprite* over = sprite(picture(int(width) + 40, 60, c.ring), {600 + (1.0f - c.share) * width + 20, 300}, c.z);
        over->setOpacity(c.opacity);
        const auto findings = audit();
        EXPECT_EQ(count(findings, Kind::TextCovered, "screen/caption"), c.covered ? 1 : 0) << c.what << "\n"
                                                                                          << all(findings);
        // The expectation above does not stop the test when it fails, so the list is checked for
        // being empty before its first entry is read.
        if (c.covered && !findings.empty()) {
            EXPECT_NE(findings.front().detail.find("under screen/cover"), std::string::npos) << findings.front().detail;
            EXPECT_EQ(findings.front().by, "screen/cover");
        }
    }
}

TEST_F(LayoutAuditTest, TouchableWidgetsOffTheScreenOrUnderAnotherAreFound)
{
    button({1334, 35}, {120, 70}, "cut");           // half past the right edge
    button({660, 30}, {120, 70}, "low");            // 5 px of 70 below the bottom: 93 % inside
    button({400, 400}, {100, 40}, "buried");
    button({400, 400}, {200, 80}, "top");           // drawn later, holds it whole
    // This one spans 650 to 750 and the next 710 to 810, so 60 px of it stay free to touch.
    button({700, 400}, {100, 40}, "beside");
    button({760, 400}, {100, 40}, "overlapping");   // half over "beside": still reachable
    const auto findings = audit();
    EXPECT_EQ(count(findings, Kind::TouchOffScreen, "screen/cut"), 1) << all(findings);
    EXPECT_EQ(count(findings, Kind::TouchOffScreen, "screen/low"), 0) << all(findings);
    EXPECT_EQ(count(findings, Kind::TouchCovered, "screen/buried"), 1) << all(findings);
    // The finding must name the widget on top as the cover, not merely report that there is one.
    for (const auto& f : findings) {
        if (f.kind == Kind::TouchCovered) {
            EXPECT_EQ(f.by, "screen/top");
        }
    }
    EXPECT_EQ(count(findings, Kind::TouchCovered, "screen/top"), 0) << all(findings);
    EXPECT_EQ(count(findings, Kind::TouchCovered, "screen/beside"), 0) << all(findings);
    // The total rules out findings of other kinds too, such as one about "low" or "top".
    EXPECT_EQ(findings.size(), 2u) << all(findings);
}

TEST_F(LayoutAuditTest, WhatLiesBehindAModalBackdropIsNotJudgedButWhatItHoldsIs)
{
    // Both nodes would be findings by themselves, one for its glyph and one for lying half off the
    // screen. That makes their absence below meaningful.
    label("Tên ✓", {300, 300}, "behind");
    button({1334, 35}, {120, 70}, "behindButton");
    auto* backdrop = eng::ui::Layout::create();
    backdrop->setName("backdrop");
    // The backdrop fills the whole screen, is solid and takes touches. It is added last, so it is
    // drawn over the two nodes above.
    backdrop->setContentSize(eng::Size(1334, 750));
    backdrop->setBackGroundColorType(eng::ui::Layout::BackGroundColorType::SOLID);
    backdrop->setBackGroundColor(eng::Color3B::BLACK);
    backdrop->setTouchEnabled(true);
    scene->addChild(backdrop);
    label("Đóng ✕", {600, 300}, "close", backdrop);
    auto findings = audit();
    EXPECT_EQ(count(findings, Kind::MissingGlyph, "screen/backdrop/close"), 1) << all(findings);
    // The one finding is the backdrop's own child, so nothing was reported for the nodes behind.
    EXPECT_EQ(findings.size(), 1u) << all(findings);

    // A hidden backdrop shields nothing, so the next audit of the same scene reports both nodes
    // behind it.
    backdrop->setVisible(false);
    findings = audit();
    EXPECT_EQ(count(findings, Kind::MissingGlyph, "screen/behind"), 1) << all(findings);
    EXPECT_EQ(count(findings, Kind::TouchOffScreen, "screen/behindButton"), 1) << all(findings);
}

TEST_F(LayoutAuditTest, UnnamedNodesShowTheirClassInThePathAndEmptyPicturesAreFound)
{
    auto* holder = eng::Node::create();
    scene->addChild(holder);
    label("★", {300, 300}, "", holder);
    // Without a picture the button has no size, which is the second finding expected here.
    auto* empty = eng::ui::Button::create();
    empty->setPosition(eng::Vec2(600, 300));
    holder->addChild(empty);
    const auto findings = audit();
    ASSERT_EQ(findings.size(), 2u) << all(findings);
    // Each unnamed step of the path is given by its class, and widgets carry their "ui::" prefix.
    EXPECT_EQ(count(findings, Kind::MissingGlyph, "screen/Node/Label"), 1) << all(findings);
    EXPECT_EQ(count(findings, Kind::ZeroSize, "screen/Node/ui::Button"), 1) << all(findings);
}

TEST(LayoutAllowListTest, ReadsEntriesAndMatchesKindAndPathWithStars)
{
    eng::LayoutAllowList list;
    std::string error;
    ASSERT_TRUE(list.parse("# meant overlaps\n\n"
                           "text-covered screen/seat*/lblMoney | the banner lies over the money\n"
                           "  touch-off-screen screen/btnBack  |  half past the edge  \n",
                           error))
        << error;
    ASSERT_EQ(list.entries().size(), 2u);
    EXPECT_EQ(list.entries()[1].path, "screen/btnBack");
    EXPECT_EQ(list.entries()[1].reason, "half past the edge");
    EXPECT_EQ(list.entries()[1].line, 4);
    // The star stands for the "3" of seat3. The entry names no cover, so it allows the label under
    // whichever node covers it.
    EXPECT_TRUE(list.allows({Kind::TextCovered, "screen/seat3/lblMoney", "", "screen/banner"}));
    EXPECT_FALSE(list.allows({Kind::TextCovered, "screen/seat3/lblName", "", ""}));
    EXPECT_FALSE(list.allows({Kind::TextCut, "screen/seat3/lblMoney", "", ""})) << "the kind must match";
    EXPECT_FALSE(list.allows({Kind::TouchOffScreen, "screen/btnBackX", "", ""})) << "the whole path must match";

    // An entry naming the cover allows the node under that cover only.
    ASSERT_TRUE(list.parse("text-covered screen/seat*/lblMoney under screen/chat* | the open chat lies over the seats\n", error))
        << error;
    EXPECT_EQ(list.entries()[0].path, "screen/seat*/lblMoney");
    // Reading a second text replaces the first entries: index 0 now has a cover. If the old entry
    // had stayed, the check against the banner below would be allowed.
    EXPECT_EQ(list.entries()[0].under, "screen/chat*");
    // A star also runs across slashes, so "screen/chat*" takes in "screen/chat/panel".
    EXPECT_TRUE(list.allows({Kind::TextCovered, "screen/seat1/lblMoney", "", "screen/chat/panel"}));
    EXPECT_FALSE(list.allows({Kind::TextCovered, "screen/seat1/lblMoney", "", "screen/effects/banner"}));

    // In turn: no reason, an unknown kind, no path, and a cover given for a kind that has none.
    for (const char* bad : {"text-covered screen/x\n", "covered screen/x | why\n", "text-covered | why\n",
                            "text-cut screen/x under screen/y | only covers have a cover\n"}) {
        // Clearing the message makes sure the line number found below comes from this text and not
        // from the one before.
        error.clear();
        EXPECT_FALSE(list.parse(bad, error)) << bad;
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
}

}  // namespace
