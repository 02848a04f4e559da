// The face of one playing card, by the game's card index 1..52: rank in the corners and suit
// shapes drawn as polygons and circles, so no symbol font is needed. Spades and clubs are black,
// diamonds and hearts red.
#pragma once

#include "tools/resbuilder/Canvas.h"
#include "tools/resbuilder/TextRenderer.h"

namespace resbuilder {

class CardFace {
public:
    enum class Suit { Spades, Clubs, Diamonds, Hearts };

    // Value 1 (ace) .. 13 (king) and suit of an index; the index must be 1..52.
    static int valueOf(int index) { return (index - 1) % 13 + 1; }
    static Suit suitOf(int index) { return Suit((index - 1) / 13); }
    static bool isRed(Suit suit) { return suit == Suit::Diamonds || suit == Suit::Hearts; }
    static const char* rankText(int value);

    static void paint(Canvas& canvas, int index, TextRenderer& text);
    // A suit shape of about `size` pixels centred on (cx, cy).
    static Coverage suitShape(Suit suit, float cx, float cy, float size);
};

}  // namespace resbuilder
