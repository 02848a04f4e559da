// The Xoc Dia table model: stakes, cancels, refusals, given-back stakes and purchases, the
// settlement, bet again, quick rejoins, the road and the chip values.
#include "Classes/betting/xocdia/GameLogic.h"
#include "Classes/betting/xocdia/Params.h"
#include "engine/base/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using xocdia::GameLogic;
using xocdia::User;

// Drives the table model directly, with no scene or view, and checks its bookkeeping: balances,
// door totals, the previous round's stakes, the road and the fixed tables of codes and chips. The
// model is a single shared object, so state passes from one test to the next unless it is reset.
// The fixture therefore installs a hand-moved clock, clears the rejoin count, calls init and seats
// two players, in that order. Tests of chips and codes do without the fixture and call init
// themselves where they need a known state.
constexpr double kMe = 22;
constexpr double kOther = 11;

User player(double id, double money)
{
    User u;
    u.userId = id;
    u.name = "p" + std::to_string(int(id));
    u.money = money;
    return u;
}

class XocDiaModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock goes in before init because init measures the time since the previous entry;
        // with the real clock the rejoin counts would depend on how fast the tests run.
        eng::Clock::setSource(clock);
        model = GameLogic::getInstance();
        model->resetQuickRejoins();  // every test's clock starts where the previous test's did
        model->init();
        xocdia::Params::myUserId = kMe;
        model->addUser(player(kMe, 10000));
        model->addUser(player(kOther, 5000));
    }
    void TearDown() override { eng::Clock::setSource(nullptr); }

    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>();
    GameLogic* model = nullptr;
};

TEST_F(XocDiaModel, StakesCancelsAndFloors)
{
    // 20000 staked from 10000 leaves the balance at 0, not -10000, while the door total and the
    // round's stake still record the full 20000.
    model->bet(0, 20000, kMe);  // more than the balance
    EXPECT_EQ(model->getUserMoney(kMe), 0);
    EXPECT_EQ(model->getBetMoney(0), 20000);
    EXPECT_EQ(model->getUserData(kMe).roundBet, 20000);

    model->bet(2, 1000, kOther);
    // The door total is now 300 while the player's own stake is still 1000. Taking the stake out
    // would give -700, so the total has to stop at 0.
    model->updateBetMoneys({0, 0, 300, 0, 0, 0});  // a snapshot's totals smaller than the stake
    model->cancelBet(kOther, 5000);
    EXPECT_EQ(model->getBetMoney(2), 0);
    EXPECT_EQ(model->getUserBetMoney(kOther, 2), 0);
    EXPECT_EQ(model->getUserMoney(kOther), 5000);

    // Ids not at the table and doors out of range change nothing.
    model->bet(9, 100, kMe);
    model->bet(1, 100, 99);
    EXPECT_EQ(model->getBetMoney(1), 0);
    EXPECT_EQ(model->getUserData(99).userId, -1);
    EXPECT_EQ(model->getUserMoney(99), 0);
}

// All three stakes were changed after they were placed: door 2 refused (500 back), door 1 partly
// given back (800 down to 500). The remembered amounts are still the ones first staked, so betting
// again repeats 1000, 800 and 500.
TEST_F(XocDiaModel, BetAgainRepeatsRefusedAndGivenBackStakes)
{
    model->bet(0, 1000, kMe);
    model->bet(2, 500, kMe);
    model->bet(1, 800, kMe);
    model->refuseBet(2);
    EXPECT_TRUE(model->hasRefusedBet());
    EXPECT_EQ(model->getUserMoney(kMe), 10000 - 1000 - 800);
    model->banBet(1);
    model->returnBet(kMe, 1, 300);
    EXPECT_EQ(model->getReturnedDoor(), 1);
    EXPECT_EQ(model->getUserBetMoney(kMe, 1), 500);
    model->startNewRound();
    const xocdia::DoorAmounts expected{1000, 800, 500, 0, 0, 0};
    EXPECT_EQ(model->getLastMyBets(), expected);
    EXPECT_FALSE(model->hasRefusedBet());
    EXPECT_EQ(model->getBoughtBet(), -1);
    EXPECT_EQ(model->getUserData(kMe).roundBet, 0);
}

// Stake and purchase bring 10000 down to 6500, yet a net of 2400 gives 12400, since the net is
// added to the balance before the round; adding it to 6500 would give 8900. The other player's
// loss of 1000 is likewise not taken twice: 5000 - 1000 = 4000. A record for an id not at the
// table seats nobody.
TEST_F(XocDiaModel, SettlementIsBalanceBeforeTheRoundPlusNet)
{
    model->bet(0, 2000, kMe);
    model->muaBet(kMe, 1500);
    EXPECT_EQ(model->getUserMoney(kMe), 6500);
    model->bet(1, 1000, kOther);
    model->updateUserMoneyByResult(0, {{kMe, {2400, 0}}, {kOther, {-1000, 0}}, {77, {500}}});
    EXPECT_EQ(model->getUserMoney(kMe), 12400);
    EXPECT_EQ(model->getUserMoney(kOther), 4000);
    EXPECT_FALSE(model->hasUser(77));
}

// Each gap is measured from the entry just before: 4000 and 4999 ms both count, though together
// they pass five seconds. A gap of exactly 5000 ms is no longer quick and sets the count back to
// 0.
TEST_F(XocDiaModel, QuickRejoinsCountEntriesUnderFiveSeconds)
{
    EXPECT_EQ(model->getNumOfSpamJoin(), 0);
    clock->advanceMillis(4000);
    model->init();
    clock->advanceMillis(4999);
    model->init();
    EXPECT_EQ(model->getNumOfSpamJoin(), 2);
    clock->advanceMillis(5000);
    model->init();
    EXPECT_EQ(model->getNumOfSpamJoin(), 0);
}

TEST_F(XocDiaModel, ReceivedRoadReplacesOrKeepsASingleCode)
{
    model->addHistory({2, 0});
    EXPECT_EQ(model->getHistories(), (std::vector<int>{2, 0}));  // empty road: replaced
    model->addHistory({5, 4, 3});
    EXPECT_EQ(model->getHistories(), (std::vector<int>{5, 4, 3}));  // two codes: replaced
    // init empties the road, so the next result is its single code and is kept behind the received
    // ones.
    model->init();
    model->addResult(4);
    model->addHistory({2, 0});
    EXPECT_EQ(model->getHistories(), (std::vector<int>{2, 0, 4}));  // one code: kept after them
    model->addHistory({1, 6, -1, 3, 99});
    EXPECT_EQ(model->getHistories(), (std::vector<int>{3}));  // no codes but 0, 2, 3, 4, 5
}

// Codes 0 and 4 differ in parity, so 40 of them make 40 columns, of which the newest 16 remain.
TEST_F(XocDiaModel, RoadKeepsTheNewestSixteenColumns)
{
    // Alternating parities: one column per code.
    for (int i = 0; i < 40; ++i) model->addResult(i % 2 ? 4 : 0);
    EXPECT_EQ(model->getRoadColumns(), GameLogic::kRoadColumns);
    EXPECT_EQ(model->getHistories().size(), 16u);
    EXPECT_EQ(model->getHistories().back(), 4);
    // One long run: columns of six.
    model->init();
    for (int i = 0; i < 200; ++i) model->addResult(3);
    // In columns of six, 200 equal codes fill 33 and leave 2 in the next. The newest column can be
    // part full, so the length is checked to lie within one column of the maximum instead of at an
    // exact number.
    EXPECT_EQ(model->getRoadColumns(), GameLogic::kRoadColumns);
    EXPECT_LE(model->getHistories().size(), size_t(GameLogic::kRoadMaxCodes));
    EXPECT_GT(model->getHistories().size(), size_t(GameLogic::kRoadMaxCodes - GameLogic::kRoadRows));
}

// The chips are five neighbouring steps of the 1-2-5 series, beginning at the minimum bet. A
// minimum that is not a finite positive number yields no value at all, so callers must test the
// result before reading it.
TEST(XocDiaChips, ValuesFromTheMinimumBet)
{
    struct Case
    {
        double minBet;
        xocdia::ChipValues chips;
    };
    const Case cases[] = {
        {100, {100, 200, 500, 1000, 2000}},       {500, {500, 1000, 2000, 5000, 10000}},
        {1000, {1000, 2000, 5000, 10000, 20000}}, {2000, {2000, 5000, 10000, 20000, 50000}},
        {5000, {5000, 10000, 20000, 50000, 100000}},
    };
    for (const Case& c : cases) {
        auto chips = GameLogic::chipValuesFor(c.minBet);
        ASSERT_TRUE(chips) << c.minBet;
        EXPECT_EQ(*chips, c.chips) << c.minBet;
    }
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), 0.0, -500.0})
        EXPECT_FALSE(GameLogic::chipValuesFor(bad)) << bad;
}

// A list of the wrong length leaves the earlier five in force, and an index beyond the last chip
// reads as 0.
TEST(XocDiaChips, ABadMinimumKeepsTheChips)
{
    GameLogic* model = GameLogic::getInstance();
    model->init();
    model->setChipValues({1000, 2000, 5000, 10000, 20000});
    model->setChipValues({1, 2});  // not five: ignored
    EXPECT_EQ(model->getChipValue(4), 20000);
    EXPECT_EQ(model->getChipValue(7), 0);
}

// Door 0 wins with an even number of red faces and door 1 with an odd one; doors 2, 3, 4 and 5
// need exactly four, none, one and three. Two red faces therefore pay door 0 alone. Codes are not
// in the order of the red count, so isSameType(0, 3) compares two reds with none: both even.
TEST(XocDiaCodes, DoorsAndParities)
{
    // By red faces 0..4: the code, and which of the six doors win with it.
    struct Case
    {
        int red;
        int code;
        std::array<bool, 6> wins;
    };
    const Case cases[] = {
        {0, 3, {true, false, false, true, false, false}}, {1, 4, {false, true, false, false, true, false}},
        {2, 0, {true, false, false, false, false, false}}, {3, 5, {false, true, false, false, false, true}},
        {4, 2, {true, false, true, false, false, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameLogic::codeForRed(c.red), c.code);
        EXPECT_EQ(GameLogic::redOfCode(c.code), c.red);
        for (int d = 0; d < 6; ++d) EXPECT_EQ(GameLogic::doorWins(d, c.code), c.wins[d]) << c.code << " door " << d;
    }
    EXPECT_EQ(GameLogic::codeForRed(5), -1);
    EXPECT_TRUE(GameLogic::isSameType(0, 3));
    EXPECT_FALSE(GameLogic::isSameType(2, 5));
}

}  // namespace
