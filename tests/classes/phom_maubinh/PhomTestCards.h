// Card texts for the Phom rule tests: "7S" is the seven of spades, "10H" the ten of hearts, "AS"
// the ace; a trailing "*" marks a taken card. Melds print as "6S 6C 6D | 3S 4S 5S".
#pragma once

#include "Classes/phom_maubinh/GMPhomObject2.h"

#include <sstream>
#include <string>
#include <string_view>

namespace phomtest {

// Spades fill 1 to 13, clubs 14 to 26, diamonds 27 to 39 and hearts 40 to 52; a text that names no
// card gives 0.
inline int cardIndex(std::string_view token)
{
    if (!token.empty() && token.back() == '*') token.remove_suffix(1);
    if (token.size() < 2) return 0;
    // The suit is the last letter, so the longer rank "10" needs no case of its own.
    const std::string_view rank = token.substr(0, token.size() - 1);
    const char suit = token.back();
    static const std::string_view kRanks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    int value = 0;
    for (int i = 0; i < 13; ++i)
        if (kRanks[i] == rank) value = i + 1;
    const std::string_view suits = "SCDH";
    const size_t block = suits.find(suit);
    if (value == 0 || block == std::string_view::npos) return 0;
    // "10H" is block 3 and value 10: 3 * 13 + 10 = 49.
    return static_cast<int>(block) * 13 + value;
}

// Inverse of cardIndex: 49 gives rank place 48 % 13 = 9, "10", and suit place 48 / 13 = 3, "H". An
// index outside 1 to 52 prints with a question mark, as "?0", so it stands out in a failed
// comparison.
inline std::string cardText(int index)
{
    if (index < 1 || index > 52) return "?" + std::to_string(index);
    static const char* const kRanks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    return std::string(kRanks[(index - 1) % 13]) + "SCDH"[(index - 1) / 13];
}

template <class F>
inline void forEachToken(const std::string& text, F&& f)
{
    std::istringstream in(text);
    std::string token;
    while (in >> token) f(token);
}

inline PhomCards2 lightCards(const std::string& text)
{
    PhomCards2 cards;
    forEachToken(text, [&](const std::string& token) {
        PhomCard2* card = PhomCard2::create(cardIndex(token));
        // cardIndex drops the star, so the mark is read from the token itself.
        card->setTaken(token.back() == '*');
        cards.pushBack(card);
    });
    return cards;
}

// The taken mark is left out: "7S* 8S" comes back as "7S 8S".
inline std::string cardsText(const PhomCards2& cards)
{
    std::string out;
    for (const PhomCard2* card : cards) {
        if (!out.empty()) out += ' ';
        out += cardText(card->getServerValue());
    }
    return out;
}

inline std::string meldsText(const PhomMelds2& melds)
{
    std::string out;
    for (const GMPhomObject2* meld : melds) {
        if (!out.empty()) out += " | ";
        out += cardsText(meld->getCards());
    }
    return out;
}

}  // namespace phomtest
