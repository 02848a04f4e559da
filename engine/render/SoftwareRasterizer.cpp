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

// Everything a span needs, already at the span's first pixel.
struct Span
{
    uint32_t* dst;
    int count;
    const SoftwareRasterizer::Texture* texture;
    int64_t u, v, du, dv;            // texels, 16.16
    int32_t r, g, b, a;              // colour, 8.16 (varying colours only)
    int32_t dr, dg, db, da;
    uint32_t mr, mg, mb, ma;         // constant colour
};

// A textured span with one colour for the whole primitive: the sprite case, kept tight.
// kAxis: the texture row does not change along the span. kClamp: the span reaches past the
// texture's border (by rounding at the primitive's edge). kOpaque: every result has alpha 255.
template <bool kAxis, bool kClamp, bool kModulate, bool kOpaque, BlendMode kBlend>
void texturedSpan(const Span& s)
{
    const auto& t = *s.texture;
    const int64_t maxX = t.width - 1, maxY = t.height - 1;
    uint32_t* out = s.dst;
    int64_t u = s.u, v = s.v;
    const uint32_t* row = nullptr;
    if constexpr (kAxis) {
        int64_t ty = v >> 16;
        if constexpr (kClamp) ty = std::clamp<int64_t>(ty, 0, maxY);
        row = t.pixels.data() + ty * t.width;
    }
    for (int i = 0; i < s.count; ++i, u += s.du, v += s.dv) {
        int64_t tx = u >> 16;
        if constexpr (kClamp) tx = std::clamp<int64_t>(tx, 0, maxX);
        uint32_t texel;
        if constexpr (kAxis) {
            texel = row[tx];
        } else {
            int64_t ty = v >> 16;
            if constexpr (kClamp) ty = std::clamp<int64_t>(ty, 0, maxY);
            texel = t.pixels[size_t(ty * t.width + tx)];
        }
        if constexpr (kModulate) texel = modulate(texel, s.mr, s.mg, s.mb, s.ma);
        if constexpr (kOpaque && kBlend == BlendMode::Normal) out[i] = texel;
        else put<kBlend>(out[i], texel);
    }
}

// Colours that change across the primitive (gradients, per-corner fades), textured or not.
template <BlendMode kBlend>
void varyingSpan(const Span& s)
{
    const auto* t = s.texture;
    int64_t u = s.u, v = s.v;
    int32_t r = s.r, g = s.g, b = s.b, a = s.a;
    auto channel = [](int32_t c) { return uint32_t(std::clamp(c >> 16, 0, 255)); };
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
    for (int i = 0; i < s.count; ++i) put<kBlend>(s.dst[i], colour);
}

using SpanFn = void (*)(const Span&);

template <bool kAxis, bool kClamp, bool kModulate, bool kOpaque>
SpanFn pickBlend(BlendMode blend)
{
    return blend == BlendMode::Additive ? texturedSpan<kAxis, kClamp, kModulate, kOpaque, BlendMode::Additive>
                                        : texturedSpan<kAxis, kClamp, kModulate, kOpaque, BlendMode::Normal>;
}

template <bool kAxis, bool kClamp>
SpanFn pickTextured(bool modulate, bool opaque, BlendMode blend)
{
    if (modulate) return opaque ? pickBlend<kAxis, kClamp, true, true>(blend) : pickBlend<kAxis, kClamp, true, false>(blend);
    return opaque ? pickBlend<kAxis, kClamp, false, true>(blend) : pickBlend<kAxis, kClamp, false, false>(blend);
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

bool sameColour(const DeviceVertex& a, const DeviceVertex& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

void SoftwareRasterizer::Texture::assign(const Image& image)
{
    width = image.getWidth();
    height = image.getHeight();
    pixels.resize(size_t(width) * size_t(height));
    const uint8_t* src = image.getData().data();
    uint32_t alphaAll = 0xFF;
    for (size_t i = 0; i < pixels.size(); ++i, src += 4) {
        pixels[i] = (uint32_t(src[3]) << 24) | (uint32_t(src[0]) << 16) | (uint32_t(src[1]) << 8) | src[2];
        alphaAll &= src[3];
    }
    opaque = alphaAll == 0xFF;
}

void SoftwareRasterizer::toImage(const uint32_t* argb, int width, int height, Image& out)
{
    Image image(width, height);
    uint8_t* dst = image.getData().data();
    const size_t count = size_t(width) * size_t(height);
    for (size_t i = 0; i < count; ++i, dst += 4) {
        const uint32_t p = argb[i];
        dst[0] = uint8_t(p >> 16), dst[1] = uint8_t(p >> 8), dst[2] = uint8_t(p), dst[3] = uint8_t(p >> 24);
    }
    out = std::move(image);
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
    auto valid = [vertexCount](const int* tri) {
        return tri[0] >= 0 && tri[0] < vertexCount && tri[1] >= 0 && tri[1] < vertexCount && tri[2] >= 0 &&
               tri[2] < vertexCount;
    };
    int i = 0;
    while (i + 3 <= indexCount) {
        const int* tri = indices + i;
        if (i + 6 <= indexCount && valid(tri) && valid(tri + 3) && tryQuad(tri, vertices, texture, blend)) {
            i += 6;
            continue;
        }
        if (valid(tri)) fillTriangle(vertices[tri[0]], vertices[tri[1]], vertices[tri[2]], texture, blend);
        i += 3;
    }
}

void SoftwareRasterizer::fillTriangle(const DeviceVertex& a, const DeviceVertex& b, const DeviceVertex& c,
                                      const Texture* texture, BlendMode blend)
{
    Corner corners[3];
    if (!snap(a.x, corners[0].x) || !snap(a.y, corners[0].y) || !snap(b.x, corners[1].x) ||
        !snap(b.y, corners[1].y) || !snap(c.x, corners[2].x) || !snap(c.y, corners[2].y))
        return;
    fillConvex(corners, 3, a, b, c, texture, blend);
}

bool SoftwareRasterizer::tryQuad(const int* tri, const DeviceVertex* vertices, const Texture* texture,
                                 BlendMode blend)
{
    // Two triangles sharing an edge make one quad when their union is convex and the second
    // triangle's far corner lies on the first one's attribute plane (a sprite is a parallelogram
    // with its picture mapped affinely). Filled as one polygon, each row is one span, not two.
    int far1 = -1;
    for (int k = 0; k < 3; ++k) {
        const int idx = tri[k];
        if (idx != tri[3] && idx != tri[4] && idx != tri[5]) {
            if (far1 >= 0) return false;
            far1 = k;
        }
    }
    if (far1 < 0) return false;
    int far2 = -1;
    for (int k = 3; k < 6; ++k) {
        const int idx = tri[k];
        if (idx != tri[0] && idx != tri[1] && idx != tri[2]) {
            if (far2 >= 0) return false;
            far2 = k;
        }
    }
    if (far2 < 0) return false;
    const DeviceVertex& A = vertices[tri[far1]];
    const DeviceVertex& B = vertices[tri[(far1 + 1) % 3]];
    const DeviceVertex& C = vertices[tri[(far1 + 2) % 3]];
    const DeviceVertex& D = vertices[tri[far2]];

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
    fillConvex(corners, 4, A, B, C, texture, blend);
    return true;
}

void SoftwareRasterizer::fillConvex(const Corner* input, int count, const DeviceVertex& a, const DeviceVertex& b,
                                    const DeviceVertex& c, const Texture* texture, BlendMode blend)
{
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
    const int rowBegin = int(std::max<int64_t>(ceilDiv(minY - kSub / 2, kSub), mClipY0));
    const int rowEnd = int(std::min<int64_t>(ceilDiv(maxY - kSub / 2, kSub), mClipY1));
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
        span.dr = int32_t(toFixed(pr.dx)), span.dg = int32_t(toFixed(pg.dx));
        span.db = int32_t(toFixed(pb.dx)), span.da = int32_t(toFixed(pa.dx));
    }

    SpanFn unclamped = nullptr, clamped = nullptr;
    bool copyRows = false;
    if (varying) {
        unclamped = clamped = blend == BlendMode::Additive ? varyingSpan<BlendMode::Additive> : varyingSpan<BlendMode::Normal>;
    } else if (!texture) {
        unclamped = clamped = blend == BlendMode::Additive ? solidSpan<BlendMode::Additive> : solidSpan<BlendMode::Normal>;
    } else {
        const bool white = a.r == 255 && a.g == 255 && a.b == 255 && a.a == 255;
        const bool opaque = texture->opaque && a.a == 255;
        const bool axis = span.dv == 0;
        unclamped = axis ? pickTextured<true, false>(!white, opaque, blend) : pickTextured<false, false>(!white, opaque, blend);
        clamped = axis ? pickTextured<true, true>(!white, opaque, blend) : pickTextured<false, true>(!white, opaque, blend);
        // An unturned, unscaled opaque picture: its rows are copied as they are.
        copyRows = axis && white && opaque && blend == BlendMode::Normal && span.du == 65536;
    }

    const int64_t maxU = int64_t(tw) << 16, maxV = int64_t(th) << 16;
    for (int row = rowBegin; row < rowEnd; ++row) {
        int64_t lo = mClipX0, hi = mClipX1;
        for (int k = 0; k < edgeCount; ++k) {
            Edge& e = edges[k];
            if (e.right) hi = std::min(hi, e.q);
            else lo = std::max(lo, e.q);
            e.q += e.stepQ;
            e.rem -= e.stepRem;
            if (e.rem < 0) e.q += 1, e.rem += e.den;
        }
        if (lo >= hi) continue;
        const double cx = double(lo) + 0.5, cy = double(row) + 0.5;
        span.dst = mPixels + size_t(row) * size_t(mWidth) + size_t(lo);
        span.count = int(hi - lo);
        span.u = toFixed(pu.valueAt(cx, cy, setup.x0, setup.y0));
        span.v = toFixed(pv.valueAt(cx, cy, setup.x0, setup.y0));
        if (varying) {
            span.r = int32_t(toFixed(pr.valueAt(cx, cy, setup.x0, setup.y0)));
            span.g = int32_t(toFixed(pg.valueAt(cx, cy, setup.x0, setup.y0)));
            span.b = int32_t(toFixed(pb.valueAt(cx, cy, setup.x0, setup.y0)));
            span.a = int32_t(toFixed(pa.valueAt(cx, cy, setup.x0, setup.y0)));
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
