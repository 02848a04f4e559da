// The Phom meld search over light cards: its parts (locks, splits, filtering) and the whole search
// with its choice between the lists and the taken-card fallback.
#include "Classes/phom_maubinh/GMLogicPhom2.h"
#include "support/LogCapture.h"
#include "tests/classes/phom_maubinh/PhomTestCards.h"

#include "engine/base/AutoreleasePool.h"

#include <gtest/gtest.h>

namespace {

using phomtest::cardsText;
using phomtest::lightCards;
using phomtest::meldsText;

GMLogicPhom2* logic() { return GMLogicPhom2::getInstance(); }

class PhomSearch : public ::testing::Test
{
protected:
    void TearDown() override { eng::AutoreleasePool::getInstance().clear(); }
};

struct SearchCase
{
    const char* what;
    const char* hand;
    const char* melds;
};

TEST_F(PhomSearch, FindsTheMeldsTheRulesChoose)
{
    const SearchCase cases[] = {
        // The sets-first list wins the tie; the runs-first list loses 6S from its run by filtering.
        {"run and set sharing a card", "3S 4S 5S 6S 6C 6D", "6S 6C 6D | 3S 4S 5S"},
        {"run of six cut in threes", "3S 4S 5S 6S 7S 8S 2H", "3S 4S 5S | 6S 7S 8S"},
        {"run of nine cut in threes", "AS 2S 3S 4S 5S 6S 7S 8S 9S", "AS 2S 3S | 4S 5S 6S | 7S 8S 9S"},
        {"run of seven: three and four", "3H 4H 5H 6H 7H 8H 9H", "3H 4H 5H | 6H 7H 8H 9H"},
        {"run of ten: three, three, four", "AD 2D 3D 4D 5D 6D 7D 8D 9D 10D", "AD 2D 3D | 4D 5D 6D | 7D 8D 9D 10D"},
        {"ace is low only", "QS KS AS 2C 4C 9D", ""},
        {"four of a kind stays whole", "9S 9C 9D 9H 2S 5C", "9S 9C 9D 9H"},
        // Both lists hold the four; 9S-JS takes 9S and the set keeps three.
        {"four of a kind gives a card to a run", "9S 9C 9D 9H 10S JS", "9C 9D 9H | 9S 10S JS"},
        {"taken card inside a set", "7S 7C* 7D 2H 5H", "7S 7C 7D"},
        {"taken card inside a run", "4D 5D* 6D KC", "4D 5D 6D"},
        // The run 3S-8S would be cut into 3S 4S 5S, which holds both taken cards: dropped.
        {"run of six led by two taken cards", "3S* 4S* 5S 6S 7S 8S", ""},
        // Every list holds 6666 with two taken cards; the fallback gives it to 6S and 6C is left
        // with none, so nothing is found.
        {"four of a kind with two taken cards", "6S* 6C* 6D 6H 2S 9D", ""},
        // Sets first leaves 10S out, runs first puts both taken cards in 7S-10S; in the fallback 7S
        // (the lower card) picks 7S 7C 7H, which cuts the run it claimed for 10S down to 8S 9S 10S.
        {"taken-card fallback settles both", "10S* 7S* 9S 9C 8C 9D 7H 8S 7C", "7S 7C 7H | 8S 9S 10S"},
        {"taken card in no meld of any list", "3S 4S 5S 9H* KD 2C", ""},
        // Filtering the runs-first list gives 4C back to AC-5C and leaves its set 4S 4H; the copy
        // holds that same set, shares no card with the run any more, and keeps it as its second
        // meld unchecked. The copy then holds 4S and beats the sets-first list on cards.
        {"copy keeps the set its original gave up", "AS AC 4C 3D 5C 3C 4S* 2C 4H", "AC 2C 3C 4C 5C | 4S 4H"},
        // Filtering the three sets and a run gives 7S and 8S back to their sets; the sets of four
        // that lost a card to a run still stand and are kept: a whole hand.
        {"three melds over three taken cards", "8S 10C* 7C 9C JC 8D 8C* 8H 7H* 7S",
         "7S 7C 7H | 8S 8C 8D 8H | 9C 10C JC"},
        {"set of four keeps its place after lending a card", "6D 4C 4H 5C 6H 6C 3H 5H JC 6S",
         "6S 6D 6H | 4C 5C 6C | 3H 4H 5H"},
        {"no meld", "2S 5C 9D KH", ""},
        {"empty hand", "", ""},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.what);
        PhomCards2 hand = lightCards(c.hand);
        EXPECT_EQ(meldsText(logic()->findPhom(hand)), c.melds);
    }
}

TEST_F(PhomSearch, RunsFirstListIsCutByFilteringAsTraced)
{
    PhomCards2 hand = lightCards("3S 4S 5S 6S 6C 6D");
    logic()->resetLock(hand);
    PhomMelds2 a = logic()->findPhomValuePrefer(hand);
    EXPECT_EQ(meldsText(a), "6S 6C 6D | 3S 4S 5S");
    logic()->resetLock(hand);
    PhomMelds2 b = logic()->findPhomTypePrefer(hand);
    EXPECT_EQ(meldsText(b), "3S 4S 5S 6S | 6S 6C 6D");
    // Only the run's middle cards were locked, so 6S stood in both melds.
    PhomCards2 locked;
    for (PhomCard2* card : hand)
        if (card->isLocked()) locked.pushBack(card);
    EXPECT_EQ(cardsText(locked), "4S 5S");
    PhomMelds2 c = b;
    PhomMelds2 filtered = logic()->filterPhom(b, hand);
    EXPECT_EQ(meldsText(filtered), "3S 4S 5S | 6S 6C 6D");
    // The copy holds the same meld objects and sees the cut.
    EXPECT_EQ(meldsText(c), "3S 4S 5S | 6S 6C 6D");
}

struct LockCase
{
    const char* what;
    const char* meld;
    GMCardListType2 type;
    const char* locked;
};

TEST_F(PhomSearch, LocksWhatTheOtherKindMustNotTake)
{
    const LockCase cases[] = {
        {"three cards: all", "3S 4S 5S", kListTypeSerik, "3S 4S 5S"},
        {"set of three: all", "7S 7C 7D", kListTypeSameValue, "7S 7C 7D"},
        {"set of four: none", "7S 7C 7D 7H", kListTypeSameValue, ""},
        {"set of four with a taken card: none", "7S 7C* 7D 7H", kListTypeSameValue, ""},
        {"run of four: middle two", "3S 4S 5S 6S", kListTypeSerik, "4S 5S"},
        {"run of four with a taken card: middle two", "3S* 4S 5S 6S", kListTypeSerik, "4S 5S"},
        {"run of five: the third", "3S 4S 5S 6S 7S", kListTypeSerik, "5S"},
        {"run of five, first taken", "3S* 4S 5S 6S 7S", kListTypeSerik, "4S 5S"},
        {"run of five, second taken", "3S 4S* 5S 6S 7S", kListTypeSerik, "4S 5S"},
        {"run of five, middle taken: none", "3S 4S 5S* 6S 7S", kListTypeSerik, ""},
        {"run of five, fourth taken", "3S 4S 5S 6S* 7S", kListTypeSerik, "5S 6S"},
        {"run of five, last taken", "3S 4S 5S 6S 7S*", kListTypeSerik, "5S 6S"},
        {"run of six: none", "3S 4S 5S 6S 7S 8S", kListTypeSerik, ""},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.what);
        PhomCards2 cards = lightCards(c.meld);
        GMPhomObject2* meld = GMPhomObject2::create(cards, c.type);
        logic()->lockCard(meld);
        PhomCards2 locked;
        for (PhomCard2* card : cards)
            if (card->isLocked()) locked.pushBack(card);
        EXPECT_EQ(cardsText(locked), c.locked);
    }
}

struct SplitCase
{
    const char* what;
    const char* run;
    int mode;
    const char* pieces;
};

TEST_F(PhomSearch, SplitsLongRunsInTheStatedOrder)
{
    const SplitCase cases[] = {
        {"five stays", "3S 4S 5S 6S 7S", 0, "3S 4S 5S 6S 7S"},
        {"six: 3+3", "3S 4S 5S 6S 7S 8S", 0, "3S 4S 5S | 6S 7S 8S"},
        {"six with two taken in one half: dropped", "3S* 4S* 5S 6S 7S 8S", 0, ""},
        {"six with one taken in each half", "3S* 4S 5S 6S* 7S 8S", 0, "3S 4S 5S | 6S 7S 8S"},
        {"seven, mode 0: 3 + 4", "3S 4S 5S 6S 7S 8S 9S", 0, "3S 4S 5S | 6S 7S 8S 9S"},
        {"seven, mode 1: 4 + 3", "3S 4S 5S 6S 7S 8S 9S", 1, "3S 4S 5S 6S | 7S 8S 9S"},
        {"seven, mode 0, 3 + 4 fails on the taken cards", "3S* 4S 5S* 6S 7S 8S 9S", 1, ""},
        {"eight, taken cards push the cut to 4 + 4", "3S 4S 5S 6S* 7S 8S 9S 10S*", 0, "3S 4S 5S 6S | 7S 8S 9S 10S"},
        {"nine: 3+3+3", "AS 2S 3S 4S 5S 6S 7S 8S 9S", 1, "AS 2S 3S | 4S 5S 6S | 7S 8S 9S"},
        {"nine: 4+5 when 3+3+3 fails", "AS 2S 3S 4S* 5S 6S* 7S 8S 9S", 0, "AS 2S 3S 4S | 5S 6S 7S 8S 9S"},
        {"ten, mode 1: 4 + 3 + 3", "AD 2D 3D 4D 5D 6D 7D 8D 9D 10D", 1, "AD 2D 3D 4D | 5D 6D 7D | 8D 9D 10D"},
        {"eight, unknown mode: dropped", "3S 4S 5S 6S 7S 8S 9S 10S", 2, ""},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.what);
        GMPhomObject2* run = GMPhomObject2::create(lightCards(c.run), kListTypeSerik);
        EXPECT_EQ(meldsText(logic()->splitLongPhom(run, c.mode)), c.pieces);
    }
}

TEST_F(PhomSearch, ShortMeldsPassSplittingAsTheSameObject)
{
    GMPhomObject2* run = GMPhomObject2::create(lightCards("3S 4S 5S 6S"), kListTypeSerik);
    PhomMelds2 pieces = logic()->splitLongPhom(run, 0);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0], run);
}

TEST_F(PhomSearch, FilteringKeepsOrGivesBackTheSharedCard)
{
    // Two melds: taking 6S from the set of four leaves both valid.
    {
        PhomCards2 hand = lightCards("6S 6C 6D 6H 7S 8S");
        PhomMelds2 melds{GMPhomObject2::create(logic()->subVec(hand, 0, 4), kListTypeSameValue),
                         GMPhomObject2::create(PhomCards2{hand[0], hand[4], hand[5]}, kListTypeSerik)};
        EXPECT_EQ(meldsText(logic()->filterPhom(melds, hand)), "6C 6D 6H | 6S 7S 8S");
    }
    // Two melds: the set of three cannot spare 6S, so the run loses it and is dropped.
    {
        PhomCards2 hand = lightCards("6S 6C 6D 7S 8S");
        PhomMelds2 melds{GMPhomObject2::create(logic()->subVec(hand, 0, 3), kListTypeSameValue),
                         GMPhomObject2::create(PhomCards2{hand[0], hand[3], hand[4]}, kListTypeSerik)};
        PhomMelds2 second{melds[1]};
        EXPECT_EQ(meldsText(logic()->filterPhom(melds, hand)), "6S 6C 6D");
        EXPECT_EQ(meldsText(second), "7S 8S");
    }
    // Three melds: the first gives 6S to the first run, keeps 6C from the second, which is spoiled
    // and not kept.
    {
        PhomCards2 hand = lightCards("6S 6C 6D 6H 7S 8S 7C 8C");
        PhomMelds2 melds{GMPhomObject2::create(logic()->subVec(hand, 0, 4), kListTypeSameValue),
                         GMPhomObject2::create(PhomCards2{hand[0], hand[4], hand[5]}, kListTypeSerik),
                         GMPhomObject2::create(PhomCards2{hand[1], hand[6], hand[7]}, kListTypeSerik)};
        EXPECT_EQ(meldsText(logic()->filterPhom(melds, hand)), "6C 6D 6H | 6S 7S 8S");
    }
}

TEST_F(PhomSearch, FilteringThreeMeldsKeepsEveryMeldStillValid)
{
    struct FilterCase
    {
        const char* what;
        const char* hand;
        std::vector<std::vector<int>> melds;  // card positions in the hand
        GMCardListType2 types[3];
        const char* result;
    };
    const FilterCase cases[] = {
        // The set of three cannot spare 7S; the run of four loses it and still stands.
        {"run of four gives its end back", "7S 7C 7D 8S 9S 10S 2H 3H 4H",
         {{0, 1, 2}, {0, 3, 4, 5}, {6, 7, 8}}, {kListTypeSameValue, kListTypeSerik, kListTypeSerik},
         "7S 7C 7D | 8S 9S 10S | 2H 3H 4H"},
        // The run loses 8S from its middle and is broken: left out.
        {"run broken in the middle", "8S 8C 8D 7S 9S 2H 3H 4H",
         {{0, 1, 2}, {3, 0, 4}, {5, 6, 7}}, {kListTypeSameValue, kListTypeSerik, kListTypeSerik},
         "8S 8C 8D | 2H 3H 4H"},
        // The first set cannot spare 9C and the second cannot spare 8C: the run of five is cut
        // down to 10C JC QC, which still stands at its turn.
        {"run losing two cards to two sets", "9S 9C 9D 8S 8C 8D 10C JC QC",
         {{0, 1, 2}, {3, 4, 5}, {4, 1, 6, 7, 8}}, {kListTypeSameValue, kListTypeSameValue, kListTypeSerik},
         "9S 9C 9D | 8S 8C 8D | 10C JC QC"},
        // An invalid first meld is not kept but still gives up nothing it needs.
        {"invalid meld first", "2S 5C 6S 6C 6D 6H 7H 8H",
         {{0, 1}, {2, 3, 4, 5}, {5, 6, 7}}, {kListTypeSameValue, kListTypeSameValue, kListTypeSerik},
         "6S 6C 6D | 6H 7H 8H"},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.what);
        PhomCards2 hand = lightCards(c.hand);
        PhomMelds2 melds;
        for (size_t m = 0; m < c.melds.size(); ++m) {
            PhomCards2 cards;
            for (int at : c.melds[m]) cards.pushBack(hand[static_cast<size_t>(at)]);
            melds.pushBack(GMPhomObject2::create(cards, c.types[m]));
        }
        EXPECT_EQ(meldsText(logic()->filterPhom(melds, hand)), c.result);
    }
}

TEST_F(PhomSearch, ListValidityCountsTakenCards)
{
    PhomCards2 hand = lightCards("7S* 7C* 7D 2H* 3H 4H");
    PhomCards2 taken = logic()->getTakenCard(hand);
    EXPECT_EQ(cardsText(taken), "7S 7C 2H");
    PhomMelds2 twoTakenInOne{GMPhomObject2::create(logic()->subVec(hand, 0, 3), kListTypeSameValue),
                             GMPhomObject2::create(logic()->subVec(hand, 3, 6), kListTypeSerik)};
    EXPECT_FALSE(logic()->validPhomList(twoTakenInOne, taken));
    PhomCards2 oneTaken = logic()->subVec(hand, 1, 6);  // 7C 7D 2H 3H 4H
    PhomMelds2 missesOne{GMPhomObject2::create(logic()->subVec(hand, 3, 6), kListTypeSerik)};
    EXPECT_FALSE(logic()->validPhomList(missesOne, logic()->getTakenCard(oneTaken)));
    EXPECT_TRUE(logic()->validPhomList(PhomMelds2(), PhomCards2()));
    EXPECT_FALSE(logic()->checkSerikKZXVec(PhomMelds2()));
}

TEST_F(PhomSearch, SecondSearchSeesNoLocksOfTheFirst)
{
    PhomCards2 hand = lightCards("3S 4S 5S 6S 6C 6D 9H 9C 9D");
    std::string first = meldsText(logic()->findPhom(hand));
    std::string second = meldsText(logic()->findPhom(hand));
    EXPECT_EQ(first, "6S 6C 6D | 9C 9D 9H | 3S 4S 5S");
    EXPECT_EQ(second, first);
}

TEST_F(PhomSearch, LogsEachMeldUnderItsLabel)
{
    LogCapture log;
    PhomCards2 hand = lightCards("3S 4S 5S 6S 6C 6D");
    logic()->findPhom(hand);
    EXPECT_TRUE(log.contains("findPhomValuePrefer : 6BICH |6TEP |6RO |")) << log.dump();
    EXPECT_TRUE(log.contains("findPhomTypePrefer : 3BICH |4BICH |5BICH |6BICH |")) << log.dump();
    EXPECT_TRUE(log.contains("findPhomTypePrefer_fill : 3BICH |4BICH |5BICH |")) << log.dump();
    EXPECT_TRUE(log.contains("result ---  : 6BICH |6TEP |6RO |")) << log.dump();
    EXPECT_TRUE(log.contains("result ---  : 3BICH |4BICH |5BICH |")) << log.dump();
}

}  // namespace
