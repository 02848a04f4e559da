// A horizontal row of pages, each the size of the view: the player drags to the next or the
// previous page (it settles on a whole page), code jumps or scrolls to one; a page turn is
// reported once the view has settled.
#pragma once

#include "engine/ui/ListView.h"

namespace eng::ui {

class PageView : public ListView
{
public:
    enum class EventType
    {
        TURNING,
    };
    using ccPageViewCallback = std::function<void(Ref*, EventType)>;
    static constexpr float kPageScrollSeconds = 0.3f;
    // A drag of this part of a page turns it.
    static constexpr float kTurnFraction = 0.15f;

    static PageView* create();
    bool init() override;

    void addPage(Widget* page) { pushBackCustomItem(page); }
    void insertPage(Widget* page, int index) { insertCustomItem(page, index); }
    void removePage(Widget* page) { removeChild(page, true); }
    void removePageAtIndex(long index) { removeItem(index); }
    void removeAllPages() { removeAllItems(); }
    Vector<Widget*>& getPages() { return getItems(); }

    // -1 while there are no pages.
    long getCurrentPageIndex() const;
    // Jumps there without reporting a turn.
    void setCurrentPageIndex(long index);
    void scrollToPage(long index) { scrollToPage(index, kPageScrollSeconds); }
    void scrollToPage(long index, float seconds);

    using ListView::addEventListener;
    void addEventListener(const ccPageViewCallback& callback) { mPageCallback = callback; }

    void setDirection(Direction direction) override;
    void doLayout() override;

protected:
    PageView() = default;
    void handleReleaseLogic(Touch* touch) override;
    void onAutoScrollEnded() override;

private:
    long clampPage(long index) const;

    long mCurrentPage = 0;
    bool mTurnPending = false;
    ccPageViewCallback mPageCallback;
};

}  // namespace eng::ui
