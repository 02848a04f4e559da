/*
 * Hides and shows a list's items by whether their boxes meet the view, then draws the list.
 */
#include "Classes/account/GMCulledListView.h"

GMCulledListView* GMCulledListView::create()
{
    auto* list = new GMCulledListView();
    return eng::autoreleaseIfInitialized(list, list->init());
}

void GMCulledListView::visit(eng::Renderer* renderer, const eng::AffineTransform& parentTransform, uint32_t parentFlags)
{
    if (isVisible() && renderer) {
        // The boxes below need the positions this layout sets.
        if (mDoLayoutDirty) doLayout();
        const eng::Rect view(eng::Vec2::ZERO, getContentSize());
        const eng::Vec2& offset = getInnerContainerPosition();
        for (eng::ui::Widget* item : getItems()) {
            eng::Rect box = item->getBoundingBox();
            // Item boxes are relative to the inner container; its position moves them into view
            // coordinates.
            box.origin += offset;
            item->setVisible(box.intersectsRect(view));
        }
    }
    eng::ui::ListView::visit(renderer, parentTransform, parentFlags);
}
