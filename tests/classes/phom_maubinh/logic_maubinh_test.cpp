// The Mau Binh hand rules: each finder's cards and order, chi classification, the comparison of
// two chis of one kind, the fouled-arrangement rule, the chi descriptions and the card layout.
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/phom_maubinh/GMLogicMauBinh.h"
#include "Classes/tables/GMCard.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"
#include "support/DialogTestSupport.h"
#include "support/LogCapture.h"
#include "support/ShedDeck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>
#include <vector>

namespace {

using CardList = GMLogicMauBinh::CardList;

GMLogicMauBinh* logic()
{
    return GMLogicMauBinh::getInstance();
}

// Card nodes by name ("10H", "AS"), one per name, holding value and suit only.
class Cards
{
public:
    // A name asked for twice on one object gives the same node, within a text or across calls. The
    // table-driven hand tests make a new object for each row, so no node passes from one row to
    // the next.
    CardList operator()(const std::string& text)
    {
        CardList list;
        std::istringstream in(text);
        for (std::string name; in >> name;) {
            // A new name gets a null RefPtr from operator[], and the block below fills it through
            // the reference.
            eng::RefPtr<GMCard>& card = mCards[name];
            if (!card) {
                card = GMCard::create();
                card->setServerIndex(shedtest::indexOf(name));
            }
            list.pushBack(card.get());
        }
        return list;
    }

private:
    // Holds a reference to each node, so the nodes live at least as long as this object.
    std::map<std::string, eng::RefPtr<GMCard>> mCards;
};

// An empty list gives an empty text, which is what the finder rows expect when nothing is found.
std::string names(const CardList& cards)
{
    std::string text;
    for (const GMCard* card : cards) text += (text.empty() ? "" : " ") + shedtest::nameOf(card->getIndex());
    return text;
}

// The order of the cards is checked as well as the choice. The group that makes the hand comes
// first and the kickers follow from low to high, the ace on top. Suits within a group depend on
// the finder: four and three of a kind run from spades to hearts, the pair finders and the three
// of a full house the other way.
TEST(LogicMauBinh, FindersGiveTheirCardsInOrder)
{
    using Finder = CardList (GMLogicMauBinh::*)(const CardList&) const;
    // Rows with spare cards show which ones are taken. The flush from 2, 5, 7, 9, K and A of
    // diamonds drops the 2; four nines with KD 2H 2S take 2S, the lowest value and then the lowest
    // suit. findRoyalFlush accepts a run in one suit at any height, so 9 to K of hearts passes.
    struct Case { const char* finder; Finder find; const char* cards; const char* result; };
    const Case cases[] = {
        {"royal", &GMLogicMauBinh::findRoyalFlush, "9H 10H JH QH KH", "9H 10H JH QH KH"},
        {"royal", &GMLogicMauBinh::findRoyalFlush, "3S 5S AS 2S 4S", "AS 2S 3S 4S 5S"},
        {"royal", &GMLogicMauBinh::findRoyalFlush, "2S 3S 4S 5S 6S AS", "2S 3S 4S 5S 6S"},
        {"royal", &GMLogicMauBinh::findRoyalFlush, "9H 10H JH QH KD", ""},
        // Hearts are looked at first, whatever the height.
        {"royal", &GMLogicMauBinh::findRoyalFlush, "2H 3H 4H 5H 6H 9S 10S JS QS KS", "2H 3H 4H 5H 6H"},
        {"four", &GMLogicMauBinh::findFourOfKind, "9H 9S 3D 9D 9C", "9S 9C 9D 9H 3D"},
        {"four", &GMLogicMauBinh::findFourOfKind, "9H 9S 9D 9C", ""},  // a kicker is required
        {"four", &GMLogicMauBinh::findFourOfKind, "9H 9S 9D 9C KD 2H 2S", "9S 9C 9D 9H 2S"},
        {"full house", &GMLogicMauBinh::findFullHouse, "KS KH KD 4C 4H", "KH KD KS 4C 4H"},
        // No value holds exactly two: the two lowest suits of another three or more.
        {"full house", &GMLogicMauBinh::findFullHouse, "KS KH KD 4C 4H 4D 4S", "KH KD KS 4S 4C"},
        {"full house", &GMLogicMauBinh::findFullHouse, "KS KH KD 4C 4H 4D", "KH KD KS 4C 4D"},
        {"full house", &GMLogicMauBinh::findFullHouse, "KS KH KD 4C 4H 7S 7D", "KH KD KS 4C 4H"},
        {"full house", &GMLogicMauBinh::findFullHouse, "KS KH KD 4C 9S", ""},
        {"flush", &GMLogicMauBinh::findFlush, "2D 9D KD 5D 7D", "2D 5D 7D 9D KD"},
        {"flush", &GMLogicMauBinh::findFlush, "2D 9D KD 5D 7D AD", "5D 7D 9D KD AD"},
        {"flush", &GMLogicMauBinh::findFlush, "2D 9D KD 5D 7C", ""},
        {"straight", &GMLogicMauBinh::findStraight, "AH 2S 3D 4C 5H", "AH 2S 3D 4C 5H"},
        {"straight", &GMLogicMauBinh::findStraight, "10S JC QD KH AS", "10S JC QD KH AS"},
        {"straight", &GMLogicMauBinh::findStraight, "6S 7S 7H 8C 9D 10D", "6S 7H 8C 9D 10D"},
        {"straight", &GMLogicMauBinh::findStraight, "QS KC AD 2H 3S", ""},  // no run over the ace
        {"three", &GMLogicMauBinh::findThreeOfKind, "8H 8S 8D KC 2D", "8S 8D 8H 2D KC"},
        {"three", &GMLogicMauBinh::findThreeOfKind, "8H 8S 8D", "8S 8D 8H"},
        {"two pairs", &GMLogicMauBinh::find2Pairs, "5S 5H JS JD 2C", "JD JS 5H 5S 2C"},
        {"two pairs", &GMLogicMauBinh::find2Pairs, "5S 5H JS JD", ""},  // no fifth card
        {"one pair", &GMLogicMauBinh::find1Pair, "7S 7H KD", "7H 7S KD"},
        {"one pair", &GMLogicMauBinh::find1Pair, "QS 3H QD AS 9C", "QD QS 3H 9C AS"},
        {"one pair", &GMLogicMauBinh::find1Pair, "QS 3H 4D", ""},
    };
    for (const Case& c : cases) {
        // The rows share one EXPECT, so the trace is what tells which hand failed.
        SCOPED_TRACE(std::string(c.finder) + ": " + c.cards);
        Cards cards;
        EXPECT_EQ(names((logic()->*c.find)(cards(c.cards))), c.result);
    }
}

// getChiType gives the kind together with the cards in that kind's order. The comparison tests
// below pass on these ordered cards, so a change of order here can change their results too.
TEST(LogicMauBinh, ClassifiesChis)
{
    // With three cards a common suit or a run does not count: 2H 7H 9H and QS KC AD both stay high
    // card, sorted from low to high.
    struct Case { const char* cards; int type; const char* order; };
    const Case cases[] = {
        {"AS 2S 3S 4S 5S", kChiRoyalFlush, "AS 2S 3S 4S 5S"},
        {"9C 9S 9D 9H 4S", kChiFourOfKind, "9S 9C 9D 9H 4S"},
        {"KS KH KD 4C 4H", kChiFullHouse, "KH KD KS 4C 4H"},
        {"2D 9D KD 5D 7D", kChiFlush, "2D 5D 7D 9D KD"},
        {"AH 2S 3D 4C 5H", kChiStraight, "AH 2S 3D 4C 5H"},
        {"8H 8S 8D KC 2D", kChiThreeOfKind, "8S 8D 8H 2D KC"},
        {"5S 5H JS JD 2C", kChi2Pairs, "JD JS 5H 5S 2C"},
        {"QS 3H QD AS 9C", kChi1Pair, "QD QS 3H 9C AS"},
        {"KD 3S 9H 2C 7C", kChiHighCard, "2C 3S 7C 9H KD"},
        // Front chis are only high card, one pair or three of a kind.
        {"2H 7H 9H", kChiHighCard, "2H 7H 9H"},
        {"7S 7H KD", kChi1Pair, "7H 7S KD"},
        {"QS KC AD", kChiHighCard, "QS KC AD"},
        {"6S 6C 6H", kChiThreeOfKind, "6S 6C 6H"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        Cards cards;
        const GMChiData chi = logic()->getChiType(cards(c.cards));
        EXPECT_EQ(chi.type, c.type);
        EXPECT_EQ(names(chi.cards), c.order);
    }
}

// checkBinhLung answers whether the first chi is weaker than the second, for two chis of the same
// kind. Chis equal in value give false, since suits do not decide.
TEST(LogicMauBinh, ComparesChisOfOneKind)
{
    // Lists of unequal length are matched from the top. 7S 7H 2C 5D KS against 7C 7D KH ties on
    // the sevens and on the kings, and the front chi has no further kicker, so the answer is
    // false; with AH in place of KH the king loses and it is true.
    struct Case { const char* first; const char* second; bool weaker; };
    const Case cases[] = {
        // High card and flush: from the top card down; a 5-card chi against the front compares
        // the three highest.
        {"2C 3S 7C 9H KD", "2D 3H 8C 9S KS", true},
        {"2C 3S 7C 9H KD", "2D 3H 7D 9S KS", false},  // only suits differ
        {"4C 5S 7C 9H KD", "7D 9S KS", false},
        {"4C 5S 7C 9H QD", "7D 9S KS", true},
        {"2D 5D 7D 9D KD", "3H 5H 7H 9H KH", true},
        // One pair: the pair, then the kickers from the top, places 2 and beyond.
        {"7S 7H 2C 5D KS", "7C 7D KH", false},
        {"7S 7H 2C 5D KS", "7C 7D AH", true},
        {"7S 7H 2C 5D KS", "8C 8D 3H", true},
        {"7S 7H 2C 5D KS", "7C 7D 3H 5S KH", true},
        // Two pairs: higher pair, lower pair, kicker.
        {"JD JS 5H 5S 2C", "JC JH 6H 6S 2D", true},
        {"JD JS 5H 5S 3C", "JC JH 5C 5D 2D", false},
        {"JD JS 5H 5S 2C", "JC JH 5C 5D 2D", false},
        {"8S 8D 8H 2D KC", "9S 9D 9H 2C 3C", true},
        {"AH 2S 3D 4C 5H", "2C 3S 4D 5C 6H", true},    // the five-high straight is the lowest
        {"10S JC QD KH AS", "9C 10D JS QC KS", false},
        // Straight flushes: ace-high, then five-high, then king-high down to six-high.
        {"AS 2S 3S 4S 5S", "2H 3H 4H 5H 6H", false},
        {"AS 2S 3S 4S 5S", "10H JH QH KH AH", true},
        {"2H 3H 4H 5H 6H", "AS 2S 3S 4S 5S", true},
        {"10H JH QH KH AH", "AS 2S 3S 4S 5S", false},
        {"9H 10H JH QH KH", "8S 9S 10S JS QS", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " vs " + c.second);
        Cards cards;
        const GMChiData first = logic()->getChiType(cards(c.first));
        const GMChiData second = logic()->getChiType(cards(c.second));
        // The kind is passed once for both chis, so a row whose chis differ in kind would test
        // nothing useful. ASSERT ends the whole test there, leaving the later rows unrun.
        ASSERT_EQ(first.type, second.type);
        EXPECT_EQ(logic()->checkBinhLung(first.cards, second.cards, first.type), c.weaker);
    }
    Cards cards;
    // The 2 is below the 3, so false here comes from the kind and not from the cards.
    EXPECT_FALSE(logic()->checkBinhLung(cards("2C"), cards("3C"), 6)) << "no such kind";
}

// An arrangement is fouled when the back is weaker than the middle or the middle weaker than the
// front. Kinds decide first; the cards count only between equal kinds, and a tie is allowed.
TEST(LogicMauBinh, FouledArrangements)
{
    // The last two rows differ in one card. With JD the middle is a flush and stands above the
    // pair of aces in front; with JC it is only high card, so the pair beats it and the
    // arrangement is fouled.
    struct Case { const char* back; const char* middle; const char* front; bool fouled; };
    const Case cases[] = {
        {"AS 2S 3S 4S 5S", "2H 3H 4H 5H 6H", "7C 8C QD", false},
        {"AS 2S 3S 4S 5S", "10H JH QH KH AH", "7C 8C QD", true},
        {"9S 9C 9D 9H 4S", "7S 7H 2C 5D KS", "7C 7D KH", false},
        {"9S 9C 9D 9H 4S", "7S 7H 2C 5D KS", "7C 7D AH", true},
        {"3C 4S 7C 9H KD", "3D 4H 7D 9S KS", "2H 5C 8D", false},  // equal values, only suits differ
        {"QS QH 2C 5D KS", "3C 4S 7H 9H KD", "6S 6C 6H", true},   // types alone
        {"QS QH 2C 5D KS", "3C 4S 7H 9H KD", "2S 4D 6D", false},  // a pair back over a high-card middle
        {"KS KH KD 4C 4H", "2D 9D JD 5D 7D", "AS AC 3H", false},
        {"KS KH KD 4C 4H", "2D 9D JC 5D 7D", "AS AC 3H", true},   // a high-card middle under a pair
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.back) + " / " + c.middle + " / " + c.front);
        Cards cards;
        // The arguments run back, middle, front, the order in which strength may only stay level
        // or fall.
        EXPECT_EQ(logic()->isArrangementFouled(logic()->getChiType(cards(c.back)), logic()->getChiType(cards(c.middle)),
                                               logic()->getChiType(cards(c.front))),
                  c.fouled);
    }
}

// Checks the number given to a kind in a chi, the text looked up by that number, and the picture
// name of each special hand.
TEST(LogicMauBinh, DescriptionsAndSpecialHandPictures)
{
    // The chi number matters for the strong kinds: a full house is 26 in chi 2, the middle, but 8
    // in chi 1. A straight in the middle keeps its plain 5.
    struct Case { int type; int chi; int code; };
    const Case cases[] = {
        {kChiFullHouse, 2, 26}, {kChiFourOfKind, 2, 27}, {kChiRoyalFlush, 2, 28},
        {kChiStraight, 2, 5},   {kChiFullHouse, 1, 8},   {kChiFourOfKind, 3, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " in chi " + std::to_string(c.chi));
        GMChiData chi;
        chi.type = c.type;
        EXPECT_EQ(logic()->getSpecialCaseChi(chi, c.chi), c.code);
        EXPECT_EQ(logic()->getDescSpecialCaseChi(chi, c.chi),
                  GMCommon::getInstance()->getStringforKey("MauBinh_Chi" + std::to_string(c.code)));
    }
    // Every description the table can show has its text.
    for (int code : {1, 2, 3, 4, 5, 7, 8, 9, 11, 26, 27, 28}) {
        const std::string key = "MauBinh_Chi" + std::to_string(code);
        // A lookup that hands back its own key counts as a missing text.
        EXPECT_NE(GMCommon::getInstance()->getStringforKey(key), key) << key;
    }
    // getDesc takes no chi number, so a pair gets the plain text 2 wherever it lies.
    GMChiData pair;
    pair.type = kChi1Pair;
    EXPECT_EQ(pair.getDesc(), GMCommon::getInstance()->getStringforKey("MauBinh_Chi2"));

    // Codes 15 to 22 have a picture each. The others tried, 0 and the neighbours 14 and 23, give
    // the fouled-hand picture, which pins both ends of the range.
    const std::pair<int, const char*> pictures[] = {
        {15, "binh_tamsanh.png"},   {16, "binh_tamthung.png"}, {17, "binh_lucphebon.png"},
        {18, "binh_namdoimotxam.png"}, {19, "binh_12la.png"}, {20, "binh_13la.png"},
        {21, "binh_sanhrong.png"},  {22, "binh_sanhrongcuon.png"}, {0, "binh_binhlung.png"},
        {14, "binh_binhlung.png"},  {23, "binh_binhlung.png"},
    };
    for (const auto& [code, picture] : pictures) {
        GMSpecialChiData special;
        special.type = code;
        EXPECT_EQ(special.getDesc(), picture) << code;
    }
}

TEST(LogicMauBinh, SortsAndLogs)
{
    Cards cards;
    CardList list = cards("3S AD 3H KC AS");
    // Sorts the list in place from high to low with the ace on top; equal values put hearts and
    // diamonds before spades.
    logic()->sortData(list);
    EXPECT_EQ(names(list), "AD AS KC 3H 3S");
    // The capture has to exist before the call whose output it checks. In that output the ace is
    // written as 1.
    LogCapture log;
    logic()->logVecCard("chi 1", cards("AS 3H"));
    EXPECT_TRUE(log.contains("chi 1 :: 1BICH | 3CO")) << log.dump();
}

// Own columns lie 115.2 apart and start 230.4 left of the origin, so the front's third card falls
// on the origin's x. Other seats use 46.8, and seats 1 and 2 run from right to left. In the
// comparison layout the step is 93.6 and the front is centred: its first card is one step left of
// the origin, where a five-card chi starts two steps left.
TEST(LogicMauBinh, LaysOutSeats)
{
    const eng::Vec2 origin(100, 200);
    struct Case { const char* what; eng::Vec2 position; eng::Vec2 expected; };
    const Case cases[] = {
        {"own back, first column", logic()->Me_GetDefaultPosCard(origin, 1, 0), {100 - 230.4f, 200 - 150.4f}},
        {"own front, last column", logic()->Me_GetDefaultPosCard(origin, 3, 2), {100, 200 + 150.4f}},
        {"own middle, column 4", logic()->Me_GetDefaultPosCard(origin, 2, 4), {100 + 230.4f, 200}},
        {"seat 0", logic()->Guest_GetDefaultPosCard(origin, 0, 1, 3), {100 + 46.8f, 200 - 61.1f}},
        {"seat 3", logic()->Guest_GetDefaultPosCard(origin, 3, 3, 0), {100 - 93.6f, 200 + 61.1f}},
        {"seat 1 mirrored", logic()->Guest_GetDefaultPosCard(origin, 1, 1, 3), {100 - 46.8f, 200 - 61.1f}},
        {"seat 2 mirrored", logic()->Guest_GetDefaultPosCard(origin, 2, 2, 0), {100 + 93.6f, 200}},
        {"compare chi 1", logic()->GetGMPosCardEndGame(origin, 0, 1, 0), {100 - 187.2f, 200}},
        {"compare front", logic()->GetGMPosCardEndGame(origin, 0, 3, 0), {100 - 93.6f, 200}},
        {"compare seat 2", logic()->GetGMPosCardEndGame(origin, 2, 2, 4), {100 - 187.2f, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected values are float sums such as 100 - 230.4f, so a small tolerance replaces
        // exact equality.
        EXPECT_NEAR(c.position.x, c.expected.x, 1e-3);
        EXPECT_NEAR(c.position.y, c.expected.y, 1e-3);
    }

    // Own drawing orders: back 95..99, middle 90..94, front 85..87.
    for (int row = 1; row <= 3; ++row)
        for (int column = 0; column < (row == 3 ? 3 : 5); ++column)
            EXPECT_EQ(logic()->Me_GetZOrderCard(row, column), 100 - 5 * row + column) << row << "/" << column;
    // The loop derives its expectations from a formula; these two are written out: 100 - 5 + 4 =
    // 99 and 100 - 15 + 0 = 85.
    EXPECT_EQ(logic()->Me_GetZOrderCard(1, 4), 99);
    EXPECT_EQ(logic()->Me_GetZOrderCard(3, 0), 85);
    EXPECT_EQ(logic()->Guest_GetZOrderCard(0, 2, 1), 21);
    EXPECT_EQ(logic()->Guest_GetZOrderCard(1, 2, 1), 24);  // mirrored: each card under the one before
}

// The hand passed in contains the dragged card, so the search has to leave that card out or it
// would find it at its own position.
TEST(LogicMauBinh, FindsTheCardUnderADraggedOne)
{
    eng::TestHarness harness;
    ASSERT_TRUE(testsupport::loadSheet(harness, kPathCards, kKeyCards));
    eng::Scene* scene = eng::Scene::create();
    harness.enterScene(scene);
    // Declared after the harness, so the cards are released before the harness is destroyed.
    Cards cards;
    CardList hand = cards("2S 5H 9D");
    for (size_t i = 0; i < hand.size(); ++i) {
        GMCard* card = hand.at(i);
        card->setIndex(card->getIndex());
        // Puts the cards at x 300, 500 and 700, which leaves gaps between faces 96 wide.
        card->setPosition(300.0f + static_cast<float>(i) * 200.0f, 300.0f);
        scene->addChild(card);
    }
    GMCard* dragged = hand.at(0);
    EXPECT_EQ(logic()->Me_GetGMCardContainsCard(hand, dragged), nullptr) << "only itself under it";
    // 30 right and 40 above the second card's position, within half the face, 48 and 65.
    dragged->setPosition(530.0f, 340.0f);  // inside the 96 x 130 face of the second card
    EXPECT_EQ(logic()->Me_GetGMCardContainsCard(hand, dragged), hand.at(1));
    dragged->setPosition(400.0f, 300.0f);  // between the two
    EXPECT_EQ(logic()->Me_GetGMCardContainsCard(hand, dragged), nullptr);
}

}  // namespace

namespace {

// Over seeded random chis: the classified chi holds exactly the chi's cards, a front chi is only
// high card, one pair or three of a kind, and of two chis of one kind never each is the weaker.
TEST(LogicMauBinh, SeededChisKeepTheirCardsAndCompareOneWay)
{
    // One set of 52 nodes serves all rounds, so chis kept from different rounds share nodes. Their
    // indexes must stay as set here, or chis already stored would change.
    std::vector<eng::RefPtr<GMCard>> deck;
    for (int index = 1; index <= 52; ++index) {
        deck.emplace_back(GMCard::create());
        deck.back()->setServerIndex(index);
    }
    // The fixed seed repeats the same deals on each run with a given standard library;
    // std::shuffle may deal differently under another.
    std::mt19937 rng(5120);
    std::vector<GMChiData> fives;
    for (int round = 0; round < 3000; ++round) {
        std::shuffle(deck.begin(), deck.end(), rng);
        // Each third round deals a front chi: 1000 of three cards and 2000 of five.
        const size_t size = round % 3 == 0 ? 3 : 5;
        CardList chi;
        for (size_t i = 0; i < size; ++i) chi.pushBack(deck[i].get());
        const GMChiData data = logic()->getChiType(chi);
        ASSERT_EQ(data.cards.size(), size) << names(chi);
        // The dealt cards are distinct, so equal size and each card present mean that none was
        // lost, doubled or replaced.
        for (GMCard* card : chi) ASSERT_TRUE(data.cards.contains(card)) << names(chi) << " -> " << names(data.cards);
        if (size == 3) {
            ASSERT_TRUE(data.type == kChiHighCard || data.type == kChi1Pair || data.type == kChiThreeOfKind)
                << names(chi);
        } else {
            // Only five-card chis are kept for the comparisons below, so front chis are checked
            // for kind and cards alone.
            fives.push_back(data);
        }
    }
    // Each chi meets at most the next 39, about 77000 pairs instead of nearly two million.
    int compared = 0;
    for (size_t i = 0; i + 1 < fives.size(); ++i)
        for (size_t j = i + 1; j < std::min(fives.size(), i + 40); ++j) {
            const GMChiData& a = fives[i];
            const GMChiData& b = fives[j];
            if (a.type != b.type) continue;
            ++compared;
            // Both answers may be false, as for chis that differ only in suits; both true would
            // mean that each is weaker than the other.
            ASSERT_FALSE(logic()->checkBinhLung(a.cards, b.cards, a.type) &&
                         logic()->checkBinhLung(b.cards, a.cards, a.type))
                << names(a.cards) << " / " << names(b.cards);
        }
    // Keeps the test from passing with hardly any pairs of equal kind compared.
    EXPECT_GT(compared, 1000);
}

}  // namespace
