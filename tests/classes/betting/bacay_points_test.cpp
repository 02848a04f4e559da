// The points of a Ba Cay hand as the table shows them, by number and kind in the three-card
// numbering (blocks of thirteen of the kinds 2, 1, 3, 4).
#include "Classes/betting/GMBaCayScene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The card of a number (1 ace .. 13 king) and a kind (1..4).
std::string card(int number, int kind)
{
    static constexpr int kBlock[5] = {0, 1, 0, 2, 3};
    return std::to_string(kBlock[kind] * 13 + number);
}

std::string hand(const std::string& a, const std::string& b, const std::string& c) { return a + "#" + b + "#" + c; }

TEST(BaCayPoints, HandsAndTheirPoints)
{
    struct Row
    {
        const char* what;
        std::string cards;
        int points;
    };
    const Row rows[] = {
        {"three kings", hand(card(13, 1), card(13, 2), card(13, 3)), 12},
        {"9-10-J of one kind", hand(card(11, 3), card(9, 3), card(10, 3)), 13},
        {"9-10-J mixed", hand(card(9, 1), card(10, 2), card(11, 3)), 10},
        {"A-4-5, the ace of kind 4", hand(card(4, 1), card(1, 4), card(5, 2)), 11},
        {"A-4-5, another ace", hand(card(4, 1), card(1, 3), card(5, 2)), 10},
        {"A-2-3 of one kind", hand(card(3, 2), card(1, 2), card(2, 2)), 13},
        {"Q-K-A is no run", hand(card(12, 1), card(13, 1), card(1, 1)), 6},
        {"2-3-4 sum", hand(card(2, 1), card(3, 2), card(4, 3)), 9},
        {"two cards", hand(card(2, 1), card(3, 2), "").substr(0, 5), -1},
        {"four cards", hand(card(2, 1), card(3, 2), card(4, 3)) + "#" + card(5, 4), -1},
        {"card 0", hand("0", card(3, 2), card(4, 3)), -1},
        {"card 53", hand("53", card(3, 2), card(4, 3)), -1},
        {"a card twice", hand("7", "7", card(4, 3)), -1},
        {"not a number", hand("x", card(3, 2), card(4, 3)), -1},
        {"empty", "", -1},
    };
    for (const Row& r : rows) EXPECT_EQ(GMBaCayScene::caculatePointOfCards(r.cards), r.points) << r.what << " " << r.cards;
}

}  // namespace
