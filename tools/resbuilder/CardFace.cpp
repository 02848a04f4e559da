/*
 * Paints a whole playing card onto a canvas, with every measure taken from the canvas size or
 * given in pixels. The card body and border go down first, then a corner block built on its own
 * small canvas and drawn twice, then the centre. Both the corner and the centre get their suit
 * from the same shape function, which scales to any size, and their letters from the text
 * renderer.
 */
#include "tools/resbuilder/CardFace.h"

#include <algorithm>

namespace resbuilder {

namespace {
constexpr Colour kRed{200, 24, 36, 255};
constexpr Colour kBlack{22, 22, 26, 255};
}  // namespace

const char* CardFace::rankText(int value) {
    static const char* const kRanks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    // The clamp keeps the index inside the table: 0 reads as "A" and 14 as "K".
    return kRanks[std::clamp(value, 1, 13) - 1];
}

// The shape is centred on (cx, cy) and s is roughly its height; y grows downwards, so subtracting
// moves up. With s = 100 the diamond is 76 wide and 100 high. The other suits are overlapping
// circles and triangles, joined by unite so the overlaps do not show.
Coverage CardFace::suitShape(Suit suit, float cx, float cy, float s) {
    using namespace shapes;
    switch (suit) {
        case Suit::Diamonds:
            return polygon({{cx, cy - s * 0.5f}, {cx + s * 0.38f, cy}, {cx, cy + s * 0.5f}, {cx - s * 0.38f, cy}});
        case Suit::Hearts:
            return unite({circle(cx - s * 0.23f, cy - s * 0.16f, s * 0.26f),
                          circle(cx + s * 0.23f, cy - s * 0.16f, s * 0.26f),
                          polygon({{cx - s * 0.48f, cy - s * 0.08f}, {cx + s * 0.48f, cy - s * 0.08f}, {cx, cy + s * 0.48f}})});
        case Suit::Spades:
            return unite({circle(cx - s * 0.22f, cy + s * 0.08f, s * 0.24f),
                          circle(cx + s * 0.22f, cy + s * 0.08f, s * 0.24f),
                          polygon({{cx - s * 0.45f, cy + s * 0.02f}, {cx + s * 0.45f, cy + s * 0.02f}, {cx, cy - s * 0.5f}}),
                          polygon({{cx, cy + s * 0.1f}, {cx + s * 0.16f, cy + s * 0.5f}, {cx - s * 0.16f, cy + s * 0.5f}})});
        case Suit::Clubs:
        default:
            return unite({circle(cx, cy - s * 0.24f, s * 0.22f), circle(cx - s * 0.24f, cy + s * 0.1f, s * 0.22f),
                          circle(cx + s * 0.24f, cy + s * 0.1f, s * 0.22f),
                          polygon({{cx, cy - s * 0.05f}, {cx + s * 0.16f, cy + s * 0.5f}, {cx - s * 0.16f, cy + s * 0.5f}})});
    }
}

void CardFace::paint(Canvas& c, int index, TextRenderer& text) {
    float w = float(c.width()), h = float(c.height()), r = std::min(w, h) * 0.08f;
    Suit suit = suitOf(index);
    int value = valueOf(index);
    Colour ink = isRed(suit) ? kRed : kBlack;

    c.fill(shapes::roundRect(0, 0, w, h, r), 0, 0, w, h, Colour{255, 255, 255, 255});
    c.fill(shapes::roundRectRing(0, 0, w, h, r, 1.2f), 0, 0, w, h, Colour{150, 150, 160, 255});

    // Corner index: rank over a small suit, top-left and (turned) bottom-right.
    Canvas corner(int(w * 0.3f), int(h * 0.4f));
    float cw = float(corner.width()), ch = float(corner.height());
    Canvas rank = text.renderFitted(rankText(value), int(ch * 0.6f), int(cw), int(ch * 0.55f), ink);
    corner.draw(rank, int((cw - rank.width()) / 2), 0);
    // The suit's top sits at 55% of the corner's height, under the rank. Limiting its size to 38%
    // ends it at 93%, inside the corner canvas.
    float small = std::min(cw * 0.7f, ch * 0.38f);
    corner.fill(suitShape(suit, cw / 2, ch * 0.55f + small / 2, small), 0, 0, cw, ch, ink);
    int inset = int(std::max(2.f, w * 0.03f));
    c.draw(corner, inset, inset);
    Canvas turned(corner.width(), corner.height());
    for (int y = 0; y < corner.height(); ++y) {
        for (int x = 0; x < corner.width(); ++x) {
            // Flipping both axes is a half turn, not a mirror image: pixel (0, 0) lands in the
            // last column of the last row.
            turned.setPixel(corner.width() - 1 - x, corner.height() - 1 - y, corner.pixel(x, y));
        }
    }
    c.draw(turned, int(w) - inset - corner.width(), int(h) - inset - corner.height());

    // Centre: one large suit, with a frame for the court cards so they read apart from pips.
    float big = std::min(w, h) * 0.5f;
    // Values 11 to 13 are J, Q and K. Their suit is halved and moved down to leave room for the
    // letter: on a 200 by 300 card it shrinks from 100 to 50 and is centred at y = 192 instead of
    // 150.
    if (value >= 11) {
        c.fill(shapes::roundRectRing(w * 0.28f, h * 0.22f, w * 0.44f, h * 0.56f, r, 1.5f), 0, 0, w, h, ink);
        Canvas court = text.renderFitted(rankText(value), int(h * 0.3f), int(w * 0.36f), int(h * 0.3f), ink);
        c.draw(court, int((w - court.width()) / 2), int(h * 0.25f));
        big *= 0.5f;
        c.fill(suitShape(suit, w / 2, h * 0.64f, big), 0, 0, w, h, ink);
    } else {
        c.fill(suitShape(suit, w / 2, h / 2, big), 0, 0, w, h, ink);
    }
}

}  // namespace resbuilder
