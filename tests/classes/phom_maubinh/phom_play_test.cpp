// A Phom deal at the table (table 77, own id 22, alice 11, carol 33): the deal and the turns, the
// local player's draw, take and discard, lay-downs and sends of other seats, the end of the game and
// the reset, and the faults mended in the turn flow.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/phom_maubinh/GMButtonPhom.h"
#include "Classes/phom_maubinh/GMPhomScene.h"
#include "Classes/phom_maubinh/GMPhomUser.h"
#include "Classes/tables/GMCard.h"
#include "engine/platform/UserDefault.h"
#include "engine/text/Label.h"
#include "support/TableHarness.h"
#include "tests/classes/phom_maubinh/PhomTableFixture.h"

#include <gtest/gtest.h>

namespace {

using testsupport::fields;
using testsupport::parts;
using testsupport::records;
using testsupport::SentRequest;
using testsupport::TableHarness;
using Btn = GMPhomScene::Btn;

// Feeds hand-written server messages to the table scene through table.give and checks the seats,
// buttons, cards and requests that follow, with no server running. waiting() and inDeal() write
// one player's record, dealToMe() seats two players and deals, and dealAndDiscardKingOfHearts()
// goes one turn further; most tests start from one of these. giveMe() and layMeldFor() change the
// scene's cards directly where a message would take a longer game. A tap sends a request, and the
// test then plays the server's reply itself. Time is moved by hand, so checks can sit just before
// or after a delayed step.
std::string waiting(const std::string& id, const std::string& name)
{
    return fields({id, name, "", "5000", "0", "1", "0"});
}
// Same start as waiting() but with 0 in the sixth field, followed by three '#'-joined card lists.
// The first is the discard pile, oldest card first, and the last is the laid meld.
std::string inDeal(const std::string& id, const std::string& name, const std::string& fire, const std::string& eat = "",
                   const std::string& phom = "")
{
    return fields({id, name, "", "5000", "0", "0", "0", fire, eat, phom});
}

// The own ten cards: 2S 3S 4S (a run), 9C 9D (a pair), and loose cards.
const char* const kOwnCards = "2#3#4#22#35#7#46#13#30#51";

class PhomPlay : public PhomTableFixture
{
protected:
    GMButtonPhom* button(Btn b) const { return scene->getButton(b); }
    // The local player and alice seated, then the deal with the local player starting.
    void dealToMe()
    {
        // The players are seated first, because the deal message names them only by id.
        table.give(CMD_TABLE_INFO, parts({fields({"77", "1000", "0", "4", "", "3", "1", "0", "1"}),
                                          records({waiting("22", "player22"), waiting("11", "alice")}), "0"}));
        // The first field is the player who starts, here the local one, so his list has ten cards.
        // The last field lists the ids in the deal.
        table.give(CMD_DEAL_CARDS, fields({"22", kOwnCards, "0", "22#11"}));
    }
    // Puts a meld on a seat as if it had been laid down. The cards stay in the order given,
    // whereas a lay-down message sorts them, so pass them in ascending order.
    static void layMeldFor(GMPhomUser* seat, std::initializer_list<int> cards)
    {
        GMCards meld;
        for (int index : cards) {
            GMCard* c = seat->getCardFreedom();
            c->setIndex(index);
            meld.pushBack(c);
        }
        seat->getPhomHa().push_back(meld);
    }
    // A card put straight into the local hand.
    void giveMe(int index)
    {
        GMCard* card = seatOf(22)->getCardFreedom();
        card->setIndex(index);
        seatOf(22)->pushbackCardHand(card);
        scene->getHandList().pushBack(card);
    }
    // The deal, then the local player discards KH and the turn passes to alice.
    void dealAndDiscardKingOfHearts()
    {
        dealToMe();
        // The turn and its buttons come only after the dealing, a little over a second later.
        table.harness.advance(1.05);
        scene->doTouchCardFire(seatOf(22)->me_FindCardHand(51));
        table.tapNode(button(Btn::Fire));
        // Stands for the server's reply to the tap: the card discarded and the id of the player
        // whose turn is next.
        table.give(CMD_PLAY_CARDS, fields({"51", "11"}));
    }
    // Keeps the order of the cards, unlike a multiset, as the order in a pile matters.
    std::vector<int> indexes(const GMCards& cards) const
    {
        std::vector<int> out;
        for (GMCard* c : cards) out.push_back(c->getIndex());
        return out;
    }

};

TEST_F(PhomPlay, TheDealStartsTheOwnTurnWithTheDiscard)
{
    dealToMe();
    // Ten cards for the starter and nine for alice leave 52 - 19 = 33.
    EXPECT_EQ(scene->getDeckCountLabel()->getString(), "33");
    EXPECT_EQ(scene->getHandList().size(), 10u);
    // Touch stays off while the cards are still being dealt.
    EXPECT_FALSE(scene->getIsTouch());
    table.harness.advance(1.05);
    EXPECT_EQ(scene->getCurrentTurnId(), 22);
    EXPECT_TRUE(button(Btn::Fire)->isVisible());
    EXPECT_FALSE(button(Btn::Draw)->isVisible());
    EXPECT_FALSE(button(Btn::Fire)->getTouchAble()) << "no card chosen yet";

    // A tapped card and Discard.
    GMCard* card = seatOf(22)->me_FindCardHand(51);
    ASSERT_NE(card, nullptr);
    scene->doTouchCardFire(card);
    EXPECT_TRUE(button(Btn::Fire)->getTouchAble());
    table.tapNode(button(Btn::Fire));
    // The request carries table 77 and card 51. The checks on hand and pile come after the reply
    // that follows.
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1104", {"4", "77", "51"}}}));

    table.give(CMD_PLAY_CARDS, fields({"51", "11"}));
    EXPECT_EQ(indexes(seatOf(22)->getCardsFire()), (std::vector<int>{51}));
    EXPECT_EQ(seatOf(22)->getCardsHand().size(), 9u);
    EXPECT_EQ(scene->getCurrentTurnId(), 11);
    EXPECT_FALSE(button(Btn::Fire)->isVisible());
}

TEST_F(PhomPlay, AfterAlicesDiscardTheLocalPlayerDrawsOrTakes)
{
    dealAndDiscardKingOfHearts();
    // Reading the requests also empties the list, so the check after the draw sees that request
    // alone.
    table.sent();

    // Alice discards 5S, which makes 2S-5S: it may be taken.
    table.give(CMD_PLAY_CARDS, fields({"5", "22"}));
    EXPECT_TRUE(button(Btn::Draw)->isVisible());
    EXPECT_TRUE(scene->getArrowBocBai()->isVisible());
    EXPECT_TRUE(button(Btn::Eat)->isVisible());
    // The mark is set as soon as the card can be taken, before the player has chosen to take it.
    EXPECT_TRUE(scene->getLastDiscard()->getEated());

    table.tapNode(button(Btn::Draw));
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1125", {"77"}}}));
    table.give(CMD_PHOM_DRAW_CARD, fields({"44", "0"}));
    // The count goes from 33 to 32; the discards before it did not touch the deck.
    EXPECT_EQ(scene->getDeckCountLabel()->getString(), "32");
    GMCard* drawn = seatOf(22)->me_FindCardHand(44);
    ASSERT_NE(drawn, nullptr);
    // After the discard nine cards fill places 0 to 8, so the drawn card goes to place 9, the
    // tenth.
    EXPECT_EQ(drawn->getGMDefautlPos(), GMLogicPhom2::getInstance()->me_getDefaultPosCardByIndex(9));
    table.harness.advance(0.5);
    EXPECT_TRUE(button(Btn::Fire)->isVisible());
    EXPECT_FALSE(button(Btn::Draw)->isVisible());
}

TEST_F(PhomPlay, ACardNotInTheDeckIsNotDrawn)
{
    dealToMe();
    table.harness.advance(1.05);
    // Card indexes run from 1 to 52, so 99 must be refused with a log line and leave the ten cards
    // alone.
    table.give(CMD_PHOM_DRAW_CARD, fields({"99", "0"}));
    EXPECT_EQ(seatOf(22)->getCardsHand().size(), 10u);
    EXPECT_TRUE(table.harness.logContains("drawn card 99 is no card"));
}

TEST_F(PhomPlay, TheDealSnapshotRestoresTheTurn)
{
    // The 1 in the third header field, 0 in dealToMe(), comes with a deal in progress, and 11
    // names the turn. The local player only waits, so the turn goes between alice and carol. Carol
    // therefore played before alice, and the end of her list, 32, is the last discard.
    table.give(CMD_TABLE_INFO,
               parts({fields({"77", "1000", "1", "4", "", "3", "1", "0", "1", "0", "11", "20", "0"}),
                      records({inDeal("11", "alice", "5#18", "", "1#14#27"), inDeal("33", "carol", "6#19#32"),
                               waiting("22", "player22")}),
                      "0"}));
    ASSERT_NE(scene->getLastDiscard(), nullptr);
    EXPECT_EQ(scene->getLastDiscard()->getIndex(), 32) << "carol, before alice, discarded last";
    EXPECT_EQ(scene->getCurrentTurnId(), 11);
}

TEST_F(PhomPlay, LayDownAfterARejoinLandsOnTheSeatItNames)
{
    const std::string head = fields({"1", "1000", "3", "1", "0", "1", "0", "20", "2#3#4#9#22", "0", "77", "4"});
    table.give(CMD_RECONNECT_TABLE,
               parts({head, records({inDeal("11", "alice", "5#18"), inDeal("33", "carol", "6"),
                                     inDeal("22", "player22", "7")})}));
    // The message names carol while the turn belongs to someone else. The id in the message
    // decides where the meld goes, and the mismatch is only logged.
    table.give(CMD_PHOM_LAY_DOWN, fields({"33", "40#41#42", "0", "0"}));
    ASSERT_EQ(seatOf(33)->getPhomHa().size(), 1u);
    EXPECT_TRUE(seatOf(11)->getPhomHa().empty());
    EXPECT_TRUE(table.harness.logContains("lay-down of 33 while the turn is"));
}

TEST_F(PhomPlay, SendsKeepTheTargetIdWhole)
{
    dealToMe();
    table.harness.advance(1.05);
    GMPhomUser* alice = seatOf(11);
    // Above 2147483647, the limit of a 32-bit int, yet exact in a double. The request must also
    // write it out in full digits and not as 3e+09.
    const double bigId = 3e9;
    // From here seatOf(11) no longer finds alice, which is why her seat was fetched first.
    alice->getGMUserData().userId = bigId;
    // Alice has laid 5C 6C 7C; the local player gets 4C, which fits in front of it.
    layMeldFor(alice, {18, 19, 20});
    giveMe(17);
    // Works out which hand cards fit a laid meld and stores them in the send plan, which the
    // button then sends.
    scene->doShowBtnGuiBai();
    ASSERT_EQ(scene->getSendPlan().size(), 1u);
    EXPECT_EQ(scene->getSendPlan()[0].targetId, bigId);
    table.tapNode(button(Btn::GuiPhom));
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1128", {"77", "3000000000", "17", "0"}}}));
}

TEST_F(PhomPlay, ASendThatFitsNowhereIsRefusedWhole)
{
    dealToMe();
    table.harness.advance(1.05);
    GMPhomUser* alice = seatOf(11);
    layMeldFor(alice, {18, 19, 20});
    giveMe(17);
    scene->doShowBtnGuiBai();
    // Add a card that fits nowhere to the selection.
    scene->doTouchCardGuiPhom(seatOf(22)->me_FindCardHand(13));
    // Card 17 alone would be sent, as the test before shows. With 13, the king of spades, also
    // chosen, the whole send is refused and no request leaves, not even for 17.
    table.tapNode(button(Btn::GuiPhom));
    EXPECT_EQ(table.toast(), GMCommon::getInstance()->getStringforKey("do_not_guiphom"));
    EXPECT_TRUE(table.sent().empty());
}

TEST_F(PhomPlay, EndOfGameThenTheReset)
{
    dealToMe();
    table.harness.advance(1.05);
    // Carol arrives during the deal and waits in a free seat.
    table.give(CMD_USER_SIT_DOWN, fields({"33", "carol", "", "5000", "0", "0"}));
    ASSERT_TRUE(seatOf(33)->getGMUserData().waiting);
    // In each row the fourth field is the change in money and the fifth the new amount. The seat
    // takes the fifth, so alice's -50 is shown as 0 and is not worked out from her 5000.
    table.give(CMD_END_GAME, parts({fields({"22", "0", "22", "0"}),
                                    records({fields({"22", "1", "", "2000", "7000", "0", "0"}),
                                             fields({"11", "2", "9#10", "-2000", "-50", "0", "0"})}),
                                    "0"}));
    EXPECT_TRUE(scene->getEndDisplay());
    EXPECT_EQ(seatOf(11)->getGMUserData().money, 0) << "negative money shows 0";
    EXPECT_EQ(seatOf(11)->getCardsHand().size(), 2u) << "alice's remaining cards are shown";
    EXPECT_FALSE(button(Btn::Fire)->isVisible());
    // The two steps bracket the reset: the result still stands at 5.4 seconds and is gone by 5.6.
    table.harness.advance(5.4);
    EXPECT_TRUE(scene->getEndDisplay());
    table.harness.advance(0.2);
    EXPECT_FALSE(scene->getEndDisplay());
    EXPECT_TRUE(scene->getHandList().empty());
    EXPECT_FALSE(scene->getDeckCard()->isVisible());
    // Carol stays at the table through the reset and is counted with the other two.
    EXPECT_EQ(scene->getNumberUser(), 3);
}

TEST_F(PhomPlay, AWatcherWithNoFreeSeatIsDroppedAtTheReset)
{
    // Five records for four seats: the first four sit down and erin is left over as a watcher.
    table.give(CMD_TABLE_INFO, parts({fields({"77", "1000", "0", "4", "", "3", "1", "0", "1"}),
                                      records({waiting("22", "player22"), waiting("11", "alice"), waiting("33", "carol"),
                                               waiting("44", "dave"), waiting("55", "erin")}),
                                      "0"}));
    ASSERT_EQ(scene->getObservers().size(), 1u);
    table.give(CMD_END_GAME, parts({fields({"22", "0", "22", "0"}), records({fields({"22", "1", "", "0", "5000", "0", "0"})}), "0"}));
    // Past the reset, where watchers are given free seats. None of the four has left, so erin is
    // removed and logged.
    table.harness.advance(5.6);
    EXPECT_TRUE(scene->getObservers().empty());
    EXPECT_EQ(seatOf(55), nullptr);
    EXPECT_TRUE(table.harness.logContains("no free seat for watcher erin"));
}

}  // namespace

namespace {

TEST_F(PhomPlay, ASingleRowGetsTheLastPlaceAndNoLight)
{
    dealToMe();
    table.harness.advance(1.05);
    // A lone row is first and last at once, and its second field even says 1. The picture for the
    // last place is expected all the same, without the winner's light.
    table.give(CMD_END_GAME, parts({fields({"11", "0", "22", "0"}), records({fields({"22", "1", "2#3", "0", "5000", "0", "0"})}), "0"}));
    eng::Node* effects = seatOf(22)->getRootNodeEffects();
    EXPECT_NE(effects->getChildByName("phom_bet.png"), nullptr);
    EXPECT_EQ(table.harness.findByName("phom_light_effect.png"), nullptr);
}

TEST_F(PhomPlay, OtherSeatsMeldsAndSends)
{
    dealAndDiscardKingOfHearts();
    GMPhomUser* alice = seatOf(11);
    // The cards arrive out of order as 20, 18, 19, that is 7C 5C 6C.
    table.give(CMD_PHOM_LAY_DOWN, fields({"11", "20#18#19", "0", "0"}));
    ASSERT_EQ(alice->getPhomHa().size(), 1u);
    EXPECT_EQ(alice->getPhomHa()[0][0]->getIndex(), 18) << "a meld's cards are sorted";
    // A send onto a meld index alice does not have hides the card.
    table.give(CMD_PHOM_LAY_OFF, fields({"11", "21", "3"}));
    EXPECT_EQ(alice->getPhomHa()[0].size(), 3u);
    // 21 is 8C, which extends 5C 6C 7C at the end, so it lands in place 3 and carries the mark of
    // a sent card.
    table.give(CMD_PHOM_LAY_OFF, fields({"11", "21", "0"}));
    EXPECT_EQ(alice->getPhomHa()[0].size(), 4u);
    EXPECT_TRUE(alice->getPhomHa()[0][3]->getCardDuocGui());
}

}  // namespace

namespace {

TEST_F(PhomPlay, RestoringATurnEvensTheDiscardPiles)
{
    // Turn order alice, carol, dave with piles 3, 1, 1; alice's turn, so dave played last.
    table.give(CMD_TABLE_INFO,
               parts({fields({"77", "1000", "1", "4", "", "3", "1", "0", "1", "0", "11", "20", "0"}),
                      records({inDeal("11", "alice", "1#2#3"), inDeal("33", "carol", "4"), inDeal("44", "dave", "5"),
                               waiting("22", "player22")}),
                      "0"}));
    // Five discards among three players make one full round and two more. Alice is next, so the
    // extra two belong to carol and dave, who played after her last turn: 1, 2 and 2 in place of
    // 3, 1 and 1.
    EXPECT_EQ(seatOf(11)->sizeOfCardsFire(), 1);
    EXPECT_EQ(seatOf(33)->sizeOfCardsFire(), 2);
    EXPECT_EQ(seatOf(44)->sizeOfCardsFire(), 2);
}

}  // namespace

namespace {

TEST_F(PhomPlay, TakingTheLastCardMovesMoneyAndShowsAnCayChot)
{
    dealAndDiscardKingOfHearts();
    table.give(CMD_PLAY_CARDS, fields({"5", "22"}));
    ASSERT_TRUE(button(Btn::Eat)->isVisible());
    table.tapNode(button(Btn::Eat));
    // The requests were not read after the discard, so both the discard and the take are in the
    // list.
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1104", {"4", "77", "51"}}, {"1126", {"77"}}}));

    table.give(CMD_PHOM_TAKE_CARD, fields({"0", "1", "2000", "2000"}));
    GMPhomUser* me = seatOf(22);
    GMCard* taken = me->me_FindCardHand(5);
    ASSERT_NE(taken, nullptr);
    EXPECT_TRUE(taken->getEated());
    // Alice lost her discard; the pile rule then hands her the local player's one.
    ASSERT_EQ(seatOf(11)->getCardsFire().size(), 1u);
    // The take leaves one discard on the table. The local player is now to discard, so alice
    // counts as the last to have played and the pile rule gives card 51 to her.
    EXPECT_EQ(seatOf(11)->getCardsFire()[0]->getIndex(), 51);
    EXPECT_TRUE(me->getCardsFire().empty());
    eng::Node* picture = me->getRootNodeEffects()->getChildByName("phom_ancaychot.png");
    ASSERT_NE(picture, nullptr);
    const eng::Vec2 at = me->getRootNodeEffects()->convertToWorldSpace(picture->getPosition());
    // The picture's position is relative to the seat's effects node, so it is converted before
    // being compared with a point on the screen.
    EXPECT_TRUE(at.fuzzyEquals(eng::Vec2(640.0f, 385.0f), 0.5f));
    // A money label on each seat: the taker's and the giver's.
    EXPECT_EQ(me->getRootNodeEffects()->getChildrenCount(), 2u);
    EXPECT_EQ(seatOf(11)->getRootNodeEffects()->getChildrenCount(), 1u);
}

}  // namespace
