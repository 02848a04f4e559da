// Card nodes for the Phom rule and layout tests, from the card texts of PhomTestCards.h.
#pragma once

#include "Classes/core/GMConstants.h"
#include "Classes/phom_maubinh/GMLogicPhom2.h"
#include "Classes/tables/GMCard.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"
#include "support/DialogTestSupport.h"
#include "tests/classes/phom_maubinh/PhomTestCards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace phomtest {

// A headless bench with the card pictures loaded and a running scene for cards whose moves run.
class PhomCardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::loadSheet(harness, kPathCards, kKeyCards));
        scene = eng::Scene::create();
        harness.enterScene(scene);
    }
    void TearDown() override { eng::AutoreleasePool::getInstance().clear(); }

    eng::TestHarness harness;
    eng::Scene* scene = nullptr;
};

inline GMCard* cardNode(const std::string& token)
{
    GMCard* card = GMCard::create();
    card->setIndex(cardIndex(token));
    card->setEated(token.back() == '*');
    return card;
}

inline GMCards nodes(const std::string& text)
{
    GMCards cards;
    forEachToken(text, [&](const std::string& token) { cards.pushBack(cardNode(token)); });
    return cards;
}

inline std::string nodesText(const GMCards& cards)
{
    std::string out;
    for (const GMCard* card : cards) {
        if (!out.empty()) out += ' ';
        out += cardText(card->getIndex());
    }
    return out;
}

// The nodes of `hand` named by each group text, e.g. {"3S 4S 5S", "7C 7D 7H"}.
inline GMCardGroups groupsOf(const GMCards& hand, const std::vector<std::string>& groups)
{
    GMCardGroups out;
    for (const std::string& text : groups) {
        GMCards group;
        forEachToken(text, [&](const std::string& token) {
            for (GMCard* card : hand)
                if (card->getIndex() == cardIndex(token)) group.pushBack(card);
        });
        out.push_back(group);
    }
    return out;
}

}  // namespace phomtest
