/*
 * Draws the recent sessions as charts on two pages, of which one is visible at a time. The first
 * page plots the totals above and the three dice below, each die with a check box that hides its
 * line and dots. The second shows the results as beads, above in columns that break when the
 * winning side changes and below in plain sequence, with counts beside them. The input vectors run
 * from oldest to newest. loadFinish builds both pages, and the draw methods do nothing until it
 * has run.
 */
#include "Classes/minigames/TaiXiuPopupSoiCau.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/minigames/MiniPopupParts.h"
#include "Classes/minigames/TaiXiu.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMCheckBoxFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"

#include <algorithm>
#include <cstdio>
#include <deque>

namespace {

const eng::Color4F kGrid(179 / 255.0f, 35 / 255.0f, 1.0f, 150 / 255.0f);

eng::Label* text(eng::Node* parent, const std::string& value, const char* font, float size, const eng::Vec2& at,
                 const eng::Vec2& anchor = eng::Vec2(0.5f, 0.5f))
{
    eng::Label* made = eng::Label::createWithTTF(value, font, size);
    if (!made) return nullptr;
    made->setAnchorPoint(anchor);
    made->setPosition(at);
    parent->addChild(made, 1);
    return made;
}

eng::Sprite* picture(eng::Node* parent, const char* frame, const eng::Vec2& at, float scale, int z = 0)
{
    eng::Sprite* made = GMDialogParts::sprite(TaiXiu::kSheet, frame);
    made->setPosition(at);
    made->setScale(scale);
    parent->addChild(made, z);
    return made;
}

void line(eng::DrawNode* grid, float x1, float y1, float x2, float y2)
{
    grid->drawSegment(eng::Vec2(x1, y1), eng::Vec2(x2, y2), 0.5f, kGrid);
}

// Pads to at least two digits: 7 becomes "07", while 108 stays "108".
std::string twoDigits(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

}  // namespace

TaiXiuPopupSoiCau* TaiXiuPopupSoiCau::create(GMBaseScene* scene)
{
    auto* popup = new TaiXiuPopupSoiCau();
    popup->autorelease();
    // The popup is already in the autorelease pool here, so a failed init needs no delete: the
    // pool releases it and the caller gets null.
    return popup->init(scene) ? popup : nullptr;
}

void TaiXiuPopupSoiCau::loadFinish()
{
    mColorDie1 = eng::Color4B(56, 138, 246, 255);
    mColorDie2 = eng::Color4B(248, 203, 67, 255);
    mColorDie3 = eng::Color4B(150, 63, 247, 255);
    addLayoutShadow();
    eng::ui::ImageView* inner = MiniPopupParts::guideFrame(this, "SOI CẦU", [this] { Close(); });
    // The helper returns the inner picture, but the pages and buttons are placed in the
    // coordinates of the frame around it.
    mBackground = inner->getParent();
    const float width = mBackground->getContentSize().width;

    mNext = GMButtonFrame::create(TaiXiu::kSheet, "tx_soicau_next.png");
    mNext->setName("tx_soicau_next");
    mNext->setPosition(eng::Vec2(width - 70, 310));
    mNext->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED) showPage(true);
    });
    mBackground->addChild(mNext, 5);
    mBack = GMButtonFrame::create(TaiXiu::kSheet, "tx_soicau_back.png");
    mBack->setName("tx_soicau_back");
    mBack->setPosition(eng::Vec2(70, 310));
    mBack->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED) showPage(false);
    });
    mBackground->addChild(mBack, 5);

    mPageLines = eng::Node::create();
    mBackground->addChild(mPageLines, 2);
    eng::DrawNode* grid = eng::DrawNode::create();
    mPageLines->addChild(grid);
    for (int r = 0; r <= kColumns; ++r) {
        if (r % 3 == 0) {
            line(grid, 130, 320 + 11.0f * r, 832, 320 + 11.0f * r);
            text(mPageLines, std::to_string(r), kFontSystem3Medium, 20, eng::Vec2(110, 324 + 11.0f * r));
        }
        line(grid, 130 + 39.0f * r, 320, 130 + 39.0f * r, 518);
        if (r % 3 == 0) {
            line(grid, 130, 55 + 11.0f * r, 832, 55 + 11.0f * r);
            text(mPageLines, std::to_string(r / 3), kFontSystem3Medium, 18, eng::Vec2(110, 59 + 11.0f * r));
        }
        line(grid, 130 + 39.0f * r, 55, 130 + 39.0f * r, 253);
    }
    const char* ticks[3] = {"tx_soi_1a.png", "tx_soi_1b.png", "tx_soi_1c.png"};
    const float boxY[3] = {244.77f, 159.77f, 74.77f};
    for (eng::DrawNode** chart : {&mDieLine1, &mDieLine2, &mDieLine3, &mTotalLine}) {
        *chart = eng::DrawNode::create();
        mPageLines->addChild(*chart, 1);
    }
    // The dots get their own nodes at a higher z than the lines, so no die's line crosses over
    // another die's dots.
    for (eng::Node** dots : {&mDieDots1, &mDieDots2, &mDieDots3}) {
        *dots = eng::Node::create();
        mPageLines->addChild(*dots, 10);
    }
    for (int die = 1; die <= 3; ++die) {
        GMCheckBoxFrame* box = GMCheckBoxFrame::create(TaiXiu::kSheet, "tx_soi_00.png", TaiXiu::kSheet, ticks[die - 1]);
        box->setTouchEnabled(true);
        box->setSelected(true);
        box->setPosition(eng::Vec2(897.39f, boxY[die - 1]));
        // Only visibility changes here, so a chart comes back without being redrawn, and new data
        // drawn for an unticked die stays hidden.
        box->addEventListener([this, die](eng::Ref*, eng::ui::CheckBox::EventType type) {
            const bool shown = type == eng::ui::CheckBox::EventType::SELECTED;
            getDieLine(die)->setVisible(shown);
            getDieDots(die)->setVisible(shown);
        });
        mPageLines->addChild(box, 2);
        mDieBoxes[die - 1] = box;
        text(mPageLines, "Xúc Xắc " + std::to_string(die), kFontSystem3Medium, 20, eng::Vec2(927.39f, boxY[die - 1]), eng::Vec2(0, 0.5f));
    }
    // Both labels hold sample text until drawSoiCauTong replaces it.
    mLabelSession = text(mPageLines, "Phiên gần nhất\n(#123456)", kFontSystem3Medium, 20, eng::Vec2(887.39f, 433.89f), eng::Vec2(0, 0.5f));
    mLabelResult = text(mPageLines, "Xỉu(5-3-2)", kFontSystem3Medium, 20, eng::Vec2(887.39f, 374.89f), eng::Vec2(0, 0.5f));

    mPageBeads = eng::Node::create();
    mBackground->addChild(mPageBeads, 2);
    eng::DrawNode* roads = eng::DrawNode::create();
    mPageBeads->addChild(roads);
    mBeadDots = eng::DrawNode::create();
    mPageBeads->addChild(mBeadDots, 1);
    for (float y : {452.0f, 207.0f}) {
        picture(mPageBeads, "tx_tai1.png", eng::Vec2(150, y), 0.9f);
        picture(mPageBeads, "tx_xiu1.png", eng::Vec2(width - 150, y), 0.9f);
    }
    mCountTaiTop = text(mPageBeads, "20", kFontSystem3Bold, 44, eng::Vec2(150, 386));
    mCountXiuTop = text(mPageBeads, "20", kFontSystem3Bold, 44, eng::Vec2(width - 150, 386));
    mCountTaiBottom = text(mPageBeads, "20", kFontSystem3Bold, 44, eng::Vec2(150, 141));
    mCountXiuBottom = text(mPageBeads, "20", kFontSystem3Bold, 44, eng::Vec2(width - 150, 141));
    // The same 39 by 33 cells as on the first page, moved to start at x 240 so that the counters
    // fit on both sides.
    for (int i = 0; i <= kColumns; ++i) {
        if (i % 3 == 0) {
            line(roads, 240, 320 + 11.0f * i, 942, 320 + 11.0f * i);
            line(roads, 240, 75 + 11.0f * i, 942, 75 + 11.0f * i);
        }
        line(roads, 240 + 39.0f * i, 320, 240 + 39.0f * i, 518);
        line(roads, 240 + 39.0f * i, 75, 240 + 39.0f * i, 273);
    }
    // Run once both pages and both buttons exist, since it touches all four. The popup opens on
    // the line charts.
    showPage(false);

    MiniGameManager::getInstance()->addEventTouchMiniGame(this);
    MiniGameManager::getInstance()->changeZOrderMiniGame(this);
}

void TaiXiuPopupSoiCau::showPage(bool beads)
{
    if (!mPageLines) return;
    mPageBeads->setVisible(beads);
    mPageLines->setVisible(!beads);
    // Only the button that leads to the other page is enabled.
    mNext->setEnabled(!beads);
    mBack->setEnabled(beads);
}

// Here and in getDieDots, any number other than 1 or 2 gives the third die.
eng::DrawNode* TaiXiuPopupSoiCau::getDieLine(int die) const { return die == 1 ? mDieLine1 : die == 2 ? mDieLine2 : mDieLine3; }
eng::Node* TaiXiuPopupSoiCau::getDieDots(int die) const { return die == 1 ? mDieDots1 : die == 2 ? mDieDots2 : mDieDots3; }

eng::Label* TaiXiuPopupSoiCau::getCounter(bool tai, bool top) const
{
    return top ? (tai ? mCountTaiTop : mCountXiuTop) : (tai ? mCountTaiBottom : mCountXiuBottom);
}

// Gives the last of n entries column 17, whatever n is. With 5 entries the newest is at 130 + 39 x
// 17 = 793 and the oldest in column 13, at 637; with 20, entry 2 is in column 0. The casts come
// before the subtraction because i is smaller than n and the unsigned difference would wrap round.
float TaiXiuPopupSoiCau::chartX(size_t i, size_t n) { return 130 + 39.0f * (float(i) - float(n) + 18); }

void TaiXiuPopupSoiCau::drawSoiCauXX1(const std::vector<int>& dice, int die)
{
    if (!mPageLines) return;
    const eng::Color4B colour = die == 1 ? mColorDie1 : die == 2 ? mColorDie2 : mColorDie3;
    const char* dot = die == 1 ? "tx_soi_2a.png" : die == 2 ? "tx_soi_2b.png" : "tx_soi_2c.png";
    eng::DrawNode* chart = getDieLine(die);
    eng::Node* dots = getDieDots(die);
    const size_t n = dice.size();
    // Fewer entries than the window holds are plotted right-aligned, the newest at column 17.
    for (size_t i = n > kChartEntries ? n - kChartEntries : 0; i < n; ++i) {
        // One pip is 33 high, matching the lower grid: a four lies at 55 + 132 = 187.
        const eng::Vec2 at(chartX(i, n), 55 + 33.0f * dice[i]);
        // Each point draws the segment to its successor, so the newest one has none, and the test
        // also keeps the read of the next value in range.
        if (i + 1 < n) chart->drawSegment(at, eng::Vec2(chartX(i + 1, n), 55 + 33.0f * dice[i + 1]), 1, eng::Color4F(colour));
        picture(dots, dot, at, 0.8f);
    }
}

void TaiXiuPopupSoiCau::drawSoiCauTong(double session, const std::vector<int>& totals, const std::vector<int>& die1,
                                       const std::vector<int>& die2, const std::vector<int>& die3)
{
    if (!mPageLines) return;
    GMCommon* common = GMCommon::getInstance();
    std::string sessionText = common->getRevedozForKey("taixiu_phiengannhat");
    GMCommon::replaceString(sessionText, "#1", GMCommon::doubleToStr(session));
    if (mLabelSession) mLabelSession->setString(sessionText);
    const size_t n = totals.size();
    for (size_t i = n > kChartEntries ? n - kChartEntries : 0; i < n; ++i) {
        const int t = totals[i];
        // One point of the total is 11 high, so 11 lies at 441 in the upper grid.
        const eng::Vec2 at(chartX(i, n), 320 + 11.0f * t);
        if (i + 1 < n) mTotalLine->drawSegment(at, eng::Vec2(chartX(i + 1, n), 320 + 11.0f * totals[i + 1]), 1, eng::Color4F(mColorDie2));
        picture(mTotalLine, t >= 11 ? "tx_help_red.png" : "tx_help_yellow.png", at, 0.9f, 1);
        // Two-digit numbers are moved 2.5 to the left to sit better on the dot.
        if (eng::Label* number = text(mTotalLine, std::to_string(t), kFontSystem3Bold, 22, at - eng::Vec2(t >= 10 ? 2.5f : 0, 0))) {
            number->enableOutline(eng::Color4B::BLACK, 1);
            // Lifts the number above the dots, which are at z 1; otherwise a neighbouring dot
            // added later could cover it.
            number->setLocalZOrder(2);
        }
    }
    // The result text combines the last entry of all four lists, which belong to the same session
    // only if the lists are equally long. An empty list has no last entry to read. The chart and
    // the session text are already updated by then.
    if (n == 0 || die1.size() != n || die2.size() != n || die3.size() != n) return;
    std::string result = common->getRevedozForKey(totals.back() >= 11 ? "taixiu_tai_rs" : "taixiu_xiu_rs");
    GMCommon::replaceString(result, "#1", std::to_string(die1.back()));
    GMCommon::replaceString(result, "#2", std::to_string(die2.back()));
    GMCommon::replaceString(result, "#3", std::to_string(die3.back()));
    if (mLabelResult) mLabelResult->setString(result);
}

void TaiXiuPopupSoiCau::addBead(float x, float y, bool tai)
{
    picture(mBeadDots, tai ? "tx_help_red.png" : "tx_help_yellow.png", eng::Vec2(x, y), 0.8f);
}

// Works in two passes. The first goes from newest to oldest to find how many sessions fit each
// road, and the second draws those from oldest to newest. The totals 12, 13, 5 put two Tai beads
// under each other in the first upper column and one Xiu bead at the top of the second.
void TaiXiuPopupSoiCau::drawSoiCau2(const std::vector<int>& totals)
{
    if (!mBeadDots) return;
    // The beads of both roads are children of this one node, so this clears the whole page's beads
    // before a redraw.
    mBeadDots->removeAllChildren();
    constexpr size_t kBeads = kColumns * kRows;
    std::deque<int> beads, streaks;
    int column = 0, row = 0;
    bool streakTai = false;
    for (size_t k = totals.size(); k-- > 0;) {
        const int t = totals[k];
        // Comes before the column test below, so the lower road goes on filling after the upper
        // one is full. Adding at the front while walking backwards leaves the list with the oldest
        // first.
        if (beads.size() < kBeads) beads.push_front(t);
        // The entry that opens column 17 is still taken, and older ones are skipped from then on.
        // Drawing forwards later cannot need more columns, because a run takes the same number of
        // them from whichever end it is counted.
        if (column > 16) continue;
        const bool tai = t >= 11;
        streaks.push_front(t);
        if (streaks.size() == 1) {
            row = 1;
            streakTai = tai;
        } else if (tai == streakTai && row < kRows) {
            ++row;
        } else {
            ++column;
            row = 1;
            streakTai = tai;
        }
    }
    // The counters cover just the beads on show in their own road, so the upper and lower figures
    // can differ.
    auto count = [](const std::deque<int>& list, bool tai) {
        return int(std::count_if(list.begin(), list.end(), [tai](int t) { return (t >= 11) == tai; }));
    };
    mCountTaiTop->setString(twoDigits(count(streaks, true)));
    mCountXiuTop->setString(twoDigits(count(streaks, false)));
    mCountTaiBottom->setString(twoDigits(count(beads, true)));
    mCountXiuBottom->setString(twoDigits(count(beads, false)));

    int c = 0, r = 0;
    for (size_t i = 0; i < streaks.size(); ++i) {
        const bool tai = streaks[i] >= 11;
        if (i > 0) {
            // The row is counted from 0 here and from 1 in the first pass, hence the limit one
            // lower. A run that reaches the bottom continues at the top of the next column.
            if (tai == (streaks[i - 1] >= 11) && r < kRows - 1) {
                ++r;
            } else {
                ++c;
                r = 0;
            }
        }
        // Row 0 is the top one: the first bead lies at 259, 502, and a second of the same side at
        // 259, 469.
        addBead(259 + 39.0f * c, 304 + 33.0f * (6 - r), tai);
    }
    // Fills each column from top to bottom without regard to the side, starting at 259, 257. The
    // integer division gives the column and the remainder the row.
    for (size_t u = 0; u < beads.size(); ++u)
        addBead(259 + 39.0f * float(u / kRows), 59 + 33.0f * (6 - float(u % kRows)), beads[u] >= 11);
}
