// Taking, discarding and U over card nodes.
#include "Classes/phom_maubinh/GMLogicPhom2.h"
#include "tests/classes/phom_maubinh/PhomTestNodes.h"

#include <gtest/gtest.h>

namespace {

using namespace phomtest;

// Tests the three questions the rules answer about a hand: may a card be taken, may a card be
// discarded, and is the hand a U. Hands are written as text and turned into card nodes, where a
// star marks a card that was taken earlier. Those marks matter in all three checks, as a taken
// card has to stay in a meld and three of them can change the kind of U. Each table row is one
// independent case.
GMLogicPhom2* logic() { return GMLogicPhom2::getInstance(); }

using PhomChecks = PhomCardTest;

struct EatCase
{
    const char* what;
    const char* hand;
    const char* offered;
    bool allowed;
};

TEST_F(PhomChecks, TakingNeedsAMeldForTheTakenCard)
{
    // Each taken card needs a meld of its own. With 7S* 7D 7H 2C 3C the offered 4C makes a run
    // while the sevens hold 7S, so it is allowed. With 3S* 4S 5S 6S the offered 6C has neither two
    // sixes nor a club run to join, so it is refused.
    const EatCase cases[] = {
        {"completes a set", "7S 7D 2C 9H", "7C", true},
        {"completes a run", "5H 6H 2C KD", "7H", true},
        {"fits inside a run", "5H 7H 2C KD", "6H", true},
        {"only pairs", "7S 2C 5D 9H KD JC", "7C", false},
        // 7S 7C 7D would hold two taken cards; 7S claims it in the fallback and 7C has none.
        {"set with another taken card", "7S* 7D 2C 5H 10D KS QH", "7C", false},
        {"second taken card in its own run", "7S* 7D 7H 2C 3C", "4C", true},
        {"offered card finds no meld of its own", "3S* 4S 5S 6S", "6C", false},
        {"empty hand", "", "7C", false},
    };
    for (const EatCase& c : cases) {
        SCOPED_TRACE(c.what);
        GMCards hand = nodes(c.hand);
        EXPECT_EQ(logic()->checkEatCard(cardNode(c.offered), hand), c.allowed);
    }
}

struct FireCase
{
    const char* what;
    const char* hand;
    const char* card;
    bool allowed;
};

TEST_F(PhomChecks, DiscardingKeepsEveryTakenCardInAMeld)
{
    // The hand is judged as it would be after the discard. From 7S* 7C 7D 7H the 7C may go,
    // because 7S 7D 7H is still a set. From 4S 5S* 6S the 4S may not, because 5S and 6S alone are
    // no run.
    const FireCase cases[] = {
        {"a taken card never", "7S* 7C 7D 2H", "7S", false},
        {"a taken card even alone", "7S* 2H 5D", "7S", false},
        {"no taken cards: any card", "7S 7C 7D 2H", "7C", true},
        {"no taken cards: a loose card", "7S 7C 7D 2H", "2H", true},
        {"a loose card beside a taken meld", "7S* 7C 7D 2H", "2H", true},
        {"a card the taken meld needs", "7S* 7C 7D 2H", "7C", false},
        {"a spare card of a set of four", "7S* 7C 7D 7H 2H", "7C", true},
        {"the end of a run the taken card needs", "4S 5S* 6S 9H", "4S", false},
        {"a card not in the hand", "7S 7C 7D", "KD", false},
    };
    for (const FireCase& c : cases) {
        SCOPED_TRACE(c.what);
        GMCards hand = nodes(c.hand);
        // Uses the hand's own node, because the case text carries no star and a fresh node for 7S
        // would lack the taken mark. A new node is made only for a card that is not in the hand.
        GMCard* card = logic()->findGMCardByIndex(hand, cardIndex(c.card));
        if (!card) card = cardNode(c.card);
        EXPECT_EQ(logic()->checkFireCard(card, hand), c.allowed);
    }
}

// melds are groups within the hand, laid are groups already on the table, and card is the one left
// over in a U.
struct UuCase
{
    const char* what;
    const char* hand;
    std::vector<std::string> melds;
    std::vector<std::string> laid;
    GMGMUuType2 type;
    const char* card;  // "" for none
};

TEST_F(PhomChecks, UFromMeldsAndLeftovers)
{
    // Melds in the hand and on the table count together: one held and two laid make three, with at
    // most one card over. Three taken cards among them turn the kind into kUuTypeDen, two do not.
    // Two melds are enough only if they cover nine cards: 5 + 4 passes with or without a tenth
    // card, 4 + 4 fails.
    const UuCase cases[] = {
        {"three melds, one card over", "3S 4S 5S 7C 7D 7H 9H 10H JH KD", {"3S 4S 5S", "7C 7D 7H", "9H 10H JH"}, {},
         kUuTypeU, "KD"},
        {"three melds with three taken cards", "3S* 4S 5S 7C* 7D 7H 9H* 10H JH KD",
         {"3S 4S 5S", "7C 7D 7H", "9H 10H JH"}, {}, kUuTypeDen, "KD"},
        {"three melds with two taken cards", "3S* 4S 5S 7C* 7D 7H 9H 10H JH KD",
         {"3S 4S 5S", "7C 7D 7H", "9H 10H JH"}, {}, kUuTypeU, "KD"},
        {"three melds, nothing over", "3S 4S 5S 7C 7D 7H 9H 10H JH", {"3S 4S 5S", "7C 7D 7H", "9H 10H JH"}, {},
         kUuTypeU, ""},
        {"laid melds, nothing left", "9H 10H JH", {"9H 10H JH"}, {"3S 4S 5S", "7C 7D 7H"}, kUuTypeU, ""},
        {"laid melds, one card left", "9H 10H JH KD", {"9H 10H JH"}, {"3S 4S 5S", "7C 7D 7H"}, kUuTypeU, "KD"},
        {"laid melds, two cards left", "9H 10H JH KD 2C", {"9H 10H JH"}, {"3S 4S 5S", "7C 7D 7H"}, kUuTypeNone, ""},
        {"laid melds with three taken cards", "9H* 10H JH", {"9H 10H JH"}, {"3S* 4S 5S", "7C* 7D 7H"}, kUuTypeDen, ""},
        {"two melds over ten cards, one over", "AD 2D 3D 4D 5D 9C 9D 9H 9S KH", {"AD 2D 3D 4D 5D", "9C 9D 9H 9S"}, {},
         kUuTypeU, "KH"},
        {"two melds over nine cards", "AD 2D 3D 4D 5D 9C 9D 9H 9S", {"AD 2D 3D 4D 5D", "9C 9D 9H 9S"}, {}, kUuTypeU, ""},
        // These cases never give the taken-card kind.
        {"two melds over nine cards, all taken", "AD* 2D 3D 4D 5D 9C* 9D 9H 9S*", {"AD 2D 3D 4D 5D", "9C 9D 9H 9S"},
         {}, kUuTypeU, ""},
        {"two melds over ten cards, two over", "AD 2D 3D 4D 9C 9D 9H 9S KH QC", {"AD 2D 3D 4D", "9C 9D 9H 9S"}, {},
         kUuTypeNone, ""},
        {"two melds over nine cards, one over", "AD 2D 3D 4D 9C 9D 9H 9S KH", {"AD 2D 3D 4D", "9C 9D 9H 9S"}, {},
         kUuTypeNone, ""},
        {"no melds", "3S 4S 5S 7C 7D 7H 9H 10H JH KD", {}, {}, kUuTypeNone, ""},
    };
    for (const UuCase& c : cases) {
        SCOPED_TRACE(c.what);
        GMCards hand = nodes(c.hand);
        // Joins the laid melds into one text, with a space after each so that the last card of one
        // and the first of the next stay apart.
        GMCards laidCards = nodes([&] {
            std::string all;
            for (const std::string& m : c.laid) all += m + " ";
            return all;
        }());
        // Laid cards are their own nodes, as on the table; their taken marks come from the texts.
        GMCardGroups laid;
        // Runs on across all melds and is not reset: after a first meld of three cards the second
        // starts at 3.
        size_t at = 0;
        for (const std::string& m : c.laid) {
            GMCards group;
            // The token's text is not needed. Each one just takes the next node, which matches
            // because the nodes were made from the same texts in the same order.
            forEachToken(m, [&](const std::string&) { group.pushBack(laidCards[at++]); });
            laid.push_back(group);
        }
        GMUuData2 u = logic()->checkUu(hand, groupsOf(hand, c.melds), laid);
        EXPECT_EQ(u.getUType(), c.type);
        // Without a left-over card the text is empty, and the result must then equal what
        // cardIndex() gives for it.
        EXPECT_EQ(u.getCardServerValue(), cardIndex(c.card));
    }
}

}  // namespace
