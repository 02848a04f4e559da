// The read-only text pages of the rules, help and terms panels: a vertical, bouncing list view
// holding one row, a wrapped text on the chat-inbox picture, as high as the text plus a margin.
#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <string>

class GMImageViewFrame;
namespace eng::ui {
class ListView;
}

class GMTextPage
{
public:
    // The list at `position` (lower left corner) with its one row `rowWidth` wide: the text in the
    // medium 20-point font wrapped at `wrapWidth`, centred in the row.
    static eng::ui::ListView* create(const eng::Vec2& position, const eng::Size& size, const std::string& text,
                                     float rowWidth, float wrapWidth, float margin);
    static GMImageViewFrame* createRow(const std::string& text, float rowWidth, float wrapWidth, float margin);
};
