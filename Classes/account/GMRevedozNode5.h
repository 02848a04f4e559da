// The exchange panel's order history: one row per order with its amounts and state. A pending
// order (status 0) can be cancelled from its row; a handled one (status 1) shows its details.
#pragma once

#include "Classes/account/GMKkaklotBaseNode.h"
#include "Classes/account/RevedozValueInbox2.h"

#include <vector>

namespace eng::ui {
class ListView;
class Widget;
}  // namespace eng::ui

class GMRevedozNode5 : public GMKkaklotBaseNode
{
public:
    static constexpr char kCancelName[] = "revedoz_cancel_prompt";
    static constexpr char kDetailsName[] = "revedoz_order_details";
    static constexpr char kStatusIconName[] = "status_icon";

    struct StatusLook
    {
        const char* textKey;  // cash table; null: no text
        const char* icon;     // frame of the game-data sheet; null: none
    };
    static StatusLook statusLook(int status);

    static GMRevedozNode5* create();
    bool init() override;

    // Replaces the rows; an empty list clears them, so no order that is gone stays cancellable.
    void setGMData(std::vector<RevedozValueInbox2> records);
    bool hasData() const { return !mItems.empty(); }
    eng::ui::Widget* createItem(const RevedozValueInbox2& record);

    void onOrderRowTouched(const RevedozValueInbox2& record);
    void onCancelOrderConfirmed(const RevedozValueInbox2& record);

    eng::ui::ListView* getRows() const { return mRows; }
    const std::vector<RevedozValueInbox2>& getItems() const { return mItems; }

protected:
    GMRevedozNode5() = default;

private:
    eng::ui::ListView* mRows = nullptr;  // child
    std::vector<RevedozValueInbox2> mItems;
};
