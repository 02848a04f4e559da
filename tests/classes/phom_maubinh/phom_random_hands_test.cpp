// Properties of the meld search, the checks and the arrangement over many seeded hands of 9 to 11
// cards with 0 to 3 taken cards. A failure names the seed and the hand.
#include "Classes/phom_maubinh/GMLogicPhom2.h"
#include "tests/classes/phom_maubinh/PhomTestNodes.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace {

using namespace phomtest;

GMLogicPhom2* logic() { return GMLogicPhom2::getInstance(); }

// Three or four cards of one value, or three or more of one suit with consecutive values.
bool isRealMeld(const GMPhomObject2* meld)
{
    std::vector<int> values;
    std::set<int> suits;
    for (const PhomCard2* card : meld->getCards()) {
        values.push_back(card->getValue());
        suits.insert(card->getSuit());
    }
    if (values.size() < 3) return false;
    if (std::all_of(values.begin(), values.end(), [&](int v) { return v == values[0]; })) return values.size() <= 4;
    if (suits.size() != 1) return false;
    std::sort(values.begin(), values.end());
    for (size_t i = 1; i < values.size(); ++i)
        if (values[i] != values[i - 1] + 1) return false;
    return true;
}

bool isLeftOfASet(const GMPhomObject2* meld)
{
    const PhomCards2& cards = meld->getCards();
    return cards.size() == 2 && cards[0]->getValue() == cards[1]->getValue();
}

std::string handText(const GMCards& hand)
{
    std::string out;
    for (const GMCard* card : hand) out += cardText(card->getIndex()) + (card->getEated() ? "* " : " ");
    return out;
}

class PhomRandomHands : public PhomCardTest
{
protected:
    void SetUp() override
    {
        PhomCardTest::SetUp();
        // Every search logs its lists; thousands of searches would flood the console.
        eng::Log::setEnabled(false);
    }
    void TearDown() override
    {
        eng::Log::setEnabled(true);
        PhomCardTest::TearDown();
    }
};

TEST_F(PhomRandomHands, SearchChecksAndArrangementKeepTheirPromises)
{
    constexpr int kHands = 3000;
    int takenInMelds = 0;
    for (unsigned seed = 1; seed <= kHands; ++seed) {
        std::mt19937 rng(seed);
        // Every other hand is drawn from five neighbouring values only, so that melds, shared
        // cards and taken cards inside melds are common.
        std::vector<int> deck;
        const int low = static_cast<int>(rng() % 9);
        for (int suit = 0; suit < 4; ++suit)
            for (int value = 1; value <= 13; ++value)
                if (seed % 2 == 0 || (value > low && value <= low + 5)) deck.push_back(suit * 13 + value);
        std::shuffle(deck.begin(), deck.end(), rng);
        const int size = 9 + static_cast<int>(rng() % 3);
        const int takenCount = static_cast<int>(rng() % 4);
        GMCards hand;
        for (int i = 0; i < size; ++i) {
            GMCard* card = GMCard::create();
            card->setIndex(deck[static_cast<size_t>(i)]);
            card->setEated(i < takenCount);
            hand.pushBack(card);
        }
        // Taken cards stand anywhere in the hand.
        std::shuffle(hand.data().begin(), hand.data().end(), rng);
        SCOPED_TRACE(testing::Message() << "seed " << seed << ": " << handText(hand));

        PhomMelds2 melds = logic()->findPhom(hand);
        std::set<int> used;
        for (const GMPhomObject2* meld : melds) {
            // The rules let one thing through that is no meld: a set that gave a card to a run
            // while the runs-first list was filtered, kept unchecked by the list's copy as the
            // second of its two melds (see the search table). It is two cards of one value.
            EXPECT_TRUE(isRealMeld(meld) || isLeftOfASet(meld)) << cardsText(meld->getCards());
            EXPECT_LE(meld->takenCount(), 1) << cardsText(meld->getCards());
            for (const PhomCard2* card : meld->getCards()) {
                EXPECT_TRUE(used.insert(card->getServerValue()).second) << "shared " << cardText(card->getServerValue());
                EXPECT_NE(logic()->findGMCardByIndex(hand, card->getServerValue()), nullptr);
            }
        }
        GMCardGroups groups;
        for (const GMPhomObject2* meld : melds) {
            GMCards group;
            for (const PhomCard2* card : meld->getCards()) group.pushBack(logic()->findGMCardByIndex(hand, card->getServerValue()));
            groups.push_back(group);
        }
        for (GMCard* card : hand) {
            if (!card->getEated()) continue;
            takenInMelds += used.count(card->getIndex()) ? 1 : 0;
            if (!melds.empty()) {
                EXPECT_TRUE(used.count(card->getIndex())) << "taken " << cardText(card->getIndex()) << " in no meld";
            }
            EXPECT_FALSE(logic()->checkFireCard(card, hand));
        }

        GMCards arranged;
        logic()->me_sortCardsHandReconnect(arranged, hand, groups);
        EXPECT_EQ(arranged.size(), hand.size());
        for (GMCard* card : hand) EXPECT_EQ(std::count(arranged.begin(), arranged.end(), card), 1);

        EXPECT_EQ(meldsText(logic()->findPhom(hand)), meldsText(melds)) << "a second search differs";
        eng::AutoreleasePool::getInstance().clear();
    }
    // The hands reach taken cards inside melds often enough for the properties above to bite.
    EXPECT_GT(takenInMelds, kHands / 10);
}

}  // namespace
