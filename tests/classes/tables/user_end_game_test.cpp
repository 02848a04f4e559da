// End-of-game rows: the three row layouts, and the steps every table takes with them (money,
// own balance and finished games, the seats cleared at the reset), on a table of plain seats.
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "Classes/tables/GMUserEndGame.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Layout = GMUserEndGame::Layout;

// Joins the fields into one row text. An empty field in the middle or at the end keeps its
// separator, so the fields after it stay in their places.
std::string row(std::initializer_list<const char*> fields)
{
    std::string out;
    for (const char* f : fields) {
        if (!out.empty()) out += SEPERATOR_ELEMENT;
        out += f;
    }
    return out;
}

// Seats as records: what the steps stored, and the clear list in the order it was filled.
class PlainSeats : public GMUserEndGame::Seats
{
public:
    // The defaults differ from what a stored result writes: money 1234 and ready true reveal a
    // seat that was never touched. A userId of 0 marks an empty seat.
    struct Seat
    {
        double userId = 0;
        double money = 1234;
        bool ready = true;
        bool lacksMoney = false;
        int leaveReason = 0;
        int refreshed = 0;
    };
    std::vector<Seat> seats;
    int own = -1;
    std::vector<int> toClear;
    bool meNotEnoughMoney = false;

    int findSeat(double userId) override
    {
        // An id of 0 would match an empty seat, so the caller must reject it before asking. The
        // check does not stop the search; it only fails the test.
        EXPECT_GT(userId, 0) << "an empty seat is never looked up";
        for (size_t i = 0; i < seats.size(); ++i)
            if (seats[i].userId == userId) return int(i);
        return -1;
    }
    int seatCount() const override { return int(seats.size()); }
    bool isOwnSeat(int seat) const override { return seat == own; }
    void storeSeatResult(int seat, double money, bool notEnoughMoney) override
    {
        // at() throws on a bad seat number, so a step that passes -1 on from a failed lookup
        // cannot go unnoticed.
        Seat& s = seats.at(size_t(seat));
        s.ready = false;
        s.money = money;
        s.lacksMoney = notEnoughMoney;
        ++s.refreshed;
    }
    bool seatLacksMoney(int seat) const override { return seats.at(size_t(seat)).lacksMoney; }
    void setSeatLeaveReason(int seat, int reason) override { seats.at(size_t(seat)).leaveReason = reason; }
    void addSeatToClear(int seat) override
    {
        // A seat can be named for its out code and again for lack of money; the list keeps the
        // first entry only, in order of arrival.
        if (std::find(toClear.begin(), toClear.end(), seat) == toClear.end()) toClear.push_back(seat);
    }
    void setMeNotEnoughMoney(bool value) override { meNotEnoughMoney = value; }

    // Reads and applies a whole rows part as a table does.
    void play(const std::string& part, Layout layout = Layout::Shedding)
    {
        // The rows are applied in text order, and the finishing step runs once after the last of
        // them, when the seats already hold their results.
        for (const GMUserEndGame& r : GMUserEndGame::readRows(part, layout)) r.applyTo(*this);
        GMUserEndGame::finishRows(*this);
    }
};

TEST(UserEndGame, EachLayoutReadsItsOwnFieldOrderAndLeavesTheSpareFieldsZero)
{
    struct Case
    {
        const char* name;
        Layout layout;
        std::string text;
        GMUserEndGame want;
    };
    // Takes the expected values in one fixed order, whatever the layout's own order is, and leaves
    // the spare fields at their defaults.
    auto make = [](double id, double change, double money, const char* info, int point, const char* cards,
                   double total, bool poor, int out, double bet) {
        GMUserEndGame r;
        r.dUserId = id;
        r.dMoneyChange = change;
        r.sInfo = info;
        r.dMoney = money;
        r.iPoint = point;
        r.sCards = cards;
        r.dTotalMoney = total;
        r.bNotEnoughMoney = poor;
        r.iIsOut = out;
        r.dBetValue = bet;
        return r;
    };
    // The same value sits in a different place per layout. In the lieng row the out code 3 and the
    // money flag 1 follow the money, then come the total 88000, the cards, the point -1 and the
    // bet 200. The shedding row has its cards before the out code 2 and the flag 1.
    const Case cases[] = {
        {"shedding", Layout::Shedding, row({"22", "-300", "700", "info", "1#2#3", "2", "1"}),
         make(22, -300, 700, "info", 0, "1#2#3", 0, true, 2, 0)},
        {"ba cay", Layout::BaCay, row({"23", "500", "1500", "7", "4#17#30", "0", "0"}),
         make(23, 500, 1500, "", 7, "4#17#30", 0, false, 0, 0)},
        {"lieng", Layout::Lieng, row({"24", "-50", "950", "3", "1", "88000", "5#6#7", "-1", "200"}),
         make(24, -50, 950, "", -1, "5#6#7", 88000, true, 3, 200)},
        // A short row reads its missing fields as empty.
        {"short shedding", Layout::Shedding, row({"25", "10"}), make(25, 10, 0, "", 0, "", 0, false, 0, 0)},
        {"short lieng", Layout::Lieng, row({"26", "1", "2", "4"}), make(26, 1, 2, "", 0, "", 0, false, 4, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fields past a full layout are never read into the spare fields.
        const bool full = std::string(c.name).find("short") == std::string::npos;
        // The two extra fields go onto full rows only. On a short row they would fill the gaps:
        // "25" and "10" followed by "1" and "9" would read as money 1 and info "9".
        const GMUserEndGame r = GMUserEndGame::readRow(
            full ? c.text + SEPERATOR_ELEMENT + "1" + SEPERATOR_ELEMENT + "9" : c.text, c.layout);
        EXPECT_EQ(r.dUserId, c.want.dUserId);
        EXPECT_EQ(r.dMoneyChange, c.want.dMoneyChange);
        EXPECT_EQ(r.sInfo, c.want.sInfo);
        EXPECT_EQ(r.dMoney, c.want.dMoney);
        EXPECT_EQ(r.iPoint, c.want.iPoint);
        EXPECT_EQ(r.sCards, c.want.sCards);
        EXPECT_EQ(r.dTotalMoney, c.want.dTotalMoney);
        EXPECT_EQ(r.bNotEnoughMoney, c.want.bNotEnoughMoney);
        EXPECT_EQ(r.iIsOut, c.want.iIsOut);
        EXPECT_EQ(r.dBetValue, c.want.dBetValue);
        EXPECT_FALSE(r.bSpare);
        EXPECT_EQ(r.iSpare, 0);
    }
}

TEST(UserEndGame, RowsNamingNoPlayerAndAPlayersSecondRowAreDroppedAtEveryTableAndEachRowLogsItsOutCode)
{
    // Of the six rows only the first for 31 and the one for 32 survive: 0 and -4 name no player,
    // "garbage" has no number for an id, and the last row repeats 31.
    const std::string part = row({"0", "5", "5", "x", "1#2", "1", "1"}) + SEPERATOR_ARRAY +
                             row({"31", "5", "5", "x", "", "2", "0"}) + SEPERATOR_ARRAY +
                             row({"-4", "5", "5", "x", "", "1", "0"}) + SEPERATOR_ARRAY + "garbage" +
                             SEPERATOR_ARRAY + row({"32", "5", "5", "x", "", "0", "0"}) + SEPERATOR_ARRAY +
                             row({"31", "9", "9", "x", "", "2", "0"});
    // The text is in shedding order, yet it serves all three layouts because the id and the money
    // change are the first two fields in each.
    for (Layout layout : {Layout::Shedding, Layout::BaCay, Layout::Lieng}) {
        SCOPED_TRACE(int(layout));
        std::vector<GMUserEndGame> rows = GMUserEndGame::readRows(part, layout);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].dUserId, 31);
        EXPECT_EQ(rows[0].dMoneyChange, 5) << "the first row of a player is the one kept";
        EXPECT_EQ(rows[1].dUserId, 32);
    }
    LogCapture log;
    GMUserEndGame::readRows(part, Layout::Shedding, "user.iIsOut::");
    // Code 1 comes from the rows of 0 and -4, which are logged although they are dropped. Code 2
    // stands in both rows of 31 but is counted once, so the repeated row is not logged.
    EXPECT_EQ(log.count("user.iIsOut::1"), 2) << log.dump();
    EXPECT_EQ(log.count("user.iIsOut::2"), 1) << log.dump();
    EXPECT_TRUE(GMUserEndGame::readRows("", Layout::Shedding).empty());
}

TEST(UserEndGame, AMoveTakesEveryFieldAndLeavesTheSourceTextsEmpty)
{
    GMUserEndGame a = GMUserEndGame::readRow(row({"9", "1", "2", "3", "1", "44000", "4#5", "7", "60"}), Layout::Lieng);
    // The lieng layout has no info field, so the text is set by hand to give the move two strings
    // to carry.
    a.sInfo = "kept";
    const GMUserEndGame copy = a;
    GMUserEndGame moved = std::move(a);
    EXPECT_EQ(moved.sInfo, "kept");
    EXPECT_EQ(moved.sCards, "4#5");
    EXPECT_EQ(moved.dBetValue, 60);
    EXPECT_EQ(moved.dTotalMoney, copy.dTotalMoney);
    // The standard leaves a moved-from string valid but with unspecified content, so an empty
    // source is a promise of this type's own move and has to be checked.
    EXPECT_TRUE(a.sInfo.empty());   // NOLINT(bugprone-use-after-move): the rule under test
    EXPECT_TRUE(a.sCards.empty());  // NOLINT(bugprone-use-after-move)
    GMUserEndGame assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.iPoint, 7);
    EXPECT_TRUE(moved.sCards.empty());  // NOLINT(bugprone-use-after-move)
}

// The steps write to the GMCommon and GMSupport singletons, which outlive a test. The fixture
// therefore saves the own data and the game count first and puts them back at the end.
class EndGameSteps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        me = GMCommon::getInstance()->mMe;
        games = GMSupport::getInstance()->mGamesPlayed;
        reset();
    }
    // Four seats (the own one first, the last empty) and three finished games.
    void reset()
    {
        // Cases in a loop call this again, so each starts from three games, untouched seats and an
        // empty clear list.
        GMSupport::getInstance()->mGamesPlayed = 3;
        table = PlainSeats();
        table.seats = {{.userId = 22}, {.userId = 31}, {.userId = 32}, {}};
        table.own = 0;
    }
    void TearDown() override
    {
        GMCommon::getInstance()->mMe = me;
        GMSupport::getInstance()->logSetSoVanDanh(games);
        // Assigned last, so the count ends at the saved value whatever the call before it does.
        GMSupport::getInstance()->mGamesPlayed = games;
    }
    // Returns a reference, so a test's assignments reach the singleton that the steps read.
    GM_ME_Data& own() { return GMCommon::getInstance()->mMe; }

    PlainSeats table;
    GM_ME_Data me;
    int games = 0;
};

TEST_F(EndGameSteps, MoneyGoesToTheSeatAndTheOwnRowSetsTheBalanceOfTheMoneyTypeInUse)
{
    struct Case
    {
        const char* name;
        bool firstCurrency;
        const char* money;
        double stored;
    };
    const Case cases[] = {
        {"first currency", true, "800", 800},
        {"second currency", false, "650", 650},
        {"negative money reads 0", true, "-120", 0},
        {"negative, second currency", false, "-1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        own().mMoneyType = c.firstCurrency;
        // Two different starting balances make a write to the wrong one visible.
        own().mMoney1 = 111;
        own().mMoney2 = 222;
        // Both rows carry the same money, but only 22 sits in the own seat. The game count going
        // from 3 to 4, not 5, shows that the other row does not add to it.
        table.play(row({"22", "-300", c.money, "", "", "0", "0"}) + SEPERATOR_ARRAY +
                   row({"31", "300", c.money, "", "", "0", "0"}));
        for (int seat : {0, 1}) {
            EXPECT_EQ(table.seats[size_t(seat)].money, c.stored);
            EXPECT_FALSE(table.seats[size_t(seat)].ready);
            EXPECT_EQ(table.seats[size_t(seat)].refreshed, 1);
        }
        EXPECT_EQ(c.firstCurrency ? own().mMoney1 : own().mMoney2, c.stored);
        // Looks at the balance not in use: 222 when the first currency is played, 111 when the
        // second is.
        EXPECT_EQ(c.firstCurrency ? own().mMoney2 : own().mMoney1, c.firstCurrency ? 222 : 111)
            << "the other balance stays";
        EXPECT_EQ(GMSupport::getInstance()->mGamesPlayed, 4) << "one more finished game, for the own row only";
        EXPECT_TRUE(table.toClear.empty());
    }
}

TEST_F(EndGameSteps, OutCodesAndMissingMoneyDecideTheSeatsClearedAtTheReset)
{
    struct Case
    {
        const char* name;
        const char* out;
        const char* poor;
        bool cleared;
        int reason;
    };
    // A positive out code or missing money is enough to clear the seat. With code 0 and no money
    // the seat is cleared but its reason stays 0; a code of -3 counts as staying and is not stored
    // as a reason. The last case meets both conditions and must still list the seat once.
    const Case cases[] = {
        {"out 2", "2", "0", true, 2},
        {"out 1", "1", "0", true, 1},
        {"out 0 stays", "0", "0", false, 0},
        {"negative out stays", "-3", "0", false, 0},
        {"no money, out 0", "0", "1", true, 0},
        {"no money and out", "4", "1", true, 4},
    };
    for (bool ownSeat : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (ownSeat ? " (own seat)" : " (other seat)"));
            reset();
            const char* id = ownSeat ? "22" : "32";
            // Must match the seat order set in reset(): 22 is seat 0 and 32 is seat 2.
            const int seat = ownSeat ? 0 : 2;
            table.play(row({id, "0", "500", "", "", c.out, c.poor}));
            // Comparing the whole list also catches a duplicate entry or a wrong seat.
            EXPECT_EQ(table.toClear, c.cleared ? std::vector<int>{seat} : std::vector<int>{}) << "listed once";
            EXPECT_EQ(table.seats[size_t(seat)].leaveReason, c.reason);
            // The table-wide flag is raised by the own row alone; another player without money
            // marks only that player's seat.
            EXPECT_EQ(table.meNotEnoughMoney, ownSeat && std::string(c.poor) == "1");
        }
    }
}

TEST_F(EndGameSteps, ARowForNoOneOrForAPlayerNoLongerSeatedChangesNothing)
{
    // A balance of 5000 would drop to 0 if a row with money -10 were taken as the own one.
    own().mMoneyType = true;
    own().mMoney1 = 5000;
    // Taken once and never renewed: no pass may change anything, so there is no reset in the loop.
    const std::vector<PlainSeats::Seat> before = table.seats;
    // The id 0 equals that of the empty fourth seat, and -22 is the own id with its sign turned;
    // 99 is a proper id that sits nowhere.
    for (const char* id : {"0", "-22", "99", "nan", ""}) {
        SCOPED_TRACE(id);
        table.play(row({id, "-300", "-10", "", "1#2", "2", "1"}));
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(table.seats[i].money, before[i].money);
            EXPECT_EQ(table.seats[i].refreshed, 0);
        }
        EXPECT_TRUE(table.toClear.empty());
        EXPECT_FALSE(table.meNotEnoughMoney);
        EXPECT_EQ(own().mMoney1, 5000);
        EXPECT_EQ(GMSupport::getInstance()->mGamesPlayed, 3);
        // Applied directly, such a row still finds no seat.
        EXPECT_EQ(GMUserEndGame::readRow(row({id, "1", "1"}), Layout::Shedding).applyTo(table), -1);
    }
}

}  // namespace
