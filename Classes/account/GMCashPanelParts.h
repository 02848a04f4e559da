// The pieces the top-up, coin-shop and safe-box panels are built from, placed the same way on
// each: tab buttons, input boxes on their picture, the yellow warning plate, balance rows on the
// coin plate, titled buttons with the account panels' press rule.
#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <functional>
#include <string>

class GMButtonFrameWithLabel;
class GMTabUser3Vostral;
namespace eng {
class Label;
class Node;
namespace ui {
class EditBox;
class EditBoxDelegate;
}  // namespace ui
}  // namespace eng

class GMCashPanelParts
{
public:
    // A tab button with index and title at `position` in `parent` (above the pages), calling
    // `onClick` when a touch ends on it.
    static GMTabUser3Vostral* addTab(eng::Node* parent, int index, const std::string& title, const eng::Vec2& position,
                                     std::function<void(GMTabUser3Vostral*)> onClick);
    // A box of secret input (never shown in logs) on the nine-slice input picture of `size` at
    // `position`, `inset` narrower than it: font 24 in white, the placeholder white at opacity 150,
    // "done" as return key.
    static eng::ui::EditBox* addInputBox(eng::Node* parent, const eng::Vec2& position, const eng::Size& size,
                                         float inset, const std::string& placeholder, int maxLength,
                                         eng::ui::EditBoxDelegate* delegate);
    // The plate tinted yellow at `position` and the yellow 20-point `text` left-aligned at `textX`.
    static void addWarningPlate(eng::Node* parent, const std::string& text, const eng::Vec2& position, float textX);
    // A white label left-aligned at `position`.
    static eng::Label* addLeftLabel(eng::Node* parent, const std::string& text, float fontSize,
                                    const eng::Vec2& position);
    // A balance row: `caption` left-aligned at `position`, the coin plate at (`plateX`, same y)
    // with the yellow 24-point amount label on it (returned), and the coin picture with `coin`.
    static eng::Label* addBalanceRow(eng::Node* parent, const std::string& caption, const eng::Vec2& position,
                                     float plateX, bool coin);
    // The standard titled button of `style` named `name`; `onPressed` (when given) runs when a
    // touch ends on it.
    static GMButtonFrameWithLabel* addTitledButton(eng::Node* parent, int style, const std::string& title,
                                                   const eng::Vec2& position, const std::string& name,
                                                   std::function<void()> onPressed);
    // An amount from the server cut to an int for the host application, held inside the int range.
    static int toInt(double amount);
};
