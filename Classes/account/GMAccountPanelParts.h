// The pieces the account panels are built from (top-up, coin shop, safe box, the exchange pages
// and the security code rows), placed and read the same way everywhere: the cash texts, typed
// amounts and balance texts, tab buttons, captions, the yellow balance values, input boxes on
// their picture, the warning plate, balance rows on the coin plate and titled buttons.
#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <functional>
#include <optional>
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

class GMAccountPanelParts
{
public:
    static std::string cash(const std::string& key);     // the cash panels' table
    static std::string general(const std::string& key);  // the general table

    // A typed amount: only a non-empty string of digits whose value fits a signed 32-bit integer
    // (at most 2,147,483,647). Signs, blanks, fractions, exponents and hexadecimal are refused, so
    // the number checked, shown and sent is one and the same.
    static std::optional<int> typedAmount(const std::string& text);
    // A balance: the short form (K, M, B, ...) above 99,999,999,999, else with dot separators.
    static std::string balanceText(double money);
    // An amount from the server cut to an int for the host application, held inside the int range.
    static int toInt(double amount);

    // A tab button with index and title at `position` in `parent` (above the pages), calling
    // `onClick` when a touch ends on it.
    static GMTabUser3Vostral* addTab(eng::Node* parent, int index, const std::string& title, const eng::Vec2& position,
                                     std::function<void(GMTabUser3Vostral*)> onClick);
    // A white Medium label left-aligned and vertically centred on `position`.
    static eng::Label* addLeftLabel(eng::Node* parent, const std::string& text, float fontSize,
                                    const eng::Vec2& position);
    // A bold yellow value with the purple outline of the balances, right-aligned at `position`.
    static eng::Label* addBalance(eng::Node* parent, float fontSize, const eng::Vec2& position);
    // The money-1 mark "data_money1.png" at scale 0.65.
    static void addMoneyIcon(eng::Node* parent, const eng::Vec2& position);
    // A one-line box on the nine-slice input picture of `size` centred at `position`, `inset`
    // narrower than it, in 24-point white text; the digit keyboard with `digits`.
    static eng::ui::EditBox* addInputBox(eng::Node* parent, const eng::Vec2& position, const eng::Size& size,
                                         float inset, const std::string& placeholder, int maxLength,
                                         eng::ui::EditBoxDelegate* delegate, bool digits = false);
    // The same box for secrets (card codes, the safe box's password, security codes): never shown
    // in logs, the placeholder white at opacity 150.
    static eng::ui::EditBox* addSecretBox(eng::Node* parent, const eng::Vec2& position, const eng::Size& size,
                                          float inset, const std::string& placeholder, int maxLength,
                                          eng::ui::EditBoxDelegate* delegate, bool digits = false);
    // The plate tinted yellow at `position` and the yellow 20-point `text` left-aligned at `textX`.
    static void addWarningPlate(eng::Node* parent, const std::string& text, const eng::Vec2& position, float textX);
    // A balance row: `caption` left-aligned at `position`, the coin plate at (`plateX`, same y)
    // with the yellow 24-point amount label on it (returned), and the coin picture with `coin`.
    static eng::Label* addBalanceRow(eng::Node* parent, const std::string& caption, const eng::Vec2& position,
                                     float plateX, bool coin);
    // The standard titled button of `style` named `name`; `onPressed` (when given) runs when a
    // touch ends on it.
    static GMButtonFrameWithLabel* addTitledButton(eng::Node* parent, int style, const std::string& title,
                                                   const eng::Vec2& position, const std::string& name,
                                                   std::function<void()> onPressed);
};
