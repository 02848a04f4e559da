#include "engine/render/SoftwareRasterizer.h"

#include "engine/scene/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// Corners are snapped to 1/256 pixel, so that a corner a float rounding away from a pixel centre
// (a quarter-turned sprite's corners come out of sin/cos) still lands on it, and every edge test
// is exact integer arithmetic. Coordinates beyond this many pixels are clamped: no picture is that
// large, and the clamp keeps the arithmetic inside 64 bits.
constexpr float kMaxCoordinate = float(1 << 20);
constexpr int64_t kSub = 256;

bool snap(float v, int64_t& out)
{
    if (!std::isfinite(v)) return false;
    out = int64_t(std::lround(std::clamp(v, -kMaxCoordinate, kMaxCoordinate) * float(kSub)));
    return true;
}

int64_t ceilDiv(int64_t n, int64_t d)  // d > 0
{
    return n / d + ((n % d) > 0 ? 1 : 0);
}

int64_t floorDiv(int64_t n, int64_t d)  // d > 0
{
    return n / d - ((n % d) < 0 ? 1 : 0);
}

// 16.16 fixed point from a double, saturated instead of overflowing on absurd gradients.
int64_t toFixed(double v)
{
    constexpr double kLimit = double(int64_t(1) << 46);
    if (!(v > -kLimit)) return -int64_t(1) << 46;  // also catches NaN
    if (!(v < kLimit)) return int64_t(1) << 46;
    return int64_t(std::floor(v * 65536.0 + 0.5));
}

// c * m / 255 to within one step (exact for m = 0 and m = 255).
inline uint32_t mul8(uint32_t c, uint32_t m) { return (c * (m + 1)) >> 8; }

// Two 8-bit lanes (bits 0-7 and 16-23), each holding up to 255 * 255, divided by 255 with rounding.
inline uint32_t div255Lanes(uint32_t x)
{
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// SDL's "blend": rgb = src * a + dst * (1 - a), alpha = a + dstAlpha * (1 - a). `src` is straight
// and its alpha is neither 0 nor 255 (the callers handle those).
inline uint32_t blendNormal(uint32_t dst, uint32_t src)
{
    const uint32_t sa = src >> 24, ia = 255 - sa;
    const uint32_t rb = (src & 0x00FF00FFu) * sa + (dst & 0x00FF00FFu) * ia;
    // Alpha rides in the green pair's upper lane with a source value of 255.
    const uint32_t ga = (((src >> 8) & 0xFFu) | 0x00FF0000u) * sa + ((dst >> 8) & 0x00FF00FFu) * ia;
    return div255Lanes(rb) | (div255Lanes(ga) << 8);
}

// SDL's "add": rgb = dst + src * a (saturated), alpha kept.
inline uint32_t blendAdd(uint32_t dst, uint32_t src)
{
    const uint32_t sa = src >> 24;
    uint32_t rb = (dst & 0x00FF00FFu) + div255Lanes((src & 0x00FF00FFu) * sa);
    uint32_t g = ((dst >> 8) & 0xFFu) + div255Lanes(((src >> 8) & 0xFFu) * sa);
    const uint32_t over = rb & 0x01000100u;
    rb = (rb | (over - (over >> 8))) & 0x00FF00FFu;
    g = std::min(g, 255u);
    return (dst & 0xFF000000u) | rb | (g << 8);
}

template <BlendMode kBlend>
inline void put(uint32_t& dst, uint32_t src)
{
    const uint32_t sa = src >> 24;
    if (sa == 0) return;
    if constexpr (kBlend == BlendMode::Normal) {
        dst = sa == 255 ? src : blendNormal(dst, src);
    } else {
        dst = blendAdd(dst, src);
    }
}

inline uint32_t modulate(uint32_t texel, uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return (mul8(texel >> 24, a) << 24) | (mul8((texel >> 16) & 0xFFu, r) << 16) |
           (mul8((texel >> 8) & 0xFFu, g) << 8) | mul8(texel & 0xFFu, b);
}


enum class Mix : uint8_t
{
    Copy,      // opaque picture, no tint: texels as they are
    Tint,      // opaque picture, opaque tint: texels scaled
    Fade,      // opaque picture at a constant opacity below 255 (normal blend)
    Blend,     // anything else: per-pixel alpha, additive blending
};

// Two pixels' bytes as 16-bit lanes (GCC and Clang vector extensions).
using Lanes8 = uint16_t __attribute__((vector_size(16)));

// Everything a span needs, already at the span's first pixel.
struct Span
{
    uint32_t* dst;
    int count;
    const SoftwareRasterizer::Texture* texture;
    int64_t u, v, du, dv;            // texels, 16.16
    int64_t r, g, b, a;              // colour, 8.16 (varying colours only)
    int64_t dr, dg, db, da;
    uint32_t mr, mg, mb, ma;         // constant colour
    // The constant colour as factors (weight + 1) for the bytes of two pixels in memory order;
    // when fading, the alpha byte's factor is 256 (kept as it is): alpha weighs the blend instead.
    Lanes8 factors;
};

using SpanFn = void (*)(const Span&);

// Colours that change across the primitive (gradients, per-corner fades), textured or not.
template <BlendMode kBlend>
void varyingSpan(const Span& s)
{
    const auto* t = s.texture;
    int64_t u = s.u, v = s.v;
    int64_t r = s.r, g = s.g, b = s.b, a = s.a;
    auto channel = [](int64_t c) { return uint32_t(std::clamp<int64_t>(c >> 16, 0, 255)); };
    for (int i = 0; i < s.count; ++i, u += s.du, v += s.dv, r += s.dr, g += s.dg, b += s.db, a += s.da) {
        uint32_t texel = 0xFFFFFFFFu;
        if (t) {
            const int64_t tx = std::clamp<int64_t>(u >> 16, 0, t->width - 1);
            const int64_t ty = std::clamp<int64_t>(v >> 16, 0, t->height - 1);
            texel = t->pixels[size_t(ty * t->width + tx)];
        }
        put<kBlend>(s.dst[i], modulate(texel, channel(r), channel(g), channel(b), channel(a)));
    }
}


// The span fillers for one group width (see SpanKernels.inl).
struct Kernels
{
    SpanFn (*textured)(bool axis, bool clamp, Mix mix, BlendMode blend);
    SpanFn (*solid)(BlendMode blend);
};

namespace four {

// Four pixels as bytes, and two of them as 16-bit lanes: SSE2 on x86-64, NEON on ARM.
using Bytes = uint8_t __attribute__((vector_size(16)));
using Half = uint8_t __attribute__((vector_size(8)));
using Lanes = Lanes8;
constexpr int kGroup = 4;

inline Lanes lowHalf(Bytes v)
{
    return __builtin_convertvector(__builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7), Lanes);
}
inline Lanes highHalf(Bytes v)
{
    return __builtin_convertvector(__builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15), Lanes);
}
inline Bytes join(Lanes low, Lanes high)
{
    const Half a = __builtin_convertvector(low, Half), b = __builtin_convertvector(high, Half);
    return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}
// Lanes 0-7 hold the bytes of two pixels in memory order (0xAARRGGBB little-endian: b, g, r, a).
constexpr Lanes kAlphaLanes = {0, 0, 0, 0xFF, 0, 0, 0, 0xFF};
inline Lanes alphaOf(Lanes v) { return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7); }
inline Lanes factorsOf(const Span& s) { return s.factors; }
// The alpha bytes of four pixels tested as two 64-bit words, straight from memory.
inline void alphas(const uint32_t* in, bool& visible, bool& opaque)
{
    constexpr uint64_t kAlphas = 0xFF000000FF000000u;
    uint64_t first, second;
    std::memcpy(&first, in, 8);
    std::memcpy(&second, in + 2, 8);
    visible = ((first | second) & kAlphas) != 0;
    opaque = (first & second & kAlphas) == kAlphas;
}

#include "engine/render/SpanKernels.inl"

constexpr Kernels kKernels{texturedKernel, solidKernel};

}  // namespace four

#if defined(__x86_64__)
// Eight pixels at a time in 256-bit vectors, compiled for AVX2 and only called where the
// processor reports it.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace eight {

using Bytes = uint8_t __attribute__((vector_size(32)));
using Quarter = uint8_t __attribute__((vector_size(16)));
using Lanes = uint16_t __attribute__((vector_size(32)));  // four pixels
constexpr int kGroup = 8;

inline Lanes lowHalf(Bytes v)
{
    return __builtin_convertvector(
        __builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15), Lanes);
}
inline Lanes highHalf(Bytes v)
{
    return __builtin_convertvector(
        __builtin_shufflevector(v, v, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31), Lanes);
}
inline Bytes join(Lanes low, Lanes high)
{
    const Quarter a = __builtin_convertvector(low, Quarter), b = __builtin_convertvector(high, Quarter);
    return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                   21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
}
constexpr Lanes kAlphaLanes = {0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF};
inline Lanes alphaOf(Lanes v)
{
    return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
}
inline Lanes factorsOf(const Span& s)
{
    return __builtin_shufflevector(s.factors, s.factors, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7);
}
inline void alphas(const uint32_t* in, bool& visible, bool& opaque)
{
    constexpr uint64_t kAlphas = 0xFF000000FF000000u;
    uint64_t w[4];
    std::memcpy(w, in, 32);
    visible = ((w[0] | w[1] | w[2] | w[3]) & kAlphas) != 0;
    opaque = (w[0] & w[1] & w[2] & w[3] & kAlphas) == kAlphas;
}

#include "engine/render/SpanKernels.inl"

constexpr Kernels kKernels{texturedKernel, solidKernel};

}  // namespace eight
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

bool processorBlendsEight() { return __builtin_cpu_supports("avx2"); }
#else
bool processorBlendsEight() { return false; }
#endif

bool& eightWide()
{
    static bool on = processorBlendsEight();
    return on;
}

const Kernels& kernels()
{
#if defined(__x86_64__)
    if (eightWide()) return eight::kKernels;
#endif
    return four::kKernels;
}

// An attribute as a plane over the target: value = at + dx * (x - x0) + dy * (y - y0).
struct Plane
{
    double at = 0, dx = 0, dy = 0;
    double valueAt(double x, double y, double x0, double y0) const { return at + dx * (x - x0) + dy * (y - y0); }
};

struct Setup
{
    double x0 = 0, y0 = 0, det = 0;
    double ex1 = 0, ey1 = 0, ex2 = 0, ey2 = 0;
    bool init(const DeviceVertex& a, const DeviceVertex& b, const DeviceVertex& c)
    {
        x0 = a.x, y0 = a.y;
        ex1 = double(b.x) - a.x, ey1 = double(b.y) - a.y;
        ex2 = double(c.x) - a.x, ey2 = double(c.y) - a.y;
        det = ex1 * ey2 - ex2 * ey1;
        return std::isfinite(det) && std::fabs(det) > 1e-12;
    }
    Plane plane(double va, double vb, double vc) const
    {
        const double d1 = vb - va, d2 = vc - va;
        return Plane{va, (d1 * ey2 - d2 * ey1) / det, (d2 * ex1 - d1 * ex2) / det};
    }
};

// Which corner (0..2) of triangle `tri` is not one of `other`'s; -1 unless exactly one is.
int loneCorner(const int* tri, const int* other)
{
    int lone = -1;
    for (int k = 0; k < 3; ++k) {
        if (tri[k] == other[0] || tri[k] == other[1] || tri[k] == other[2]) continue;
        if (lone >= 0) return -1;
        lone = k;
    }
    return lone;
}

bool sameColour(const DeviceVertex& a, const DeviceVertex& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

bool SoftwareRasterizer::setEightPixelGroups(bool on)
{
    eightWide() = on && processorBlendsEight();
    return eightWide();
}

void SoftwareRasterizer::toImage(const uint32_t* argb, int width, int height, Image& out)
{
    out = TexturePixels::toImage(argb, width, height);
}

void SoftwareRasterizer::setTarget(uint32_t* pixels, int width, int height)
{
    mPixels = pixels;
    mWidth = pixels ? std::max(0, width) : 0;
    mHeight = pixels ? std::max(0, height) : 0;
    setClip(nullptr);
}

void SoftwareRasterizer::setClip(const DeviceRect* rect)
{
    mClipX0 = 0, mClipY0 = 0, mClipX1 = mWidth, mClipY1 = mHeight;
    if (!rect) return;
    // 64-bit sums: a rectangle near the int limits must not wrap round.
    mClipX0 = int(std::clamp<int64_t>(rect->x, 0, mWidth));
    mClipY0 = int(std::clamp<int64_t>(rect->y, 0, mHeight));
    mClipX1 = int(std::clamp<int64_t>(int64_t(rect->x) + std::max(0, rect->w), mClipX0, mWidth));
    mClipY1 = int(std::clamp<int64_t>(int64_t(rect->y) + std::max(0, rect->h), mClipY0, mHeight));
}

void SoftwareRasterizer::clear(uint32_t argb)
{
    if (mPixels) std::fill_n(mPixels, size_t(mWidth) * size_t(mHeight), argb);
}

void SoftwareRasterizer::drawTriangles(const Texture* texture, BlendMode blend, const DeviceVertex* vertices,
                                       int vertexCount, const int* indices, int indexCount)
{
    if (!mPixels || mClipX0 >= mClipX1 || mClipY0 >= mClipY1 || !vertices || !indices) return;
    if (texture && (texture->width <= 0 || texture->height <= 0)) return;
    const Region region{mClipX0, mClipY0, mClipX1, mClipY1};
    auto valid = [vertexCount](const int* tri) {
        return tri[0] >= 0 && tri[0] < vertexCount && tri[1] >= 0 && tri[1] < vertexCount && tri[2] >= 0 &&
               tri[2] < vertexCount;
    };
    int i = 0;
    while (i + 3 <= indexCount) {
        const int* tri = indices + i;
        if (i + 6 <= indexCount && valid(tri) && valid(tri + 3) && tryQuad(region, tri, vertices, texture, blend)) {
            i += 6;
            continue;
        }
        if (valid(tri)) fillTriangle(region, vertices[tri[0]], vertices[tri[1]], vertices[tri[2]], texture, blend);
        i += 3;
    }
}

void SoftwareRasterizer::fillTriangle(const Region& region, const DeviceVertex& a, const DeviceVertex& b,
                                      const DeviceVertex& c, const Texture* texture, BlendMode blend)
{
    Corner corners[3];
    if (!snap(a.x, corners[0].x) || !snap(a.y, corners[0].y) || !snap(b.x, corners[1].x) ||
        !snap(b.y, corners[1].y) || !snap(c.x, corners[2].x) || !snap(c.y, corners[2].y))
        return;
    fillConvex(region, corners, 3, a, b, c, texture, blend);
}

bool SoftwareRasterizer::tryQuad(const Region& region, const int* tri, const DeviceVertex* vertices,
                                 const Texture* texture, BlendMode blend)
{
    // Two triangles sharing an edge make one quad when their union is convex and the second
    // triangle's far corner lies on the first one's attribute plane (a sprite is a parallelogram
    // with its picture mapped affinely). Filled as one polygon, each row is one span, not two.
    const int far1 = loneCorner(tri, tri + 3), far2 = loneCorner(tri + 3, tri);
    if (far1 < 0 || far2 < 0) return false;
    const DeviceVertex& A = vertices[tri[far1]];
    const DeviceVertex& B = vertices[tri[(far1 + 1) % 3]];
    const DeviceVertex& C = vertices[tri[(far1 + 2) % 3]];
    const DeviceVertex& D = vertices[tri[3 + far2]];

    Corner corners[4];
    if (!snap(A.x, corners[0].x) || !snap(A.y, corners[0].y) || !snap(B.x, corners[1].x) ||
        !snap(B.y, corners[1].y) || !snap(D.x, corners[2].x) || !snap(D.y, corners[2].y) ||
        !snap(C.x, corners[3].x) || !snap(C.y, corners[3].y))
        return false;
    int sign = 0;
    for (int k = 0; k < 4; ++k) {
        const Corner& p = corners[k];
        const Corner& q = corners[(k + 1) & 3];
        const Corner& r = corners[(k + 2) & 3];
        const int64_t cross = (q.x - p.x) * (r.y - q.y) - (q.y - p.y) * (r.x - q.x);
        const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (s == 0 || (sign != 0 && s != sign)) return false;
        sign = s;
    }

    Setup setup;
    if (!setup.init(A, B, C)) return false;
    auto predicted = [&](double va, double vb, double vc) {
        return setup.plane(va, vb, vc).valueAt(D.x, D.y, setup.x0, setup.y0);
    };
    if (texture) {
        const double w = texture->width, h = texture->height;
        if (std::fabs(predicted(A.u * w, B.u * w, C.u * w) - D.u * w) > 1.0 / 64 ||
            std::fabs(predicted(A.v * h, B.v * h, C.v * h) - D.v * h) > 1.0 / 64)
            return false;
    }
    if (!(sameColour(A, B) && sameColour(A, C) && sameColour(A, D))) {
        const double tolerance = 0.5;
        if (std::fabs(predicted(A.r, B.r, C.r) - D.r) > tolerance || std::fabs(predicted(A.g, B.g, C.g) - D.g) > tolerance ||
            std::fabs(predicted(A.b, B.b, C.b) - D.b) > tolerance || std::fabs(predicted(A.a, B.a, C.a) - D.a) > tolerance)
            return false;
    }
    fillConvex(region, corners, 4, A, B, C, texture, blend);
    return true;
}

void SoftwareRasterizer::fillConvex(const Region& region, const Corner* input, int count, const DeviceVertex& a,
                                    const DeviceVertex& b, const DeviceVertex& c, const Texture* texture,
                                    BlendMode blend)
{
    // Nothing shows where the colour's alpha is 0 all over, in either blend mode.
    if (a.a == 0 && b.a == 0 && c.a == 0) return;
    // Clockwise on screen (y down), so that edges running down bound a row on the right.
    Corner corners[4];
    int64_t area = 0;
    for (int k = 0; k < count; ++k) {
        const Corner& p = input[k];
        const Corner& q = input[(k + 1) % count];
        area += p.x * q.y - q.x * p.y;
    }
    if (area == 0) return;
    for (int k = 0; k < count; ++k) corners[k] = area > 0 ? input[k] : input[count - 1 - k];

    int64_t minY = corners[0].y, maxY = corners[0].y;
    for (int k = 1; k < count; ++k) minY = std::min(minY, corners[k].y), maxY = std::max(maxY, corners[k].y);
    // Rows whose centres lie in [minY, maxY): the top edge is in, the bottom one out.
    const int rowBegin = int(std::max<int64_t>(ceilDiv(minY - kSub / 2, kSub), region.y0));
    const int rowEnd = int(std::min<int64_t>(ceilDiv(maxY - kSub / 2, kSub), region.y1));
    if (rowBegin >= rowEnd) return;

    // Each edge bounds a row at ceil((x - 1/2) / 1), x where the edge crosses the row's centre.
    // Walked exactly with a quotient and remainder, from the edge's upper end, so that two
    // triangles sharing an edge compute the same bound and a left bound takes the centre it meets
    // while a right bound leaves it.
    struct Edge
    {
        int64_t q, rem, den, stepQ, stepRem;
        bool right;
    };
    Edge edges[4];
    int edgeCount = 0;
    const int64_t firstCentre = int64_t(rowBegin) * kSub + kSub / 2;
    for (int k = 0; k < count; ++k) {
        const Corner& p = corners[k];
        const Corner& q = corners[(k + 1) % count];
        if (p.y == q.y) continue;
        const bool right = q.y > p.y;
        const Corner& top = right ? p : q;
        const Corner& bottom = right ? q : p;
        const int64_t ey = bottom.y - top.y, ex = bottom.x - top.x;
        const int64_t num = (top.x - kSub / 2) * ey + (firstCentre - top.y) * ex;
        const int64_t den = kSub * ey;
        Edge e;
        e.den = den;
        e.q = ceilDiv(num, den);
        e.rem = e.q * den - num;  // in [0, den)
        const int64_t step = kSub * ex;
        e.stepQ = floorDiv(step, den);
        e.stepRem = step - e.stepQ * den;
        e.right = right;
        edges[edgeCount++] = e;
    }

    // Attributes at pixel centres.
    Setup setup;
    if (!setup.init(a, b, c)) return;
    const double tw = texture ? texture->width : 0.0, th = texture ? texture->height : 0.0;
    const Plane pu = setup.plane(double(a.u) * tw, double(b.u) * tw, double(c.u) * tw);
    const Plane pv = setup.plane(double(a.v) * th, double(b.v) * th, double(c.v) * th);
    const bool varying = !(sameColour(a, b) && sameColour(a, c));
    Plane pr, pg, pb, pa;
    if (varying) {
        pr = setup.plane(a.r, b.r, c.r), pg = setup.plane(a.g, b.g, c.g);
        pb = setup.plane(a.b, b.b, c.b), pa = setup.plane(a.a, b.a, c.a);
    }

    Span span{};
    span.texture = texture;
    span.mr = a.r, span.mg = a.g, span.mb = a.b, span.ma = a.a;
    span.du = toFixed(pu.dx);
    span.dv = toFixed(pv.dx);
    if (varying) {
        span.dr = toFixed(pr.dx), span.dg = toFixed(pg.dx), span.db = toFixed(pb.dx), span.da = toFixed(pa.dx);
    }

    SpanFn unclamped = nullptr, clamped = nullptr;
    bool copyRows = false;
    if (varying) {
        unclamped = clamped = blend == BlendMode::Additive ? varyingSpan<BlendMode::Additive> : varyingSpan<BlendMode::Normal>;
    } else if (!texture) {
        unclamped = clamped = kernels().solid(blend);
    } else {
        const bool white = a.r == 255 && a.g == 255 && a.b == 255 && a.a == 255;
        const bool normal = blend == BlendMode::Normal;
        Mix mix = Mix::Blend;
        if (normal && texture->opaque) mix = a.a == 255 ? (white ? Mix::Copy : Mix::Tint) : a.a > 0 ? Mix::Fade : Mix::Blend;
        uint8_t bytes[4];
        const uint32_t colour = (uint32_t(mix == Mix::Fade ? 255 : a.a) << 24) | (uint32_t(a.r) << 16) |
                                (uint32_t(a.g) << 8) | a.b;
        std::memcpy(bytes, &colour, 4);  // the channels in the order pixels have in memory
        for (int k = 0; k < 8; ++k) span.factors[k] = uint16_t(bytes[k & 3] + 1);
        const bool axis = span.dv == 0;
        unclamped = kernels().textured(axis, false, mix, blend);
        clamped = kernels().textured(axis, true, mix, blend);
        copyRows = axis && mix == Mix::Copy && span.du == 65536;
    }

    // Attribute values at the centre of the row's pixel 0, stepped down the rows in fixed point.
    struct Walk
    {
        int64_t row = 0, perRow = 0;
        void init(const Plane& p, const Setup& setup, int firstRow)
        {
            row = toFixed(p.valueAt(0.5, double(firstRow) + 0.5, setup.x0, setup.y0));
            perRow = toFixed(p.dy);
        }
    };
    Walk wu, wv, wr, wg, wb, wa;
    wu.init(pu, setup, rowBegin);
    wv.init(pv, setup, rowBegin);
    if (varying) wr.init(pr, setup, rowBegin), wg.init(pg, setup, rowBegin), wb.init(pb, setup, rowBegin), wa.init(pa, setup, rowBegin);

    Edge lefts[4], rights[4];
    int leftCount = 0, rightCount = 0;
    for (int k = 0; k < edgeCount; ++k) {
        if (edges[k].right) rights[rightCount++] = edges[k];
        else lefts[leftCount++] = edges[k];
    }
    auto advance = [](Edge& e) {
        e.q += e.stepQ;
        e.rem -= e.stepRem;
        if (e.rem < 0) e.q += 1, e.rem += e.den;
    };

    const int64_t maxU = int64_t(tw) << 16, maxV = int64_t(th) << 16;
    for (int row = rowBegin; row < rowEnd; ++row) {
        int64_t lo = region.x0, hi = region.x1;
        for (int k = 0; k < leftCount; ++k) lo = std::max(lo, lefts[k].q), advance(lefts[k]);
        for (int k = 0; k < rightCount; ++k) hi = std::min(hi, rights[k].q), advance(rights[k]);
        const int64_t uRow = wu.row, vRow = wv.row;
        wu.row += wu.perRow, wv.row += wv.perRow;
        if (varying) wr.row += wr.perRow, wg.row += wg.perRow, wb.row += wb.perRow, wa.row += wa.perRow;
        if (lo >= hi) continue;
        mCovered += hi - lo;
        span.dst = mPixels + size_t(row) * size_t(mWidth) + size_t(lo);
        span.count = int(hi - lo);
        span.u = uRow + lo * span.du;
        span.v = vRow + lo * span.dv;
        if (varying) {
            // The walks have moved on to the next row already.
            span.r = wr.row - wr.perRow + lo * span.dr, span.g = wg.row - wg.perRow + lo * span.dg;
            span.b = wb.row - wb.perRow + lo * span.db, span.a = wa.row - wa.perRow + lo * span.da;
            clamped(span);
            continue;
        }
        if (!texture) {
            unclamped(span);
            continue;
        }
        // Linear along the span: inside the texture at both ends means inside all along.
        const int64_t lastU = span.u + span.du * (span.count - 1), lastV = span.v + span.dv * (span.count - 1);
        const bool inside = span.u >= 0 && span.u < maxU && lastU >= 0 && lastU < maxU && span.v >= 0 &&
                            span.v < maxV && lastV >= 0 && lastV < maxV;
        if (!inside) {
            clamped(span);
        } else if (copyRows) {
            const uint32_t* src = texture->pixels.data() + (span.v >> 16) * texture->width + (span.u >> 16);
            std::memcpy(span.dst, src, size_t(span.count) * sizeof(uint32_t));
        } else {
            unclamped(span);
        }
    }
}

}  // namespace eng
