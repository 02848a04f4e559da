// The shake and the two counting actions, run on real nodes by the frame loop.
#include "Classes/core/GMActionText.h"
#include "Classes/core/GMActionTextMoney.h"
#include "Classes/core/GMShake.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class SupportActions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scene = eng::Scene::create();
        harness.enterScene(scene);
    }
    eng::TestHarness harness;
    eng::Scene* scene = nullptr;
};

TEST_F(SupportActions, ShakeStaysWithinItsStrengthAndRestoresThePosition)
{
    eng::Node* node = eng::Node::create();
    node->setPosition(100, 200);
    scene->addChild(node);
    node->runAction(GMShake::create(2.0f, 5.0f, 1.0f));
    std::set<float> xs;
    for (int i = 0; i < 30; ++i) {
        harness.runFrames(1);
        EXPECT_LE(std::abs(node->getPositionX() - 100.0f), 5.0f);
        EXPECT_LE(std::abs(node->getPositionY() - 200.0f), 1.0f);
        xs.insert(node->getPositionX());
    }
    EXPECT_GT(xs.size(), 5u) << "the node did not shake";

    // Stopped half-way, and moved by someone else meanwhile: the move is kept, the shake is not.
    node->setPosition(node->getPosition() + eng::Vec2(10, 0));
    node->stopAllActions();
    EXPECT_FLOAT_EQ(node->getPositionX(), 110.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 200.0f);

    // Run to its end, a clone ends where it began too.
    node->runAction(GMShake::create(0.5f, 8.0f)->clone());
    harness.advance(1.0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(node->getPositionX(), 110.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 200.0f);
}

TEST_F(SupportActions, MoneyCountsInShortAndDottedForms)
{
    eng::Label* label = eng::Label::create();
    scene->addChild(label);
    label->runAction(GMActionTextMoney::create(1.0f, 0, 1000000, true));
    std::vector<std::string> shown;
    for (int quarter = 0; quarter < 4; ++quarter) {
        harness.runFrames(15);
        shown.push_back(label->getString());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"250K", "500K", "750K", "1M"}));

    // The dotted form, counted back by the reverse.
    // Kept: the frame loop drains the pool, and these run again later.
    eng::RefPtr<GMActionTextMoney> up(GMActionTextMoney::create(1.0f, 0, 1000000, false));
    label->runAction(up->reverse());
    harness.runFrames(30);
    EXPECT_EQ(label->getString(), "500.000");
    harness.runFrames(30);
    EXPECT_EQ(label->getString(), "0");
    label->runAction(up->clone());
    harness.advance(1.0);
    EXPECT_EQ(label->getString(), "1.000.000");
}

TEST_F(SupportActions, TextCountsFromWhatTheLabelShows)
{
    eng::Label* label = eng::Label::create();
    label->setString("100");
    scene->addChild(label);
    eng::RefPtr<GMActionText> count(GMActionText::create(1.0f, 200, true));
    label->runAction(count.get());
    harness.runFrames(30);
    EXPECT_EQ(label->getString(), "150");
    harness.runFrames(30);
    EXPECT_EQ(label->getString(), "200");
    // The reverse counts back to where this run started.
    label->runAction(count->reverse());
    harness.advance(1.0);
    EXPECT_EQ(label->getString(), "100");

    // A target that is not a label is left alone.
    eng::Node* plain = eng::Node::create();
    scene->addChild(plain);
    plain->runAction(GMActionText::create(0.5f, 9, false));
    plain->runAction(GMActionTextMoney::create(0.5f, 0, 9, true));
    harness.advance(1.0);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

}  // namespace
