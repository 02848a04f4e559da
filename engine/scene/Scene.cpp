/*
 * Makes a scene; Node's own init must succeed before coverVisibleArea is called.
 */
#include "engine/scene/Scene.h"

namespace eng {

Scene* Scene::create()
{
    auto* scene = new Scene();
    return autoreleaseIfInitialized(scene, scene->init());
}

bool Scene::init()
{
    if (!Node::init()) return false;
    coverVisibleArea();
    return true;
}

}  // namespace eng
