#include "Classes/core/GMMessageLog.h"

#include "Classes/core/GMCommandCodes.h"
#include "engine/base/Log.h"

#include <array>

namespace {

// Requests (and their replies) whose fields hold secrets: the token logins of both servers, the
// rejoin of a table, password changes and registration (MD5 digests), the one-time-code requests of
// transfers, phone activation and login security, the safe-box withdrawal, the card top-up (card code
// and serial) and the gift code.
constexpr std::array<std::string_view, 13> kRedactedCommands = {
    CMD_LOGIN_TOKEN, CMD_MINI_LOGIN_TOKEN, CMD_RECONNECT_TABLE, CMD_CHANGE_PASSWORD,
    CMD_REGISTER_ACCOUNT, CMD_TRANSFER_MONEY_OTP, CMD_TRANSFER_MONEY_CONFIRM, CMD_VERIFY_PHONE_OTP,
    CMD_LOGIN_SECURITY_ON, CMD_LOGIN_SECURITY_OFF, CMD_SAFE_BOX_WITHDRAW, CMD_CARD_TOPUP, CMD_GIFT_CODE};

}  // namespace

std::string GMMessageLog::readable(std::string_view text)
{
    static constexpr std::string_view kWords[] = {"  ELEMENT  ", "  ARRAY  ", "  DIFF_ARRAY  ", "  MID  ", "  N5  "};
    static constexpr std::string_view kSeparators("\x01\x02\x03\x04\x05", 5);
    std::string out;
    out.reserve(text.size() + text.size() / 4 + 16);
    // Runs between separators are copied whole.
    size_t at = 0;
    while (at < text.size()) {
        const size_t next = text.find_first_of(kSeparators, at);
        if (next == std::string_view::npos) {
            out.append(text.substr(at));
            break;
        }
        out.append(text.substr(at, next - at));
        out.append(kWords[static_cast<unsigned char>(text[next]) - 1]);
        at = next + 1;
    }
    return out;
}

std::string_view GMMessageLog::commandOf(std::string_view text)
{
    size_t end = text.find_first_of(std::string_view("\x01\x04", 2));
    return end == std::string_view::npos ? text : text.substr(0, end);
}

bool GMMessageLog::isRedacted(std::string_view command)
{
    for (auto code : kRedactedCommands) {
        if (code == command) return true;
    }
    return false;
}

std::string GMMessageLog::loggable(std::string_view text)
{
    std::string_view command = commandOf(text);
    if (isRedacted(command)) return std::string(command);
    return readable(text);
}

void GMMessageLog::logSend(const std::string& label, std::string_view text)
{
    if (!eng::Log::isEnabled()) return;  // building the readable line costs more than the send
    eng::log("tovrin :: send to Smartfox - %s :: %s", label.c_str(), loggable(text).c_str());
}

void GMMessageLog::logReceive(const std::string& label, std::string_view text)
{
    if (!eng::Log::isEnabled()) return;
    eng::log("tovrin :: receiver from Smartfox - %s :: %s", label.c_str(), loggable(text).c_str());
}
