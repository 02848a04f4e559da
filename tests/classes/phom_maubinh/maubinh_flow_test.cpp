// The Mau Binh game flow at the table (table 77, own id 22, alice 11, carol 33, dave 44): the deal
// and its countdown, arranging by dragging with the live descriptions and the fouled warning, sort
// done, re-sort and the announcement, the comparison's pacing and results, the scoop, the end of
// game and the clearing, and the faults mended in what the server sends.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/phom_maubinh/GMMauBinhScene.h"
#include "Classes/phom_maubinh/GMMauBinhUser.h"
#include "Classes/tables/GMCard.h"
#include "Classes/ui/GMButtonFrame.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Layout.h"
#include "support/TableHarness.h"
#include "tests/classes/phom_maubinh/MauBinhTableFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

using testsupport::fields;
using testsupport::parts;
using testsupport::records;
using testsupport::SentRequest;

// The own hand in deal order (chi 1, chi 2, chi 3): A♠ A♣ A♦ 2♠ 3♠ | K♠ Q♣ 9♦ 7♥ 5♣ | 4♥ 6♦ 8♣.
// Three aces at the back, king high in the middle, eight high in front: not fouled. A♦ for 8♣
// fouls it (the front then holds an ace over the middle's king).
const std::string kHand = "1#14#27#2#3#13#25#35#46#18#43#32#21";

// Joins card indices with # in the order given, the same form the deal message and the sort-done
// request use, so its result can be compared directly with a hand string. An empty list gives an
// empty string, and the separator is written only once something precedes it.
std::string cardsOf(const GMMauBinhUser::CardList& cards)
{
    std::string out;
    for (const GMCard* c : cards) out += (out.empty() ? "" : "#") + std::to_string(c->getIndex());
    return out;
}

// Turns a hand string into an order-free collection, for checks where a card may have moved
// between chis. A multiset keeps duplicates, so a hand that repeats one card and loses another
// still differs from the dealt one, and "1#14#14" does not equal "1#14".
std::multiset<std::string> cardSet(const std::string& text)
{
    std::multiset<std::string> out;
    for (const std::string& c : GMCommon::splitString(text, "#")) out.insert(c);
    return out;
}

// Adds the deal, drag and comparison steps that the tests share on top of the table fixture.
// Messages nest three levels: parts hold records, and records hold fields. Reading table.sent()
// also empties the list of requests, which is why several tests call it once and drop the result
// before the step they check.
class MauBinhFlow : public MauBinhTableFixture
{
protected:
    void seatTwo() { snapshot({player("11", "alice", true), player("22", "player22", true)}); }
    void seatFour()
    {
        snapshot({player("11", "alice", true), player("22", "player22", true), player("33", "carol", true),
                  player("44", "dave", true)});
    }
    // Deals to the seats named in ids, where the own id comes first in all the calls here. The
    // time is cast to a 64-bit integer before it is written, so only finite values may pass
    // through this helper; the NaN case below sends its message directly instead.
    void dealHand(const std::string& hand, const std::string& ids = "22#11", double ms = 65000)
    {
        table.give(CMD_START_GAME, fields({hand, std::to_string(int64_t(ms)), "0", ids}));
        // The countdown keeps running during these two seconds, so a test with a short time has
        // that much less left when this returns.
        table.harness.advance(2.0);  // the deal lands and the arrangement opens
    }
    // Finds a card of the own hand by index, in whichever chi it lies now. It gives nullptr when
    // the hand lacks the card, so check the result before a drag. The pointers stay usable after a
    // swap, because a swap moves the same card objects between chis.
    GMCard* card(int index) const
    {
        for (GMCard* c : scene->getUserMe()->getAllCards())
            if (c->getIndex() == index) return c;
        return nullptr;
    }
    // Plays a whole touch from the card's present position to the target. The wait at the end lets
    // the swap or the return home finish, so positions read afterwards are those at rest.
    void drag(GMCard* from, const eng::Vec2& to)
    {
        table.harness.touchDown(from->getGMWorldPos());
        table.harness.touchMove(to);
        table.harness.touchUp(to);
        table.harness.advance(0.3);
    }
    // One player's group of "121006": id, status, chi type, cards, chi; then opponent, money, chi.
    static std::string group(const std::string& id, int status, int type, const std::string& cards, int chi,
                             const std::vector<std::pair<std::string, std::string>>& against)
    {
        std::vector<std::string> rows = {fields({id, std::to_string(status), std::to_string(type), cards,
                                                 std::to_string(chi)})};
        for (const auto& [opponent, money] : against) rows.push_back(fields({opponent, money, std::to_string(chi)}));
        return records(rows);
    }
    void compare(std::initializer_list<std::string> groups) { table.give(CMD_BINH_COMPARE, parts(groups)); }
    // Reads the chi result shown at a seat. An empty string means that no such label hangs there,
    // which lets a test check that a result is absent as well as what it says.
    std::string chiWinOf(GMMauBinhUser* seat) const
    {
        auto* label = dynamic_cast<eng::Label*>(seat->getRootNodeEffect()->getChildByName("showChiWin"));
        return label ? label->getString() : "";
    }
};

// Looks at two moments: right after the message, when the overlay is up and the countdown is set
// but its holder and the sort button are still hidden, and 1.6 s later, when the cards lie and the
// controls appear. Description 1 belongs to the five-card back and description 3 to the front.
TEST_F(MauBinhFlow, TheDealOpensTheArrangementUnderACountdown)
{
    seatTwo();
    table.give(CMD_START_GAME, fields({kHand, "65000", "0", "22#11"}));
    EXPECT_EQ(scene->getTimeLabel()->getString(), "60");
    EXPECT_FLOAT_EQ(scene->getTimeRing()->getPercentage(), 100);
    EXPECT_TRUE(scene->getOverlay()->isVisible());
    EXPECT_FALSE(scene->getBtnSortDone()->isVisible());
    EXPECT_FALSE(scene->getTimeHolder()->isVisible());
    table.harness.advance(1.6);
    EXPECT_TRUE(scene->getDescBox()->isVisible());
    EXPECT_TRUE(scene->getBtnSortDone()->isVisible());
    EXPECT_TRUE(scene->getBtnBaoBinh()->isVisible());
    EXPECT_TRUE(scene->getTimeHolder()->isVisible());
    EXPECT_EQ(scene->getUserMe()->getAllCards().size(), 13u);
    EXPECT_EQ(seatOf(11)->getAllCards().size(), 13u);
    EXPECT_EQ(scene->getDescLabel(1)->getString(), "1. " + text("MauBinh_Chi4"));
    EXPECT_EQ(scene->getDescLabel(3)->getString(), "3. " + text("MauBinh_Chi1"));
}

// Five seconds are held back from the server's time: 30000 ms gives 30 - 5 = 25, and 65000 ms
// gives 60. Negative and NaN times give no countdown, and a huge value is clamped to the largest
// int rather than overflowing the conversion.
TEST_F(MauBinhFlow, CountdownTimesAndTheirFaults)
{
    struct Case
    {
        double ms;
        int seconds;  // 0: no countdown
    };
    const Case cases[] = {{30000, 25}, {65000, 60}, {-1, 0}, {std::numeric_limits<double>::quiet_NaN(), 0},
                          {1e300, std::numeric_limits<int>::max()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(GMMauBinhScene::countdownSeconds(c.ms), c.seconds);
    }
    seatTwo();
    table.give(CMD_START_GAME, fields({kHand, "30000", "0", "22#11"}));
    EXPECT_EQ(scene->getTimeLabel()->getString(), "25");
    // The ring is a share of 60 seconds cut to a whole percent: 25 / 60 is 41.67, shown as 41.
    EXPECT_FLOAT_EQ(scene->getTimeRing()->getPercentage(), 41);
    // The first deal's countdown has to go before the second message, or its visible holder would
    // hide what the NaN time does.
    scene->onReset();
    table.give(CMD_START_GAME, fields({kHand, "nan", "0", "22#11"}));
    table.harness.advance(1.6);
    EXPECT_FALSE(scene->getTimeHolder()->isVisible());
}

// With no opponent in the id list no cards are laid out and the overlay stays away, yet the game
// counts as running and the hand string is kept. The wait matches the one after which a normal
// deal shows its controls, so the empty seat is not merely a deal still on its way.
TEST_F(MauBinhFlow, ADealWithOneIdOnlyStoresTheCardsAndStartsTheCountdown)
{
    seatTwo();
    table.give(CMD_START_GAME, fields({kHand, "65000", "0", "22"}));
    table.harness.advance(1.6);
    EXPECT_TRUE(scene->mIsPlaying);
    EXPECT_EQ(scene->getOwnCards(), kHand);
    EXPECT_TRUE(scene->getTimeHolder()->isVisible());
    EXPECT_TRUE(scene->getUserMe()->getAllCards().empty());
    EXPECT_FALSE(scene->getOverlay()->isVisible());
}

TEST_F(MauBinhFlow, DraggingSwapsCardsAndTheFouledWarningFollows)
{
    seatTwo();
    dealHand(kHand);
    GMCard* aceOfDiamonds = card(27);
    GMCard* eightOfClubs = card(21);
    ASSERT_TRUE(aceOfDiamonds && eightOfClubs);
    EXPECT_FALSE(scene->getFouledWarning()->isVisible());
    drag(aceOfDiamonds, eightOfClubs->getGMWorldPos());
    GMMauBinhUser* me = scene->getUserMe();
    EXPECT_TRUE(me->GetChi1Cards().contains(eightOfClubs));
    EXPECT_TRUE(me->GetChi3Cards().contains(aceOfDiamonds));
    EXPECT_TRUE(scene->getFouled());
    EXPECT_TRUE(scene->getFouledWarning()->isVisible());
    // With A♦ gone the back holds A♠ A♣ 8♣ 2♠ 3♠, so its description falls from three of a kind to
    // a pair.
    EXPECT_EQ(scene->getDescLabel(1)->getString(), "1. " + text("MauBinh_Chi2"));
    // The swap back hides the warning.
    drag(aceOfDiamonds, eightOfClubs->getGMWorldPos());
    EXPECT_TRUE(me->GetChi1Cards().contains(aceOfDiamonds));
    EXPECT_FALSE(scene->getFouledWarning()->isVisible());
    EXPECT_EQ(scene->getDescLabel(1)->getString(), "1. " + text("MauBinh_Chi4"));

    // Dropped where no card lies, a card goes back to its place.
    GMCard* king = card(13);
    // Position and card order are both noted before the drag, because a card could return to the
    // right spot on screen while the chi lists behind it had changed.
    const eng::Vec2 rest = king->getGMWorldPos();
    const std::string before = cardsOf(me->getAllCards());
    drag(king, eng::Vec2(60, 700));
    EXPECT_NEAR(king->getGMWorldPos().x, rest.x, 0.5);
    EXPECT_NEAR(king->getGMWorldPos().y, rest.y, 0.5);
    EXPECT_EQ(cardsOf(me->getAllCards()), before);
    EXPECT_EQ(scene->getPickedCard(), nullptr);
    EXPECT_EQ(scene->getDropTarget(), nullptr);
}

// Sort done and re-sort share the code 1245 and differ only in their fields: the table id with
// thirteen cards reports an arrangement, the table id alone takes it back. The touch flag and the
// overlay must follow each step, since dragging is allowed only while the arrangement is open.
TEST_F(MauBinhFlow, SortDoneReSortAndTheServersArrangement)
{
    seatTwo();
    dealHand(kHand);
    table.sent();
    scene->cbBtnSortDone();
    std::vector<SentRequest> sent = table.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, "1245");
    ASSERT_EQ(sent[0].fields.size(), 2u);
    EXPECT_EQ(sent[0].fields[0], "77");
    EXPECT_EQ(cardSet(sent[0].fields[1]), cardSet(kHand));
    EXPECT_EQ(sent[0].fields[1], cardsOf(scene->getUserMe()->getAllCards())) << "chi 1, chi 2, chi 3 in order";
    EXPECT_FALSE(scene->getOverlay()->isVisible());
    EXPECT_TRUE(scene->getBtnReSort()->isVisible());
    EXPECT_FALSE(scene->getIsTouch());

    scene->cbBtnReSort();
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1245", {"77"}}}));
    EXPECT_TRUE(scene->getOverlay()->isVisible());
    EXPECT_TRUE(scene->getDescBox()->isVisible());
    EXPECT_TRUE(scene->getIsTouch());

    // The server's copy closes the hand at the seat.
    table.give(CMD_FINISH_ARRANGE, fields({"22", "0", kHand}));
    EXPECT_EQ(scene->getOwnCards(), kHand);
    // Another player's state shows as that seat's sorting text.
    table.give(CMD_FINISH_ARRANGE, fields({"11", "1"}));
    table.harness.advance(0.2);
    EXPECT_TRUE(seatOf(11)->getSortingLabel()->isVisible());
}

// A time of 8000 ms leaves 8 - 5 = 3 seconds, part of which the deal helper uses up. The 3.5 s
// wait therefore passes the end with the king still held. The picked card must be let go, exactly
// one arrangement sent, and re-sort not offered, as no time remains for it.
TEST_F(MauBinhFlow, TheCountdownsEndSendsTheArrangementEvenMidDrag)
{
    seatTwo();
    dealHand(kHand, "22#11", 8000);  // a countdown of 3 s
    table.sent();
    GMCard* king = card(13);
    table.harness.touchDown(king->getGMWorldPos());
    table.harness.touchMove(eng::Vec2(300, 300));
    table.harness.advance(3.5);
    std::vector<SentRequest> sent = table.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, "1245");
    EXPECT_EQ(sent[0].fields.size(), 2u);
    EXPECT_EQ(scene->getPickedCard(), nullptr);
    EXPECT_FALSE(scene->getBtnReSort()->isVisible());
    // The finger lifts after the scene has already dropped the card, so this release must cope
    // with having no picked card.
    table.harness.touchUp(eng::Vec2(300, 300));
}

// The request carries the table id, the flag 1 and the whole hand. The declared flag stays set
// after the refusal, and that keeps the button hidden when sort done and re-sort open the
// arrangement again.
TEST_F(MauBinhFlow, TheAnnouncementAndItsRefusal)
{
    seatTwo();
    dealHand(kHand);
    table.sent();
    scene->cbBtnBaoBinh();
    std::vector<SentRequest> sent = table.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, "121005");
    ASSERT_EQ(sent[0].fields.size(), 3u);
    EXPECT_EQ(sent[0].fields[0], "77");
    EXPECT_EQ(sent[0].fields[1], "1");
    EXPECT_EQ(cardSet(sent[0].fields[2]), cardSet(kHand));
    table.give(CMD_BINH_DECLARE_INSTANT_WIN, "Không phải binh đặc biệt", false);
    EXPECT_EQ(table.toast(), "Không phải binh đặc biệt");
    EXPECT_TRUE(scene->getSpecialDeclared());
    EXPECT_FALSE(scene->getBtnBaoBinh()->isVisible());
    scene->cbBtnSortDone();
    scene->cbBtnReSort();
    EXPECT_FALSE(scene->getBtnBaoBinh()->isVisible()) << "not offered again in this game";
}

// Three cards alone do not make a flush or straight here; the front gets that name when the back
// and middle are both of the same kind. The second hand has 9 to K at the back and 4 to 8 in the
// middle, so A-2-3 in front completes three straights.
TEST_F(MauBinhFlow, TheFrontReadsAsAFlushOrAStraightBesideTwoOfThem)
{
    seatTwo();
    // Club and spade flushes, three low hearts in front.
    dealHand("16#19#21#23#25#2#5#7#9#11#41#43#45");
    EXPECT_EQ(scene->getDescLabel(3)->getString(), "3. " + text("MauBinh_Chi7"));
    EXPECT_FALSE(scene->getFouled());
    scene->onReset();
    // Two straights, A-2-3 in front.
    dealHand("22#36#50#12#26#4#18#32#46#8#27#41#16");
    EXPECT_EQ(scene->getDescLabel(3)->getString(), "3. " + text("MauBinh_Chi5"));
    EXPECT_FALSE(scene->getFouled()) << "the front straight is the lowest, ace first";
}

// The counterpart to the ace-low straight above: without two straights behind it, A-2-3 is not
// lifted to a run and its ace counts high. Replacing A♦ (27) with 4♦ (30) makes the front four
// high, below the middle's king, and the foul disappears. In the flush case the middle is led by
// Q♣ (25), which A♥ (40) beats.
TEST_F(MauBinhFlow, AnAceLedFrontStaysHighUnlessARunRaisesIt)
{
    seatTwo();
    const struct
    {
        const char* what;
        const char* hand;
        bool fouled;
    } cases[] = {
        // Two flushes over 2H 3H AH: the suited front reads as a flush, its ace over the queen.
        {"flushes over suited A-2-3", "39#34#32#30#29#25#22#20#16#15#41#42#40", true},
        // High cards over 2C 3S AD: the ace beats the middle's king.
        {"high cards over A-2-3", "13#38#22#46#4#52#37#35#19#18#15#3#27", true},
        {"high cards over 2-3-4", "13#38#22#46#4#52#37#35#19#18#15#3#30", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dealHand(c.hand);
        EXPECT_EQ(scene->getFouled(), c.fouled);
        scene->onReset();
    }
}

// One message has to rebuild what a deal normally sets up: the seats, the own hand, the open
// arrangement and the rest of the time, where 30000 ms again shows 25. The hand is compared
// without order, so this does not fix how the cards are spread over the chis.
TEST_F(MauBinhFlow, ARejoinWhileArrangingBringsTheArrangementBack)
{
    const std::string head = fields({"1", "1000", "77", "3", "0", "30000", kHand, "4"});
    const std::string players = records({fields({"11", "alice", "5000", "1", "1", "0", "0", ""}),
                                         fields({"22", "player22", "5000", "1", "0", "0", "0", ""})});
    table.give(CMD_RECONNECT_TABLE, parts({head, players}));
    ASSERT_TRUE(scene->getUserMe());
    EXPECT_TRUE(scene->getUserMe()->getGMUserData().inDeal);
    EXPECT_EQ(cardSet(cardsOf(scene->getUserMe()->getAllCards())), cardSet(kHand));
    EXPECT_TRUE(scene->getOverlay()->isVisible());
    EXPECT_TRUE(scene->getBtnSortDone()->isVisible());
    EXPECT_TRUE(scene->getIsTouch());
    EXPECT_EQ(scene->getTimeLabel()->getString(), "25");
    EXPECT_EQ(seatOf(11)->getAllCards().size(), 13u);
}

// The stagger spreads the reveals over the time up to two seconds before the end: step = (T - 2) /
// (n - 1). For four hands this is (5.544 - 2) / 3 = 1.181. For two hands it comes out negative,
// (1.848 - 2) / 1 = -0.152, and a single record would divide by zero, so it gets 0.
TEST_F(MauBinhFlow, ComparisonPacingAndResults)
{
    struct Case
    {
        size_t n;
        float seconds, step;
    };
    for (const Case& c : {Case{1, 1.5f, 0.0f}, Case{2, 1.848f, -0.152f}, Case{3, 3.465f, 0.7325f}, Case{4, 5.544f, 1.181333f}}) {
        SCOPED_TRACE(c.n);
        EXPECT_NEAR(GMMauBinhScene::compareSeconds(c.n), c.seconds, 1e-4);
        if (c.n >= 2) EXPECT_NEAR(GMMauBinhScene::revealStep(c.n), c.step, 1e-4);
        else EXPECT_EQ(GMMauBinhScene::revealStep(c.n), 0.0f) << "one record: no stagger";
    }
    // Chi results: int(sum / bet), 0 for a bet of 0 or less, clamped.
    EXPECT_EQ(GMMauBinhScene::chiUnits(-3e9, 1000), -3000000);
    EXPECT_EQ(GMMauBinhScene::chiUnits(5000, 0), 0);
    EXPECT_EQ(GMMauBinhScene::chiUnits(5000, -10), 0);
    EXPECT_EQ(GMMauBinhScene::chiUnits(1e300, 1), std::numeric_limits<int>::max());

    seatFour();
    dealHand(kHand, "22#11#33#44");
    // The own sum is 1000 + 1000 - 1000 = 1000, which at a bet of 1000 makes one chi. Dave's
    // 3000000000 exceeds a 32-bit int and must become 3000000 chi.
    const std::string five = "1#14#27#2#3";
    compare({group("22", 0, 4, five, 1, {{"11", "1000"}, {"33", "1000"}, {"44", "-1000"}}),
             group("11", 0, 1, "5#6#7#8#10", 1, {{"22", "-1000"}, {"33", "0"}, {"44", "0"}}),
             group("33", 0, 1, "15#16#17#19#20", 1, {{"22", "-1000"}, {"11", "0"}, {"44", "0"}}),
             group("44", 0, 5, "28#29#30#31#33", 1, {{"22", "3000000000"}, {"11", "0"}, {"33", "0"}})});
    EXPECT_TRUE(scene->getCompareFlag());
    auto* banner = dynamic_cast<eng::Sprite*>(scene->getEffects()->getChildByName(GMMauBinhScene::kNameBanner));
    ASSERT_TRUE(banner);
    // The others' chis turn 0, 1.181 and 2.363 s in; results 2 s before the end.
    auto shown = [&](double id) { return seatOf(id)->GetChi1Cards().at(0)->getIndex() > 0; };
    table.harness.advance(0.1);
    EXPECT_TRUE(shown(11));
    EXPECT_FALSE(shown(33));
    table.harness.advance(1.15);
    EXPECT_TRUE(shown(33));
    EXPECT_FALSE(shown(44));
    table.harness.advance(1.2);
    EXPECT_TRUE(shown(44));
    table.harness.advance(1.2);  // 3.65 s: past T - 2
    EXPECT_EQ(chiWinOf(scene->getUserMe()), "+ 1 Chi");
    EXPECT_EQ(chiWinOf(seatOf(11)), "- 1 Chi");
    EXPECT_EQ(chiWinOf(seatOf(44)), "+ 3000000 Chi") << "the amount is read whole, not as an int";
    table.harness.advance(2.0);
    EXPECT_EQ(scene->getEffects()->getChildByName(GMMauBinhScene::kNameBanner), nullptr) << "gone after 5.544 s";
}

// The flag is set by hand first, to test the choice of the first seat without a message. It is
// cleared again before the comparison, where status -1 marks the fouled hand and 18 a special one.
TEST_F(MauBinhFlow, AFouledOwnHandComparesTheNextSeatFirst)
{
    seatFour();
    dealHand(kHand, "22#11#33#44");
    scene->getUserMe()->getGMUserData().gameFlag4 = true;
    EXPECT_EQ(scene->Get_FirstUserCompareChi(), scene->getSeated()[1]);
    scene->getUserMe()->getGMUserData().gameFlag4 = false;
    EXPECT_EQ(scene->Get_FirstUserCompareChi(), scene->getUserMe());

    // A fouled hand shows its mark; a special hand its picture once and no chi money.
    compare({group("22", -1, 0, kHand, 1, {{"11", "-1000"}}),
             group("11", 18, 0, "5#6#7#8#10#15#16#17#19#20#28#29#30", 1, {{"22", "0"}})});
    EXPECT_TRUE(scene->getUserMe()->getCrashAllCard());
    GMMauBinhUser* alice = seatOf(11);
    EXPECT_TRUE(alice->getRootNodeEffect()->getChildByName("showSpecialCase"));
    // The second chi is compared as well, so the empty result at alice's seat shows that a special
    // hand gets no chi label, even after the wait in which ordinary results appear.
    compare({group("22", -1, 0, kHand, 2, {{"11", "-1000"}}),
             group("11", 18, 0, "5#6#7#8#10#15#16#17#19#20#28#29#30", 2, {{"22", "0"}})});
    table.harness.advance(3.0);
    EXPECT_EQ(chiWinOf(alice), "");
}

// Each group starts with the player and then lists an opponent with the units won or lost: 3 for
// the own seat, -3 for alice. The first check comes before any time passes, so a mark shown at
// once would fail the test.
TEST_F(MauBinhFlow, TheScoopShowsAMomentLater)
{
    seatTwo();
    dealHand(kHand);
    const std::string scoop = records({fields({"22", "0"}), fields({"11", "0", "3", "0", "0"})});
    const std::string lost = records({fields({"11", "0"}), fields({"22", "0", "-3", "0", "0"})});
    table.give(CMD_BINH_INSTANT_WIN_RESULT, parts({scoop, lost}));
    EXPECT_FALSE(scene->getUserMe()->getRootNodeEffect()->getChildByName("showSapHam"));
    table.harness.advance(0.8);
    EXPECT_TRUE(scene->getUserMe()->getRootNodeEffect()->getChildByName("showSapHam"));
    EXPECT_EQ(chiWinOf(seatOf(11)), "- 3 Chi");
}

// Settling happens in two stages. Money, marks, the banner and the owner change as soon as the
// message arrives, while the cards and the playing state stay until the clearing. Carol sits down
// between the two, so she must be marked as waiting rather than join the finished game.
TEST_F(MauBinhFlow, TheEndOfGameSettlesAndTheTableClearsFourSecondsLater)
{
    seatTwo();
    dealHand(kHand);
    // alice loses all she has; the local player wins.
    auto row = [](const std::string& id, const std::string& money, int units, const std::string& change, int iOut,
                  int special) {
        return fields({id, money, std::to_string(units), change, "0", std::to_string(iOut), "0",
                       std::to_string(special), kHand});
    };
    table.give(CMD_END_GAME, parts({"22", records({row("22", "9000", 4, "4000", 0, 0), row("11", "-50", -4, "-4000", 0, -1)})}));
    EXPECT_EQ(seatOf(11)->getGMUserData().money, 0) << "money below 0 shows 0";
    EXPECT_EQ(scene->getUserMe()->getGMUserData().money, 9000);
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 9000);
    EXPECT_TRUE(seatOf(11)->getCrashAllCard());
    EXPECT_TRUE(scene->getEffects()->getChildByName(GMMauBinhScene::kNameBanner));
    EXPECT_EQ(scene->mOwnerId, 22);
    sitDown("33", "carol");
    EXPECT_TRUE(seatOf(33)->getGMUserData().waiting);
    table.harness.advance(4.1);
    EXPECT_FALSE(scene->mIsPlaying);
    EXPECT_FALSE(scene->getCompareFlag());
    EXPECT_TRUE(scene->getUserMe()->getAllCards().empty());
    EXPECT_TRUE(scene->getStartText()->isVisible()) << "two or more seated: the next start counts down";
}

// The banner follows the units, not the money change of 100. The own row's 3 puts the local player
// among the leavers at once, but the table is left only after the clearing, and the toast comes
// after that.
TEST_F(MauBinhFlow, ADrawForEveryoneAndTheLocalPlayerRemoved)
{
    seatTwo();
    dealHand(kHand);
    auto row = [](const std::string& id, int iOut) {
        return fields({id, "5000", "0", "100", "0", std::to_string(iOut), "0", "0", kHand});
    };
    table.give(CMD_END_GAME, parts({"11", records({row("22", 3), row("11", 0)})}));
    auto* banner = dynamic_cast<eng::Sprite*>(scene->getEffects()->getChildByName(GMMauBinhScene::kNameBanner));
    ASSERT_TRUE(banner);
    // Comparing frame pointers works because the image manager hands out the same frame for the
    // same name.
    EXPECT_EQ(banner->getSpriteFrame(), GMImageManager::getInstance()->spriteFrame(kKeyBinh, "binh_hoacalang.png"))
        << "every unit 0, though money changed";
    EXPECT_EQ(scene->getLeavers().size(), 1u);
    table.harness.advance(4.2);
    EXPECT_FALSE(table.atTable());
    table.harness.advance(0.5);
    EXPECT_EQ(table.toast(), text("leave_table_binh_out"));
}

// Once hands are being compared, going to the background must neither drop the cards nor end the
// game, and coming back must not send a request. The list is emptied just before, so a single
// request from either call would show.
TEST_F(MauBinhFlow, BackgroundAfterTheComparisonBeganChangesNothing)
{
    seatTwo();
    dealHand(kHand);
    compare({group("22", 0, 4, "1#14#27#2#3", 1, {{"11", "1000"}}), group("11", 0, 1, "5#6#7#8#10", 1, {{"22", "-1000"}})});
    table.sent();
    scene->applicationDidEnterBackground();
    EXPECT_TRUE(scene->mIsPlaying);
    EXPECT_EQ(scene->getUserMe()->getAllCards().size(), 13u);
    scene->applicationWillEnterForeground();
    EXPECT_TRUE(table.sent().empty());
}

TEST_F(MauBinhFlow, AZeroBetGivesResultsOfZero)
{
    snapshot({player("11", "alice", true), player("22", "player22", true)});
    // The bet is the divisor of the chi result, so zero must be caught: 1000 won gives 0 chi, and
    // the label still appears with its plus sign.
    scene->mBet = 0;
    dealHand(kHand);
    compare({group("22", 0, 4, "1#14#27#2#3", 1, {{"11", "1000"}}), group("11", 0, 1, "5#6#7#8#10", 1, {{"22", "-1000"}})});
    table.harness.advance(1.0);
    EXPECT_EQ(chiWinOf(scene->getUserMe()), "+ 0 Chi");
}

}  // namespace
