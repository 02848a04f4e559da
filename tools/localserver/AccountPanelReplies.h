// The account panels' answers on a local main game server: the mailbox's list "400002" and mail
// text "400003" from a mail fixture, each account's opened mails kept in the account store; the
// leaderboards "120" from the accounts (board 0 the first balance, 1 the games played, 2 the
// second balance); the money history "97" from the money moves the account store keeps.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace localserver {

class AccountStore;
class GameServer;

class AccountPanelReplies
{
public:
    static constexpr char kNotLoggedIn[] = "Bạn chưa đăng nhập";
    static constexpr char kNoSuchMail[] = "Thư không tồn tại";
    static constexpr char kBadKind[] = "Yêu cầu không hợp lệ";

    struct Mail
    {
        std::string id;
        std::string title;
        std::string time;
        std::string content;
    };
    // The mail fixture that ships beside the server's sources:
    //   {"mails": [{"id": "...", "title": "...", "time": "...", "content": "..."}]}
    static std::string defaultMailFile();
    static std::optional<std::vector<Mail>> parseMails(const std::string& json, std::string* error = nullptr);

    // The "400002" field text of the mails for an account that has opened `read`.
    static std::string mailList(const std::vector<Mail>& mails, const std::vector<std::string>& read);

    static constexpr int kBoardRows = 20;
    static constexpr char kNoSuchBoard[] = "Bảng xếp hạng không tồn tại";
    // The "120" field text of a board, or nothing for a board that does not exist.
    static std::optional<std::string> leaderboard(AccountStore& store, int board);

    static constexpr int kHistoryRows = 50;
    // The "97" field text of an account's moves of a kind (0..2).
    static std::string moneyHistory(AccountStore& store, int64_t userId, int kind);

    // Installs the replies; the fixture is read once, here (an unreadable one is logged and the
    // mailbox is then empty).
    static void install(GameServer& server, AccountStore& store, const std::string& mailFile);
    static void install(GameServer& server, AccountStore& store) { install(server, store, defaultMailFile()); }
};

}  // namespace localserver
