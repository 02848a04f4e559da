/*
 * Keeps issued tokens and one-time codes in maps under one mutex, keyed by token for the logins
 * and by account for the codes. A code is started by storing a fresh Code and later checked
 * through pass, which counts wrong tries and ends spent codes. Login challenges keep two further
 * maps beside their codes: the open challenge with its token, and the tally that leads to a
 * lockout. Starting a code does not deliver it; the caller hands it to send.
 */
#include "tools/localserver/AccountSessions.h"

#include "engine/base/Clock.h"
#include "tools/localserver/PasswordHash.h"

#include <fstream>

namespace localserver {
namespace {

constexpr size_t kTokenBytes = 16;
constexpr size_t kCodeDigits = 6;

}  // namespace

std::string AccountSessions::issueToken(int64_t userId)
{
    std::string token = PasswordHash::randomHex(kTokenBytes);
    // An empty token means none could be made. It is returned unstored, so an empty string never
    // becomes a key that userForToken would find.
    if (token.empty()) return token;
    std::lock_guard<std::mutex> lock(mMutex);
    mTokens[token] = userId;
    return token;
}

std::optional<int64_t> AccountSessions::userForToken(const std::string& token) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mTokens.find(token);
    if (it == mTokens.end()) return std::nullopt;
    return it->second;
}

std::optional<AccountSessions::Challenge> AccountSessions::startChallenge(int64_t userId)
{
    Challenge challenge{PasswordHash::randomHex(kTokenBytes), PasswordHash::randomDigits(kCodeDigits)};
    std::lock_guard<std::mutex> lock(mMutex);
    const int64_t now = eng::Clock::monotonicMillis();
    Tally& tally = mChallengeTallies[userId];
    if (tally.lockedUntil > now) return std::nullopt;
    // The tally counts starts, not wrong codes: five starts without a success bring it to 5, and
    // the sixth call lands here, sets the lockout to now + 900000 ms and puts the count back to 0
    // for the time after it. The open challenge is dropped too, so its code cannot be tried during
    // the lockout.
    if (tally.started >= kMaxFailedChallenges) {
        tally = Tally{0, now + kLockoutMillis};
        mChallenges.erase(userId);
        mChallengeCodes.erase(userId);
        return std::nullopt;
    }
    ++tally.started;
    mChallenges[userId] = challenge;
    mChallengeCodes[userId] = Code{challenge.code, eng::Clock::monotonicMillis(), 0};
    return challenge;
}

std::optional<AccountSessions::Challenge> AccountSessions::challengeOf(int64_t userId) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mChallenges.find(userId);
    if (it == mChallenges.end()) return std::nullopt;
    return it->second;
}

// Shared check for the code maps. It takes no lock, so the caller must hold mMutex.
bool AccountSessions::pass(std::map<int64_t, Code>& codes, int64_t userId, const std::string& code)
{
    auto it = codes.find(userId);
    if (it == codes.end()) return false;
    Code& held = it->second;
    const bool expired = eng::Clock::monotonicMillis() - held.issuedAt > kCodeLifetimeMillis;
    // An empty stored code matches nothing, not even an empty answer.
    const bool match = !expired && !held.code.empty() && held.code == code;
    // The failure count rises only for a wrong, unexpired try: with a limit of 5, four mistakes
    // leave the code usable and the fifth removes it. The erase invalidates held, so match is
    // worked out first.
    if (match || expired || ++held.failures >= kMaxCodeAttempts) codes.erase(it);
    return match;
}

bool AccountSessions::passChallenge(int64_t userId, const std::string& code)
{
    std::lock_guard<std::mutex> lock(mMutex);
    const bool match = pass(mChallengeCodes, userId, code);
    if (match) mChallengeTallies.erase(userId);
    // The challenge lives as long as its code.
    if (!mChallengeCodes.count(userId)) mChallenges.erase(userId);
    return match;
}

bool AccountSessions::isChallengeToken(int64_t userId, const std::string& token) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mChallenges.find(userId);
    return it != mChallenges.end() && !token.empty() && it->second.token == token;
}

std::string AccountSessions::startReset(int64_t userId)
{
    std::string code = PasswordHash::randomDigits(kCodeDigits);
    std::lock_guard<std::mutex> lock(mMutex);
    mResetCodes[userId] = Code{code, eng::Clock::monotonicMillis(), 0};
    return code;
}

bool AccountSessions::passReset(int64_t userId, const std::string& code)
{
    std::lock_guard<std::mutex> lock(mMutex);
    return pass(mResetCodes, userId, code);
}

std::string AccountSessions::startAccountCode(int64_t userId, AccountCode kind, const std::string& phone)
{
    std::string code = PasswordHash::randomDigits(kCodeDigits);
    std::lock_guard<std::mutex> lock(mMutex);
    if (kind == AccountCode::Security) {
        mSecurityCodes[userId] = Code{code, eng::Clock::monotonicMillis(), 0};
    } else {
        mActivationCodes[userId] = Code{code, eng::Clock::monotonicMillis(), 0};
        mActivationPhones[userId] = phone;
    }
    return code;
}

std::optional<std::string> AccountSessions::passAccountCode(int64_t userId, AccountCode kind, const std::string& code)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (kind == AccountCode::Security) {
        if (!pass(mSecurityCodes, userId, code)) return std::nullopt;
        // Success is an optional that holds an empty string, so callers must test whether it has a
        // value, not whether the text is empty.
        return std::string();
    }
    if (!pass(mActivationCodes, userId, code)) return std::nullopt;
    return mActivationPhones[userId];
}

void AccountSessions::setOutboxFile(std::string path)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mOutboxPath = std::move(path);
}

void AccountSessions::send(OutboxEntry entry)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mOutboxPath.empty()) {
        std::ofstream out(mOutboxPath, std::ios::app);
        out << "user " << entry.userId << " phone " << (entry.phone.empty() ? "-" : entry.phone) << " "
            << entry.purpose << " code " << entry.code << "\n";
    }
    // Moved last, because the file line above still reads the entry's fields.
    mOutbox.push_back(std::move(entry));
}

std::vector<AccountSessions::OutboxEntry> AccountSessions::outbox() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mOutbox;
}

}  // namespace localserver
