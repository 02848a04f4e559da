// The shared readers of list replies and of the player's own balances.
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMOwnMoney.h"
#include "Classes/core/GMRowCap.h"
#include "Classes/core/GMSeparators.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The held value stands in whenever the field gives no finite number, and finite negatives become
// 0. "-inf" keeps 777 and does not become 0, so the finite check has to come before the clamp.
TEST(OwnMoney, FieldTextAgainstTheHeldValue)
{
    struct Case
    {
        const char* field;
        double expected;
    };
    const double held = 777;
    const Case cases[] = {
        {"", held},         // missing or empty
        {"abc", held},      // no number
        {"nan", held},      {"inf", held}, {"-inf", held},
        {"1e400", held},    // overflows to infinity
        {"-5", 0},          {"-0.5", 0},
        {"0", 0},           {"12.5", 12.5},
        {"2500000000", 2500000000.0},  // past the int range: still exact
        {"150abc", 150},    // a leading number, as the field reader reads it
    };
    // The field is quoted in the failure message so that the empty one can be recognised.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(GMOwnMoney::read(c.field, held), c.expected) << '"' << c.field << '"';
}

TEST(OwnMoney, PairKeepsWhatTheReplyLeavesOut)
{
    GM_ME_Data& me = GMCommon::getInstance()->mMe;
    // A copy, not a reference: the test overwrites the process-wide record and puts this copy back
    // at the end, since other tests share it.
    const GM_ME_Data saved = me;
    me.mMoney1 = 1000;
    me.mMoney2 = 2000;

    GMJsonMessageData both(std::string("5") + SEPERATOR_ELEMENT + "-3");
    GMOwnMoney::Balances read = GMOwnMoney::nextPair(both);
    EXPECT_EQ(read.money1, 5);
    EXPECT_EQ(read.money2, 0);

    GMJsonMessageData one("42");
    read = GMOwnMoney::nextPair(one);
    EXPECT_EQ(read.money1, 42);
    // Still the held 2000, not the 0 read from the first reply: nextPair returns balances without
    // storing them in the record.
    EXPECT_EQ(read.money2, 2000);

    GMJsonMessageData none("");
    read = GMOwnMoney::publishNextPair(none);
    EXPECT_EQ(read.money1, 1000);
    EXPECT_EQ(read.money2, 2000);
    EXPECT_EQ(me.mMoney1, 1000);
    EXPECT_EQ(me.mMoney2, 2000);

    // An absent balance leaves its field alone while the given one is stored, so the two can be
    // published independently.
    read = GMOwnMoney::publish(std::nullopt, 9.0);
    EXPECT_EQ(me.mMoney1, 1000);
    EXPECT_EQ(me.mMoney2, 9);
    me = saved;
}

// Record i holds the number i, which lets a test tell which records were kept. A count of 3 gives
// 0, 1 and 2 with two separators, and 0 gives an empty payload.
std::string recordsOf(int count)
{
    std::string payload;
    for (int i = 0; i < count; ++i) {
        if (i) payload += SEPERATOR_ARRAY;
        payload += std::to_string(i);
    }
    return payload;
}

TEST(RowCap, KeepsTheFirstRecordsAndLogsTheDropOnce)
{
    LogCapture log;
    std::vector<int> kept;
    // Record 3 is rejected by its reader: the cap counts kept rows, so 501 records are read.
    const size_t count = GMRowCap::read(recordsOf(GMRowCap::kRows + 10), "test list", [&](std::string_view record) {
        const int value = GMJsonMessageData::parseInt(record);
        if (value == 3) return false;
        kept.push_back(value);
        return true;
    });
    // Asserted first because the checks below index into the kept rows.
    ASSERT_EQ(count, GMRowCap::kRows);
    ASSERT_EQ(kept.size(), GMRowCap::kRows);
    EXPECT_EQ(kept.front(), 0);
    EXPECT_EQ(kept[3], 4);
    EXPECT_EQ(kept.back(), static_cast<int>(GMRowCap::kRows));
    EXPECT_EQ(log.count("GMRowCap::test list"), 1) << log.dump();
    // With the cap at 500 the payload has 510 records. 500 kept and one rejected make 501 read,
    // which leaves 9 dropped.
    EXPECT_TRUE(log.contains("dropped 9")) << log.dump();
}

TEST(RowCap, ShortListsAreReadWholeAndSilently)
{
    LogCapture log;
    std::vector<std::string> seen;
    // Accepts every record and copies it into a string, so the list does not depend on the payload
    // still existing.
    auto collect = [&](std::string_view record) {
        seen.emplace_back(record);
        return true;
    };
    EXPECT_EQ(GMRowCap::read("", "empty", collect), 0u);
    EXPECT_TRUE(seen.empty());
    // Empty pieces are records like any other (the reader decides), a trailing separator included.
    EXPECT_EQ(GMRowCap::read(std::string("a") + SEPERATOR_ARRAY + SEPERATOR_ARRAY + "b" + SEPERATOR_ARRAY, "short",
                             collect),
              4u);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "", "b", ""}));
    // Reaching the cap exactly drops nothing, so no line is logged.
    EXPECT_EQ(GMRowCap::read(recordsOf(GMRowCap::kRows), "exact", [](std::string_view) { return true; }),
              GMRowCap::kRows);
    // Another separator and a smaller cap.
    seen.clear();
    EXPECT_EQ(GMRowCap::read("x#y#z", '#', "hashed", collect, 2), 2u);
    EXPECT_EQ(seen, (std::vector<std::string>{"x", "y"}));
    // The capture covers the whole test, so a count of 1 also proves that the three earlier reads
    // logged nothing.
    EXPECT_EQ(log.count("GMRowCap::"), 1) << log.dump();
    EXPECT_TRUE(log.contains("GMRowCap::hashed kept 2 records, dropped 1")) << log.dump();
}

}  // namespace
