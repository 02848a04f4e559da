/*
 * Draws anti-aliased shapes into an RGBA pixel array and saves it as a PNG. The shape functions
 * return closures that give the coverage at a point; fillGradient samples them at pixel centres
 * and hands each result to blend, which composites over what is already there. Drawing a picture
 * uses the same blend, whereas copying one overwrites the target. Colours are kept with straight,
 * not premultiplied, alpha throughout, and the order of drawing calls decides what ends up on top.
 */
#include "tools/resbuilder/Canvas.h"

#include "tools/resbuilder/ListFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace resbuilder {

static uint8_t clampByte(float v) { return uint8_t(std::clamp(v, 0.f, 255.f) + 0.5f); }

Colour Colour::scaled(float factor) const {
    return {clampByte(r * factor), clampByte(g * factor), clampByte(b * factor), a};
}

Colour Colour::lerp(Colour from, Colour to, float t) {
    t = std::clamp(t, 0.f, 1.f);
    // The bytes are promoted to int before subtracting, so a falling channel works too: 200 to 100
    // at t = 0.25 gives 175.
    auto mix = [t](uint8_t p, uint8_t q) { return clampByte(p + (q - p) * t); };
    return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}

Colour Colour::fromHsv(float hue, float s, float v) {
    // fmod keeps the sign of its input, so a negative hue needs the added turn: -30 becomes 330.
    // The outer fmod brings values that were already positive back below 360.
    hue = std::fmod(std::fmod(hue, 360.f) + 360.f, 360.f);
    float c = v * s;
    // The second strongest channel rises and falls across each pair of 60 degree sectors. Hue 90
    // gives 1.5, so x is half of c, and case 1 yields (128, 255, 0) at full saturation and value.
    float x = c * (1 - std::fabs(std::fmod(hue / 60.f, 2.f) - 1));
    float m = v - c;
    float r = 0, g = 0, b = 0;
    switch (int(hue / 60.f)) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
    }
    return {clampByte((r + m) * 255), clampByte((g + m) * 255), clampByte((b + m) * 255), 255};
}

bool Colour::parse(const std::string& text, Colour& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    auto hex = [&](size_t i, uint8_t& v) {
        unsigned value = 0;
        for (size_t k = i; k < i + 2; ++k) {
            char c = text[k];
            int d = (c >= '0' && c <= '9') ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
            if (d < 0) return false;
            value = value * 16 + unsigned(d);
        }
        v = uint8_t(value);
        return true;
    };
    // Parsed into a local so that out is untouched when a digit is bad. With the seven character
    // form, alpha keeps the default of 255.
    Colour c;
    if (!hex(1, c.r) || !hex(3, c.g) || !hex(5, c.b)) return false;
    if (text.size() == 9 && !hex(7, c.a)) return false;
    out = c;
    return true;
}

Canvas::Canvas(int width, int height)
    : mWidth(width), mHeight(height), mPixels(size_t(width) * size_t(height), Colour{0, 0, 0, 0}) {}

// Source-over blending, with coverage scaling the source alpha. Dividing by the resulting alpha
// keeps the colour straight: opaque white at coverage 0.5 over an empty pixel stays 255 in each
// colour channel with alpha 128, instead of turning grey. Pixels outside the canvas are ignored,
// so callers need not clip.
void Canvas::blend(int x, int y, Colour c, float coverage) {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || coverage <= 0.f) return;
    Colour& d = mPixels[size_t(y) * size_t(mWidth) + size_t(x)];
    float sa = c.a / 255.f * std::min(coverage, 1.f);
    float da = d.a / 255.f;
    float oa = sa + da * (1 - sa);
    // Both source and target are fully transparent here, and the division below would be by zero.
    if (oa <= 0.f) {
        d = Colour{0, 0, 0, 0};
        return;
    }
    auto mix = [&](uint8_t s, uint8_t dst) { return clampByte((s * sa + dst * da * (1 - sa)) / oa); };
    d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), clampByte(oa * 255)};
}

void Canvas::fill(const Coverage& shape, float x0, float y0, float x1, float y1, Colour colour) {
    fillGradient(shape, x0, y0, x1, y1, colour, colour);
}

void Canvas::fillGradient(const Coverage& shape, float x0, float y0, float x1, float y1, Colour top,
                          Colour bottom) {
    // The box is widened by a pixel on each side so that soft edges spilling past it are still
    // drawn, then clipped to the canvas.
    int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
    int ix1 = std::min(mWidth, int(std::ceil(x1)) + 1), iy1 = std::min(mHeight, int(std::ceil(y1)) + 1);
    // A floor of 1 keeps the division below defined for a box with no height.
    float span = std::max(1.f, y1 - y0);
    for (int y = iy0; y < iy1; ++y) {
        // Takes the colour at the row's centre; lerp clamps, so the extra rows outside the box get
        // the plain end colours.
        Colour c = Colour::lerp(top, bottom, (y + 0.5f - y0) / span);
        for (int x = ix0; x < ix1; ++x) {
            float cov = shape(x + 0.5f, y + 0.5f);
            if (cov > 0.f) blend(x, y, c, cov);
        }
    }
}

void Canvas::draw(const Canvas& src, int x, int y) {
    for (int sy = 0; sy < src.mHeight; ++sy) {
        for (int sx = 0; sx < src.mWidth; ++sx) {
            Colour c = src.pixel(sx, sy);
            if (c.a) blend(x + sx, y + sy, c);
        }
    }
}

void Canvas::copyFrom(const Canvas& src, int x, int y) {
    for (int sy = 0; sy < src.mHeight; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= mHeight) continue;
        for (int sx = 0; sx < src.mWidth; ++sx) {
            int dx = x + sx;
            // setPixel does no bounds check, so each target column is tested here and each row
            // above.
            if (dx >= 0 && dx < mWidth) setPixel(dx, dy, src.pixel(sx, sy));
        }
    }
}

void Canvas::savePng(const std::string& path) const {
    // Colour is four bytes in R, G, B, A order, which is SDL's RGBA32 layout on every host.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Colour*>(mPixels.data()), mWidth, mHeight, 32, mWidth * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) throw BuildError(path + ": cannot make surface: " + SDL_GetError());
    int rc = IMG_SavePNG(surface, path.c_str());
    // Freed before the result is checked, so the throw does not leak it. The surface only borrowed
    // the pixels, which still belong to mPixels.
    SDL_FreeSurface(surface);
    if (rc != 0) throw BuildError(path + ": cannot write PNG: " + IMG_GetError());
}

namespace shapes {

// Distances are negative inside a shape. The edge becomes a ramp one pixel wide: -0.5 gives 1, 0
// gives 0.5 and 0.5 gives 0.
static float coverageOf(float distance) { return std::clamp(0.5f - distance, 0.f, 1.f); }

static float roundRectDistance(float px, float py, float x, float y, float w, float h, float r) {
    // A radius above half the shorter side would make the inner box negative, so it is capped
    // there.
    r = std::min(r, std::min(w, h) / 2);
    float qx = std::fabs(px - (x + w / 2)) - (w / 2 - r);
    float qy = std::fabs(py - (y + h / 2)) - (h / 2 - r);
    float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    // Only one of the first two terms is nonzero: the distance outside the inner box, or the
    // negative depth within it. At the centre of a 100 by 50 box with radius 10, qx is -40 and qy
    // is -15, giving -15 - 10 = -25, the distance to the nearest edge.
    return outside + std::min(std::max(qx, qy), 0.f) - r;
}

Coverage roundRect(float x, float y, float w, float h, float radius) {
    return [=](float px, float py) { return coverageOf(roundRectDistance(px, py, x, y, w, h, radius)); };
}

Coverage roundRectRing(float x, float y, float w, float h, float radius, float thickness) {
    return [=](float px, float py) {
        float d = roundRectDistance(px, py, x, y, w, h, radius);
        // The second term fades out whatever lies deeper than the thickness. With thickness 2, a
        // point at d = -1 is fully covered, while one at d = -5 gets 0.
        return std::min(coverageOf(d), coverageOf(-d - thickness));
    };
}

Coverage circle(float cx, float cy, float radius) {
    return [=](float px, float py) { return coverageOf(std::hypot(px - cx, py - cy) - radius); };
}

Coverage ring(float cx, float cy, float radius, float thickness) {
    return [=](float px, float py) {
        float d = std::hypot(px - cx, py - cy) - radius;
        return std::min(coverageOf(d), coverageOf(-d - thickness));
    };
}

Coverage polygon(std::vector<std::pair<float, float>> points) {
    return [pts = std::move(points)](float px, float py) {
        int inside = 0;
        for (int sy = 0; sy < 4; ++sy) {
            for (int sx = 0; sx < 4; ++sx) {
                float x = px - 0.5f + (sx + 0.5f) / 4, y = py - 0.5f + (sy + 0.5f) / 4;
                bool in = false;
                for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    auto [xi, yi] = pts[i];
                    auto [xj, yj] = pts[j];
                    // An edge counts only if its ends lie on different sides of the sample's row,
                    // which also keeps horizontal edges away from the division by yj - yi.
                    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
                }
                inside += in;
            }
        }
        return inside / 16.f;
    };
}

Coverage unite(std::vector<Coverage> parts) {
    return [parts = std::move(parts)](float px, float py) {
        float best = 0.f;
        // The maximum, not the sum, keeps overlapping parts from exceeding 1; an empty list covers
        // nothing.
        for (const auto& part : parts) best = std::max(best, part(px, py));
        return best;
    };
}

}  // namespace shapes
}  // namespace resbuilder
