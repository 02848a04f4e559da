// The money at the tables a player buys into (Lieng, Poker): the seat holds what was brought, not
// the balance outside, and leaving asks the server for the balance again.
#include "LiengTableFixture.h"
#include "PokerTableFixture.h"

#include "engine/text/Label.h"

namespace {

using testsupport::SentRequest;

template <class Fixture>
class BuyInTable : public Fixture
{
};

using BuyInFixtures = ::testing::Types<LiengTableFixture, PokerTableFixture>;
TYPED_TEST_SUITE(BuyInTable, BuyInFixtures);

TYPED_TEST(BuyInTable, ABalanceChangeElsewhereLeavesTheMoneyBroughtToTheSeat)
{
    const double me = TestFixture::kMe;
    this->seat({{31}, {me, 20000}});
    ASSERT_TRUE(this->seatOf(me));
    const std::string shown = this->seatOf(me)->getLbMoney()->getString();
    GMCommon::getInstance()->notificationUpdateMoney(900000, 900000);
    this->table.harness.runFrames(3);
    EXPECT_EQ(this->seatOf(me)->getGMUserData().money, 20000);
    EXPECT_EQ(this->seatOf(me)->getLbMoney()->getString(), shown);
}

TYPED_TEST(BuyInTable, LeavingAsksForTheBalanceWhichTheLobbyShows)
{
    const std::string me = TestFixture::num(TestFixture::kMe);
    this->seat({{31}, {TestFixture::kMe, 20000}});
    this->table.sent();
    this->table.give("1103", testsupport::fields({me, "31", "0", "0"}));
    this->table.harness.runFrames(2);
    EXPECT_FALSE(this->table.atTable());
    const std::vector<SentRequest> sent = this->table.sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].code, "110701");
    EXPECT_EQ(sent[1], (SentRequest{"121002", {me}}));
    // The answer goes through the own-balance reader: a negative balance reads 0, one that is no
    // number keeps what was held.
    const struct
    {
        const char* money;
        double held;
    } answers[] = {{"73000", 73000}, {"-7", 0}, {"nan", 0}, {"", 0}, {"1200", 1200}, {"inf", 1200}};
    for (const auto& a : answers) {
        this->table.give("121002", testsupport::fields({me, a.money, "0"}));
        this->table.harness.runFrames(2);
        EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, a.held) << a.money;
    }
}

}  // namespace
