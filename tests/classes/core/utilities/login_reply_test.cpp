// The token-login reply fills the player's record field by field; a short reply leaves the rest 0.
#include "Classes/account/DebugRevedoz.h"
#include "Classes/core/GMLoginReply.h"
#include "Classes/core/GM_ME_Data.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

std::string join(const std::vector<std::string>& fields)
{
    std::string text;
    for (size_t i = 0; i < fields.size(); ++i) text += (i ? "\x01" : "") + fields[i];
    return text;
}

const std::vector<std::string> kFull = {"123456", "5000000", "777", "1", "L\xc3\xa2m", "fb1001", "1", "8", "9", "10",
                                        "5", "12", "13", "0901234567", "2.5", "100", "50000", "idx-3"};

class LoginReply : public ::testing::Test
{
protected:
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
    me.mTableID = 9;
    GMLoginReply::read("", me);
    EXPECT_EQ(me.mUserID, 0);
    EXPECT_EQ(me.mTableID, 0);
    EXPECT_EQ(me.mDisplayName, "");

    // A balance that is no number keeps the one held; the rest reads 0 or empty.
    me.mMoney1 = 300;
    me.mMoney2 = 400;
    GMLoginReply::read(join({"abc", "nan", "1e400", "x", "n"}), me);
    EXPECT_EQ(me.mUserID, 0);
    EXPECT_EQ(me.mMoney1, 300);
    EXPECT_EQ(me.mMoney2, 400);  // overflow to infinity
    EXPECT_EQ(me.mMoneyType, 0);
    EXPECT_EQ(me.mDisplayName, "n");
}

TEST_F(LoginReply, ANegativeBalanceReadsZeroAndAMissingOneKeepsTheHeldValue)
{
    GM_ME_Data me;
    me.mMoney1 = 300;
    me.mMoney2 = 400;
    GMLoginReply::read(join({"1", "-7"}), me);
    EXPECT_EQ(me.mMoney1, 0);
    EXPECT_EQ(me.mMoney2, 400);
    GMLoginReply::read(join({"1", "", "-1e308"}), me);
    EXPECT_EQ(me.mMoney1, 0);
    EXPECT_EQ(me.mMoney2, 0);
}

}  // namespace
