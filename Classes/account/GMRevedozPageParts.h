// What the exchange panel's money pages (agents, transfer, conversion, catalogue) are built from
// and read alike: the typed amount, the balance text, their labels, input rows and buttons.
#pragma once

#include <functional>
#include <optional>
#include <string>

class GMButtonFrameWithLabel;
namespace eng {
class Label;
class Node;
namespace ui {
class EditBox;
class EditBoxDelegate;
}  // namespace ui
}  // namespace eng

class GMRevedozPageParts
{
public:
    // A typed amount: only a non-empty string of digits whose value fits a signed 32-bit integer
    // (at most 2,147,483,647). Signs, blanks, fractions, exponents and hexadecimal are refused, so
    // the number checked, shown and sent is one and the same.
    static std::optional<int> typedAmount(const std::string& text);

    // A balance: the short form (K, M, B, ...) above 99,999,999,999, else with dot separators.
    static std::string balanceText(double money);

    static std::string cash(const std::string& key);     // the cash panels' table
    static std::string general(const std::string& key);  // the general table

    // A white left-aligned caption, vertically centred on (x, y).
    static eng::Label* caption(eng::Node* parent, const std::string& text, float size, float x, float y);
    // A bold yellow value with the purple outline of the balances, right-aligned at (x, y).
    static eng::Label* balance(eng::Node* parent, float size, float x, float y);
    // The money-1 mark "data_money1.png" at scale 0.65.
    static void moneyIcon(eng::Node* parent, float x, float y);
    // A one-line edit box, 30 points narrower than its "res_bg_input_new2.png" frame of `width` x 75
    // centred at (x, y); digits only when `digits`.
    static eng::ui::EditBox* input(eng::Node* parent, float width, float x, float y, const std::string& placeholder,
                                   int maxLength, bool digits, eng::ui::EditBoxDelegate* delegate);
    // A titled button of GMButtonUtils::createWithTitle2 at (x, y) that runs `action` on release.
    static GMButtonFrameWithLabel* button(eng::Node* parent, int style, const std::string& title, float x, float y,
                                          std::function<void()> action);
};
