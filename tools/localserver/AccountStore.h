// The local account server's accounts, kept in SQLite under its data folder: created on first
// start, seeded from a fixture of test accounts, read and written with parameterised statements
// only. Thread-safe (the HTTP server and the game servers use it from their own threads).
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct sqlite3;

namespace localserver {

class AccountStore
{
public:
    // User ids start here so that they look like a real server's and never read as 0.
    static constexpr int64_t kFirstUserId = 100001;

    enum class Kind { Password = 0, Device = 1, Social = 2 };

    struct Account
    {
        int64_t userId = 0;
        Kind kind = Kind::Password;
        std::string username;
        std::string displayName;
        std::string phone;
        std::string avatar;
        std::string fullName;
        std::string email;
        std::string birthday;
        std::string idCard;
        double money1 = 0;
        double money2 = 0;
        bool activated = false;
        bool requiresCode = false;  // login security: a one-time code after the password
        int playsNumber = 0;
    };

    AccountStore() = default;
    ~AccountStore();
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    // Opens (creating when missing) the database file and its table.
    bool open(const std::string& path, std::string* error = nullptr);
    void close();

    // Adds the fixture's accounts whose names are not taken yet; returns how many were added, or -1
    // when the file cannot be read or is not the expected JSON. Fixture form:
    //   {"accounts": [{"username": "...", "password": "...", "display_name": "...", "phone": "...",
    //                  "money1": 0, "money2": 0, "avatar": "1", "activated": true,
    //                  "requires_code": false, "full_name": "", "email": "", "birthday": "",
    //                  "id_card": "", "plays": 0}]}
    int seedFromFile(const std::string& path);
    int seed(const std::string& json);

    std::optional<Account> findByName(const std::string& username);
    std::optional<Account> findById(int64_t userId);
    // The account when the password matches its stored hash (password accounts only). Passwords are
    // kept as the salted slow hash of their MD5 digest, so that a password change, which carries
    // digests only, can be checked too; an account still holding the older hash of the plain
    // password gets the new form on its next good login.
    std::optional<Account> checkPassword(const std::string& username, const std::string& password);
    // The password change: true when the digest is the stored password's; then the new digest is kept.
    bool checkPasswordDigest(int64_t userId, const std::string& digest);
    bool setPasswordDigest(int64_t userId, const std::string& digest);

    enum class CreateResult { Created, Taken, Failed };
    // A password account; names compare without regard to ASCII case.
    CreateResult create(const Account& account, const std::string& password);
    // Device and social accounts are made on their first login.
    std::optional<Account> findOrCreateDevice(const std::string& deviceId);
    std::optional<Account> findOrCreateSocial(const std::string& socialId, const std::string& avatar);
    bool setPassword(int64_t userId, const std::string& password);
    // Adds the amounts to the account's two balances; false for an unknown account. Every credit
    // and debit is kept as a money move of its balance (kind 0 the first, 1 the second).
    bool addMoney(int64_t userId, double money1, double money2, const std::string& reason = "");

    struct MoneyMove
    {
        int64_t id = 0;
        int kind = 0;          // 0 first balance, 1 second balance, 2 safe box
        int64_t atMillis = 0;  // wall-clock milliseconds since 1970
        double change = 0;
        double balance = 0;    // the balance after it
        std::string reason;
    };
    static constexpr char kDefaultReason[] = "Biến động số dư";
    // The account's moves of a kind, newest first (at most `limit`).
    std::vector<MoneyMove> moneyMoves(int64_t userId, int kind, int limit);
    // The profile's edits; false for an unknown account.
    bool setAvatar(int64_t userId, const std::string& avatar);
    bool setDisplayName(int64_t userId, const std::string& name);
    bool setPersonal(int64_t userId, const std::string& fullName, const std::string& email, const std::string& birthday,
                     const std::string& idCard);
    bool setRequiresCode(int64_t userId, bool on);
    // Binds the phone and marks the account activated.
    bool activate(int64_t userId, const std::string& phone);

    // The accounts with the most of something, most first (at most `limit`).
    enum class Ranking { Money1, Money2, Plays };
    std::vector<Account> top(Ranking by, int limit);

    // The safe box: its balance (0 for an account that never used it), and a move of `amount`
    // from the first balance into the box (a negative amount takes it back out). A move that would
    // leave either below 0 changes nothing. Both sides are kept as money moves (kinds 0 and 2).
    enum class SafeBoxMove { Done, TooMuch, Refused };
    double safeBox(int64_t userId);
    SafeBoxMove moveToSafeBox(int64_t userId, double amount, const std::string& reason = "");

    // True the first time a code of a kind is used ("gift", "card", "receipt"), false ever after.
    bool useOnce(const std::string& kind, const std::string& code);

    // The mails an account has opened, by mail id.
    bool markMailRead(int64_t userId, const std::string& mailId);
    std::set<std::string> readMails(int64_t userId);

private:
    void recordMove(int64_t userId, int kind, double change, double balance, const std::string& reason);
    static std::string digestHash(const std::string& digest);
    bool storeHash(int64_t userId, const std::string& hash);
    bool setColumns(int64_t userId, const std::string& assignments, const std::vector<std::string>& values);
    std::optional<Account> findWhere(const char* column, const std::string& value);
    std::optional<Account> findOrCreateLinked(Kind kind, const std::string& linkId, const std::string& username,
                                              const std::string& displayName, const std::string& avatar);
    CreateResult insert(const Account& account, const std::string& passwordHash, const std::string& linkId);

    std::recursive_mutex mMutex;
    sqlite3* mDb = nullptr;
};

}  // namespace localserver
