#include "Classes/account/GMProfileText.h"

#include "Classes/core/GMMoneyText.h"
#include "Classes/core/GMCommon.h"

std::string GMProfileText::shortName(const std::string& name)
{
    constexpr size_t kMaxBytes = 15;
    if (name.size() <= kMaxBytes) return name;
    size_t end = kMaxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the character cut in two.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

std::string GMProfileText::maskPhone(const std::string& phone)
{
    if (phone.empty()) return "******";
    if (phone.size() <= 3) return phone;
    return phone.substr(0, phone.size() - 3) + "***";
}

std::string GMProfileText::convertMoney(double amount)
{
    return moneyText(amount, 999999999999.0);
}
