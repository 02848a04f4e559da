// One column of a GMBaseListView: its relative width, its title and the colours and sizes of the
// header and row texts.
#pragma once

#include "engine/base/Color.h"

#include <string>

struct GMListViewData
{
    GMListViewData() = default;
    GMListViewData(const std::string& title, int width, const eng::Color4B& headerColor, int headerFontSize,
                   const eng::Color4B& rowColor, int rowFontSize)
        : width(static_cast<float>(width)), title(title), headerColor(headerColor), rowColor(rowColor),
          headerFontSize(headerFontSize), rowFontSize(rowFontSize)
    {
    }

    // A weight until the table turns it into a percentage of its width.
    float width = 0.0f;
    std::string title;
    eng::Color4B headerColor = eng::Color4B::WHITE;
    eng::Color4B rowColor = eng::Color4B::WHITE;
    int headerFontSize = 24;
    int rowFontSize = 22;
};
