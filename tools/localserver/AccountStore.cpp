/*
 * Stores accounts and what hangs on them (balances and their moves, opened mails, safe boxes,
 * spent codes) in one SQLite database. open must succeed first; without a connection, lookups come
 * back empty and changes report failure. Calls run short-lived Statements under a mutex, which is
 * recursive because methods such as addMoney call others that lock again. New accounts go through
 * insert, whether they come from a seed, a password registration or a linked login. Passwords are
 * kept as a salted hash of their MD5 digest, so either the plain password or the digest can be
 * checked.
 */
#include "tools/localserver/AccountStore.h"

#include "engine/base/Log.h"
#include "tools/localserver/PasswordHash.h"

#include <rapidjson/document.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace localserver {
namespace {

// What a new account starts with, so that a freshly registered player can sit at a table.
constexpr double kStartMoney1 = 1000000;
constexpr double kStartMoney2 = 50000;

// Run on each open, so every statement must be harmless on a database that already has it. IF NOT
// EXISTS also means that a column added here does not reach an existing accounts table. The
// partial index on (kind, link_id) leaves out kind 0, because password accounts share the empty
// link id and would otherwise collide.
constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS accounts ("
    " user_id INTEGER PRIMARY KEY,"
    " kind INTEGER NOT NULL,"
    " username TEXT NOT NULL UNIQUE COLLATE NOCASE,"
    " password_hash TEXT NOT NULL DEFAULT '',"
    " link_id TEXT NOT NULL DEFAULT '',"  // device id or social id of linked accounts
    " display_name TEXT NOT NULL DEFAULT '',"
    " phone TEXT NOT NULL DEFAULT '',"
    " avatar TEXT NOT NULL DEFAULT '',"
    " full_name TEXT NOT NULL DEFAULT '',"
    " email TEXT NOT NULL DEFAULT '',"
    " birthday TEXT NOT NULL DEFAULT '',"
    " id_card TEXT NOT NULL DEFAULT '',"
    " money1 REAL NOT NULL DEFAULT 0,"
    " money2 REAL NOT NULL DEFAULT 0,"
    " activated INTEGER NOT NULL DEFAULT 0,"
    " requires_code INTEGER NOT NULL DEFAULT 0,"
    " plays INTEGER NOT NULL DEFAULT 0);"
    "CREATE UNIQUE INDEX IF NOT EXISTS accounts_link ON accounts(kind, link_id) WHERE kind <> 0;"
    // Every credit and debit of a balance.
    "CREATE TABLE IF NOT EXISTS money_moves ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " user_id INTEGER NOT NULL,"
    " kind INTEGER NOT NULL,"
    " at_ms INTEGER NOT NULL,"
    " change REAL NOT NULL,"
    " balance REAL NOT NULL,"
    " reason TEXT NOT NULL DEFAULT '');"
    "CREATE INDEX IF NOT EXISTS money_moves_user ON money_moves(user_id, kind, id);"
    // The mails of the mail fixture each account has opened.
    "CREATE TABLE IF NOT EXISTS mail_reads ("
    " user_id INTEGER NOT NULL,"
    " mail_id TEXT NOT NULL,"
    " PRIMARY KEY (user_id, mail_id));"
    // The safe-box balance of the accounts that have used it.
    "CREATE TABLE IF NOT EXISTS safe_boxes ("
    " user_id INTEGER PRIMARY KEY,"
    " balance REAL NOT NULL DEFAULT 0);"
    // Codes good for one use (gift codes, test cards, store receipts), by what they are.
    "CREATE TABLE IF NOT EXISTS used_codes ("
    " kind TEXT NOT NULL,"
    " code TEXT NOT NULL,"
    " PRIMARY KEY (kind, code));";

// readAccount picks these fifteen columns by position, 0 to 14, and checkPassword appends
// password_hash as column 15. A column added or moved here must be matched in both.
constexpr char kColumns[] =
    "user_id, kind, username, display_name, phone, avatar, full_name, email, birthday, id_card, money1, money2,"
    " activated, requires_code, plays";

// One prepared statement, finalised on every path.
class Statement
{
public:
    // A failed prepare is logged and leaves a null statement. Binding then does nothing and step
    // returns SQLITE_ERROR, so callers need only look at the step result.
    Statement(sqlite3* db, const std::string& sql)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &mStmt, nullptr) != SQLITE_OK) {
            eng::log("localserver accounts: cannot prepare a statement: %s", sqlite3_errmsg(db));
            mStmt = nullptr;
        }
    }
    // sqlite3_finalize accepts a null pointer, so a failed prepare needs no check here.
    ~Statement() { sqlite3_finalize(mStmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return mStmt != nullptr; }
    Statement& text(int index, const std::string& value)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once. insert needs this, because it
        // binds temporary strings that are gone before step runs.
        if (mStmt) sqlite3_bind_text(mStmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& integer(int index, int64_t value)
    {
        if (mStmt) sqlite3_bind_int64(mStmt, index, value);
        return *this;
    }
    Statement& real(int index, double value)
    {
        if (mStmt) sqlite3_bind_double(mStmt, index, value);
        return *this;
    }
    int step() { return mStmt ? sqlite3_step(mStmt) : SQLITE_ERROR; }
    // The column readers do not check for a null statement, so call them only after step has
    // returned SQLITE_ROW. A NULL column reads as an empty string, and the byte count keeps text
    // with embedded zero bytes whole.
    std::string columnText(int i) const
    {
        const unsigned char* t = sqlite3_column_text(mStmt, i);
        return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(mStmt, i)) : std::string();
    }
    int64_t columnInt(int i) const { return sqlite3_column_int64(mStmt, i); }
    double columnReal(int i) const { return sqlite3_column_double(mStmt, i); }

private:
    sqlite3_stmt* mStmt = nullptr;
};

AccountStore::Account readAccount(const Statement& s)
{
    AccountStore::Account a;
    a.userId = s.columnInt(0);
    a.kind = static_cast<AccountStore::Kind>(s.columnInt(1));
    a.username = s.columnText(2);
    a.displayName = s.columnText(3);
    a.phone = s.columnText(4);
    a.avatar = s.columnText(5);
    a.fullName = s.columnText(6);
    a.email = s.columnText(7);
    a.birthday = s.columnText(8);
    a.idCard = s.columnText(9);
    a.money1 = s.columnReal(10);
    a.money2 = s.columnReal(11);
    a.activated = s.columnInt(12) != 0;
    a.requiresCode = s.columnInt(13) != 0;
    a.playsNumber = static_cast<int>(s.columnInt(14));
    return a;
}

// FindMember needs an object, which seed makes sure of before it calls these helpers. A missing
// member, or one of another type, reads as an empty string rather than an error.
std::string textMember(const rapidjson::Value& v, const char* name)
{
    auto it = v.FindMember(name);
    return it != v.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString(), it->value.GetStringLength())
                                                       : std::string();
}

// The fallback covers a missing or non-numeric member. An explicit 0 is kept, so a seeded account
// can start with no money.
double numberMember(const rapidjson::Value& v, const char* name, double fallback)
{
    auto it = v.FindMember(name);
    return it != v.MemberEnd() && it->value.IsNumber() ? it->value.GetDouble() : fallback;
}

// Only a JSON true counts; the number 1 or the text "true" reads as false.
bool boolMember(const rapidjson::Value& v, const char* name)
{
    auto it = v.FindMember(name);
    return it != v.MemberEnd() && it->value.IsBool() && it->value.GetBool();
}

}  // namespace

AccountStore::~AccountStore() { close(); }

bool AccountStore::open(const std::string& path, std::string* error)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    close();
    if (sqlite3_open_v2(path.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        if (error) *error = mDb ? sqlite3_errmsg(mDb) : "out of memory";
        // SQLite can hand back a handle even when opening fails, and that handle carries the error
        // text. The text is therefore copied first and the handle released here.
        close();
        return false;
    }
    // Wait up to 2 seconds for another connection's lock instead of failing at once with
    // SQLITE_BUSY.
    sqlite3_busy_timeout(mDb, 2000);
    char* message = nullptr;
    if (sqlite3_exec(mDb, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
        if (error) *error = message ? message : "cannot create the accounts table";
        // SQLite allocated this text, so it goes back through sqlite3_free, after the copy above.
        // A null pointer is accepted.
        sqlite3_free(message);
        close();
        return false;
    }
    return true;
}

void AccountStore::close()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // sqlite3_close refuses while statements are alive. Each Statement is a local of a call that
    // holds the lock, so none is left by now.
    if (mDb) sqlite3_close(mDb);
    mDb = nullptr;
}

int AccountStore::seedFromFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    std::stringstream text;
    text << in.rdbuf();
    return seed(text.str());
}

// Returns the number of accounts added, or -1 when the text is not an object with an "accounts"
// array. Unusable entries are passed over one by one. A name that already exists is left as it is,
// so seeding again at the next start does not reset balances or passwords.
int AccountStore::seed(const std::string& json)
{
    rapidjson::Document doc;
    // The iterative parser does not recurse, so deeply nested input cannot use up the call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) return -1;
    auto list = doc.FindMember("accounts");
    if (list == doc.MemberEnd() || !list->value.IsArray()) return -1;
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    int added = 0;
    for (const auto& entry : list->value.GetArray()) {
        if (!entry.IsObject()) continue;
        Account a;
        a.username = textMember(entry, "username");
        std::string password = textMember(entry, "password");
        if (a.username.empty() || password.empty() || findByName(a.username)) continue;
        a.displayName = textMember(entry, "display_name");
        a.phone = textMember(entry, "phone");
        a.avatar = textMember(entry, "avatar");
        a.fullName = textMember(entry, "full_name");
        a.email = textMember(entry, "email");
        a.birthday = textMember(entry, "birthday");
        a.idCard = textMember(entry, "id_card");
        a.money1 = numberMember(entry, "money1", kStartMoney1);
        a.money2 = numberMember(entry, "money2", kStartMoney2);
        a.activated = boolMember(entry, "activated");
        a.requiresCode = boolMember(entry, "requires_code");
        a.playsNumber = static_cast<int>(numberMember(entry, "plays", 0));
        if (create(a, password) == CreateResult::Created) ++added;
    }
    return added;
}

std::optional<AccountStore::Account> AccountStore::findWhere(const char* column, const std::string& value)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (!mDb) return std::nullopt;
    // `column` is one of this file's own names, never outside input.
    Statement s(mDb, std::string("SELECT ") + kColumns + " FROM accounts WHERE " + column + " = ?1");
    s.text(1, value);
    if (s.step() != SQLITE_ROW) return std::nullopt;
    return readAccount(s);
}

// The username column is declared NOCASE, so "Anna" also finds "anna". SQLite folds ASCII letters
// only.
std::optional<AccountStore::Account> AccountStore::findByName(const std::string& username)
{
    return findWhere("username", username);
}

std::optional<AccountStore::Account> AccountStore::findById(int64_t userId)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (!mDb) return std::nullopt;
    Statement s(mDb, std::string("SELECT ") + kColumns + " FROM accounts WHERE user_id = ?1");
    s.integer(1, userId);
    if (s.step() != SQLITE_ROW) return std::nullopt;
    return readAccount(s);
}

// Stored password forms: "md5$" + the salted hash of the password's MD5 digest; an older
// database may still hold the salted hash of the plain password (no prefix).
constexpr char kDigestForm[] = "md5$";

// An empty result means that hashing failed. The prefix is left off then, so that create and
// storeHash can still see the failure.
std::string AccountStore::digestHash(const std::string& digest)
{
    std::string hash = PasswordHash::make(digest);
    return hash.empty() ? std::string() : kDigestForm + hash;
}

// Reads the row under the lock and verifies after releasing it, so that hashing does not hold up
// other calls. An unknown name, a linked account and a wrong password all give the same empty
// result.
std::optional<AccountStore::Account> AccountStore::checkPassword(const std::string& username,
                                                                 const std::string& password)
{
    std::string hash;
    std::optional<Account> account;
    {
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        if (!mDb) return std::nullopt;
        Statement s(mDb, std::string("SELECT ") + kColumns + ", password_hash FROM accounts WHERE username = ?1 AND kind = 0");
        s.text(1, username);
        if (s.step() != SQLITE_ROW) return std::nullopt;
        account = readAccount(s);
        hash = s.columnText(15);
    }
    const std::string digest = PasswordHash::md5Hex(password);
    // sizeof counts the closing zero byte, so sizeof kDigestForm - 1 is 4, the length of "md5$",
    // and substr(4) is the salted hash alone.
    if (hash.rfind(kDigestForm, 0) == 0) {
        if (!PasswordHash::verify(digest, hash.substr(sizeof kDigestForm - 1))) return std::nullopt;
        return account;
    }
    if (!PasswordHash::verify(password, hash)) return std::nullopt;
    // The plain password just proved right, so its digest can replace the older hash; later logins
    // then take the branch above. The result is not looked at, so a failed write does not fail the
    // login.
    setPasswordDigest(account->userId, digest);
    return account;
}

bool AccountStore::checkPasswordDigest(int64_t userId, const std::string& digest)
{
    std::string hash;
    {
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        if (!mDb) return false;
        Statement s(mDb, "SELECT password_hash FROM accounts WHERE user_id = ?1 AND kind = 0");
        s.integer(1, userId);
        if (s.step() != SQLITE_ROW) return false;
        hash = s.columnText(0);
    }
    // An older hash of the plain password cannot be checked against a digest: that account logs in
    // over HTTP once first, which turns its hash into the digest form.
    return hash.rfind(kDigestForm, 0) == 0 && PasswordHash::verify(digest, hash.substr(sizeof kDigestForm - 1));
}

// An MD5 digest written in hex has 32 characters; any other length is refused before hashing.
bool AccountStore::setPasswordDigest(int64_t userId, const std::string& digest)
{
    if (digest.size() != 32) return false;
    return storeHash(userId, digestHash(digest));
}

// An empty hash is how digestHash reports failure, so it is refused rather than stored. True means
// that one row changed: an unknown user, or an account of a kind other than 0, matches no row and
// gives false.
bool AccountStore::storeHash(int64_t userId, const std::string& hash)
{
    if (hash.empty()) return false;
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (!mDb) return false;
    Statement s(mDb, "UPDATE accounts SET password_hash = ?1 WHERE user_id = ?2 AND kind = 0");
    s.text(1, hash).integer(2, userId);
    return s.step() == SQLITE_DONE && sqlite3_changes(mDb) == 1;
}

// The id is chosen inside the statement: one above the highest in the table, or kFirstUserId when
// the table is empty. With a highest id of 41 the new account gets 42. The userId in the given
// account is ignored, so a caller that needs the new id must read the row back.
AccountStore::CreateResult AccountStore::insert(const Account& a, const std::string& passwordHash,
                                                const std::string& linkId)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (!mDb) return CreateResult::Failed;
    Statement s(mDb,
                "INSERT INTO accounts (user_id, kind, username, password_hash, link_id, display_name, phone, avatar,"
                " full_name, email, birthday, id_card, money1, money2, activated, requires_code, plays)"
                " VALUES (COALESCE((SELECT MAX(user_id) + 1 FROM accounts), ?1), ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10,"
                " ?11, ?12, ?13, ?14, ?15, ?16, ?17)");
    s.integer(1, kFirstUserId)
        .integer(2, static_cast<int64_t>(a.kind))
        .text(3, a.username)
        .text(4, passwordHash)
        .text(5, linkId)
        .text(6, a.displayName.empty() ? a.username : a.displayName)
        .text(7, a.phone)
        .text(8, a.avatar.empty() ? std::string("1") : a.avatar)
        .text(9, a.fullName)
        .text(10, a.email)
        .text(11, a.birthday)
        .text(12, a.idCard)
        .real(13, a.money1)
        .real(14, a.money2)
        .integer(15, a.activated ? 1 : 0)
        .integer(16, a.requiresCode ? 1 : 0)
        .integer(17, a.playsNumber);
    int rc = s.step();
    if (rc == SQLITE_DONE) return CreateResult::Created;
    // Either unique rule can end here: the username, compared without case, or the pair of kind
    // and link id of a linked account.
    if (rc == SQLITE_CONSTRAINT) return CreateResult::Taken;
    eng::log("localserver accounts: insert failed: %s", sqlite3_errmsg(mDb));
    return CreateResult::Failed;
}

AccountStore::CreateResult AccountStore::create(const Account& account, const std::string& password)
{
    std::string hash = digestHash(PasswordHash::md5Hex(password));
    if (hash.empty()) return CreateResult::Failed;
    Account a = account;
    // The caller's kind is overridden, because this account has a password and no link id.
    a.kind = Kind::Password;
    return insert(a, hash, "");
}

std::optional<AccountStore::Account> AccountStore::findOrCreateLinked(Kind kind, const std::string& linkId,
                                                                      const std::string& username,
                                                                      const std::string& displayName,
                                                                      const std::string& avatar)
{
    // Held from the first lookup through the insert to the second lookup, so two threads using
    // this store with the same link id cannot both try to create the account.
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (!mDb || linkId.empty()) return std::nullopt;
    auto find = [&]() -> std::optional<Account> {
        Statement s(mDb, std::string("SELECT ") + kColumns + " FROM accounts WHERE kind = ?1 AND link_id = ?2");
        s.integer(1, static_cast<int64_t>(kind)).text(2, linkId);
        if (s.step() != SQLITE_ROW) return std::nullopt;
        return readAccount(s);
    };
    if (auto found = find()) return found;
    Account a;
    a.kind = kind;
    a.username = username;
    a.displayName = displayName;
    a.avatar = avatar;
    a.money1 = kStartMoney1;
    a.money2 = kStartMoney2;
    // No password hash is stored; the password checks look at kind 0 only. A username that another
    // account already holds also ends here with nothing, even when the link id is new.
    if (insert(a, "", linkId) != CreateResult::Created) return std::nullopt;
    // Read back to pick up what insert decided: the user id, and the avatar "1" when none was
    // given.
    return find();
}

std::optional<AccountStore::Account> AccountStore::findOrCreateDevice(const std::string& deviceId)
{
    // A guest name that no registration can take (registered names have no ':').
    std::string tag = PasswordHash::randomHex(3);
    // The tag matters only for a new device. A known device id returns its stored account, and the
    // tag made for this call is dropped.
    return findOrCreateLinked(Kind::Device, deviceId, "guest:" + tag, "Guest " + tag, "");
}

std::optional<AccountStore::Account> AccountStore::findOrCreateSocial(const std::string& socialId,
                                                                      const std::string& avatar)
{
    // The social id serves as link id, username and display name at once, so for a new account it
    // must also be free as a username.
    return findOrCreateLinked(Kind::Social, socialId, socialId, socialId, avatar);
}

bool AccountStore::setPassword(int64_t userId, const std::string& password)
{
    return storeHash(userId, digestHash(PasswordHash::md5Hex(password)));
}

bool AccountStore::setColumns(int64_t userId, const std::string& assignments, const std::vector<std::string>& values)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (!mDb) return false;
    // The assignments are fixed texts of this file; only the values come from the peer, as parameters.
    Statement s(mDb, "UPDATE accounts SET " + assignments + " WHERE user_id = ?1");
    // The user id takes ?1, so the values start at ?2: for setPersonal, values[0] binds to ?2 and
    // values[3] to ?5. The numbers written in the assignments must follow this order.
    s.integer(1, userId);
    for (size_t i = 0; i < values.size(); ++i) s.text(static_cast<int>(i) + 2, values[i]);
    // SQLite counts a matched row as changed even when the new value equals the old one. Setting
    // the same avatar twice therefore succeeds both times, and an unknown user gives false.
    return s.step() == SQLITE_DONE && sqlite3_changes(mDb) == 1;
}

bool AccountStore::setAvatar(int64_t userId, const std::string& avatar) { return setColumns(userId, "avatar = ?2", {avatar}); }

bool AccountStore::setDisplayName(int64_t userId, const std::string& name)
{
    return setColumns(userId, "display_name = ?2", {name});
}

bool AccountStore::setPersonal(int64_t userId, const std::string& fullName, const std::string& email,
                               const std::string& birthday, const std::string& idCard)
{
    return setColumns(userId, "full_name = ?2, email = ?3, birthday = ?4, id_card = ?5", {fullName, email, birthday, idCard});
}

bool AccountStore::setRequiresCode(int64_t userId, bool on)
{
    return setColumns(userId, on ? "requires_code = 1" : "requires_code = 0", {});
}

bool AccountStore::activate(int64_t userId, const std::string& phone)
{
    return setColumns(userId, "activated = 1, phone = ?2", {phone});
}

bool AccountStore::addMoney(int64_t userId, double money1, double money2, const std::string& reason)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (!mDb) return false;
    // The balance and its moves in one transaction: one write to the disk, not one per statement.
    sqlite3_exec(mDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // Commits on each way out, early returns included. It is declared before s, so s is destroyed
    // first and its statement is finalised before COMMIT runs.
    struct Commit
    {
        sqlite3* db;
        ~Commit() { sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); }
    } commit{mDb};
    Statement s(mDb, "UPDATE accounts SET money1 = money1 + ?1, money2 = money2 + ?2 WHERE user_id = ?3");
    s.real(1, money1).real(2, money2).integer(3, userId);
    if (s.step() != SQLITE_DONE || sqlite3_changes(mDb) != 1) return false;
    // Read after the update and inside the transaction, so the recorded balances are those that
    // follow the change. From a first balance of 1000, amounts of -200 and 0 leave one move of
    // kind 0 with change -200 and balance 800; the zero amount leaves no row of kind 1.
    auto account = findById(userId);
    if (!account) return true;
    const std::pair<double, double> moves[] = {{money1, account->money1}, {money2, account->money2}};
    for (int kind = 0; kind < 2; ++kind)
        if (moves[kind].first != 0) recordMove(userId, kind, moves[kind].first, moves[kind].second, reason);
    return true;
}

// Takes no lock, does not test mDb and opens no transaction: the caller must have done all three.
// Kind 0 is the first balance, 1 the second and 2 the safe box; balance is the value after the
// change.
void AccountStore::recordMove(int64_t userId, int kind, double change, double balance, const std::string& reason)
{
    // Wall-clock time, because the moves outlive the process and a monotonic clock would mean
    // nothing after a restart.
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    Statement move(mDb, "INSERT INTO money_moves (user_id, kind, at_ms, change, balance, reason)"
                        " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    move.integer(1, userId).integer(2, kind).integer(3, now).real(4, change).real(5, balance);
    move.text(6, reason.empty() ? kDefaultReason : reason);
    move.step();
}

// An account without a row has not used the box yet and counts as 0, the same as when the store is
// closed.
double AccountStore::safeBox(int64_t userId)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (!mDb) return 0;
    Statement s(mDb, "SELECT balance FROM safe_boxes WHERE user_id = ?1");
    s.integer(1, userId);
    return s.step() == SQLITE_ROW ? s.columnReal(0) : 0;
}

AccountStore::SafeBoxMove AccountStore::moveToSafeBox(int64_t userId, double amount, const std::string& reason)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // Written as two comparisons because NaN fails both, so it is refused together with 0.
    if (!mDb || !(amount > 0 || amount < 0)) return SafeBoxMove::Refused;
    auto account = findById(userId);
    if (!account) return SafeBoxMove::Refused;
    // Both limits are checked against values read under this lock. With 1000 in the first balance
    // and 300 in the box, an amount of 200 passes and gives 800 and 500, while -400 is too much
    // because 400 > 300.
    const double safe = safeBox(userId);
    // A deposit takes from the first balance, a withdrawal from the box; neither goes below 0.
    if (amount > account->money1 || -amount > safe) return SafeBoxMove::TooMuch;
    sqlite3_exec(mDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    Statement money(mDb, "UPDATE accounts SET money1 = money1 - ?1 WHERE user_id = ?2");
    money.real(1, amount).integer(2, userId);
    // The first deposit inserts the row and later moves add to it. A withdrawal cannot insert a
    // negative balance, because a missing row counted as 0 above and already stopped it.
    Statement box(mDb, "INSERT INTO safe_boxes (user_id, balance) VALUES (?1, ?2)"
                       " ON CONFLICT(user_id) DO UPDATE SET balance = balance + ?2");
    box.integer(1, userId).real(2, amount);
    // Both updates stand or neither does. If the box fails after the balance was reduced, the
    // rollback gives the money back.
    if (money.step() != SQLITE_DONE || box.step() != SQLITE_DONE) {
        sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
        return SafeBoxMove::Refused;
    }
    // One transfer leaves two moves with opposite signs, so it shows in the history of kind 0 and
    // of kind 2. For the deposit of 200 above they are -200 with balance 800 and +200 with balance
    // 500.
    recordMove(userId, 0, -amount, account->money1 - amount, reason);
    recordMove(userId, 2, amount, safe + amount, reason);
    sqlite3_exec(mDb, "COMMIT", nullptr, nullptr, nullptr);
    return SafeBoxMove::Done;
}

// The primary key on (kind, code) decides, so checking and claiming are a single statement. The
// first call inserts a row and returns true; a repeat is ignored, changes 0 rows and returns
// false. The same code under another kind is still free.
bool AccountStore::useOnce(const std::string& kind, const std::string& code)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (!mDb) return false;
    Statement s(mDb, "INSERT OR IGNORE INTO used_codes (kind, code) VALUES (?1, ?2)");
    s.text(1, kind).text(2, code);
    return s.step() == SQLITE_DONE && sqlite3_changes(mDb) == 1;
}

std::vector<AccountStore::MoneyMove> AccountStore::moneyMoves(int64_t userId, int kind, int limit)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    std::vector<MoneyMove> out;
    // A negative LIMIT means no limit in SQLite, so it is stopped here instead of returning the
    // whole history.
    if (!mDb || limit <= 0) return out;
    // Ordered by id, newest first, rather than by at_ms: ids keep growing even if the system clock
    // is set back. The index on (user_id, kind, id) serves both the filter and this order.
    Statement s(mDb, "SELECT id, kind, at_ms, change, balance, reason FROM money_moves"
                     " WHERE user_id = ?1 AND kind = ?2 ORDER BY id DESC LIMIT ?3");
    s.integer(1, userId).integer(2, kind).integer(3, limit);
    while (s.step() == SQLITE_ROW)
        out.push_back({s.columnInt(0), static_cast<int>(s.columnInt(1)), s.columnInt(2), s.columnReal(3),
                       s.columnReal(4), s.columnText(5)});
    return out;
}

std::vector<AccountStore::Account> AccountStore::top(Ranking by, int limit)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    std::vector<Account> out;
    if (!mDb || limit <= 0) return out;
    // The column comes from this fixed list, never from a request.
    const char* column = by == Ranking::Money1 ? "money1" : by == Ranking::Money2 ? "money2" : "plays";
    // Equal values are ordered by the lower user id, so the ranking stays the same between calls.
    // Accounts of all kinds take part, guests included.
    Statement s(mDb, std::string("SELECT ") + kColumns + " FROM accounts ORDER BY " + column + " DESC, user_id LIMIT ?1");
    s.integer(1, limit);
    while (s.step() == SQLITE_ROW) out.push_back(readAccount(s));
    return out;
}

// Opening a mail again is not an error: the repeated row is ignored and the result is still true.
// Unlike useOnce, this does not tell a first time from a later one.
bool AccountStore::markMailRead(int64_t userId, const std::string& mailId)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (!mDb) return false;
    Statement s(mDb, "INSERT OR IGNORE INTO mail_reads (user_id, mail_id) VALUES (?1, ?2)");
    s.integer(1, userId).text(2, mailId);
    return s.step() == SQLITE_DONE;
}

std::set<std::string> AccountStore::readMails(int64_t userId)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    std::set<std::string> ids;
    if (!mDb) return ids;
    Statement s(mDb, "SELECT mail_id FROM mail_reads WHERE user_id = ?1");
    s.integer(1, userId);
    while (s.step() == SQLITE_ROW) ids.insert(s.columnText(0));
    return ids;
}

}  // namespace localserver
