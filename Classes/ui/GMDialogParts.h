// The pieces the dialogs and waits are built from: sheet sprites that always exist, the press
// feedback of their buttons, the full-screen dark backdrop, the spinner and its message panel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"

namespace eng {
class Label;
class Node;
class Sprite;
}  // namespace eng

class GMDialogParts
{
public:
    // The frame of the sheet, or an empty sprite while the sheet is not loaded, so the children
    // placed on it still exist.
    static eng::Sprite* sprite(const std::string& sheetKey, const std::string& frameName);
    // A TTF label of the text, or a label without a font (it keeps the text and draws nothing)
    // when the font cannot be opened, so the nodes placed by it still exist.
    static eng::Label* label(const std::string& text, const std::string& fontFile, float fontSize);
    // The buttons' touch rule: 1.05 while pressed, 1.0 again when the touch moves, is cancelled
    // or ends; `onEnded` runs only when the touch ends on the button.
    static void onPress(eng::ui::Widget* button, std::function<void()> onEnded);
    // The same rule where the touched button scales another node (`scaled`) between its rest and
    // pressed scales.
    static void onPress(eng::ui::Widget* button, eng::Node* scaled, float normal, float pressed,
                        std::function<void()> onEnded);
    // A layout covering the visible area from (0, 0), solid black at `opacity`, that takes every
    // touch so nothing behind it reacts.
    static void makeBackdrop(eng::ui::Layout* layout, uint8_t opacity);

    // The frame "waiting.png" of the common sheet; an empty sprite when the sheet is not loaded,
    // so a wait always has its spinner node.
    static eng::Sprite* createSpinner();
    // The full-screen waits: `wait` becomes a backdrop at opacity 150 with a holder at the centre of
    // the visible area carrying `spinner` (created here); returns the holder.
    static eng::Node* addCentredSpinner(eng::ui::Layout* wait, eng::RefPtr<eng::Sprite>& spinner);
    // Stops whatever the spinner runs and turns it at 180 degrees a second without end.
    static void spin(eng::Node* spinner);
    // The nine-slice "toast.png" panel at opacity 220 with the text of `textKey` on it, both at
    // (0, -150) in `holder`; the panel is the label's size plus (60, 30).
    static void addMessagePanel(eng::Node* holder, const std::string& textKey);
};
