// Test helper: a headless SDL renderer whose design space maps 1:1 onto its pixels, plus pixel
// probes, so that snapshot tests can say where a node must land.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <ostream>

#include "engine/render/SdlRenderer.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Texture2D.h"

namespace testsupport {

struct Rgba
{
    int r, g, b, a;
};

class HeadlessCanvas
{
public:
    HeadlessCanvas(int width, int height, eng::Color4B clear = eng::Color4B(0, 0, 0, 255));

    // Draws `root` (a scene or any node) and reads the frame back.
    const eng::Image& draw(eng::Node* root);
    eng::SdlRenderer& renderer() { return *mRenderer; }
    const eng::Image& frame() const { return mFrame; }

    // Pixel at (x, y) with y counted upwards from the bottom, as the design space does.
    Rgba at(int x, int yUp) const;
    // The bounding box (design coordinates, y up) of pixels differing from the clear colour;
    // empty (w = 0) when nothing was drawn.
    struct Box
    {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Box&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Box& b)
        {
            return out << "(" << b.x << ", " << b.y << ") " << b.w << " x " << b.h;
        }
    };
    Box inkBox() const;

private:
    std::unique_ptr<eng::SdlRenderer> mRenderer;
    eng::Image mFrame;
    eng::Color4B mClear;
    int mHeight;
};

// A texture filled by a function of the pixel (x right, y down).
template <class F>
eng::Texture2D* makeTexture(int w, int h, F colourAt)
{
    eng::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, colourAt(x, y));
    return eng::Texture2D::createWithImage(std::move(image));
}

bool near(const Rgba& got, int r, int g, int b, int tolerance = 3);

// The bytes of a PNG file of one colour (0xRRGGBBAA), as a picture server would send them.
std::string solidPngBytes(int w, int h, uint32_t rgba);

}  // namespace testsupport
