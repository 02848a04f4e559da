#include "tools/localserver/AccountSessions.h"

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

AccountSessions::Challenge AccountSessions::startChallenge(int64_t userId)
{
    Challenge challenge{PasswordHash::randomHex(kTokenBytes), PasswordHash::randomDigits(kCodeDigits)};
    std::lock_guard<std::mutex> lock(mMutex);
    mChallenges[userId] = challenge;
    return challenge;
}

std::optional<AccountSessions::Challenge> AccountSessions::challengeOf(int64_t userId) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mChallenges.find(userId);
    if (it == mChallenges.end()) return std::nullopt;
    return it->second;
}

bool AccountSessions::passChallenge(int64_t userId, const std::string& code)
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mChallenges.find(userId);
    if (it == mChallenges.end() || it->second.code.empty() || it->second.code != code) return false;
    mChallenges.erase(it);
    return true;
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
    mResetCodes[userId] = code;
    return code;
}

bool AccountSessions::passReset(int64_t userId, const std::string& code)
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mResetCodes.find(userId);
    if (it == mResetCodes.end() || it->second.empty() || it->second != code) return false;
    mResetCodes.erase(it);
    return true;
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
    mOutbox.push_back(std::move(entry));
}

std::vector<AccountSessions::OutboxEntry> AccountSessions::outbox() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mOutbox;
}

}  // namespace localserver
