// An RGBA picture in memory with the few anti-aliased drawing operations the placeholder art
// needs (shapes given as coverage functions, gradients, picture blits), and PNG output.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace resbuilder {

struct Colour {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    Colour scaled(float factor) const;           // lighter (>1) or darker (<1), same alpha
    Colour withAlpha(uint8_t alpha) const { return {r, g, b, alpha}; }
    static Colour lerp(Colour from, Colour to, float t);
    static Colour fromHsv(float hueDegrees, float saturation, float value);
    // "#RRGGBB" or "#RRGGBBAA"; false for anything else.
    static bool parse(const std::string& text, Colour& out);
};

// Coverage of a pixel centre (x, y) by a shape, from 0 (outside) to 1 (inside).
using Coverage = std::function<float(float x, float y)>;

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    Colour pixel(int x, int y) const { return mPixels[size_t(y) * size_t(mWidth) + size_t(x)]; }
    void setPixel(int x, int y, Colour c) { mPixels[size_t(y) * size_t(mWidth) + size_t(x)] = c; }
    const std::vector<Colour>& pixels() const { return mPixels; }

    // Blends `colour` over the pixels of the box [x0, x1) x [y0, y1) by the shape's coverage;
    // with a second colour the fill is a vertical gradient from `colour` at y0 to `bottom` at y1.
    void fill(const Coverage& shape, float x0, float y0, float x1, float y1, Colour colour);
    void fillGradient(const Coverage& shape, float x0, float y0, float x1, float y1, Colour top,
                      Colour bottom);
    void blend(int x, int y, Colour c, float coverage = 1.f);
    // Draws `src` with its top-left corner at (x, y), clipped to this canvas.
    void draw(const Canvas& src, int x, int y);
    // Copies `src` unblended (sheet assembly: frames never overlap).
    void copyFrom(const Canvas& src, int x, int y);

    // Writes a PNG; throws BuildError on failure.
    void savePng(const std::string& path) const;

private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<Colour> mPixels;
};

// Anti-aliased coverage of common shapes, from signed distances.
namespace shapes {
Coverage roundRect(float x, float y, float w, float h, float radius);
// The band of width `thickness` just inside the outline of a rounded rectangle.
Coverage roundRectRing(float x, float y, float w, float h, float radius, float thickness);
Coverage circle(float cx, float cy, float radius);
Coverage ring(float cx, float cy, float radius, float thickness);
// Polygon by 4x4 supersampling of the even-odd rule.
Coverage polygon(std::vector<std::pair<float, float>> points);
Coverage unite(std::vector<Coverage> parts);
}  // namespace shapes

}  // namespace resbuilder
