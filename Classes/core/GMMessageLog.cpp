#include "Classes/core/GMMessageLog.h"

#include "Classes/core/GMByteScan.h"
#include "Classes/core/GMCommandCodes.h"
#include "engine/base/Log.h"

#include <array>
#include <iterator>

namespace {

// Requests (and their replies) whose fields hold secrets: the token logins of both servers, the
// rejoin of a table, password changes and registration (MD5 digests), the one-time-code requests of
// transfers, phone activation and login security, the safe-box withdrawal, the card top-up (card code
// and serial), the gift code, and the personal data (identity card, birthday, e-mail).
// Every request that carries what the player typed about themselves (phone numbers, accounts,
// card codes, receivers of a transfer) is as private as a password.
constexpr std::array<std::string_view, 17> kRedactedCommands = {
    CMD_LOGIN_TOKEN, CMD_MINI_LOGIN_TOKEN, CMD_RECONNECT_TABLE, CMD_CHANGE_PASSWORD,
    CMD_REGISTER_ACCOUNT, CMD_TRANSFER_MONEY, CMD_TRANSFER_MONEY_OTP, CMD_TRANSFER_MONEY_CONFIRM,
    CMD_SET_PHONE, CMD_VERIFY_PHONE_OTP, CMD_LOGIN_SECURITY_ON, CMD_LOGIN_SECURITY_OFF, CMD_SAFE_BOX_WITHDRAW,
    CMD_CARD_TOPUP, CMD_GIFT_CODE, CMD_UPDATE_PERSONAL_DATA, CMD_EXCHANGE_ORDER};

}  // namespace

std::string GMMessageLog::readable(std::string_view text)
{
    std::string out;
    appendReadable(out, text);
    return out;
}

void GMMessageLog::appendReadable(std::string& out, std::string_view text)
{
    static constexpr std::string_view kWords[] = {"  ELEMENT  ", "  ARRAY  ", "  DIFF_ARRAY  ", "  MID  ", "  N5  "};
    // Lists are dense with separators, each a word of 7 to 14 bytes: room for the usual growth.
    out.reserve(out.size() + text.size() * 2 + 16);
    // Runs between separators (the bytes 0x01..0x05) are copied whole.
    const char* const p = text.data();
    const size_t n = text.size();
    size_t run = 0;
    for (size_t i; (i = GMByteScan::nextSeparator(p, run, n)) < n; run = i + 1) {
        out.append(p + run, i - run);
        out.append(kWords[static_cast<unsigned char>(p[i]) - 1u]);
    }
    out.append(p + run, n - run);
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
    std::string out;
    appendLoggable(out, text);
    return out;
}

void GMMessageLog::appendLoggable(std::string& out, std::string_view text)
{
    std::string_view command = commandOf(text);
    if (isRedacted(command))
        out.append(command);
    else
        appendReadable(out, text);
}

namespace {

// One line built in place and written as it is: no format pass over a text of kilobytes.
void writeLine(std::string_view head, const std::string& label, std::string_view text)
{
    std::string line;
    line.reserve(head.size() + label.size() + 4 + text.size() + text.size() / 4 + 16);
    line.append(head);
    line.append(label);
    line.append(" :: ");
    GMMessageLog::appendLoggable(line, text);
    eng::Log::write(line);
}

}  // namespace

void GMMessageLog::logSend(const std::string& label, std::string_view text)
{
    if (!eng::Log::isEnabled()) return;  // building the readable line costs more than the send
    writeLine("tovrin :: send to Smartfox - ", label, text);
}

void GMMessageLog::logReceive(const std::string& label, std::string_view text)
{
    if (!eng::Log::isEnabled()) return;
    writeLine("tovrin :: receiver from Smartfox - ", label, text);
}
