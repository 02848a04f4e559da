// What the director draws each frame through; the drawing backend implements it.
#pragma once

namespace eng {

class Scene;

class Renderer
{
public:
    virtual ~Renderer() = default;
    virtual void render(Scene* scene) = 0;
};

}  // namespace eng
