// The card node: what a card index means (value, suit, names, picture, in both numberings), the
// selection raise, reset, and where each effect leaves the card.
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/tables/GMCard.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"
#include "support/DialogTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Drives a GMCard through its index setters, flags and effects and checks what the node then
// shows. The card pictures are loaded before the card is made and put into a running scene,
// because both the checks and the card's own pictures rely on that sheet. Index setters act at
// once, while effects run as actions that progress only when a test advances the harness clock.
// The money type lives in a shared singleton, so the fixture saves it and puts it back after each
// test.
class Card : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::loadSheet(harness, kPathCards, kKeyCards));
        scene = eng::Scene::create();
        harness.enterScene(scene);
        card = GMCard::create();
        scene->addChild(card);
    }
    void TearDown() override { GMCommon::getInstance()->mMe.mMoneyType = savedMoneyType; }

    static eng::SpriteFrame* frame(const std::string& name)
    {
        return GMImageManager::getInstance()->spriteFrame(kKeyCards, name);
    }

    eng::TestHarness harness;
    eng::Scene* scene = nullptr;
    GMCard* card = nullptr;
    // Initialised when the fixture is constructed, so it holds the value from before SetUp and the
    // test body.
    int savedMoneyType = GMCommon::getInstance()->mMe.mMoneyType;
};

TEST_F(Card, StartsFaceDownWithNoIndex)
{
    EXPECT_EQ(card->getIndex(), 0);
    EXPECT_FALSE(card->isFaceShown());
    EXPECT_TRUE(card->getBack()->isVisible());
    EXPECT_TRUE(card->isCascadeOpacityEnabled());
    EXPECT_FALSE(card->getReadyFire());
    EXPECT_FALSE(card->getBinhCrash());
    EXPECT_EQ(card->getGMContentSize().width, 0.0f) << "no face picture yet";
}

TEST_F(Card, BackFollowsTheMoneyType)
{
    for (int type : {0, 1}) {
        GMCommon::getInstance()->mMe.mMoneyType = type;
        // A new card is made for each type, because the fixture's own card already got its back
        // under the earlier type.
        GMCard* made = GMCard::create();
        EXPECT_TRUE(made->getBack()->isFrameDisplayed(frame(type ? "poker0a.png" : "poker0b.png"))) << type;
    }
}

TEST_F(Card, IndexGivesValueSuitNamesAndPicture)
{
    struct Case
    {
        int index, value, suit;
        const char* name;
        const char* debug;
    };
    // An index is (suit - 1) * 13 + value, so 27 is 2 * 13 + 1, value 1 of suit 3. The rows sit at
    // the first and last cards of suits, where an error of one would show.
    const Case cases[] = {{1, 1, 1, "1BICH", "1-1"},  {13, 13, 1, "13BICH", "13-1"}, {14, 1, 2, "1TEP", "1-2"},
                          {27, 1, 3, "1RO", "1-3"},   {39, 13, 3, "13RO", "13-3"},   {40, 1, 4, "1CO", "1-4"},
                          {52, 13, 4, "13CO", "13-4"}};
    for (const Case& c : cases) {
        card->setIndex(c.index);
        EXPECT_EQ(card->getIndex(), c.index);
        EXPECT_EQ(card->getNumCard(), c.value) << c.index;
        EXPECT_EQ(card->getKindCard(), c.suit) << c.index;
        EXPECT_EQ(card->getNameCard(), c.name);
        EXPECT_EQ(card->getNameDebug(), c.debug);
        EXPECT_EQ(card->getPictureIndex(), c.index);
        EXPECT_TRUE(card->getFace()->isFrameDisplayed(frame("poker" + std::to_string(c.index) + ".png")));
        EXPECT_TRUE(card->isFaceShown());
        EXPECT_FALSE(card->getBack()->isVisible());
    }
    // The loop ends on index 52, so the card's size is compared with that picture.
    EXPECT_EQ(card->getGMContentSize(), frame("poker52.png")->getOriginalSize());
}

TEST_F(Card, IndexOutsideTheDeckChangesNothing)
{
    // A valid card lying face down comes first, so that a bad index would be noticed whether it
    // changed the card or merely turned it over.
    card->setIndexHidden(12);
    for (int bad : {0, 53, -1, 1000}) {
        card->setIndex(bad);
        card->setIndex_Swicth_RO_CO(bad);
        card->setServerIndex(bad);
        EXPECT_EQ(card->getIndex(), 12) << bad;
        EXPECT_EQ(card->getNameCard(), "12BICH");
        EXPECT_FALSE(card->isFaceShown()) << "still face down";
    }
    card->setIndex("x");
    // By the index formula 14 of suit 1 would be index 14, a real card of suit 2, so value and
    // suit have to be checked separately, not only their result.
    card->set(14, 1);
    card->set(1, 5);
    EXPECT_EQ(card->getIndex(), 12);
}

TEST_F(Card, TextAndValueSuitForms)
{
    // 25 - 13 = 12, hence value 12 of the second suit.
    card->setIndex("25");
    EXPECT_EQ(card->getNameCard(), "12TEP");
    card->setIndexHidden("40");
    EXPECT_EQ(card->getIndex(), 40);
    EXPECT_FALSE(card->isFaceShown());
    EXPECT_TRUE(card->getBack()->isVisible());
    // 3 * 13 + 13 = 52. Unlike the hidden form above, set turns the card face up.
    card->set(13, 4);
    EXPECT_EQ(card->getIndex(), 52);
    EXPECT_TRUE(card->isFaceShown());
}

TEST_F(Card, BaCayNumberingSwapsPicturesAndSuits)
{
    struct Case
    {
        int index, picture, suit;
        const char* name;
    };
    // The first two suits trade suit numbers and keep their pictures: index 1 is suit 2 with
    // picture 1. The last two keep their suit numbers and trade pictures, 13 apart: 27 shows 40
    // and 52 shows 39.
    const Case cases[] = {{1, 1, 2, "1TEP"},   {14, 14, 1, "1BICH"}, {27, 40, 3, "1RO"},
                          {39, 52, 3, "13RO"}, {40, 27, 4, "1CO"},   {52, 39, 4, "13CO"}};
    for (const Case& c : cases) {
        card->setIndex(5);  // leaves NameDebug "5-1", which this numbering does not touch
        card->setIndex_Swicth_RO_CO(c.index);
        EXPECT_EQ(card->getIndex(), c.index);
        EXPECT_EQ(card->getPictureIndex(), c.picture) << c.index;
        EXPECT_TRUE(card->getFace()->isFrameDisplayed(frame("poker" + std::to_string(c.picture) + ".png")));
        EXPECT_EQ(card->getKindCard(), c.suit) << c.index;
        EXPECT_EQ(card->getNameCard(), c.name);
        EXPECT_EQ(card->getNameDebug(), "5-1");
    }
    card->setIndexHidden_Swicth_RO_CO(40);
    EXPECT_FALSE(card->isFaceShown());
    EXPECT_EQ(card->getPictureIndex(), 27);
}

TEST_F(Card, ServerIndexLeavesThePictures)
{
    card->setIndex(3);
    // The names follow the new index, 50 - 39 = 11 of suit 4, while the picture stays that of card
    // 3.
    card->setServerIndex(50);
    EXPECT_EQ(card->getNameCard(), "11CO");
    EXPECT_EQ(card->getPictureIndex(), 3);
    // Index 2 belongs to suit 1 in the plain numbering, so suit 2 shows that the swapped one was
    // used.
    card->setServerIndex_Swicth_RO_CO(2);
    EXPECT_EQ(card->getKindCard(), 2);
}

TEST_F(Card, SelectionRaisesTheRestingPlaceAndMovesThere)
{
    card->setGMDefautlPos(eng::Vec2(100, 200));
    card->setPosition(100, 200);
    card->setGMReadyCard(true);
    // The resting place changes as soon as the call returns. The node itself arrives only after
    // the move has run, so both are checked.
    EXPECT_EQ(card->getGMDefautlPos(), eng::Vec2(100, 250));
    harness.advance(kPhomClickCardHands);
    EXPECT_EQ(card->getPosition(), eng::Vec2(100, 250));
    card->setGMReadyCard(false);
    EXPECT_EQ(card->getGMDefautlPos(), eng::Vec2(100, 200));
    harness.advance(kPhomClickCardHands);
    EXPECT_EQ(card->getPosition(), eng::Vec2(100, 200));
}

TEST_F(Card, ResetKeepsTheSelectionAndNames)
{
    // 30 - 26 = 4 of suit 3, the source of the name 4RO that is still there after the reset.
    card->setIndex(30);
    card->setReadyFire(true);
    card->setEated(true);
    card->setCardDuocGui(true);
    card->setBinhCrash(true);
    card->enableShadown(true);
    EXPECT_EQ(card->getFace()->getColor(), eng::Color3B(77, 77, 77));
    // The flip is left unfinished on purpose: reset has to stop it and straighten the back, which
    // has already begun to turn.
    card->runEffectFlipCard();
    harness.advance(0.1);
    card->reset();
    EXPECT_EQ(card->getIndex(), 0);
    EXPECT_EQ(card->getNumCard(), 0);
    EXPECT_EQ(card->getKindCard(), 0);
    EXPECT_FALSE(card->getEated());
    EXPECT_FALSE(card->getCardDuocGui());
    EXPECT_FALSE(card->getBinhCrash());
    EXPECT_FALSE(card->getWillUu());
    EXPECT_EQ(card->getFace()->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_FALSE(card->isFaceShown());
    EXPECT_TRUE(card->getBack()->isVisible());
    EXPECT_EQ(card->getBack()->getOrbitAngle(), 0.0f);
    // A reset card still counts as selected and still carries its old name, so a caller reusing it
    // has to set both again.
    EXPECT_TRUE(card->getReadyFire());
    EXPECT_EQ(card->getNameCard(), "4RO");
    harness.advance(1.0);
    EXPECT_FALSE(card->isFaceShown()) << "the stopped flip does not finish later";
}

TEST_F(Card, EatMarkFollowsTheFlag)
{
    card->setEated(true);
    EXPECT_TRUE(card->getEated());
    int marks = 0;
    // Each true adds 1, so this counts the visible children other than the back. The face is
    // hidden because no index was set.
    for (eng::Node* child : card->getChildren()) marks += child->isVisible() && child != card->getBack();
    EXPECT_EQ(marks, 1) << "the back and the taken mark";
}

TEST_F(Card, FlipTurnsTheBackAwayAndTheFaceIn)
{
    card->setIndexHidden(7);
    card->runEffectFlipCard();
    // At 0.2 seconds the back is still turning. By 0.55 in total the face has replaced it and
    // stands straight.
    harness.advance(0.2);
    EXPECT_FALSE(card->isFaceShown());
    EXPECT_GT(card->getBack()->getOrbitAngle(), 45.0f);
    harness.advance(0.35);
    EXPECT_TRUE(card->isFaceShown());
    EXPECT_FALSE(card->getBack()->isVisible());
    EXPECT_EQ(card->getFace()->getOrbitAngle(), 0.0f);
}

TEST_F(Card, EffectsEndWhereTheySay)
{
    const eng::Vec2 from(0, 0), to(300, 400), rest(500, 100);
    struct Case
    {
        const char* name;
        std::function<void(GMCard*)> run;
        eng::Vec2 position;
        float scale;
        bool visible;
    };
    const Case cases[] = {
        {"deal, kept", [&](GMCard* c) { c->runEffectdistributeCard(from, to, 0.1f, 0.3f, false); }, to,
         kScaleCardsPhom, true},
        {"deal, hidden", [&](GMCard* c) { c->runEffectdistributeCard(from, to, 0.1f, 0.3f, true); }, to,
         kScaleCardsPhom, false},
        {"deal to me", [&](GMCard* c) { c->runEffectdistributeForMe(from, to, 0.1f, 0.3f); }, to, 1.0f, true},
        {"receive for me", [&](GMCard* c) { c->runEffectReceiverCardForMe(from, to, 0.3f); }, to, 1.0f, true},
        {"receive", [&](GMCard* c) { c->runEffectReceiverCard(from, to, 0.3f); }, to, kScaleCardsPhom, false},
        {"sort", [&](GMCard* c) { c->runEffectSortCard(0.2f); }, rest, kScaleCardsPhom, true},
        {"sort played", [&](GMCard* c) { c->me_runEffectSortCardFire(0.2f, 0.1f); }, rest, kScaleCardsPhom, true},
        {"sort hand", [&](GMCard* c) { c->me_runEffectSortCardHand(0.2f); }, rest, 1.0f, true},
        {"binh guest", [&](GMCard* c) { c->binh_distributeCardGuest(from, 0.1f, 0.2f); }, rest, 0.65f, true},
        {"binh me", [&](GMCard* c) { c->binh_distributeCardMe(from, 0.1f, 0.2f); }, rest, 1.0f, true},
        {"binh compare", [&](GMCard* c) { c->binh_CompareChi(0.1f, 0.2f); }, rest, 0.85f, true},
        {"binh guest turn", [&](GMCard* c) { c->binh_distributeCardGuest_Rolation(0.2f); }, rest, 0.65f, true},
        {"binh compare turn", [&](GMCard* c) { c->binh_CompareChi_Rolation(to, 0.2f); }, to, 0.85f, true},
    };
    // Each effect gets its own card, so nothing left by one can change the outcome of the next.
    for (const Case& c : cases) {
        GMCard* moved = GMCard::create();
        scene->addChild(moved);
        moved->setIndexHidden(9);
        // A scale unlike any expected end value proves that the effect sets the scale itself.
        moved->setScale(0.8f);
        moved->setGMDefautlPos(rest);
        moved->setReadyFire(true);
        // The case is recognised by its name, so renaming it means changing this line too. Making
        // a std::string compares the characters rather than two pointers.
        const bool firePlay = std::string(c.name) == "sort played";
        // A selected card comes to rest kReadyRaise above its default place, so that place is
        // lowered by the same amount to end at rest. Sorting played cards clears the selection and
        // adds no raise.
        if (!firePlay) moved->setGMDefautlPos(rest - eng::Vec2(0, GMCard::kReadyRaise));
        c.run(moved);
        // Longer than every delay and duration in the table, the longest being 0.1 + 0.3, so each
        // effect has finished.
        harness.advance(1.0);
        EXPECT_EQ(moved->getPosition(), c.position) << c.name;
        EXPECT_FLOAT_EQ(moved->getScale(), c.scale) << c.name;
        EXPECT_EQ(moved->isVisible(), c.visible) << c.name;
        // No action may be left over to move the card again later.
        EXPECT_EQ(moved->getNumberOfRunningActions(), 0u) << c.name;
        if (firePlay) {
            EXPECT_FALSE(moved->getReadyFire());
        }
    }
}

TEST_F(Card, DealToMeShowsTheFaceAtOnce)
{
    card->setIndexHidden(9);
    card->runEffectdistributeForMe(eng::Vec2(0, 0), eng::Vec2(10, 10), 0.5f, 0.2f);
    EXPECT_TRUE(card->isFaceShown());
    // The card jumps to its starting point when the effect is called, before the delay begins.
    EXPECT_EQ(card->getPosition(), eng::Vec2(0, 0));
    // 0.3 seconds is still inside the 0.5 second delay.
    harness.advance(0.3);
    EXPECT_EQ(card->getPosition(), eng::Vec2(0, 0)) << "still waiting out the delay";
}

TEST_F(Card, BinhMovesCarryTheirTags)
{
    card->binh_distributeCardGuest(eng::Vec2(0, 0), 0.1f, 0.2f);
    // No time is advanced in this test: the tagged action can be found as soon as the call
    // returns.
    EXPECT_NE(card->getActionByTag(GMCard::kTagBinhDistribute), nullptr);
    card->binh_CompareChi(0.1f, 0.2f);
    EXPECT_EQ(card->getActionByTag(GMCard::kTagBinhDistribute), nullptr) << "each effect stops the last";
    EXPECT_NE(card->getActionByTag(GMCard::kTagBinhCompare), nullptr);
}

TEST_F(Card, BoundingBoxIsTheFaceAroundTheOriginInTheWorld)
{
    eng::Node* holder = eng::Node::create();
    holder->setPosition(200, 100);
    holder->setScale(0.5f);
    scene->addChild(holder);
    GMCard* held = GMCard::create();
    held->setPosition(40, 20);
    holder->addChild(held);
    // The face gets its size from the index, and without one the box would have no width.
    held->setIndex(1);
    const eng::Size face = held->getGMContentSize();
    const eng::Rect box = held->getBoundingBox();
    EXPECT_FLOAT_EQ(box.size.width, face.width * 0.5f);
    EXPECT_FLOAT_EQ(box.size.height, face.height * 0.5f);
    // The card's own offset is halved by the holder's scale: 200 + 40 * 0.5 = 220, and in y 100 +
    // 20 * 0.5 = 110. The box is centred on that point instead of starting there.
    EXPECT_FLOAT_EQ(box.getMidX(), 220.0f);
    EXPECT_FLOAT_EQ(box.getMidY(), 110.0f);
    EXPECT_EQ(held->getGMWorldPos(), eng::Vec2(220, 110));
}

}  // namespace
