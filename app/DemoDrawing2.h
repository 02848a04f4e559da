// The demo scene's second row of drawing: nine round avatars, a radial turn timer, a spark burst,
// a money figure in the bitmap font and a card face beside its back.
#pragma once

namespace eng {
class Scene;
}

class DemoDrawing2
{
public:
    static void addTo(eng::Scene* scene);
};
