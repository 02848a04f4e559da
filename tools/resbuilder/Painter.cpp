/*
 * Paints one picture per ArtSpec: the name is hashed to a base colour, the style selects one
 * drawing method, and that method layers shapes on a fresh canvas from back to front, usually
 * ending with the label. Shapes are functions giving the coverage at a point, so taking the
 * minimum of two clips one by the other and the maximum joins them. Sizes are mostly shares of the
 * width and height, with lower limits that keep borders and text visible in small pictures. The
 * only state kept between pictures is the text renderer.
 */
#include "tools/resbuilder/Painter.h"

#include "tools/resbuilder/CardFace.h"
#include "tools/resbuilder/ListFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace resbuilder {

namespace {
// Must hold the same names as the chain in paint: one missing here is rejected by isStyle, and one
// missing there passes that check but throws when painted.
constexpr std::array kStyles = {"button", "panel", "bg",   "icon",  "avatar", "chip",   "banner",
                                "bar",    "fill",  "card", "back", "overlay", "glow", "clear",
                                "signal", "tick", "ring", "plate", "titled", "lowbanner"};
constexpr Colour kWhite{255, 255, 255, 255};
constexpr Colour kInk{30, 30, 36, 255};
constexpr float kPi = 3.14159265f;
// A low banner leaves this share of its picture's height clear above the ribbon.
constexpr float kLowBannerClearTop = 0.6f;
}  // namespace

bool Painter::isStyle(const std::string& style) {
    return std::find(kStyles.begin(), kStyles.end(), style) != kStyles.end();
}

// This is the 32-bit FNV-1a hash, relying on unsigned wrap-around. Changing it would recolour the
// pictures. Reading the characters as unsigned char gives names with non-ASCII bytes the same hash
// whether or not plain char is signed.
uint32_t Painter::hashName(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

Colour Painter::baseColour(const std::string& name) {
    uint32_t h = hashName(name);
    // Hue, saturation and value are taken from different bit positions, so that they vary
    // separately. Saturation stays within 0.55..0.84 and value within 0.60..0.84, which leaves
    // room for the lighter and darker shades made from the base. A hash of 1000 gives hue 280,
    // saturation 0.56 and value 0.60.
    float hue = float(h % 360);
    float saturation = 0.55f + float((h >> 9) % 30) / 100.f;
    float value = 0.6f + float((h >> 17) % 25) / 100.f;
    return Colour::fromHsv(hue, saturation, value);
}

Canvas Painter::paint(const ArtSpec& s) {
    Canvas c(s.mWidth, s.mHeight);
    Colour base = baseColour(s.mName);
    const std::string& st = s.mStyle;
    if (st == "button") button(c, s, base);
    else if (st == "panel") panel(c, s, base, false);
    else if (st == "titled") titled(c, s, base);
    else if (st == "bg") panel(c, s, base, true);
    else if (st == "icon") icon(c, s, base);
    else if (st == "avatar") avatar(c, s, base);
    else if (st == "chip") chip(c, s, base);
    else if (st == "banner") banner(c, s, base, 0.0f);
    else if (st == "lowbanner") banner(c, s, base, kLowBannerClearTop);
    else if (st == "bar") bar(c, s, base, false);
    else if (st == "fill") bar(c, s, base, true);
    else if (st == "card") cardFace(c, s);
    else if (st == "back") cardBack(c, s, base);
    else if (st == "overlay") overlay(c, s, base);
    else if (st == "glow") glow(c, s, base);
    else if (st == "signal") signal(c, s);
    else if (st == "tick") tick(c, s);
    else if (st == "ring") ring(c, s, base);
    else if (st == "plate") plate(c, s, base);
    else if (st == "clear") {}  // left fully transparent: an invisible panel or touch area
    else throw BuildError(s.mName + ": unknown style '" + st + "'");
    return c;
}

void Painter::label(Canvas& c, const std::string& text, float x, float y, float w, float h,
                    int maxSize, Colour colour, int outline) {
    // Also covers pictures so small that the box computed for the text has shrunk to nothing or
    // below zero.
    if (text.empty() || w < 4 || h < 4) return;
    Canvas t = mText.renderFitted(text, maxSize, int(w), int(h), colour, outline, kInk.withAlpha(200));
    // Centres the rendered text in its box and rounds to whole pixels: text 61 wide in a box 100
    // wide at x = 10 starts at 29.5, drawn at 30.
    c.draw(t, int(std::lround(x + (w - t.width()) / 2)), int(std::lround(y + (h - t.height()) / 2)));
}

// The largest text size for a box of height h: 55% of it, cut to a whole number but at least 8. A
// height of 30 gives 16, a height of 10 gives 8.
static int labelSize(float h) { return std::max(8, int(h * 0.55f)); }

void Painter::button(Canvas& c, const ArtSpec& s, Colour base) {
    float w = float(s.mWidth), h = float(s.mHeight), r = std::min(w, h) * 0.3f;
    c.fillGradient(shapes::roundRect(0, 0, w, h, r), 0, 0, w, h, base.scaled(1.3f), base.scaled(0.7f));
    // A soft top highlight makes it read as pressable.
    c.fill(shapes::roundRect(3, 2, w - 6, h * 0.42f, r * 0.8f), 0, 0, w, h * 0.5f, kWhite.withAlpha(45));
    // The border comes after the highlight so that it stays unbroken. It is h / 24 thick, but at
    // least 1.5 pixels.
    c.fill(shapes::roundRectRing(0, 0, w, h, r, std::max(1.5f, h / 24)), 0, 0, w, h, base.scaled(0.45f));
    // The text box leaves out half a corner radius at each side: a 200 x 60 button has r = 18 and
    // text between x = 9 and 191.
    label(c, s.mLabel, r * 0.5f, 0, w - r, h, labelSize(h));
}

// Serves two styles: a background has square corners and a stronger gradient, while a plain panel
// is rounded and slightly see-through.
void Painter::panel(Canvas& c, const ArtSpec& s, Colour base, bool background) {
    float w = float(s.mWidth), h = float(s.mHeight);
    // The 48 caps the corner radius at 12 pixels however large the panel is; a 40 x 100 panel gets
    // 10.
    float r = background ? 0.f : std::min({w, h, 48.f}) * 0.25f;
    Colour top = background ? base.scaled(0.55f) : base.scaled(0.4f).withAlpha(235);
    Colour bottom = background ? base.scaled(0.2f) : base.scaled(0.25f).withAlpha(235);
    c.fillGradient(shapes::roundRect(0, 0, w, h, r), 0, 0, w, h, top, bottom);
    if (background) {
        // A faint diagonal lattice so a full-screen picture shows movement and scaling.
        auto lattice = [](float x, float y) {
            // fmod keeps the sign of its first argument, so 4800, a multiple of 48, is added to
            // keep it positive below the diagonal without moving the pattern. The result d runs
            // from 24 where x - y is a multiple of 48 down to 0 halfway between.
            float d = std::fabs(std::fmod(x - y + 4800.f, 48.f) - 24.f);  // distance to a mid-line
            // Coverage is full where d is 21..23 and gone at 20 and 24, which draws a pair of thin
            // lines, one on each side of every multiple of 48. For x - y = 2, d is 22 and the
            // point is lit; for x - y = 0, d is 24 and it is not.
            return std::clamp(2.f - std::fabs(d - 22.f), 0.f, 1.f);
        };
        c.fill(lattice, 0, 0, w, h, kWhite.withAlpha(18));
    }
    float border = std::max(1.5f, std::min(w, h) / 60);
    c.fill(shapes::roundRectRing(0, 0, w, h, r, border), 0, 0, w, h, base.scaled(1.2f));
    // The text size is 12% of the height, held between 10 and 64: a height of 720 would give 86
    // and is cut to 64, a height of 50 would give 6 and is raised to 10.
    label(c, s.mLabel, w * 0.1f, h * 0.3f, w * 0.8f, h * 0.4f, std::max(10, int(std::min(h * 0.12f, 64.f))),
          kWhite.withAlpha(background ? 110 : 170));
}

void Painter::titled(Canvas& c, const ArtSpec& s, Colour base) {
    // A plate whose caption runs along its top edge, leaving the middle to the value shown on it.
    ArtSpec bare = s;
    // With an empty label panel draws no text of its own; otherwise the caption would appear a
    // second time in the middle.
    bare.mLabel.clear();
    panel(c, bare, base, false);
    float w = float(s.mWidth), h = float(s.mHeight);
    label(c, s.mLabel, w * 0.08f, h * 0.04f, w * 0.84f, h * 0.26f, std::max(8, int(h * 0.22f)), kWhite.withAlpha(200));
}

void Painter::icon(Canvas& c, const ArtSpec& s, Colour base) {
    float w = float(s.mWidth), h = float(s.mHeight);
    float r = std::min(w, h) / 2 - 1;
    c.fillGradient(shapes::circle(w / 2, h / 2, r), 0, 0, w, h, base.scaled(1.3f), base.scaled(0.65f));
    c.fill(shapes::ring(w / 2, h / 2, r, std::max(1.5f, r / 10)), 0, 0, w, h, base.scaled(0.4f));
    // The box corners lie 0.75r across and 0.6r down from the centre, about 0.96r away, so the
    // text box stays inside the circle.
    label(c, s.mLabel, w / 2 - r * 0.75f, h / 2 - r * 0.6f, r * 1.5f, r * 1.2f, labelSize(r * 1.2f));
}

void Painter::avatar(Canvas& c, const ArtSpec& s, Colour base) {
    float w = float(s.mWidth), h = float(s.mHeight);
    float r = std::min(w, h) / 2 - 1, cx = w / 2, cy = h / 2;
    c.fill(shapes::circle(cx, cy, r), 0, 0, w, h, base.scaled(0.5f));
    // Head and shoulders inside the circle, then the initials across the chest.
    Colour skin{240, 200, 160, 255};
    c.fill(shapes::circle(cx, cy - r * 0.22f, r * 0.36f), 0, 0, w, h, skin);
    c.fill(shapes::circle(cx - r * 0.13f, cy - r * 0.27f, r * 0.05f), 0, 0, w, h, kInk);
    c.fill(shapes::circle(cx + r * 0.13f, cy - r * 0.27f, r * 0.05f), 0, 0, w, h, kInk);
    // The shoulders are a circle centred low in the picture: its top is at 0.23r below the centre,
    // just under the head, and its bottom at 1.47r, well outside the avatar.
    auto body = shapes::circle(cx, cy + r * 0.85f, r * 0.62f);
    auto inside = shapes::circle(cx, cy, r);
    // The minimum of the two coverages cuts the shoulders off at the avatar's edge.
    c.fill([&](float x, float y) { return std::min(body(x, y), inside(x, y)); }, 0, 0, w, h, base.scaled(1.25f));
    c.fill(shapes::ring(cx, cy, r, std::max(1.5f, r / 12)), 0, 0, w, h, kWhite.withAlpha(220));
    label(c, s.mLabel, cx - r * 0.6f, cy + r * 0.25f, r * 1.2f, r * 0.5f, labelSize(r * 0.5f));
}

void Painter::chip(Canvas& c, const ArtSpec& s, Colour base) {
    float w = float(s.mWidth), h = float(s.mHeight);
    float r = std::min(w, h) / 2 - 1, cx = w / 2, cy = h / 2;
    c.fill(shapes::circle(cx, cy, r), 0, 0, w, h, base);
    // The edge stripes of a casino chip.
    for (int i = 0; i < 8; ++i) {
        // Each stripe takes the middle 40% of a 45 degree sector, so the first runs from 13.5 to
        // 31.5 degrees.
        float a0 = (i + 0.3f) * 2 * kPi / 8, a1 = (i + 0.7f) * 2 * kPi / 8;
        // The outer corners lie at 2r so that the triangle's straight far side falls well beyond
        // the round edge; the minimum with the rim then trims it to a curved stripe.
        auto wedge = shapes::polygon({{cx, cy},
                                      {cx + 2 * r * std::cos(a0), cy + 2 * r * std::sin(a0)},
                                      {cx + 2 * r * std::cos(a1), cy + 2 * r * std::sin(a1)}});
        auto rim = shapes::ring(cx, cy, r, r * 0.22f);
        c.fill([&](float x, float y) { return std::min(wedge(x, y), rim(x, y)); }, 0, 0, w, h, kWhite);
    }
    c.fillGradient(shapes::circle(cx, cy, r * 0.66f), 0, 0, w, h, base.scaled(1.25f), base.scaled(0.8f));
    c.fill(shapes::ring(cx, cy, r * 0.66f, 1.2f), 0, 0, w, h, kWhite.withAlpha(200));
    c.fill(shapes::ring(cx, cy, r, 1.2f), 0, 0, w, h, base.scaled(0.4f));
    label(c, s.mLabel, cx - r * 0.55f, cy - r * 0.45f, r * 1.1f, r * 0.9f, labelSize(r * 0.9f));
}

void Painter::banner(Canvas& c, const ArtSpec& s, Colour base, float clearTop) {
    // The ribbon fills the picture below its clear top share.
    float w = float(s.mWidth), y0 = float(s.mHeight) * clearTop, h = float(s.mHeight) - y0;
    // The tails take 12% of the width, limited by the ribbon's height so that a wide banner does
    // not get overlong ones. At 400 x 100 with a clear top of 0.6, the ribbon starts at y = 60, is
    // 40 high and has tails of 24.
    float tail = std::min(w * 0.12f, h * 0.6f);
    // Ribbon: a band with notched tails on both ends.
    c.fill(shapes::polygon({{0, y0 + h * 0.25f}, {tail * 1.3f, y0 + h * 0.25f}, {tail * 1.3f, y0 + h}, {0, y0 + h},
                            {tail * 0.5f, y0 + h * 0.62f}}),
           0, 0, w, y0 + h, base.scaled(0.55f));
    c.fill(shapes::polygon({{w, y0 + h * 0.25f}, {w - tail * 1.3f, y0 + h * 0.25f}, {w - tail * 1.3f, y0 + h},
                            {w, y0 + h}, {w - tail * 0.5f, y0 + h * 0.62f}}),
           0, 0, w, y0 + h, base.scaled(0.55f));
    // Drawn after the tails because they reach 1.3 tail widths inward while the band starts at
    // one: the overlap hides the joint. The band covers the top 80% of the ribbon, so the tails
    // hang below it.
    c.fillGradient(shapes::roundRect(tail, y0, w - 2 * tail, h * 0.8f, h * 0.08f), 0, y0, w, y0 + h * 0.8f,
                   base.scaled(1.3f), base.scaled(0.8f));
    c.fill(shapes::roundRectRing(tail, y0, w - 2 * tail, h * 0.8f, h * 0.08f, std::max(1.5f, h / 30)), 0, 0, w,
           y0 + h, base.scaled(0.45f));
    label(c, s.mLabel, tail * 1.2f, y0, w - tail * 2.4f, h * 0.8f, labelSize(h * 0.8f));
}

// The radius is half the height, which makes the ends half circles. A filled bar takes its colours
// from the name; an empty one is a fixed dark track with only its border in the name's colour.
void Painter::bar(Canvas& c, const ArtSpec& s, Colour base, bool filled) {
    float w = float(s.mWidth), h = float(s.mHeight), r = h / 2;
    if (filled) {
        c.fillGradient(shapes::roundRect(0, 0, w, h, r), 0, 0, w, h, base.scaled(1.45f), base.scaled(0.85f));
        c.fill(shapes::roundRect(r * 0.5f, h * 0.12f, w - r, h * 0.3f, h * 0.15f), 0, 0, w, h, kWhite.withAlpha(90));
    } else {
        c.fillGradient(shapes::roundRect(0, 0, w, h, r), 0, 0, w, h, Colour{20, 20, 28, 230}, Colour{50, 50, 60, 230});
        c.fill(shapes::roundRectRing(0, 0, w, h, r, std::max(1.5f, h / 8)), 0, 0, w, h, base.scaled(1.2f));
    }
    // The text keeps clear of both round ends, so a bar about as wide as it is high has no room
    // left and label draws nothing.
    label(c, s.mLabel, r, 0, w - 2 * r, h, labelSize(h), kWhite.withAlpha(filled ? 200 : 140));
}

void Painter::cardFace(Canvas& c, const ArtSpec& s) {
    int index = 0;
    try {
        index = std::stoi(s.mLabel);
    } catch (...) {
        // std::stoi throws for text without a number and for one too large. Both become 0, which
        // the range test below reports with the picture's name.
        index = 0;
    }
    // CardFace does no range check of its own: 53 would give suit number 4, which does not exist.
    // A valid 14 is value 1 of the second suit, clubs.
    if (index < 1 || index > 52) throw BuildError(s.mName + ": a card's label must be its index 1..52");
    CardFace::paint(c, index, mText);
}

void Painter::cardBack(Canvas& c, const ArtSpec& s, Colour base) {
    float w = float(s.mWidth), h = float(s.mHeight), r = std::min(w, h) * 0.08f;
    c.fill(shapes::roundRect(0, 0, w, h, r), 0, 0, w, h, kWhite);
    c.fill(shapes::roundRectRing(0, 0, w, h, r, 1.2f), 0, 0, w, h, Colour{140, 140, 150, 255});
    float m = std::max(3.f, w * 0.07f);
    c.fill(shapes::roundRect(m, m, w - 2 * m, h - 2 * m, r * 0.6f), 0, 0, w, h, base.scaled(0.75f));
    // Diamond lattice, clipped to the inner panel.
    auto inner = shapes::roundRect(m, m, w - 2 * m, h - 2 * m, r * 0.6f);
    // Seven steps to the card's width, but never under 6 pixels, so that a tiny card is not filled
    // with specks.
    float step = std::max(6.f, w / 7);
    // Both loops run up to one step past the inner panel, so no gap is left at the right and
    // bottom; what sticks out is clipped below.
    for (float y = m; y < h - m + step; y += step) {
        for (float x = m; x < w - m + step; x += step) {
            auto d = shapes::polygon({{x, y - step * 0.35f}, {x + step * 0.35f, y}, {x, y + step * 0.35f}, {x - step * 0.35f, y}});
            // The box reaches a full step each way while the diamond reaches only 0.35 of one, so
            // nothing is cut off and each fill stays small. Outer boxes can pass the canvas edge:
            // at width 140 the first starts at 9.8 - 20.
            c.fill([&](float px, float py) { return std::min(d(px, py), inner(px, py)); }, x - step, y - step,
                   x + step, y + step, base.scaled(1.3f));
        }
    }
    label(c, s.mLabel, m * 2, h * 0.4f, w - 4 * m, h * 0.2f, labelSize(h * 0.2f));
}

void Painter::overlay(Canvas& c, const ArtSpec& s, Colour base) {
    float w = float(s.mWidth), h = float(s.mHeight), r = std::min(w, h) * 0.08f;
    // The low alpha lets what lies underneath show through, while the border is nearly solid.
    c.fill(shapes::roundRect(0, 0, w, h, r), 0, 0, w, h, base.withAlpha(90));
    c.fill(shapes::roundRectRing(0, 0, w, h, r, std::max(2.f, w / 30)), 0, 0, w, h, base.withAlpha(230));
    label(c, s.mLabel, w * 0.1f, h * 0.3f, w * 0.8f, h * 0.4f, labelSize(h * 0.4f));
}

void Painter::glow(Canvas& c, const ArtSpec& s, Colour base) {
    // Particle textures want a chosen tint (gold sparks), given as the label.
    Colour::parse(s.mLabel, base);
    float w = float(s.mWidth), h = float(s.mHeight), r = std::min(w, h) / 2;
    Colour centre = Colour::lerp(base, kWhite, 0.6f);
    for (int y = 0; y < s.mHeight; ++y) {
        for (int x = 0; x < s.mWidth; ++x) {
            // Distance from the picture's centre in radii, measured at the pixel's middle, hence
            // the added 0.5. Pixels at 1 or more are skipped and stay transparent.
            float d = std::hypot(x + 0.5f - w / 2, y + 0.5f - h / 2) / r;
            if (d >= 1.f) continue;
            // Squaring makes the light fade quickly near the middle and softly towards the edge:
            // halfway out it is 0.25, an alpha of 63. The colour moves from the whitened centre to
            // the base over the same distance.
            float falloff = (1 - d) * (1 - d);
            c.setPixel(x, y, Colour::lerp(base, centre, 1 - d).withAlpha(uint8_t(255 * falloff)));
        }
    }
}

void Painter::signal(Canvas& c, const ArtSpec& s) {
    // Four rising bars, as many lit as the label says (0 to 4); the rest are dim.
    int lit = std::clamp(s.mLabel.empty() ? 0 : std::atoi(s.mLabel.c_str()), 0, 4);
    float w = float(s.mWidth), h = float(s.mHeight);
    // Five gaps surround the four bars: at width 56 a gap is 4 and a bar 9, and 4 * 9 + 5 * 4 is
    // 56 again.
    float gap = w / 14, bar = (w - 5 * gap) / 4;
    // The colour goes by the number of lit bars and is shared by them: red for one, yellow for
    // two, green for three or four.
    Colour on = lit >= 3 ? Colour{90, 220, 110, 255} : lit == 2 ? Colour{240, 200, 60, 255} : Colour{235, 80, 70, 255};
    for (int i = 0; i < 4; ++i) {
        // The bars share a bottom line one gap above the edge and grow by quarters: with a height
        // of 48 and a gap of 4 they are 10, 20, 30 and 40 high.
        float barH = (h - 2 * gap) * float(i + 1) / 4, x = gap + float(i) * (bar + gap), y = h - gap - barH;
        c.fill(shapes::roundRect(x, y, bar, barH, bar * 0.25f), x, y, x + bar, y + barH,
               i < lit ? on : kWhite.withAlpha(70));
    }
}

void Painter::ring(Canvas& c, const ArtSpec& s, Colour base) {
    // A band round a transparent middle: a countdown drawn round a button leaves its caption seen.
    float w = float(s.mWidth), h = float(s.mHeight), r = std::min(w, h) / 2 - 1;
    // A label in the entry is not drawn for this style.
    c.fillGradient(shapes::ring(w / 2, h / 2, r - r * 0.06f, r * 0.12f), 0, 0, w, h, base.scaled(1.4f), base.scaled(0.8f));
}

void Painter::plate(Canvas& c, const ArtSpec& s, Colour base) {
    // A pale rounded plate for dark text (amounts drawn in deep colours).
    float w = float(s.mWidth), h = float(s.mHeight), r = std::min(w, h) * 0.3f;
    Colour pale = Colour::lerp(base, kWhite, 0.75f);
    c.fillGradient(shapes::roundRect(0, 0, w, h, r), 0, 0, w, h, pale, Colour::lerp(base, kWhite, 0.55f));
    c.fill(shapes::roundRectRing(0, 0, w, h, r, std::max(1.5f, h / 20)), 0, 0, w, h, base.scaled(0.6f));
    // The text is passed in dark ink because label's default white would hardly show on the pale
    // plate.
    label(c, s.mLabel, r * 0.5f, 0, w - r, h, labelSize(h), kInk);
}

void Painter::tick(Canvas& c, const ArtSpec& s) {
    // A check mark on a transparent ground, to lie over its box.
    float w = float(s.mWidth), h = float(s.mHeight), t = std::min(w, h) * 0.14f;
    // Builds a straight stroke as a four-cornered polygon of thickness t. Its two ends must
    // differ, since the length is a divisor.
    auto stroke = [&](float x0, float y0, float x1, float y1) {
        float dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
        // The normal to the stroke, half a thickness long: for a level stroke 10 long with t = 4
        // it is (0, 2), so the corners lie 2 pixels to either side of the line.
        float nx = -dy / len * t / 2, ny = dx / len * t / 2;
        return shapes::polygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}});
    };
    auto shortLeg = stroke(w * 0.2f, h * 0.52f, w * 0.42f, h * 0.76f);
    auto longLeg = stroke(w * 0.4f, h * 0.76f, w * 0.82f, h * 0.24f);
    // The legs have square ends that meet at an angle, and this circle, as wide as the stroke,
    // rounds off the corner between them.
    auto joint = shapes::circle(w * 0.41f, h * 0.75f, t / 2);
    // The three parts are joined by their maximum and filled once, so overlapping soft edges are
    // not blended on top of each other.
    c.fill([&](float x, float y) { return std::max({shortLeg(x, y), longLeg(x, y), joint(x, y)}); }, 0, 0, w, h,
           Colour{70, 210, 100, 255});
}

}  // namespace resbuilder
