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

// Four pixels as bytes, and as 16-bit lanes for arithmetic (GCC and Clang vector extensions: SSE2
// on x86-64, NEON on ARM).
using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Bytes8 = uint8_t __attribute__((vector_size(8)));
using Lanes8 = uint16_t __attribute__((vector_size(16)));

inline Lanes8 lowHalf(Bytes16 v)
{
    return __builtin_convertvector(__builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7), Lanes8);
}
inline Lanes8 highHalf(Bytes16 v)
{
    return __builtin_convertvector(__builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15), Lanes8);
}
inline Bytes16 join(Lanes8 low, Lanes8 high)
{
    const Bytes8 a = __builtin_convertvector(low, Bytes8), b = __builtin_convertvector(high, Bytes8);
    return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}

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

// Tinted texels from `src` onto `dst`, four pixels at a time in 16-bit vector lanes. kFade: an
// opaque picture at a constant opacity, blended the way SDL blends it: every byte, alpha bytes
// included (their source is 255), becomes tinted * alpha + dst * (1 - alpha).
template <bool kFade>
void tintOnto(uint32_t* dst, const uint32_t* src, int count, const Span& s)
{
    const Lanes8 a = Lanes8{} + uint16_t(s.ma), ia = Lanes8{} + uint16_t(255 - s.ma);
    auto group = [&](Bytes16 texels, Bytes16 under) {
        Lanes8 low = (lowHalf(texels) * s.factors) >> 8, high = (highHalf(texels) * s.factors) >> 8;
        if constexpr (kFade) {
            low = low * a + lowHalf(under) * ia + 128;
            high = high * a + highHalf(under) * ia + 128;
            low = (low + (low >> 8)) >> 8;
            high = (high + (high >> 8)) >> 8;
        }
        return join(low, high);
    };
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        Bytes16 texels, under{};
        std::memcpy(&texels, src + i, 16);
        if constexpr (kFade) std::memcpy(&under, dst + i, 16);
        const Bytes16 out = group(texels, under);
        std::memcpy(dst + i, &out, 16);
    }
    if (i < count) {
        const size_t rest = size_t(count - i) * 4;
        Bytes16 texels{}, under{};
        std::memcpy(&texels, src + i, rest);
        if constexpr (kFade) std::memcpy(&under, dst + i, rest);
        const Bytes16 out = group(texels, under);
        std::memcpy(dst + i, &out, rest);
    }
}

// Lanes 0-7 hold the bytes of two pixels in memory order (0xAARRGGBB little-endian: b, g, r, a).
constexpr Lanes8 kAlphaLanes = {0, 0, 0, 0xFF, 0, 0, 0, 0xFF};

// c / 255 with rounding in every lane, exact for c up to 255 * 255 (the same as div255Lanes).
inline Lanes8 div255(Lanes8 c)
{
    c += 128;
    return (c + (c >> 8)) >> 8;
}

// Two tinted source pixels `src` (straight alpha) onto two target pixels, by the formulas of
// blendNormal and blendAdd above, lane for lane, so that every pixel comes out as the one-pixel
// path would draw it.
template <BlendMode kBlend>
inline Lanes8 blendLanes(Lanes8 src, Lanes8 dst)
{
    const Lanes8 a = __builtin_shufflevector(src, src, 3, 3, 3, 3, 7, 7, 7, 7);
    if constexpr (kBlend == BlendMode::Normal) {
        return div255((src | kAlphaLanes) * a + dst * (255 - a));
    } else {
        const Lanes8 sum = dst + div255(src * a);
        const Lanes8 rgb = sum > 255 ? 255 : sum;  // saturated
        return (rgb & ~kAlphaLanes) | (dst & kAlphaLanes);
    }
}

// Four texels with any alpha from `in`, tinted by the span's colour (its factors), blended onto
// the four pixels at `out`. A group with nothing visible is skipped and an opaque one stored.
template <BlendMode kBlend, bool kUntinted>
inline void blendGroup(uint32_t* out, const uint32_t* in, const Span& s)
{
    // The alpha bytes tested as two 64-bit words, straight from memory.
    constexpr uint64_t kAlphas = 0xFF000000FF000000u;
    uint64_t first, second;
    std::memcpy(&first, in, 8);
    std::memcpy(&second, in + 2, 8);
    if (((first | second) & kAlphas) == 0) return;  // the tinted alpha is 0 too: nothing changes
    Bytes16 texels;
    std::memcpy(&texels, in, 16);
    if (kBlend == BlendMode::Normal && kUntinted && (first & second & kAlphas) == kAlphas) {
        std::memcpy(out, in, 16);  // opaque and untinted: the texels as they are
        return;
    }
    Lanes8 low = lowHalf(texels), high = highHalf(texels);
    if constexpr (!kUntinted) low = (low * s.factors) >> 8, high = (high * s.factors) >> 8;
    Bytes16 result;
    if (kBlend == BlendMode::Normal && s.ma == 255 && (first & second & kAlphas) == kAlphas) {
        result = join(low, high);
    } else {
        Bytes16 under;
        std::memcpy(&under, out, 16);
        result = join(blendLanes<kBlend>(low, lowHalf(under)), blendLanes<kBlend>(high, highHalf(under)));
    }
    std::memcpy(out, &result, 16);
}

// `count` texels from `src` (kOneColour: the same four texels again and again) onto `dst`.
// kUntinted: the span's colour is opaque white (its factors are all 256), texels go in as they are.
template <BlendMode kBlend, bool kOneColour = false, bool kUntinted = false>
void blendOnto(uint32_t* dst, const uint32_t* src, int count, const Span& s)
{
    int i = 0;
    for (; i + 4 <= count; i += 4) blendGroup<kBlend, kUntinted>(dst + i, kOneColour ? src : src + i, s);
    if (i < count) {
        // The last few through a group of four whose missing texels are clear.
        const size_t rest = size_t(count - i) * 4;
        uint32_t in[4] = {0, 0, 0, 0}, out[4] = {0, 0, 0, 0};
        std::memcpy(in, kOneColour ? src : src + i, rest);
        std::memcpy(out, dst + i, rest);
        blendGroup<kBlend, kUntinted>(out, in, s);
        std::memcpy(dst + i, out, rest);
    }
}

enum class Mix : uint8_t
{
    Copy,      // opaque picture, no tint: texels as they are
    Tint,      // opaque picture, opaque tint: texels scaled
    Fade,      // opaque picture at a constant opacity below 255 (normal blend)
    Blend,     // anything else: per-pixel alpha, additive blending
};

// Texels along a span into `out`, stepping u and v.
template <bool kAxis, bool kClamp>
void gather(uint32_t* out, int count, const SoftwareRasterizer::Texture& t, int64_t& u, int64_t& v, int64_t du,
            int64_t dv)
{
    const int64_t maxX = t.width - 1, maxY = t.height - 1;
    const uint32_t* texels = t.pixels.data();
    if constexpr (kAxis) {
        int64_t ty = v >> 16;
        if constexpr (kClamp) ty = std::clamp<int64_t>(ty, 0, maxY);
        texels += ty * t.width;
    }
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        int64_t tx = u >> 16;
        if constexpr (kClamp) tx = std::clamp<int64_t>(tx, 0, maxX);
        if constexpr (kAxis) {
            out[i] = texels[tx];
        } else {
            int64_t ty = v >> 16;
            if constexpr (kClamp) ty = std::clamp<int64_t>(ty, 0, maxY);
            out[i] = texels[ty * t.width + tx];
        }
    }
}

// A textured span with one colour for the whole primitive: the sprite case, kept tight.
// kAxis: the texture row does not change along the span. kClamp: the span reaches past the
// texture's border (by rounding at the primitive's edge).
template <bool kAxis, bool kClamp, Mix kMix, BlendMode kBlend>
void texturedSpan(const Span& s)
{
    auto mix = [&s](uint32_t* out, const uint32_t* texels, int n) {
        if constexpr (kMix == Mix::Tint || kMix == Mix::Fade) {
            tintOnto<kMix == Mix::Fade>(out, texels, n, s);
        } else {
            if (s.mr == 255 && s.mg == 255 && s.mb == 255 && s.ma == 255) {
                blendOnto<kBlend, false, true>(out, texels, n, s);
            } else {
                blendOnto<kBlend>(out, texels, n, s);
            }
        }
    };
    if constexpr (kAxis && !kClamp && kMix != Mix::Copy) {
        // One texel a pixel along one row (a picture drawn at its own size): straight from the row.
        if (s.du == 65536) {
            const SoftwareRasterizer::Texture& t = *s.texture;
            mix(s.dst, t.pixels.data() + (s.v >> 16) * t.width + (s.u >> 16), s.count);
            return;
        }
    }
    constexpr int kChunk = 128;
    uint32_t buffer[kChunk];
    int64_t u = s.u, v = s.v;
    for (int done = 0; done < s.count; done += kChunk) {
        const int n = std::min(kChunk, s.count - done);
        uint32_t* out = s.dst + done;
        if constexpr (kMix == Mix::Copy) {
            gather<kAxis, kClamp>(out, n, *s.texture, u, v, s.du, s.dv);
        } else {
            gather<kAxis, kClamp>(buffer, n, *s.texture, u, v, s.du, s.dv);
            mix(out, buffer, n);
        }
    }
}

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

template <BlendMode kBlend>
void solidSpan(const Span& s)
{
    const uint32_t colour = (s.ma << 24) | (s.mr << 16) | (s.mg << 8) | s.mb;
    if (kBlend == BlendMode::Normal && s.ma == 255) {
        std::fill_n(s.dst, s.count, colour);
        return;
    }
    // Four pixels at a time, as a picture of the colour tinted by nothing would be.
    const uint32_t four[4] = {colour, colour, colour, colour};
    blendOnto<kBlend, true, true>(s.dst, four, s.count, s);
}

using SpanFn = void (*)(const Span&);

template <bool kAxis, bool kClamp>
SpanFn pickTextured(Mix mix, BlendMode blend)
{
    switch (mix) {
    case Mix::Copy: return texturedSpan<kAxis, kClamp, Mix::Copy, BlendMode::Normal>;
    case Mix::Tint: return texturedSpan<kAxis, kClamp, Mix::Tint, BlendMode::Normal>;
    case Mix::Fade: return texturedSpan<kAxis, kClamp, Mix::Fade, BlendMode::Normal>;
    case Mix::Blend: break;
    }
    return blend == BlendMode::Additive ? texturedSpan<kAxis, kClamp, Mix::Blend, BlendMode::Additive>
                                        : texturedSpan<kAxis, kClamp, Mix::Blend, BlendMode::Normal>;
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
        unclamped = clamped = blend == BlendMode::Additive ? solidSpan<BlendMode::Additive> : solidSpan<BlendMode::Normal>;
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
        unclamped = axis ? pickTextured<true, false>(mix, blend) : pickTextured<false, false>(mix, blend);
        clamped = axis ? pickTextured<true, true>(mix, blend) : pickTextured<false, true>(mix, blend);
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
