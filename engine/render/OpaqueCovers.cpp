#include "engine/render/OpaqueCovers.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/TexturePixels.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Corners land where the rasterizer puts them: on a 1/256 pixel grid, clamped the same way.
bool snap(float v, int64_t& out)
{
    if (!std::isfinite(v)) return false;
    constexpr float kMax = float(1 << 20);
    out = int64_t(std::lround(std::clamp(v, -kMax, kMax) * 256.0f));
    return true;
}

// The first pixel whose centre lies at or past a snapped coordinate: the rasterizer's bound for
// an edge along a row or a column (the left and top edges are in, the right and bottom ones out).
int64_t firstCentreFrom(int64_t snapped)
{
    const int64_t n = snapped - 128;
    return n / 256 + ((n % 256) > 0 ? 1 : 0);
}

struct Box
{
    int64_t x0, y0, x1, y1;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

Box clipBox(const DeviceRect* clip, int width, int height)
{
    Box box{0, 0, width, height};
    if (!clip) return box;
    box.x0 = std::clamp<int64_t>(clip->x, 0, width);
    box.y0 = std::clamp<int64_t>(clip->y, 0, height);
    box.x1 = std::clamp<int64_t>(int64_t(clip->x) + std::max(0, clip->w), box.x0, width);
    box.y1 = std::clamp<int64_t>(int64_t(clip->y) + std::max(0, clip->h), box.y0, height);
    return box;
}

Box intersect(const Box& a, const Box& b)
{
    return Box{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// A quad of two triangles that are the two halves of a rectangle not turned, split along a
// diagonal: its corners' snapped bounds and the bounds of their texture coordinates. False for
// any other shape.
struct Rectangle
{
    int64_t x0, y0, x1, y1;  // 1/256 pixels
    float u0, v0, u1, v1;
};

bool rectangleOf(const DeviceVertex* v, int vertexCount, const int* six, Rectangle& out)
{
    int corners[4], n = 0;
    for (int k = 0; k < 6; ++k) {
        if (six[k] < 0 || six[k] >= vertexCount) return false;
        if (std::find(corners, corners + n, six[k]) != corners + n) continue;
        if (n == 4) return false;
        corners[n++] = six[k];
    }
    if (n != 4) return false;
    int64_t xs[4], ys[4];
    for (int k = 0; k < 4; ++k) {
        const DeviceVertex& c = v[corners[k]];
        if (c.a != 255 || !snap(c.x, xs[k]) || !snap(c.y, ys[k]) || !std::isfinite(c.u) || !std::isfinite(c.v))
            return false;
    }
    const int64_t minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
    const int64_t minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
    if (minX == maxX || minY == maxY) return false;
    // Each corner of the rectangle exactly once.
    int seen = 0;
    for (int k = 0; k < 4; ++k) {
        const bool left = xs[k] == minX, right = xs[k] == maxX, top = ys[k] == minY, bottom = ys[k] == maxY;
        if (!(left || right) || !(top || bottom)) return false;
        seen |= 1 << ((right ? 1 : 0) + (bottom ? 2 : 0));
    }
    if (seen != 0xF) return false;
    // The corners both triangles use must be opposite: the halves then tile the rectangle.
    int shared[2], s = 0;
    for (int a = 0; a < 3; ++a)
        for (int b = 3; b < 6; ++b)
            if (six[a] == six[b] && s < 2) shared[s++] = int(std::find(corners, corners + 4, six[a]) - corners);
    if (s != 2 || xs[shared[0]] == xs[shared[1]] || ys[shared[0]] == ys[shared[1]]) return false;
    out = Rectangle{minX, minY, maxX, maxY, v[corners[0]].u, v[corners[0]].v, v[corners[0]].u, v[corners[0]].v};
    for (int k = 1; k < 4; ++k) {
        const DeviceVertex& c = v[corners[k]];
        out.u0 = std::min(out.u0, c.u), out.u1 = std::max(out.u1, c.u);
        out.v0 = std::min(out.v0, c.v), out.v1 = std::max(out.v1, c.v);
    }
    return true;
}

// Pixels a triangle may touch: those whose centres lie within its corners' snapped bounds, edges
// included. False when a corner is not a number (nothing is known of it).
bool boundsOf(const DeviceVertex& a, const DeviceVertex& b, const DeviceVertex& c, Box& out)
{
    int64_t xs[3], ys[3];
    if (!snap(a.x, xs[0]) || !snap(b.x, xs[1]) || !snap(c.x, xs[2]) || !snap(a.y, ys[0]) || !snap(b.y, ys[1]) ||
        !snap(c.y, ys[2]))
        return false;
    // One past the last pixel whose centre lies at or before a snapped coordinate.
    auto pastLastCentre = [](int64_t snapped) {
        const int64_t n = snapped - 128;
        return n / 256 - ((n % 256) < 0 ? 1 : 0) + 1;
    };
    out = Box{firstCentreFrom(std::min({xs[0], xs[1], xs[2]})), firstCentreFrom(std::min({ys[0], ys[1], ys[2]})),
              pastLastCentre(std::max({xs[0], xs[1], xs[2]})), pastLastCentre(std::max({ys[0], ys[1], ys[2]}))};
    return true;
}

}  // namespace

void OpaqueCovers::find(const std::vector<Batch>& batches, int width, int height)
{
    mCovers.clear();
    mFillsTarget = false;
    mLastCoverBatch = 0;
    mWidth = width, mHeight = height;
    for (size_t i = 0; i < batches.size(); ++i) {
        const Batch& b = batches[i];
        if (b.blend != BlendMode::Normal) continue;
        const TexturePixels* t = b.texture.get();
        if (t && (t->width <= 0 || t->height <= 0 || (!t->opaque && t->rowRuns.size() != size_t(t->height) + 1)))
            continue;
        const Box clip = clipBox(b.clip, width, height);
        for (int k = 0; k + 6 <= b.indexCount; k += 6) {
            Rectangle r;
            if (!rectangleOf(b.vertices, b.vertexCount, b.indices + k, r)) continue;
            // The pixels drawn: centres from the left and top edges on, up to the right and bottom
            // ones. From a picture opaque only in part, only centres a little inside the left and
            // top edges count, so that no rounding takes a texel from beside the rectangle.
            const bool partly = t && !t->opaque;
            Box box{firstCentreFrom(r.x0 + (partly ? 1 : 0)), firstCentreFrom(r.y0 + (partly ? 1 : 0)),
                    firstCentreFrom(r.x1), firstCentreFrom(r.y1)};
            box = intersect(box, clip);
            if (box.empty() || (box.x1 - box.x0) * (box.y1 - box.y0) < kSmallestCover) continue;
            if (partly) {
                // Every pixel counted has its centre at least 1/512 pixel inside the rectangle, so
                // its texel lies at least that much of a pixel's texels inside the texture's
                // rectangle: a sixteenth of that is left for the corners' rounding as floats, as
                // long as the picture is not shown more than eight times its size.
                const double w = t->width, h = t->height;
                constexpr double kMargin = 1.0 / 4096;
                const double texelsWide = double(r.u1 - r.u0) * w, texelsHigh = double(r.v1 - r.v0) * h;
                if (texelsWide * 8 * 256 < double(r.x1 - r.x0) || texelsHigh * 8 * 256 < double(r.y1 - r.y0)) continue;
                auto texel = [](double c, double size, bool up) {
                    const double scaled = std::clamp(c * size + (up ? -kMargin : kMargin), 0.0, size);
                    return int(up ? std::ceil(scaled) : std::floor(scaled));
                };
                if (!opaqueTexels(b.texture, texel(r.u0, w, false), texel(r.v0, h, false), texel(r.u1, w, true),
                                  texel(r.v1, h, true)))
                    continue;
            }
            mCovers.push_back(Rect{int(box.x0), int(box.y0), int(box.x1), int(box.y1), i});
            if (box.x0 == 0 && box.y0 == 0 && box.x1 == width && box.y1 == height) mFillsTarget = true;
        }
    }
    auto area = [](const Rect& r) { return int64_t(r.x1 - r.x0) * (r.y1 - r.y0); };
    if (mCovers.size() > kMostCovers) {
        std::nth_element(mCovers.begin(), mCovers.begin() + kMostCovers, mCovers.end(),
                         [&area](const Rect& a, const Rect& b) { return area(a) > area(b); });
        mCovers.resize(kMostCovers);
    }
    for (const Rect& r : mCovers) mLastCoverBatch = std::max(mLastCoverBatch, r.batch);
}

bool OpaqueCovers::opaqueTexels(const std::shared_ptr<const TexturePixels>& texture, int x0, int y0, int x1, int y1)
{
    if (x0 >= x1 || y0 >= y1) return false;
    const TexturePixels* t = texture.get();
    for (const Opacity& o : mOpacity) {
        if (o.key == t && o.x0 == x0 && o.y0 == y0 && o.x1 == x1 && o.y1 == y1 && o.texture.lock() == texture)
            return o.opaque;
    }
    // Every row's run holding the first texel must be opaque and reach past the last one.
    bool opaque = true;
    for (int y = y0; y < y1 && opaque; ++y) {
        const uint32_t* first = t->runs.data() + t->rowRuns[size_t(y)];
        const uint32_t* last = t->runs.data() + t->rowRuns[size_t(y) + 1];
        const uint32_t* run = std::upper_bound(first, last, (uint32_t(x0) << 2) | 3u);
        opaque = run != last && (*run & 3u) == TexturePixels::kOpaqueRun && int(*run >> 2) >= x1;
    }
    if (mOpacity.size() >= kMostRemembered) mOpacity.clear();
    mOpacity.push_back(Opacity{texture, t, x0, y0, x1, y1, opaque});
    return opaque;
}

const int* OpaqueCovers::visibleIndices(const std::vector<Batch>& batches, size_t i, std::vector<int>& kept,
                                        int& count) const
{
    const Batch& b = batches[i];
    count = b.indexCount;
    if (mCovers.empty() || i >= mLastCoverBatch) return b.indices;
    const Box clip = clipBox(b.clip, mWidth, mHeight);
    auto hidden = [&](const int* tri) {
        for (int k = 0; k < 3; ++k)
            if (tri[k] < 0 || tri[k] >= b.vertexCount) return false;
        Box box;
        if (!boundsOf(b.vertices[tri[0]], b.vertices[tri[1]], b.vertices[tri[2]], box)) return false;
        box = intersect(box, clip);
        if (box.empty()) return false;  // drawn nowhere anyway
        for (const Rect& r : mCovers) {
            if (r.batch > i && box.x0 >= r.x0 && box.y0 >= r.y0 && box.x1 <= r.x1 && box.y1 <= r.y1) return true;
        }
        return false;
    };
    int first = -1;
    for (int k = 0; k + 3 <= b.indexCount; k += 3) {
        if (hidden(b.indices + k)) {
            first = k;
            break;
        }
    }
    if (first < 0) return b.indices;
    kept.assign(b.indices, b.indices + first);
    for (int k = first + 3; k + 3 <= b.indexCount; k += 3) {
        if (!hidden(b.indices + k)) kept.insert(kept.end(), b.indices + k, b.indices + k + 3);
    }
    count = int(kept.size());
    return kept.data();
}

int OpaqueCovers::visibleParts(const std::vector<Batch>& batches, size_t i, const int* tri, DeviceRect (&parts)[4]) const
{
    if (mCovers.empty() || i >= mLastCoverBatch) return 0;
    const Batch& b = batches[i];
    for (int k = 0; k < 3; ++k)
        if (tri[k] < 0 || tri[k] >= b.vertexCount) return 0;
    Box box;
    if (!boundsOf(b.vertices[tri[0]], b.vertices[tri[1]], b.vertices[tri[2]], box)) return 0;
    box = intersect(box, clipBox(b.clip, mWidth, mHeight));
    const int64_t area = box.empty() ? 0 : (box.x1 - box.x0) * (box.y1 - box.y0);
    if (area < kSmallestCover) return 0;
    // The later cover hiding the most of it, worth it when that is at least half.
    const Rect* best = nullptr;
    int64_t most = area / 2;
    for (const Rect& r : mCovers) {
        if (r.batch <= i) continue;
        const Box over = intersect(box, Box{r.x0, r.y0, r.x1, r.y1});
        const int64_t hidden = over.empty() ? 0 : (over.x1 - over.x0) * (over.y1 - over.y0);
        if (hidden >= most) most = hidden, best = &r;
    }
    if (!best) return 0;
    const Box c = intersect(box, Box{best->x0, best->y0, best->x1, best->y1});
    const Box around[4] = {
        {box.x0, box.y0, box.x1, c.y0},  // above
        {box.x0, c.y1, box.x1, box.y1},  // below
        {box.x0, c.y0, c.x0, c.y1},      // left
        {c.x1, c.y0, box.x1, c.y1},      // right
    };
    int count = 0;
    for (const Box& part : around) {
        if (part.empty()) continue;
        parts[count++] = DeviceRect{int(part.x0), int(part.y0), int(part.x1 - part.x0), int(part.y1 - part.y0)};
    }
    return count;
}

}  // namespace eng
