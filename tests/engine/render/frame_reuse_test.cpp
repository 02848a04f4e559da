// A frame that begins as the last one did starts from the picture kept after their common first
// batches. Whatever changes from frame to frame, every frame must come out exactly as a device
// with no history draws it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/scene/Image.h"

namespace {

using eng::BlendMode;
using eng::DeviceRect;
using eng::DeviceVertex;
using eng::RenderDevice;

// Replays a series of small edits to one frame on a single long-lived headless device and compares
// each result with the same frame drawn on a device created for that step alone. The steps change
// one shared Frame in turn, so each builds on the state left by those before it. draw() turns a
// Frame into device calls and hands back the resulting pictures, which must match byte for byte.
// The reused-batch count is checked as well, because equal pictures alone would not reveal a
// device that redraws everything.
constexpr int kW = 24, kH = 16;

RenderDevice::TextureRef picture(int w, int h, uint32_t seed, bool translucent)
{
    eng::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The factor seed | 1 is odd, so different values of x * 37 + y * 91 stay different
            // even when the product wraps at 32 bits, and a seed of 0 does not flatten the
            // picture.
            const uint32_t v = uint32_t(x * 37 + y * 91) * (seed | 1) + seed;
            // Bits 3 to 10 of v become the alpha, so a translucent picture runs from clear to
            // solid: with seed 5, pixel (0, 0) has v = 5 and alpha 0, and pixel (11, 0) has v =
            // 2040 and alpha 255.
            const uint32_t alpha = translucent ? (v >> 3) & 0xFF : 0xFF;
            image.setPixel(x, y, (v & 0xFFFFFF00u) | alpha);  // RGBA
        }
    auto pixels = std::make_shared<eng::TexturePixels>();
    pixels->assign(image);
    return pixels;
}

struct Layer
{
    RenderDevice::TextureRef texture;  // null: plain colour
    uint32_t tint = 0xFFFFFFFF;        // ARGB
    float x0 = 0, y0 = 0, x1 = kW, y1 = kH;
    BlendMode blend = BlendMode::Normal;
    bool clipped = false;
    DeviceRect clip;
    bool offscreenBefore = false;  // a mask made off screen just before this layer
};

Layer layer(RenderDevice::TextureRef texture, uint32_t tint = 0xFFFFFFFF, float x0 = 0, float y0 = 0, float x1 = kW,
            float y1 = kH, BlendMode blend = BlendMode::Normal)
{
    Layer l;
    l.texture = std::move(texture);
    l.tint = tint;
    l.x0 = x0, l.y0 = y0, l.x1 = x1, l.y1 = y1;
    l.blend = blend;
    return l;
}

struct Frame
{
    uint8_t clear[4] = {10, 20, 30, 255};
    std::vector<Layer> layers;
};

// Draws `frame` on `device`; returns the frame and the off-screen pictures made on the way.
std::vector<eng::Image> draw(RenderDevice& device, const Frame& frame)
{
    // Off-screen pictures come first, in the order they were made, and the finished frame is last.
    std::vector<eng::Image> pictures;
    device.beginFrame(frame.clear[0], frame.clear[1], frame.clear[2], frame.clear[3]);
    for (const Layer& l : frame.layers) {
        if (l.offscreenBefore) {
            device.beginOffscreen(6, 6);
            const DeviceVertex q[4] = {{0, 0, 200, 100, 50, 128, 0, 0}, {6, 0, 200, 100, 50, 128, 1, 0},
                                       {0, 6, 200, 100, 50, 128, 0, 1}, {6, 6, 200, 100, 50, 128, 1, 1}};
            // layers[0] exists here, since the loop body runs only for a frame that has a layer.
            device.drawQuad(frame.layers[0].texture, BlendMode::Normal, q);
            pictures.emplace_back();
            device.readOffscreen(pictures.back());
            device.endOffscreen();
        }
        // Set for each layer, with null for none, so that one layer's clip cannot carry over to
        // the next. The pointer leads into the caller's frame, which outlives the whole draw.
        device.setClip(l.clipped ? &l.clip : nullptr);
        // For example 0xC0FFE0C0 splits into a = 192, r = 255, g = 224 and b = 192.
        const uint8_t r = uint8_t(l.tint >> 16), g = uint8_t(l.tint >> 8), b = uint8_t(l.tint), a = uint8_t(l.tint >> 24);
        const DeviceVertex q[4] = {{l.x0, l.y0, r, g, b, a, 0, 0}, {l.x1, l.y0, r, g, b, a, 1, 0},
                                   {l.x0, l.y1, r, g, b, a, 0, 1}, {l.x1, l.y1, r, g, b, a, 1, 1}};
        device.drawQuad(l.texture, l.blend, q);
    }
    device.setClip(nullptr);
    pictures.emplace_back();
    device.readPixels(pictures.back());
    device.present();
    return pictures;
}

TEST(FrameReuse, EveryFrameIsDrawnAsADeviceWithNoHistoryDrawsIt)
{
    Frame frame;
    frame.layers = {
        layer(picture(8, 8, 3, false)),                                    // opaque background
        layer(picture(12, 8, 5, true), 0xC0FFE0C0),                        // translucent, tinted
        layer(picture(4, 4, 7, true), 0xFFFFFFFF, 3, 3, 11, 9, BlendMode::Additive),
        layer(nullptr, 0x80FF0000, 14, 2, 20, 12),                         // plain colour
    };
    struct Step
    {
        const char* what;
        std::function<void(Frame&)> change;
        int reused;  // batches not drawn again; -1: not checked
    };
    // The counts follow from the picture being kept at the point where the two previous frames
    // stopped agreeing. Moving the last layer gives 0, because the picture kept by then already
    // holds all four batches; moving it again gives 3, because the frame before shared three with
    // its own predecessor. Adding, dropping or reordering a step therefore changes the counts
    // expected after it.
    const std::vector<Step> steps = {
        {"the first frame", [](Frame&) {}, 0},
        {"the same again", [](Frame&) {}, 0},
        {"and again: all of it from the kept picture", [](Frame&) {}, 4},
        {"the last layer moves", [](Frame& f) { f.layers[3].x0 += 1, f.layers[3].x1 += 1; }, 0},
        {"it moves again: the first three come kept", [](Frame& f) { f.layers[3].y1 -= 2; }, 3},
        {"the second layer's tint changes", [](Frame& f) { f.layers[1].tint = 0x90FFFFFF; }, 0},
        {"a clip comes on the second layer",
         [](Frame& f) { f.layers[1].clipped = true, f.layers[1].clip = DeviceRect{2, 1, 15, 9}; }, 1},
        {"still", [](Frame&) {}, 1},
        {"the clip moves", [](Frame& f) { f.layers[1].clip.x = 3; }, 0},
        {"the background is a new picture", [](Frame& f) { f.layers[0].texture = picture(8, 8, 11, false); }, 0},
        {"still", [](Frame&) {}, -1},
        {"still: all kept", [](Frame&) {}, 4},
        {"the last layer goes", [](Frame& f) { f.layers.pop_back(); }, 0},
        {"a mask made off screen between the layers", [](Frame& f) { f.layers[2].offscreenBefore = true; }, 3},
        {"still", [](Frame&) {}, 3},
        {"a layer comes back at the end", [](Frame& f) { f.layers.push_back(layer(nullptr, 0x40FFFF00, 0, 0, 9, 9)); }, 3},
        // What the board hides is left out, from the kept pictures too, and shows again once it goes.
        {"an opaque board comes over everything", [](Frame& f) { f.layers.push_back(layer(picture(8, 8, 13, false))); }, 3},
        {"still", [](Frame&) {}, -1},
        {"still: all kept", [](Frame&) {}, 5},
        {"the board goes", [](Frame& f) { f.layers.pop_back(); }, 0},
        {"the clear colour changes", [](Frame& f) { f.clear[1] = 99; }, 0},
        {"still", [](Frame&) {}, -1},
        {"the second layer's corner moves by a hair", [](Frame& f) { f.layers[1].x1 -= 1.0f / 1024; }, 0},
        {"still: the background comes kept", [](Frame&) {}, 1},
        {"nothing is drawn", [](Frame& f) { f.layers.clear(); }, 0},
        {"everything comes back", [](Frame& f) { f.layers.push_back(layer(picture(8, 8, 3, false))); }, 0},
    };
    auto device = RenderDevice::createHeadless(kW, kH);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(frame);
        const auto got = draw(*device, frame);
        auto fresh = RenderDevice::createHeadless(kW, kH);
        const auto want = draw(*fresh, frame);
        // Stops at a size mismatch, since the loop below indexes both vectors by the size of got.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].getData(), want[i].getData()) << "picture " << i;
        if (step.reused >= 0) {
            EXPECT_EQ(device->reusedBatchesLastFrame(), step.reused);
        }
        // Batches taken from the kept picture still count as draw calls: with all four kept, the
        // number must equal that of the device that drew all four.
        EXPECT_EQ(device->drawCallsLastFrame(), fresh->drawCallsLastFrame());
    }
}

}  // namespace
