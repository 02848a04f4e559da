// What the local account server remembers between calls, in memory: the access tokens it issued
// (which the game servers accept for the token login), the login-security challenges with their
// one-time codes, the password-reset codes, and the outbox that stands in for an SMS gateway.
// Thread-safe.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace localserver {

class AccountSessions
{
public:
    // A text "sent" to a phone or an account: a person reads it in the outbox file, a test here.
    struct OutboxEntry
    {
        int64_t userId = 0;
        std::string phone;
        std::string code;
        std::string purpose;  // "login", "reset", "security" or "activate"
    };

    // A fresh access token for the account; the game servers accept it from then on.
    std::string issueToken(int64_t userId);
    std::optional<int64_t> userForToken(const std::string& token) const;

    // Login security. Starting a challenge replaces any earlier one of the account; its provisional
    // token is good only for asking for the code to be sent, never for the game servers.
    // A code is good for kCodeLifetimeMillis and kMaxCodeAttempts wrong tries; then it is gone
    // and a new one must be asked for.
    static constexpr int64_t kCodeLifetimeMillis = 10 * 60 * 1000;
    static constexpr int kMaxCodeAttempts = 5;

    // After kMaxFailedChallenges challenges of an account without a success, the account gets no
    // new challenge for kLockoutMillis: guessing codes then costs a quarter of an hour per five
    // challenges instead of nothing.
    static constexpr int kMaxFailedChallenges = 5;
    static constexpr int64_t kLockoutMillis = 15 * 60 * 1000;

    struct Challenge
    {
        std::string token;
        std::string code;
    };
    // Nothing while the account is locked out.
    std::optional<Challenge> startChallenge(int64_t userId);
    std::optional<Challenge> challengeOf(int64_t userId) const;
    // True when the code is the challenge's; the challenge ends then.
    bool passChallenge(int64_t userId, const std::string& code);
    // True when the provisional token belongs to this account's open challenge.
    bool isChallengeToken(int64_t userId, const std::string& token) const;

    // Password reset: a new code per request, replacing the earlier one.
    std::string startReset(int64_t userId);
    bool passReset(int64_t userId, const std::string& code);

    // Codes a logged-in player asks for: to switch login security, or to bind a phone to the
    // account (the code then belongs to that number). A new code replaces the earlier one of its kind.
    enum class AccountCode { Security, Activation };
    std::string startAccountCode(int64_t userId, AccountCode kind, const std::string& phone = "");
    // The number the code went to when it matches (empty for a security code), nothing when not.
    std::optional<std::string> passAccountCode(int64_t userId, AccountCode kind, const std::string& code);

    // Where sent codes go; `outboxPath` (optional) gets one line per message as well.
    void setOutboxFile(std::string path);
    void send(OutboxEntry entry);
    std::vector<OutboxEntry> outbox() const;

private:
    mutable std::mutex mMutex;
    std::map<std::string, int64_t> mTokens;
    struct Code
    {
        std::string code;
        int64_t issuedAt = 0;  // monotonic milliseconds (eng::Clock)
        int failures = 0;
    };
    // True when the code matches; a match, an expired code or the last wrong try ends it.
    static bool pass(std::map<int64_t, Code>& codes, int64_t userId, const std::string& code);

    std::map<int64_t, Challenge> mChallenges;
    struct Tally
    {
        int started = 0;           // challenges since the last success
        int64_t lockedUntil = 0;   // monotonic milliseconds (eng::Clock)
    };
    std::map<int64_t, Tally> mChallengeTallies;
    std::map<int64_t, Code> mChallengeCodes;
    std::map<int64_t, Code> mResetCodes;
    std::map<int64_t, Code> mSecurityCodes;
    std::map<int64_t, Code> mActivationCodes;
    std::map<int64_t, std::string> mActivationPhones;
    std::vector<OutboxEntry> mOutbox;
    std::string mOutboxPath;
};

}  // namespace localserver
