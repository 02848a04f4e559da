/*
 * Builds a node that sizes itself to the visible area once, at init.
 */
#include "engine/scene/Layer.h"

namespace eng {

Layer* Layer::create()
{
    auto* layer = new Layer();
    return autoreleaseIfInitialized(layer, layer->init());
}

bool Layer::init()
{
    if (!Node::init()) return false;
    coverVisibleArea();
    return true;
}

}  // namespace eng
