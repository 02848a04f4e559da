// The device leaves out what a later opaque rectangle hides whole; every frame must come out as
// the pictures drawn one after another would, and only what is really hidden may be left out.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/scene/Image.h"
#include "engine/scene/Texture2D.h"
#include "support/HeadlessCanvas.h"

namespace {

using eng::BlendMode;
using eng::DeviceRect;
using eng::DeviceVertex;
using eng::RenderDevice;

// Draws lists of layers twice, once through the device, which may drop hidden quads, and once
// straight through the software rasterizer, which is handed each layer in turn, and requires the
// same pixels from both. corners() feeds both paths, so they receive identical vertices and any
// difference comes from the device. Each case also states how many triangles must be dropped,
// which catches a device that hides too little as well as one that hides too much. The cases share
// one device and run with frame reuse off and then on.
constexpr int kW = 96, kH = 80;

// A picture with a varied colour in every pixel; `clearAt` >= 0 makes that pixel of the first
// row clear, `translucent` every pixel partly covered.
RenderDevice::TextureRef picture(int w, int h, uint32_t seed, bool translucent = false, int clearAt = -1)
{
    return testsupport::makeTexture(w, h, [=](int x, int y) {
        const uint32_t v = uint32_t(x * 37 + y * 91) * (seed | 1) + seed;
        // The clear texel is tested first and so wins over the other two. Translucent alpha stays
        // between 0x40 and 0xBF, never fully clear or fully opaque.
        const uint32_t alpha = y == 0 && x == clearAt ? 0 : translucent ? 0x40 + (v >> 3) % 0x80 : 0xFF;
        return (v & 0xFFFFFF00u) | alpha;
    })->pixels();
}

struct Layer
{
    RenderDevice::TextureRef texture;  // null: plain colour
    uint32_t tint = 0xFFFFFFFF;        // ARGB
    float x0 = 0, y0 = 0, x1 = kW, y1 = kH;
    BlendMode blend = BlendMode::Normal;
    float turn = 0;                    // radians about the quad's centre
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // the part of the picture shown
    bool clipped = false;
    DeviceRect clip;
};

void corners(const Layer& l, DeviceVertex (&q)[4])
{
    const uint8_t r = uint8_t(l.tint >> 16), g = uint8_t(l.tint >> 8), b = uint8_t(l.tint), a = uint8_t(l.tint >> 24);
    const float xs[4] = {l.x0, l.x1, l.x0, l.x1}, ys[4] = {l.y0, l.y0, l.y1, l.y1}, us[4] = {l.u0, l.u1, l.u0, l.u1},
                vs[4] = {l.v0, l.v0, l.v1, l.v1};
    // With turn 0 the cosine is 1 and the sine 0, so the corners come out where the layer put
    // them. The cases rely on this for edges that lie exactly on pixel borders or centres.
    const float cx = (l.x0 + l.x1) / 2, cy = (l.y0 + l.y1) / 2, c = std::cos(l.turn), s = std::sin(l.turn);
    for (int k = 0; k < 4; ++k) {
        const float dx = xs[k] - cx, dy = ys[k] - cy;
        q[k] = DeviceVertex{cx + dx * c - dy * s, cy + dx * s + dy * c, r, g, b, a, us[k], vs[k]};
    }
}

// Corners are ordered top-left, top-right, bottom-left, bottom-right, so the two triangles share
// the diagonal from corner 1 to corner 2.
constexpr int kQuad[6] = {0, 1, 2, 1, 3, 2};

// The layers as the device draws them, and as plain drawing one after another does.
std::vector<uint32_t> throughDevice(RenderDevice& device, const std::vector<Layer>& layers, int& hidden)
{
    device.beginFrame(10, 20, 30, 255);
    for (const Layer& l : layers) {
        device.setClip(l.clipped ? &l.clip : nullptr);
        DeviceVertex q[4];
        corners(l, q);
        device.drawQuad(l.texture, l.blend, q);
    }
    device.setClip(nullptr);
    eng::Image frame;
    device.readPixels(frame);
    // Taken after readPixels, once every quad of the frame has been handed over.
    hidden = device.hiddenTrianglesLastFrame();
    std::vector<uint32_t> out(size_t(kW * kH));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) out[size_t(y * kW + x)] = frame.pixel(x, y);
    return out;
}

std::vector<uint32_t> oneAfterAnother(const std::vector<Layer>& layers)
{
    // The same colour as the device's clear of 10, 20, 30, 255, here as ARGB: 0x0A, 0x14, 0x1E
    // under a full alpha. Changing one without the other would fail every case that leaves
    // background showing.
    std::vector<uint32_t> target(size_t(kW * kH), 0xFF0A141Eu);
    eng::SoftwareRasterizer raster;
    // The rasterizer draws into this vector's storage, so target must not be resized until drawing
    // is over.
    raster.setTarget(target.data(), kW, kH);
    for (const Layer& l : layers) {
        raster.setClip(l.clipped ? &l.clip : nullptr);
        DeviceVertex q[4];
        corners(l, q);
        raster.drawTriangles(l.texture.get(), l.blend, q, 4, kQuad, 6);
    }
    eng::Image image;
    // Converted through an Image so that both functions return pixels in the same layout and can
    // be compared directly.
    eng::SoftwareRasterizer::toImage(target.data(), kW, kH, image);
    std::vector<uint32_t> out(size_t(kW * kH));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) out[size_t(y * kW + x)] = image.pixel(x, y);
    return out;
}

Layer at(RenderDevice::TextureRef texture, float x0, float y0, float x1, float y1, uint32_t tint = 0xFFFFFFFF)
{
    Layer l;
    l.texture = std::move(texture);
    l.tint = tint;
    l.x0 = x0, l.y0 = y0, l.x1 = x1, l.y1 = y1;
    return l;
}

TEST(OpaqueCovers, WhatALaterOpaqueRectangleHidesIsLeftOutAndTheFrameStaysTheSame)
{
    const auto background = picture(8, 8, 3);
    const auto panel = picture(12, 8, 5, true);
    const auto board = picture(20, 16, 9);
    const auto holed = picture(20, 16, 9, false, 4);
    auto sparks = at(picture(4, 4, 7, true), 20, 20, 40, 40);
    sparks.blend = BlendMode::Additive;
    auto turned = at(board, 0, 0, kW, kH);
    // A slight turn is enough to matter: the top-left corner moves from (0, 0) to about (0.8, -1),
    // so the quad is no longer an upright rectangle, although it still covers the panel beneath
    // it.
    turned.turn = 0.02f;
    // A sheet: a frame opaque inside a clear border of two texels, beside a translucent one.
    const auto sheet = testsupport::makeTexture(40, 20, [](int x, int y) {
        // Opaque texels are columns 2 to 21 and rows 2 to 17. Columns 22 and 23 are clear, and
        // from column 24 on everything is half covered.
        const bool inside = x >= 2 && x < 22 && y >= 2 && y < 18;
        return uint32_t(x * 0x0B0D11 + y * 0x130700) << 8 | (x >= 24 ? 0x80u : inside ? 0xFFu : 0u);
    })->pixels();
    auto frame = [&sheet](float u0, float v0, float u1, float v1) {
        Layer l = at(sheet, 0, 0, kW, kH);
        // Texel edges become fractions of the 40 x 20 sheet: frame(2, 2, 22, 18) shows u from 0.05
        // to 0.55 and v from 0.1 to 0.9. Swapping the ends mirrors the picture.
        l.u0 = u0 / 40, l.v0 = v0 / 20, l.u1 = u1 / 40, l.v1 = v1 / 20;
        return l;
    };
    auto clippedPanel = at(panel, 4, 2, 92, 78, 0xC0FFFFFF);
    // The clip is x, y, width, height, so it reaches from (2, 4) to (82, 74) and leaves the panel
    // visible from (4, 4) to (82, 74). The board in that case starts at (10.5, 8), so only strips
    // along the panel's left and top stay uncovered.
    clippedPanel.clipped = true, clippedPanel.clip = DeviceRect{2, 4, 80, 70};
    auto clippedLeft = at(board, 0, 0, kW, kH);
    // The clip ends at x = 56: the panel spanning 5 to 40 is hidden whole, while the one spanning
    // 40 to 70 sticks out and must be drawn.
    clippedLeft.clipped = true, clippedLeft.clip = DeviceRect{0, 0, 56, kH};

    struct Case
    {
        const char* what;
        std::vector<Layer> layers;
        // Each layer is two triangles, so a wholly hidden layer adds 2. A layer that is only
        // partly hidden adds nothing, even where the device draws just the parts that show.
        int hidden;  // triangles
    };
    const std::vector<Case> cases = {
        {"a translucent panel and the background under a board over the whole frame",
         {at(background, 0, 0, kW, kH), at(panel, 10, 10, 60, 50), at(board, 0, 0, kW, kH)}, 4},
        {"under a plain opaque colour",
         {at(background, 0, 0, kW, kH), at(panel, 10, 10, 60, 50), at(nullptr, 5, 5, 80, 70, 0xFF336699)}, 2},
        {"additive sparks, tinted and faded pictures under a board",
         {at(background, 0, 0, kW, kH, 0x80FFFFFF), sparks, at(panel, 30, 30, 70, 60, 0xC0FF8040),
          at(board, 0, 0, kW, kH, 0xFF80FF80)},
         6},
        {"a board drawn first hides nothing", {at(board, 0, 0, kW, kH), at(panel, 10, 10, 60, 50)}, 0},
        {"a board at part opacity hides nothing",
         {at(panel, 10, 10, 60, 50), at(board, 0, 0, kW, kH, 0xF0FFFFFF)}, 0},
        {"a board with one clear texel hides nothing", {at(panel, 10, 10, 60, 50), at(holed, 0, 0, kW, kH)}, 0},
        {"a turned board hides nothing", {at(panel, 30, 30, 60, 50), turned}, 0},
        {"a panel a pixel past the board's edge is drawn", {at(panel, 10, 10, 62, 50), at(board, 0, 0, 61, kH)}, 0},
        {"a board whose edges fall on pixel centres",
         {at(panel, 12.5f, 10, 59.5f, 50), at(board, 10.5f, 0.5f, 85.5f, 79.5f)}, 2},
        {"a sheet's opaque frame", {at(panel, 10, 10, 60, 50), frame(2, 2, 22, 18)}, 2},
        {"the same frame shown mirrored", {at(panel, 10, 10, 60, 50), frame(22, 18, 2, 2)}, 2},
        {"a frame reaching one texel into the clear border hides nothing",
         {at(panel, 10, 10, 60, 50), frame(2, 1, 22, 18)}, 0},
        {"a frame with edges halfway into a texel at a pixel's centre",
         {at(panel, 10, 10, 60, 50), frame(2.5f, 2, 21.5f, 18)}, 2},
        {"the translucent frame beside it hides nothing", {at(panel, 10, 10, 60, 50), frame(24, 2, 40, 18)}, 0},
        {"a clipped board hides only what lies inside its clip",
         {at(panel, 5, 10, 40, 50), at(panel, 40, 10, 70, 50), clippedLeft}, 2},
        {"a board too small to test against", {at(panel, 10, 10, 20, 20), at(board, 8, 8, 40, 40)}, 0},
        // Drawn in parts around the board, which hides most of them.
        {"a translucent background mostly under a board",
         {at(background, 0, 0, kW, kH, 0xA0FFFFFF), at(board, 20, 5, 90, 75)}, 0},
        {"a clipped panel mostly under a board, with sparks over both",
         {clippedPanel, sparks, at(board, 10.5f, 8, 85, 77.5f), sparks}, 2},
        {"a translucent panel over the board is drawn", {at(board, 0, 0, kW, kH), at(panel, 10, 10, 60, 50)}, 0},
    };
    // Kept across all cases, so each one also runs against the history left by the case before it.
    auto device = RenderDevice::createHeadless(kW, kH);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool reuse : {false, true}) {
            SCOPED_TRACE(reuse ? "kept pictures on" : "every frame drawn whole");
            device->setReuseFrames(reuse);
            const std::vector<uint32_t> want = oneAfterAnother(c.layers);
            for (int frame = 0; frame < 3; ++frame) {  // the first, the same again, and from the kept picture
                // Starts at a value that no count can have; throughDevice overwrites it.
                int hidden = -1;
                const std::vector<uint32_t> got = throughDevice(*device, c.layers, hidden);
                EXPECT_EQ(got, want) << "frame " << frame;
                // Checked on the first frame only, since later frames may start from a kept
                // picture and need not go through the hidden layers again. The pixels are checked
                // on all three.
                if (frame == 0) {
                    EXPECT_EQ(hidden, c.hidden);
                }
            }
        }
    }
}

}  // namespace
