// The token-login reply fills the player's record field by field; a short reply leaves the rest 0
// and the balances as they were.
#include "Classes/account/DebugRevedoz.h"
#include "Classes/core/GMLoginReply.h"
#include "Classes/core/GM_ME_Data.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// Builds a reply with byte 1 between the fields and none at either end: {"1", "300"} becomes 1,
// byte 1, 300. A single field comes out unchanged, and an empty list gives an empty text.
std::string join(const std::vector<std::string>& fields)
{
    std::string text;
    for (size_t i = 0; i < fields.size(); ++i) text += (i ? "\x01" : "") + fields[i];
    return text;
}

// A complete reply in the order the reader expects. The first fourteen fields end with the phone
// number; the other four are the three transfer values and the reconnect index. Neighbouring
// numbers differ, so two swapped fields show up in a check.
const std::vector<std::string> kFull = {"123456", "5000000", "777", "1", "L\xc3\xa2m", "fb1001", "1", "8", "9", "10",
                                        "5", "12", "13", "0901234567", "2.5", "100", "50000", "idx-3"};

class LoginReply : public ::testing::Test
{
protected:
    // The transfer values are statics of DebugRevedoz and outlive a test, so they are cleared on
    // both sides: before, for the tests that expect 0, and after, for whatever runs next.
    void SetUp() override { resetTransfer(); }
    void TearDown() override { resetTransfer(); }
    static void resetTransfer()
    {
        DebugRevedoz::kVATStranfer = 0;
        DebugRevedoz::kScaleStranferBOM_TO_MIN = 0;
        DebugRevedoz::kMinStranfer = 0;
    }
};

TEST_F(LoginReply, EighteenFieldsFillTheRecordAndTheTransferValues)
{
    GM_ME_Data me;
    me.mUserName = "alice";
    me.mAccessToken = "tok";
    // Must exist before the read, because the last field is checked through the log line it
    // causes.
    LogCapture log;
    GMLoginReply::read(join(kFull), me);

    EXPECT_EQ(me.mUserID, 123456);
    EXPECT_EQ(me.mMoney1, 5000000);
    EXPECT_EQ(me.mMoney2, 777);
    EXPECT_EQ(me.mMoneyType, 1);
    EXPECT_EQ(me.mDisplayName, "L\xc3\xa2m");
    EXPECT_EQ(me.mAvatar, "fb1001");
    EXPECT_EQ(me.mActivated, 1);
    EXPECT_EQ(me.mValue12, 8);  // reply field 8
    EXPECT_EQ(me.mValue11, 9);  // reply field 9
    EXPECT_EQ(me.mValue13, 10);
    EXPECT_EQ(me.mZoneID, 5);
    EXPECT_EQ(me.mTableID, 12);
    EXPECT_EQ(me.mValue27, 13);
    EXPECT_EQ(me.mPhone, "0901234567");
    EXPECT_DOUBLE_EQ(DebugRevedoz::kVATStranfer, 2.5);
    EXPECT_EQ(DebugRevedoz::kScaleStranferBOM_TO_MIN, 100);
    EXPECT_DOUBLE_EQ(DebugRevedoz::kMinStranfer, 50000);
    EXPECT_TRUE(log.contains("sMiniReconnectIndex : idx-3"));
    // The account part comes from the HTTP login and is left alone.
    EXPECT_EQ(me.mUserName, "alice");
    EXPECT_EQ(me.mAccessToken, "tok");
}

TEST_F(LoginReply, FourteenFieldsLeaveTheTransferValuesAtZero)
{
    GM_ME_Data me;
    // The braces hold two iterators, which cannot turn into strings, so they select the vector's
    // range constructor: fields 0 to 13, with the phone number last.
    GMLoginReply::read(join({kFull.begin(), kFull.begin() + 14}), me);
    EXPECT_EQ(me.mPhone, "0901234567");
    EXPECT_EQ(me.mTableID, 12);
    EXPECT_EQ(DebugRevedoz::kVATStranfer, 0);
    EXPECT_EQ(DebugRevedoz::kScaleStranferBOM_TO_MIN, 0);
    EXPECT_EQ(DebugRevedoz::kMinStranfer, 0);
}

TEST_F(LoginReply, EmptyOrMalformedFieldsReadAsZeroAndEmpty)
{
    GM_ME_Data me;
    // A leftover value shows that a missing field is written as 0 and not skipped, unlike the
    // balances.
    me.mTableID = 9;
    GMLoginReply::read("", me);
    EXPECT_EQ(me.mUserID, 0);
    EXPECT_EQ(me.mTableID, 0);
    EXPECT_EQ(me.mDisplayName, "");

    // The five fields land on user ID, both balances, money type and name. The two without a
    // number read as 0, while the name takes its text as it is.
    GMLoginReply::read(join({"abc", "nan", "1e400", "x", "n"}), me);
    EXPECT_EQ(me.mUserID, 0);
    EXPECT_EQ(me.mMoneyType, 0);
    EXPECT_EQ(me.mDisplayName, "n");
}

// Starting from 100 and 200, an absent, empty, non-numeric or non-finite field keeps the old
// balance, and a negative one becomes 0: "-1", "50" gives 0 and 50.
TEST_F(LoginReply, TheBalancesKeepWhatTheReplyLeavesOutAndReadNegativeAsZero)
{
    struct Case
    {
        std::vector<std::string> fields;
        double money1, money2;
    } cases[] = {
        {{"1", "300", "400"}, 300, 400},
        {{"1"}, 100, 200},
        {{"1", "", "x"}, 100, 200},
        {{"1", "nan", "1e400"}, 100, 200},
        {{"1", "-1", "50"}, 0, 50},
    };
    for (const Case& c : cases) {
        // A fresh record for every row, so that no balance carries over from the row before.
        GM_ME_Data me;
        me.mMoney1 = 100;
        me.mMoney2 = 200;
        GMLoginReply::read(join(c.fields), me);
        EXPECT_EQ(me.mMoney1, c.money1) << join(c.fields);
        EXPECT_EQ(me.mMoney2, c.money2) << join(c.fields);
    }
}

}  // namespace
