// A full-screen grouping node: its content size is the visible size and by default its position
// places its bottom-left corner (the anchor is ignored for positioning; switchable).
#pragma once

#include "engine/scene/Node.h"

namespace eng {

class Layer : public Node
{
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

}  // namespace eng
