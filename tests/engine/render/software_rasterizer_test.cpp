// The headless triangle filler on small targets: which pixels a primitive covers, which way a
// picture lands when turned or mirrored, clipping, the blend formulas and its fast paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/render/SoftwareRasterizer.h"
#include "engine/scene/Image.h"

namespace {

using eng::BlendMode;
using eng::DeviceVertex;
using eng::SoftwareRasterizer;

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;
constexpr int kQuad[6] = {0, 1, 2, 1, 3, 2};

struct Target
{
    Target(int w, int h, uint32_t fill = 0xFF000000) : width(w), height(h), pixels(size_t(w * h), fill)
    {
        raster.setTarget(pixels.data(), w, h);
    }
    uint32_t at(int x, int y) const { return pixels[size_t(y * width + x)]; }
    int count(uint32_t value) const
    {
        int n = 0;
        for (uint32_t p : pixels) n += p == value;
        return n;
    }
    int width, height;
    std::vector<uint32_t> pixels;
    SoftwareRasterizer raster;
};

SoftwareRasterizer::Texture texture(int w, int h, std::vector<uint32_t> argb)
{
    eng::Image image(w, h);
    for (int i = 0; i < w * h; ++i) {
        const uint32_t p = argb[size_t(i)];
        image.setPixel(i % w, i / w, (p << 8) | (p >> 24));  // ARGB to the picture's RGBA
    }
    SoftwareRasterizer::Texture t;
    t.assign(image);
    return t;
}

DeviceVertex vertex(float x, float y, float u, float v, uint32_t argb = kWhite)
{
    return DeviceVertex{x, y, uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24), u, v};
}

// A quad with the picture's top-left, top-right, bottom-left and bottom-right corners at the points given.
void drawQuad(Target& t, const SoftwareRasterizer::Texture* tex, BlendMode blend, const float (&xy)[8],
              uint32_t colour = kWhite)
{
    const DeviceVertex corners[4] = {vertex(xy[0], xy[1], 0, 0, colour), vertex(xy[2], xy[3], 1, 0, colour),
                                     vertex(xy[4], xy[5], 0, 1, colour), vertex(xy[6], xy[7], 1, 1, colour)};
    t.raster.drawTriangles(tex, blend, corners, 4, kQuad, 6);
}

void drawRect(Target& t, float x0, float y0, float x1, float y1, uint32_t colour = kWhite,
              BlendMode blend = BlendMode::Normal)
{
    drawQuad(t, nullptr, blend, {x0, y0, x1, y0, x0, y1, x1, y1}, colour);
}

TEST(SoftwareRasterizer, CoversPixelsWhoseCentresAreInsideTakingTopAndLeftEdgesOnly)
{
    struct Case
    {
        float x0, x1;
        int first, count;
    };
    // Pixel x's centre is x + 0.5.
    const Case cases[] = {
        {2.0f, 6.0f, 2, 4},   {2.5f, 6.5f, 2, 4},  // centres on the left edge are in, on the right edge out
        {2.49f, 6.51f, 2, 5}, {2.51f, 6.49f, 3, 3}, {3.2f, 3.4f, 0, 0},  // a sliver between centres
        {3.4f, 3.6f, 3, 1},   {-3.0f, 2.0f, 0, 2},  {10.5f, 40.0f, 10, 2},  // cut by the target's sides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << ".." << c.x1);
        Target t(12, 4);
        // Rows: centres 0.5 and 1.5 lie in [0.5, 2.5), 2.5 does not.
        drawRect(t, c.x0, 0.5f, c.x1, 2.5f, kRed);
        EXPECT_EQ(t.count(kRed), c.count * 2);
        for (int x = 0; x < 12; ++x) {
            const bool in = x >= c.first && x < c.first + c.count;
            EXPECT_EQ(t.at(x, 0) == kRed, in) << "x " << x;
            EXPECT_EQ(t.at(x, 1) == kRed, in) << "x " << x;
            EXPECT_NE(t.at(x, 2), kRed) << "x " << x;
        }
    }
}

TEST(SoftwareRasterizer, TrianglesSharingEdgesDrawEveryPixelOnceWhateverTheSplit)
{
    // A convex polygon at awkward coordinates, cut into triangles two different ways; each pixel
    // is added once (64) or not at all, and both cuts cover the same pixels.
    const float poly[][2] = {{3.3f, 1.1f}, {11.7f, 2.9f}, {14.2f, 9.5f}, {8.5f, 14.5f}, {2.5f, 12.25f}, {1.1f, 5.6f}};
    const int n = 6;
    auto draw = [&](bool fromCentre) {
        Target t(16, 16);
        std::vector<DeviceVertex> v;
        std::vector<int> idx;
        for (auto& p : poly) v.push_back(vertex(p[0], p[1], 0, 0, 0xFF404040));
        if (fromCentre) {
            v.push_back(vertex(7.13f, 7.77f, 0, 0, 0xFF404040));
            for (int i = 0; i < n; ++i) idx.insert(idx.end(), {n, i, (i + 1) % n});
        } else {
            for (int i = 1; i + 1 < n; ++i) idx.insert(idx.end(), {0, i, i + 1});
        }
        t.raster.drawTriangles(nullptr, BlendMode::Additive, v.data(), int(v.size()), idx.data(), int(idx.size()));
        return t.pixels;
    };
    const auto fan = draw(true), strip = draw(false);
    EXPECT_EQ(fan, strip);
    int covered = 0;
    for (uint32_t p : fan) {
        EXPECT_TRUE(p == 0xFF000000 || p == 0xFF404040) << std::hex << p;
        covered += p == 0xFF404040;
    }
    EXPECT_GT(covered, 100);
}

TEST(SoftwareRasterizer, TurnedAndMirroredPicturesLandTheRightWayRound)
{
    // 2 x 2 picture: red, green over blue, white; drawn 2x into a 4 x 4 square at (1, 1).
    const auto tex = texture(2, 2, {kRed, kGreen, kBlue, kWhite});
    struct Case
    {
        const char* name;
        float xy[8];          // where the picture's TL, TR, BL, BR corners go
        uint32_t seen[4];     // the square's TL, TR, BL, BR quarters
    };
    const Case cases[] = {
        {"upright", {1, 1, 5, 1, 1, 5, 5, 5}, {kRed, kGreen, kBlue, kWhite}},
        {"quarter turn", {5, 1, 5, 5, 1, 1, 1, 5}, {kBlue, kRed, kWhite, kGreen}},
        {"half turn", {5, 5, 1, 5, 5, 1, 1, 1}, {kWhite, kBlue, kGreen, kRed}},
        {"three quarters", {1, 5, 1, 1, 5, 5, 5, 1}, {kGreen, kWhite, kRed, kBlue}},
        {"mirrored", {5, 1, 1, 1, 5, 5, 1, 5}, {kGreen, kRed, kWhite, kBlue}},
        {"flipped", {1, 5, 5, 5, 1, 1, 5, 1}, {kBlue, kWhite, kRed, kGreen}},
        // A quarter turn as sin and cos leave it: corners a rounding error off the grid.
        {"quarter turn, rounded", {5.00001f, 0.99999f, 4.99999f, 5.00002f, 0.99998f, 1.00001f, 1.00001f, 4.99999f},
         {kBlue, kRed, kWhite, kGreen}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Target t(6, 6);
        drawQuad(t, &tex, BlendMode::Normal, c.xy);
        for (int y = 1; y < 5; ++y)
            for (int x = 1; x < 5; ++x)
                EXPECT_EQ(t.at(x, y), c.seen[(y >= 3) * 2 + (x >= 3)]) << x << "," << y;
        EXPECT_EQ(t.count(0xFF000000), 36 - 16) << "nothing outside the square";
    }
}

TEST(SoftwareRasterizer, ScissorLimitsDrawingToItsRectangle)
{
    struct Case
    {
        eng::DeviceRect clip;
        int x0, y0, x1, y1;  // what stays drawn, half-open
    };
    const Case cases[] = {
        {{3, 2, 4, 5}, 3, 2, 7, 7},
        {{-5, -5, 8, 7}, 0, 0, 3, 2},     // reaching out of the target
        {{6, 6, 20, 20}, 6, 6, 10, 8},
        {{4, 4, 0, 3}, 0, 0, 0, 0},       // empty: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip.x << "," << c.clip.y << " " << c.clip.w << "x" << c.clip.h);
        Target t(10, 8);
        t.raster.setClip(&c.clip);
        drawRect(t, -2, -2, 12, 12, kGreen);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x)
                EXPECT_EQ(t.at(x, y) == kGreen, x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1) << x << "," << y;
        t.raster.setClip(nullptr);
        drawRect(t, 0, 0, 1, 1, kRed);
        EXPECT_EQ(t.at(0, 0), kRed) << "the clip is lifted";
    }
}

TEST(SoftwareRasterizer, BlendsAndTintsTheWaySdlDoesOnEveryPath)
{
    struct Case
    {
        const char* name;
        uint32_t under, texel, tint;
        BlendMode blend;
        int a, r, g, b;  // expected, each within 2
    };
    const Case cases[] = {
        {"opaque copy", 0xFF102030, 0xFF808080, kWhite, BlendMode::Normal, 255, 128, 128, 128},
        {"tint", 0xFF102030, kWhite, 0xFFFF8000, BlendMode::Normal, 255, 255, 128, 0},
        {"tinted texel", 0xFF000000, 0xFFC86432, 0xFF80FFFF, BlendMode::Normal, 255, 100, 100, 50},
        {"quarter opacity over red", 0xFF800000, kWhite, 0x40FFFFFF, BlendMode::Normal, 255, 160, 64, 64},
        {"tint and fade", 0xFF0000FF, 0xFFC86432, 0x6080FFFF, BlendMode::Normal, 255, 38, 38, 178},
        // Onto a transparent picture the colour comes out premultiplied.
        {"onto transparent", 0x00000000, 0xFFFF0000, 0x80FFFFFF, BlendMode::Normal, 128, 128, 0, 0},
        {"invisible", 0xFF123456, kWhite, 0x00FFFFFF, BlendMode::Normal, 255, 0x12, 0x34, 0x56},
        {"additive saturates", 0xFFC80000, 0xFF643200, kWhite, BlendMode::Additive, 255, 255, 50, 0},
        {"additive keeps alpha", 0x000A0A0A, 0xFFC86400, 0x80FFFFFF, BlendMode::Additive, 0, 110, 60, 10},
    };
    // The same texel in an opaque picture (the tint and fade fast paths) and in one with a
    // transparent texel beside it, never sampled (the general path): both must agree.
    for (bool general : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (general ? ", general path" : ", fast path"));
            const auto tex = general ? texture(2, 1, {c.texel, 0}) : texture(1, 1, {c.texel});
            Target t(9, 3, c.under);
            const float uMax = general ? 0.5f : 1.0f;
            const DeviceVertex corners[4] = {vertex(0, 0, 0, 0, c.tint), vertex(9, 0, uMax, 0, c.tint),
                                             vertex(0, 3, 0, 1, c.tint), vertex(9, 3, uMax, 1, c.tint)};
            t.raster.drawTriangles(&tex, c.blend, corners, 4, kQuad, 6);
            for (int x : {0, 4, 8}) {  // across a four-pixel group and its remainder
                const uint32_t p = t.at(x, 1);
                EXPECT_NEAR(int(p >> 24), c.a, 2) << "x " << x;
                EXPECT_NEAR(int((p >> 16) & 0xFF), c.r, 2) << "x " << x;
                EXPECT_NEAR(int((p >> 8) & 0xFF), c.g, 2) << "x " << x;
                EXPECT_NEAR(int(p & 0xFF), c.b, 2) << "x " << x;
            }
        }
    }
}

// Spans are blended a group of pixels at a time (four, or eight where the processor can), and a
// picture's clear and opaque runs are skipped or copied whole; each pixel must come out as if
// drawn on its own, by SDL's formulas, whatever its neighbours' alpha (skipped groups, opaque
// groups, mixed groups, runs and the remainder), at the picture's own size, enlarged and
// shrunk, and the same with either group width. Pictures have an odd number of texels, so that
// no pixel centre falls on a texel's edge.
TEST(SoftwareRasterizer, WideSpansBlendEveryPixelAsItsOwnFormulaSays)
{
    const std::vector<uint32_t> mixed = {0x00FF0000, 0xFF20C040, 0x80FFFFFF, 0x01FF00FF, 0xFE102030, 0x40FF8000,
                                         0x00000000, 0xFFFFFFFF, 0xC8336699, 0x11FFFF00, 0xFF0000FF};
    // Long clear and opaque runs, a short clear stretch among mixed pixels, 61 texels in all.
    std::vector<uint32_t> runs;
    auto append = [&runs](int count, uint32_t first, uint32_t step) {
        for (int i = 0; i < count; ++i) runs.push_back(first + uint32_t(i) * step);
    };
    append(12, 0x00102030, 0x00010101);
    append(17, 0xFF204060, 0x00030507);
    append(5, 0x80C08040, 0x09010203);
    append(3, 0x00FFFFFF, 0);
    append(16, 0xFF806040, 0x00020406);
    append(8, 0x00000000, 0x00050505);
    ASSERT_EQ(runs.size(), 61u);
    auto under = [](int x) {  // a different colour and alpha under every pixel
        return (uint32_t(x * 23 % 256) << 24) | (uint32_t(255 - x * 11 % 256) << 16) | (uint32_t(x * 37 % 256) << 8) |
               uint32_t(x * 61 % 256);
    };
    // SDL: normal rgb = s * a + d * (1 - a), alpha = a + da * (1 - a); additive rgb = d + s * a
    // (saturated), alpha kept. `s` is the texel tinted.
    auto expected = [](uint32_t s, uint32_t d, BlendMode blend, int channel) {
        const double a = (s >> 24) / 255.0;
        const double sc = channel == 3 ? 255.0 : double((s >> (channel * 8)) & 0xFF);
        const double dc = double((d >> (channel * 8)) & 0xFF);
        if (blend == BlendMode::Normal) return sc * a + dc * (1 - a);
        return channel == 3 ? dc : std::min(255.0, dc + sc * a);
    };
    auto tinted = [](uint32_t texel, uint32_t tint) {
        uint32_t out = 0;
        for (int k = 0; k < 4; ++k)
            out |= uint32_t(std::lround(((texel >> (k * 8)) & 0xFF) * ((tint >> (k * 8)) & 0xFF) / 255.0)) << (k * 8);
        return out;
    };
    const bool eightAvailable = SoftwareRasterizer::setEightPixelGroups(true);
    const std::vector<uint32_t>* pictures[] = {&mixed, &runs};
    for (const std::vector<uint32_t>* texels : pictures) {
        const int n = int(texels->size());
        const auto tex = texture(n, 1, *texels);
        for (BlendMode blend : {BlendMode::Normal, BlendMode::Additive}) {
            for (uint32_t tint : {kWhite, 0xFF80C0FFu, 0x64FFFFFFu, 0x9B40FF80u}) {
                for (int w : {n, 2 * n, n * 4 / 3, n * 3 / 4}) {
                    SCOPED_TRACE(testing::Message() << n << " texels, " << (blend == BlendMode::Normal ? "normal" : "additive")
                                                    << ", tint " << std::hex << tint << std::dec << ", " << w << " pixels");
                    std::vector<uint32_t> byGroupWidth[2];
                    for (bool eight : {false, true}) {
                        if (eight && !eightAvailable) continue;
                        SoftwareRasterizer::setEightPixelGroups(eight);
                        SCOPED_TRACE(eight ? "eight at a time" : "four at a time");
                        Target wide(w, 1), single(w, 1);
                        for (int x = 0; x < w; ++x) wide.pixels[size_t(x)] = single.pixels[size_t(x)] = under(x);
                        const float fw = float(w);
                        const DeviceVertex span[4] = {vertex(0, 0, 0, 0, tint), vertex(fw, 0, 1, 0, tint),
                                                      vertex(0, 1, 0, 1, tint), vertex(fw, 1, 1, 1, tint)};
                        wide.raster.drawTriangles(&tex, blend, span, 4, kQuad, 6);
                        auto texelAt = [n, w](int x) { return (2 * x + 1) * n / (2 * w); };
                        for (int x = 0; x < w; ++x) {
                            const float u0 = (float(texelAt(x)) + 0.25f) / float(n), u1 = (float(texelAt(x)) + 0.75f) / float(n);
                            const float fx = float(x);
                            const DeviceVertex one[4] = {vertex(fx, 0, u0, 0, tint), vertex(fx + 1, 0, u1, 0, tint),
                                                         vertex(fx, 1, u0, 1, tint), vertex(fx + 1, 1, u1, 1, tint)};
                            single.raster.drawTriangles(&tex, blend, one, 4, kQuad, 6);
                        }
                        for (int x = 0; x < w; ++x) {
                            const uint32_t got = wide.at(x, 0), texel = (*texels)[size_t(texelAt(x))];
                            EXPECT_EQ(got, single.at(x, 0)) << "x " << x;
                            if ((texel >> 24) == 0) {
                                EXPECT_EQ(got, under(x)) << "x " << x << ": a clear texel changes nothing";
                            }
                            if (tint == kWhite && (texel >> 24) == 0xFF && blend == BlendMode::Normal) {
                                EXPECT_EQ(got, texel) << "x " << x << ": an opaque texel is copied";
                            }
                            for (int k = 0; k < 4; ++k)
                                EXPECT_NEAR(double((got >> (k * 8)) & 0xFF), expected(tinted(texel, tint), under(x), blend, k), 1.5)
                                    << "x " << x << ", byte " << k;
                        }
                        byGroupWidth[eight] = wide.pixels;
                    }
                    if (eightAvailable) {
                        EXPECT_EQ(byGroupWidth[0], byGroupWidth[1]) << "four and eight at a time draw the same pixels";
                    }
                }
            }
        }
    }
    SoftwareRasterizer::setEightPixelGroups(true);
}

// Plain colour (no picture) at part opacity, in both modes, over a row of different pixels.
TEST(SoftwareRasterizer, PlainColourSpansBlendEveryPixel)
{
    for (BlendMode blend : {BlendMode::Normal, BlendMode::Additive}) {
        SCOPED_TRACE(blend == BlendMode::Normal ? "normal" : "additive");
        Target t(11, 1);
        for (int x = 0; x < 11; ++x) t.pixels[size_t(x)] = (uint32_t(x * 25) << 24) | uint32_t(x * 0x00170B05);
        const std::vector<uint32_t> before = t.pixels;
        drawRect(t, 0, 0, 11, 1, 0x96C86432, blend);
        const double a = 150 / 255.0;
        const int colour[4] = {0x32, 0x64, 0xC8, 255};  // b, g, r, and alpha's source
        for (int x = 0; x < 11; ++x) {
            for (int k = 0; k < 4; ++k) {
                const double d = double((before[size_t(x)] >> (k * 8)) & 0xFF);
                const double want = blend == BlendMode::Normal ? colour[k] * a + d * (1 - a)
                                    : k == 3                    ? d
                                                                : std::min(255.0, d + colour[k] * a);
                EXPECT_NEAR(double((t.at(x, 0) >> (k * 8)) & 0xFF), want, 1.0) << "x " << x << ", byte " << k;
            }
        }
    }
}

TEST(SoftwareRasterizer, CornerColoursBlendAcrossTheQuad)
{
    Target t(11, 2);
    const DeviceVertex corners[4] = {vertex(0, 0, 0, 0, 0xFF000000), vertex(11, 0, 0, 0, 0xFFFFFFFF),
                                     vertex(0, 2, 0, 0, 0xFF000000), vertex(11, 2, 0, 0, 0xFFFFFFFF)};
    t.raster.drawTriangles(nullptr, BlendMode::Normal, corners, 4, kQuad, 6);
    for (int x = 0; x < 11; ++x) {
        const int expected = int(std::lround((x + 0.5) * 255.0 / 11.0));
        EXPECT_NEAR(int(t.at(x, 0) & 0xFF), expected, 2) << x;
        EXPECT_EQ(t.at(x, 0), t.at(x, 1)) << x;
    }
}

TEST(SoftwareRasterizer, BadVerticesAndIndicesAreSkippedAndHugeOnesClamped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), huge = 1e30f;
    const auto tex = texture(2, 2, {kRed, kGreen, kBlue, kWhite});
    Target t(8, 8);
    const DeviceVertex v[] = {
        vertex(2, 2, -0.5f, -0.5f), vertex(6, 2, 1.5f, -0.5f), vertex(2, 6, -0.5f, 1.5f), vertex(6, 6, 1.5f, 1.5f),
        vertex(nan, 1, 0, 0),
    };
    // A quad whose texture coordinates reach beyond the picture (its border texels repeat), then
    // triangles with a NaN corner, out-of-range indices, a degenerate one and a loose index.
    const int idx[] = {0, 1, 2, 1, 3, 2, 4, 0, 1, -1, 0, 1, 0, 1, 99, 0, 0, 1, 3};
    t.raster.drawTriangles(&tex, BlendMode::Normal, v, 5, idx, int(std::size(idx)));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
            const uint32_t expected = !inside ? 0xFF000000 : y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite);
            EXPECT_EQ(t.at(x, y), expected) << x << "," << y;
        }
    }
    t.raster.drawTriangles(&tex, BlendMode::Normal, v, 5, nullptr, 3);
    t.raster.drawTriangles(&tex, BlendMode::Normal, nullptr, 5, idx, 3);

    // Far-away corners are clamped, not wrapped: this triangle still covers the whole target.
    const DeviceVertex far[] = {vertex(huge, huge, nan, 0, kGreen), vertex(-huge, huge, 0, huge, kGreen),
                                vertex(huge, -huge, -huge, 0, kGreen)};
    t.raster.drawTriangles(nullptr, BlendMode::Normal, far, 3, idx, 3);
    EXPECT_EQ(t.count(kGreen), 64);
}

}  // namespace
