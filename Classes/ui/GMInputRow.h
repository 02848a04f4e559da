// The one-line text boxes of the login screen, its dialogs and the account panels, built one way:
// drawn from the kit's transparent frame over a visible input background, white Medium text,
// "done" as return key.
#pragma once

#include "engine/base/Size.h"

#include <string>

namespace eng {
class Node;
namespace ui {
class EditBox;
class EditBoxDelegate;
}  // namespace ui
}  // namespace eng

class GMInputRow
{
public:
    // A box of `size` with the placeholder in the same size as the text.
    static eng::ui::EditBox* createBox(const eng::Size& size, float fontSize, int maxLength,
                                       const std::string& placeholder, eng::ui::EditBoxDelegate* delegate);
    // The background frame of `sheetKey` (nine-slice, stretched to `size` unless it is zero) at
    // (x, y) in `parent`, and a box `inset` narrower centred on it; returns the box (the
    // background is its parent).
    static eng::ui::EditBox* add(eng::Node* parent, const std::string& sheetKey, const std::string& frame, float x,
                                 float y, float inset, float fontSize, int maxLength, const std::string& placeholder,
                                 eng::ui::EditBoxDelegate* delegate, const eng::Size& size = eng::Size());
};
