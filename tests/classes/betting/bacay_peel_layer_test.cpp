// The card-peeling layer: three cards stacked at the centre, slid apart one at a time, closing
// once the hand is spread; any other number of cards opens nothing.
#include "Classes/betting/GMBaCayCard.h"
#include "Classes/betting/GMNan3Cay.h"
#include "Classes/core/GMConstants.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"
#include "support/DialogTestSupport.h"

#include <gtest/gtest.h>

namespace {

class PeelLayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::loadSheet(harness, kPathCards, kKeyCards));
        scene = eng::Scene::create();
        harness.enterScene(scene);
        layer = GMNan3Cay::create();
        ASSERT_NE(layer, nullptr);
        scene->addChild(layer);
        centre = layer->getCentre();
    }
    void drag(const eng::Vec2& from, const std::vector<eng::Vec2>& path)
    {
        harness.touchDown(from);
        for (const eng::Vec2& p : path) harness.touchMove(p);
        harness.touchUp(path.empty() ? from : path.back());
    }

    eng::TestHarness harness;
    eng::Scene* scene = nullptr;
    GMNan3Cay* layer = nullptr;
    eng::Vec2 centre;
};

TEST_F(PeelLayer, CardsSlideToTheirFanPlacesAndTheLayerClosesASecondAfterTheLast)
{
    ASSERT_TRUE(layer->initListCardHand({"1", "27", "40"}));
    ASSERT_EQ(layer->getCards().size(), 3u);
    EXPECT_EQ(layer->getTopIndex(), 2);
    eng::Node* closedWith = nullptr;
    int closes = 0;
    layer->setCallbackFunc([&](eng::Node* node) {
        closedWith = node;
        ++closes;
    });
    GMBaCayCard* top = layer->getCards().at(2);

    // Not far enough: the card springs back to the centre.
    drag(centre, {centre + eng::Vec2(-60, 0), centre + eng::Vec2(-110, 0)});
    harness.advance(GMNan3Cay::kSpringSeconds + 0.05);
    EXPECT_EQ(top->getPosition(), centre);
    EXPECT_EQ(layer->getTopIndex(), 2);

    // Past 120 to the left: the top card takes its fan place in 0.6 s.
    drag(centre, {centre + eng::Vec2(-60, 0), centre + eng::Vec2(-125, 0)});
    harness.advance(GMNan3Cay::kMoveOutSeconds / 2);
    EXPECT_NE(top->getPosition(), layer->fanPlace(2)) << "still moving half-way";
    harness.advance(GMNan3Cay::kMoveOutSeconds / 2 + 0.05);
    EXPECT_EQ(top->getPosition(), layer->fanPlace(2));
    EXPECT_EQ(layer->fanPlace(2), centre + eng::Vec2(-120, 0));
    EXPECT_EQ(layer->getTopIndex(), 1);

    // Dragged right, then back past the start: the bottom card comes out the other way, upwards.
    GMBaCayCard* bottom = layer->getCards().at(0);
    drag(centre, {centre + eng::Vec2(20, 0), centre + eng::Vec2(-20, 40), centre + eng::Vec2(-30, 160)});
    EXPECT_EQ(layer->getCards().at(1)->getPosition(), centre) << "the middle card stays";
    EXPECT_EQ(layer->getLowerIndex(), 1);
    // The two indexes met: the last card goes to its place too, and 1 s later the layer closes.
    harness.advance(GMNan3Cay::kMoveOutSeconds + 0.05);
    EXPECT_EQ(bottom->getPosition(), layer->fanPlace(0));
    EXPECT_EQ(layer->getCards().at(1)->getPosition(), layer->fanPlace(1));
    EXPECT_EQ(closes, 0);
    eng::RefPtr<GMNan3Cay> keep(layer);
    harness.advance(GMNan3Cay::kCloseDelay - GMNan3Cay::kMoveOutSeconds + 0.05);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(closedWith, layer);
    EXPECT_EQ(layer->getParent(), nullptr);
}

TEST_F(PeelLayer, ATouchOffTheCardsDragsNothing)
{
    ASSERT_TRUE(layer->initListCardHand({"5", "6", "7"}));
    drag(centre + eng::Vec2(70, 0), {centre + eng::Vec2(-200, 0)});
    EXPECT_FALSE(layer->isDragging());
    for (GMBaCayCard* card : layer->getCards()) EXPECT_EQ(card->getPosition(), centre);
    EXPECT_EQ(layer->getTopIndex(), 2);
}

TEST_F(PeelLayer, OnlyAThreeCardHandOpens)
{
    EXPECT_FALSE(layer->initListCardHand({"1", "2"}));
    EXPECT_FALSE(layer->initListCardHand({"1", "2", "3", "4"}));
    EXPECT_TRUE(layer->getCards().empty());
    EXPECT_EQ(layer->getTopIndex(), -1);
    // Nothing to drag.
    drag(centre, {centre + eng::Vec2(-200, 0)});
    EXPECT_FALSE(layer->isDragging());
}

}  // namespace
