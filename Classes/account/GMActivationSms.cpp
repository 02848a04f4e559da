/*
 * Turns a server template into a number and text for an SMS, refusing whatever isSendable rejects,
 * and words the prompt that shows both.
 */
#include "Classes/account/GMActivationSms.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessageData.h"

#include <algorithm>
#include <vector>

std::optional<GMActivationSms> GMActivationSms::fromTemplate(const std::string& value, double userId)
{
    std::vector<std::string> parts = GMJsonMessageData::split(value, '#');
    if (parts.size() != 2) return std::nullopt;
    GMActivationSms sms{parts[1], parts[0]};
    const std::string id = GMCommon::doubleToStr(userId);
    // The search resumes after the inserted id, so inserted characters are never scanned again.
    for (size_t at = sms.text.find("_UID_"); at != std::string::npos; at = sms.text.find("_UID_", at + id.size()))
        sms.text.replace(at, 5, id);
    // Checked after the id is filled in, because that changes the text's length.
    if (!isSendable(sms.number, sms.text)) return std::nullopt;
    return sms;
}

bool GMActivationSms::isSendable(const std::string& number, const std::string& text)
{
    const size_t start = !number.empty() && number[0] == '+' ? 1 : 0;
    // A leading plus is not counted: "+123" has three digits and passes, "+12" does not.
    const size_t digits = number.size() - start;
    if (digits < 3 || digits > 15) return false;
    if (!std::all_of(number.begin() + static_cast<long>(start), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    if (text.size() > kMaxTextBytes) return false;
    return std::none_of(text.begin(), text.end(), [](char c) {
        // Without the cast, UTF-8 bytes from 0x80 up could be negative and count as control
        // characters.
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F;
    });
}

std::string GMActivationSms::promptText(const std::string& message) const
{
    GMCommon* common = GMCommon::getInstance();
    return message + "\n" + common->getRevedozForKey("revedoz_sms_text") + text + "\n" +
           common->getRevedozForKey("revedoz_sms_number") + number;
}
