// The root of a screen's node tree; the director runs one scene at a time. Its content size is
// the visible size.
#pragma once

#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node
{
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace eng
