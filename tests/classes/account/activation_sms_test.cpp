// The activation SMS built from "ss_kh", and the check every SMS offered to the player passes.
#include "Classes/account/DebugRevedoz.h"
#include "Classes/account/GMActivationSms.h"
#include "Classes/core/GMCommon.h"

#include <gtest/gtest.h>

namespace {

TEST(ActivationSms, TheTemplateGivesNumberAndTextOnlyInASendableForm)
{
    struct Row
    {
        std::string value;
        bool sends;
        const char* number;
        const char* text;
    };
    const Row rows[] = {
        {"KH _UID_#8085", true, "8085", "KH 100001"},
        {"_UID_ _UID_#+84912", true, "+84912", "100001 100001"},
        {"KH#123", true, "123", "KH"},
        {"KH#123456789012345", true, "123456789012345", "KH"},
        {"KH#12", false, "", ""},                 // 2 digits
        {"KH#1234567890123456", false, "", ""},   // 16 digits
        {"KH#8x85", false, "", ""},
        {"KH#++8085", false, "", ""},
        {"KH#", false, "", ""},
        {"K\x01H#8085", false, "", ""},           // a control byte
        {"KH\n#8085", false, "", ""},
        {std::string(161, 'a') + "#8085", false, "", ""},
        {std::string(160, 'a') + "#8085", true, "8085", nullptr},
        {"KH _UID_", false, "", ""},
        {"KH#8085#9", false, "", ""},
        {"", false, "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value.substr(0, 24));
        auto sms = GMActivationSms::fromTemplate(r.value, 100001);
        ASSERT_EQ(sms.has_value(), r.sends);
        if (!sms) continue;
        EXPECT_EQ(sms->number, r.number);
        if (r.text) {
            EXPECT_EQ(sms->text, r.text);
        }
    }
}

// A new login (the login screen calls clearAllData) starts without the last account's lists and
// with the starting reserve, not the one the last account's item list set.
TEST(ExchangeCaches, ANewLoginForgetsTheListsAndTheReserve)
{
    DebugRevedoz::mData1.push_back(RevedozValue2{});
    DebugRevedoz::mData3_2.push_back(RevedozValue2{});
    GMCommon::getInstance()->mExchangeReserve = 70000;
    DebugRevedoz::clearAllData();
    EXPECT_TRUE(DebugRevedoz::mData1.empty());
    EXPECT_TRUE(DebugRevedoz::mData3_2.empty());
    EXPECT_EQ(GMCommon::getInstance()->mExchangeReserve, 50000);
}

}  // namespace
