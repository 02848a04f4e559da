// The SMS the account server has a player send to activate the account: built from the
// configuration's "ss_kh" template ("text#number", "_UID_" standing for the player's id), and
// the check every SMS the client offers to send passes (activation prompts, top-up offers), since
// the number and text come from a server and the message may cost the player money.
#pragma once

#include <optional>
#include <string>

struct GMActivationSms
{
    std::string number;
    std::string text;

    // The template split at "#" into exactly text and number, "_UID_" replaced by the id written
    // "%.0f"; nothing when it does not split so or the result does not pass `isSendable`.
    static std::optional<GMActivationSms> fromTemplate(const std::string& value, double userId);
    // A number of 3 to 15 digits, with an optional leading "+", and a text of at most 160 bytes
    // without control bytes.
    static bool isSendable(const std::string& number, const std::string& text);
    // A prompt's text: its message, then the SMS text and the number it goes to, so the player
    // sees what confirming sends (an SMS may cost him money).
    std::string promptText(const std::string& message) const;
    static constexpr size_t kMaxTextBytes = 160;
};
