#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

PageView* PageView::create()
{
    auto* view = new PageView();
    return autoreleaseIfInitialized(view, view->init());
}

bool PageView::init()
{
    if (!ListView::init()) return false;
    setDirection(Direction::HORIZONTAL);
    setScrollBarEnabled(false);
    // Pages settle where the release logic sends them, not where a flick would coast.
    setInertiaScrollEnabled(false);
    return true;
}

void PageView::setDirection(Direction) { ListView::setDirection(Direction::HORIZONTAL); }

void PageView::doLayout()
{
    for (Widget* page : getItems()) page->setContentSize(getContentSize());
    ListView::doLayout();
    // The view (or its pages) changed: stay on the current page.
    if (!isAutoScrolling() && !getItems().empty() && !isTouchDown())
        jumpToDestination(itemDestination(getItem(clampPage(mCurrentPage)), Vec2::ZERO, Vec2::ZERO));
}

long PageView::clampPage(long index) const
{
    const long count = static_cast<long>(getItems().size());
    return count == 0 ? 0 : std::clamp(index, 0L, count - 1);
}

long PageView::getCurrentPageIndex() const { return getItems().empty() ? -1 : clampPage(mCurrentPage); }

void PageView::setCurrentPageIndex(long index)
{
    if (getItems().empty()) return;
    mCurrentPage = clampPage(index);
    mTurnPending = false;
    jumpToItem(mCurrentPage, Vec2::ZERO, Vec2::ZERO);
}

void PageView::scrollToPage(long index, float seconds)
{
    if (getItems().empty()) return;
    mCurrentPage = clampPage(index);
    mTurnPending = true;
    scrollToItem(mCurrentPage, Vec2::ZERO, Vec2::ZERO, seconds);
    if (!isAutoScrolling()) onAutoScrollEnded();  // already there, or no time given
}

void PageView::handleReleaseLogic(Touch* touch)
{
    if (!isTrackingTouch(touch)) return;
    ListView::handleReleaseLogic(touch);
    const float width = getContentSize().width;
    if (getItems().empty() || width <= 0) return;
    // How far the drag took the view from the current page; positive towards the next one.
    const float scrolled = -getInnerContainerPosition().x;
    const float dragged = scrolled - float(clampPage(mCurrentPage)) * width;
    long target = static_cast<long>(std::lround(scrolled / width));
    if (target == mCurrentPage) {
        if (dragged > width * kTurnFraction) ++target;
        else if (dragged < -width * kTurnFraction) --target;
    }
    scrollToPage(target);
}

void PageView::onAutoScrollEnded()
{
    if (!mTurnPending) return;
    mTurnPending = false;
    RefPtr<PageView> keep(this);
    if (mPageCallback) mPageCallback(this, EventType::TURNING);
}

}  // namespace eng::ui
