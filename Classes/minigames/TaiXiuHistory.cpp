/*
 * Turns history text and single results into parallel lists and paints a fixed row of dots from
 * their newest end. read replaces the lists and append extends them, but neither touches the dots,
 * so showDots has to follow for a change to be seen. It reuses the dots made by buildDots, which
 * must therefore run first. A dot's tag is an index into the lists, so it is out of date once
 * append has dropped old entries, until showDots runs again.
 */
#include "Classes/minigames/TaiXiuHistory.h"

#include "Classes/core/GMCommon.h"
#include "Classes/minigames/MiniWindowParts.h"
#include "Classes/minigames/TaiXiu.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <iterator>
#include <utility>

void TaiXiuHistory::buildDots(eng::Node* panel, std::function<void(eng::Node*)> onDot)
{
    if (!panel) return;
    for (int i = 0; i < kDots; ++i) {
        GMButtonFrame* dot = GMButtonFrame::create(TaiXiu::kSheet, "tx_icon_yellow.png");
        dot->setPosition(eng::Vec2(219 + 33.0f * i, 110.42f));
        dot->setVisible(false);
        dot->addTouchEventListener([onDot, dot](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            if (type == eng::ui::Widget::TouchEventType::ENDED && onDot) onDot(dot);
        });
        panel->addChild(dot, 6);
        mDots.push_back(dot);
    }
    // showDots fills the row from the left, so this rightmost dot, with its ring and hop, appears
    // only once there are 19 results.
    GMButtonFrame* last = mDots.back();
    eng::Sprite* ring = GMDialogParts::sprite(TaiXiu::kSheet, "tx_trang_bg.png");
    ring->setPosition(MiniWindowParts::centreOf(last));
    ring->setScale(1.02f);
    last->addChild(ring, -1);
    // The jump has no offset, so the dot lands where it started and does not drift.
    last->runAction(eng::RepeatForever::create(eng::JumpBy::create(1.0f, eng::Vec2::ZERO, 25, 1)));
}

void TaiXiuHistory::showDots()
{
    const size_t length = mTotals.size();
    const size_t shown = std::min<size_t>(length, mDots.size());
    for (size_t i = 0; i < mDots.size(); ++i) {
        GMButtonFrame* dot = mDots[i];
        if (i >= shown) {
            dot->setVisible(false);
            continue;
        }
        // Lines the end of the lists up with the last shown dot: 50 results on 19 dots give
        // entries 31 to 49, while 5 results give entries 0 to 4.
        const size_t entry = length - shown + i;
        dot->setTag(int(entry));
        dot->loadFrameTextureNormal(TaiXiu::kSheet, mTotals[entry] < 11 ? "tx_icon_yellow.png" : "tx_icon_red.png");
        dot->setVisible(true);
    }
}

void TaiXiuHistory::read(const std::string& text)
{
    const std::vector<std::string> parts = GMCommon::splitString(text, ",");
    mSessions.clear();
    mTotals.clear();
    for (auto& list : mDice) list.clear();
    if (parts.size() % 5 != 0) return;
    // The text has its newest group first, so walking backwards stores oldest first. The test
    // comes before the decrement, so the unsigned counter visits 2, 1, 0 for three groups and
    // stops without wrapping into the body.
    for (size_t group = parts.size() / 5; group-- > 0;) {
        const int dice[3] = {GMCommon::strToInt(parts[group * 5 + 1]), GMCommon::strToInt(parts[group * 5 + 2]),
                             GMCommon::strToInt(parts[group * 5 + 3])};
        // A group with a die outside 1..6 is dropped, as a result with one is.
        if (!std::all_of(std::begin(dice), std::end(dice), [](int die) { return die >= 1 && die <= 6; })) continue;
        // Nothing is pushed before the dice check has passed, which keeps all the lists the same
        // length.
        mSessions.push_back(GMCommon::strTodouble(parts[group * 5 + 4]));
        mTotals.push_back(dice[0] + dice[1] + dice[2]);
        for (int d = 0; d < 3; ++d) mDice[d].push_back(dice[d]);
    }
}

void TaiXiuHistory::append(double session, const int dice[3])
{
    // Trimming happens in blocks: the lists grow to 120, and the next result cuts them to 100 and
    // then makes 101. Every list must lose the same entries, or the indexes stop matching.
    if (mTotals.size() > kLimit) {
        const auto drop = [](auto& list) { list.erase(list.begin(), list.begin() + kDropped); };
        drop(mSessions);
        drop(mTotals);
        for (auto& list : mDice) drop(list);
    }
    mSessions.push_back(session);
    mTotals.push_back(dice[0] + dice[1] + dice[2]);
    for (int d = 0; d < 3; ++d) mDice[d].push_back(dice[d]);
}
