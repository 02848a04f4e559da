// The money moves of the exchange panel on a local main game server: the agents "130" (seed
// accounts named as agents, with web links), the transfer between two accounts "141" then "142"
// confirmed with the code "/smsgetotp" put in the SMS outbox, and the conversion of the first
// balance into the second "2016009". The fee, the rate and the least transfer are the server's
// rules, which the token-login reply also sends; a test may change them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace localserver {

class AccountSessions;
class AccountStore;
class GameServer;

class TransferReplies
{
public:
    struct Rules
    {
        double fee = 0;          // percent of a transfer the server keeps, on top of it
        int rate = 1;            // second-balance units for one unit of the first
        double least = 10000;    // smallest transfer
        double reserve = 50000;  // what a transfer must leave on the sender's first balance
    };
    static constexpr char kNotLoggedIn[] = "Bạn chưa đăng nhập";
    static constexpr char kNoReceiver[] = "Tài khoản nhận không tồn tại";
    static constexpr char kSelf[] = "Không thể chuyển cho chính mình";
    static constexpr char kBadAmount[] = "Số tiền không hợp lệ";
    static constexpr char kTooLittle[] = "Số tiền chuyển nhỏ hơn mức tối thiểu";
    static constexpr char kNotEnough[] = "Số dư không đủ";
    static constexpr char kCodeAsked[] = "Vui lòng nhập mã xác thực đã gửi tới điện thoại của bạn";
    static constexpr char kNoTransfer[] = "Giao dịch không tồn tại hoặc đã hết hạn";
    static constexpr char kWrongCode[] = "Mã xác thực không đúng";
    static constexpr char kTransferred[] = "Chuyển tiền thành công";
    static constexpr char kMoveReason[] = "Chuyển tiền";
    static constexpr char kConvertReason[] = "Đổi tiền";
    // The seed accounts the agents list names, in list order.
    static const std::vector<std::string>& agentNames();

    TransferReplies(AccountStore& store, AccountSessions& sessions);
    ~TransferReplies();

    void setRules(const Rules& rules);
    Rules rules() const;
    // The token-login reply's three fields: fee, rate, least transfer.
    std::vector<std::string> loginFields() const;

    // The "130" field text: one record per agent account that exists.
    std::string agentList() const;

    void install(GameServer& server);

private:
    struct State;
    std::shared_ptr<State> mState;
};

}  // namespace localserver
