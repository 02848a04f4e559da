// A list view that draws only the items that show: before each drawing, items wholly outside the
// view are hidden and the others shown, so a list of hundreds of rows costs a frame what its
// visible rows cost. Item visibility belongs to the list: callers do not hide items themselves.
#pragma once

#include "engine/ui/ListView.h"

class GMCulledListView : public eng::ui::ListView
{
public:
    static GMCulledListView* create();

    void visit(eng::Renderer* renderer, const eng::AffineTransform& parentTransform, uint32_t parentFlags) override;

protected:
    GMCulledListView() = default;
};
