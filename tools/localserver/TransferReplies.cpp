/*
 * Moves balances in two steps: the CMD_TRANSFER_MONEY_OTP handler checks a request and parks it as
 * a pending transfer under a new id, and the CMD_TRANSFER_MONEY_CONFIRM handler finds it by that
 * id, checks the code, removes it and only then touches the balances. Conversion between the two
 * balances is a single step without a code. The handlers share one State, whose mutex guards the
 * rules, the pending map and the id counter; balances live in the account store. A refused request
 * is answered with one text and the handler stops there.
 */
#include "tools/localserver/TransferReplies.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "tools/localserver/AccountSessions.h"
#include "tools/localserver/AccountStore.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/GameServer.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace localserver {

// Held by shared_ptr, with a copy of the pointer in each handler, so the handlers keep working
// after the TransferReplies object that installed them is gone.
struct TransferReplies::State
{
    State(AccountStore& s, AccountSessions& c) : store(s), sessions(c) {}

    // The amount and fee are frozen when the transfer is asked for, so a later change of the fee
    // does not alter what the sender agreed to.
    struct Pending
    {
        int64_t sender = 0;
        int64_t receiver = 0;
        double amount = 0;
        double fee = 0;
    };

    // Neither object is owned here; both must outlive the handlers that hold this state.
    AccountStore& store;
    AccountSessions& sessions;
    mutable std::mutex mutex;  // rules and pending transfers: sessions run on the server's threads
    Rules rules;
    std::map<std::string, Pending> pending;
    // Number of the next transfer id ("CT1", "CT2" and so on). It only grows, so a replaced or
    // finished transfer's id is not given out again by this state.
    int64_t next = 1;
};

namespace {

constexpr char kBadRequest[] = "Yêu cầu không hợp lệ";
constexpr auto& whole = GameFrame::whole;

void answer(GameSession& session, const char* command, bool ok, const std::vector<std::string>& fields)
{
    session.sendMessages({GameFrame::reply(command, ok ? 1 : 0, fields)});
}

// A whole, positive amount that fits the client's 32-bit request.
bool isAmount(double amount)
{
    // NaN and infinity fail the first test. 10000.5 fails the floor test, 0 fails the lower bound,
    // and 2147483647 is the largest amount that passes.
    return std::isfinite(amount) && amount >= 1 && amount == std::floor(amount) &&
           amount <= std::numeric_limits<int32_t>::max();
}

// A receiver by account name, or by the account id the agents page fills in.
std::optional<AccountStore::Account> findReceiver(AccountStore& store, const std::string& receiver)
{
    // The name is tried first, so an account whose name is all digits wins over the account with
    // that id.
    if (auto byName = store.findByName(receiver)) return byName;
    // Eighteen digits always fit a signed 64-bit number, so the stoll below cannot overflow; the
    // digit test keeps it from throwing on other text.
    if (receiver.empty() || receiver.size() > 18 || receiver.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return store.findById(std::stoll(receiver));
}

// Builds one record per agent whose account exists. The counter n moves only for written records,
// so a missing agent leaves neither an empty record nor a stray separator, and the cities are
// dealt out in turn by n % 3.
std::string agentsOf(AccountStore& store)
{
    static const char* const kCities[] = {"Hà Nội", "TP. Hồ Chí Minh", "Đà Nẵng"};
    std::string out;
    size_t n = 0;
    for (const std::string& name : TransferReplies::agentNames()) {
        auto account = store.findByName(name);
        if (!account) continue;
        const std::vector<std::string> fields{whole(static_cast<double>(account->userId)), account->username,
                                              account->displayName, account->phone, kCities[n % 3],
                                              "https://example.com/dai-ly/" + account->username};
        // Separators go before a record, not after it: n is 0 for the first record, so that one
        // gets none.
        if (n++) out += SEPERATOR_ARRAY;
        for (size_t i = 0; i < fields.size(); ++i) out += (i ? SEPERATOR_ELEMENT : "") + fields[i];
    }
    return out;
}

}  // namespace

const std::vector<std::string>& TransferReplies::agentNames()
{
    static const std::vector<std::string> names{"secure01", "newbie01"};
    return names;
}

TransferReplies::TransferReplies(AccountStore& store, AccountSessions& sessions)
    : mState(std::make_shared<State>(store, sessions))
{
}

TransferReplies::~TransferReplies() = default;

void TransferReplies::setRules(const Rules& rules)
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->rules = rules;
}

TransferReplies::Rules TransferReplies::rules() const
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    return mState->rules;
}

std::vector<std::string> TransferReplies::loginFields() const
{
    // One copy is taken so the three fields belong to the same set of rules even if setRules runs
    // meanwhile. The rules() call does its own locking, so the mutex must not be held here.
    const Rules now = rules();
    return {whole(now.fee), std::to_string(now.rate), whole(now.least)};
}

std::string TransferReplies::agentList() const { return agentsOf(mState->store); }

void TransferReplies::install(GameServer& server)
{
    // The lambdas capture this local copy rather than the object itself, which ties the state's
    // lifetime to the handlers.
    std::shared_ptr<State> state = mState;
    server.setHandler(CMD_EXCHANGE_AGENTS, [state](GameSession& session, const ReceivedPacket&) {
        answer(session, CMD_EXCHANGE_AGENTS, true, {agentsOf(state->store)});
    });

    server.setHandler(CMD_TRANSFER_MONEY_OTP, [state](GameSession& session, const ReceivedPacket& request) {
        const int64_t userId = session.getUserId();
        if (userId <= 0) return answer(session, CMD_TRANSFER_MONEY_OTP, false, {kNotLoggedIn});
        // The fields are read by position: amount, receiver, message. Changing the order of these
        // reads would mix them up.
        GMJsonMessageData fields(request.fields);
        const double amount = fields.readDouble();
        const std::string receiverName = fields.readUTF();
        fields.readUTF();  // the message goes with the transfer; nothing here shows it
        if (!isAmount(amount)) return answer(session, CMD_TRANSFER_MONEY_OTP, false, {kBadAmount});
        // The rules are copied under the lock, so the minimum, fee and reserve checks below use
        // one consistent set and the store is called without the mutex held.
        const Rules rules = [&] {
            std::lock_guard<std::mutex> lock(state->mutex);
            return state->rules;
        }();
        if (amount < rules.least) return answer(session, CMD_TRANSFER_MONEY_OTP, false, {kTooLittle});
        auto receiver = findReceiver(state->store, receiverName);
        if (!receiver) return answer(session, CMD_TRANSFER_MONEY_OTP, false, {kNoReceiver});
        // Ids are compared, not names, because the receiver may have been given in either form.
        if (receiver->userId == userId) return answer(session, CMD_TRANSFER_MONEY_OTP, false, {kSelf});
        auto sender = state->store.findById(userId);
        // The fee is a percentage rounded to a whole unit and charged on top of the amount: at 2
        // percent, 20000 costs 400 more. With a reserve of 50000 the sender then needs at least
        // 70400.
        const double fee = std::round(amount * rules.fee / 100);
        if (!sender || sender->money1 < rules.reserve + amount + fee)
            return answer(session, CMD_TRANSFER_MONEY_OTP, false, {kNotEnough});
        std::string id;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            // One waiting transfer per sender: a new one replaces it.
            for (auto it = state->pending.begin(); it != state->pending.end();)
                it = it->second.sender == userId ? state->pending.erase(it) : std::next(it);
            // The id is taken under the same lock as the insertion, so two sessions cannot get the
            // same one.
            id = "CT" + std::to_string(state->next++);
            state->pending[id] = State::Pending{userId, receiver->userId, amount, fee};
        }
        answer(session, CMD_TRANSFER_MONEY_OTP, true, {id, kCodeAsked});
    });

    server.setHandler(CMD_TRANSFER_MONEY_CONFIRM, [state](GameSession& session, const ReceivedPacket& request) {
        const int64_t userId = session.getUserId();
        if (userId <= 0) return answer(session, CMD_TRANSFER_MONEY_CONFIRM, false, {kNotLoggedIn});
        GMJsonMessageData fields(request.fields);
        const std::string id = fields.readUTF();
        const std::string code = fields.readUTF();
        State::Pending transfer;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            auto it = state->pending.find(id);
            // Someone else's transfer gets the same answer as an unknown id, so the reply does not
            // reveal that it exists.
            if (it == state->pending.end() || it->second.sender != userId)
                return answer(session, CMD_TRANSFER_MONEY_CONFIRM, false, {kNoTransfer});
            // Copied out because the lock ends here, and another request may erase the map entry
            // while the code is being checked.
            transfer = it->second;
        }
        // The entry is still pending at this point, so a wrong code leaves the transfer in place
        // and the sender can try again with the same id.
        if (!state->sessions.passAccountCode(userId, AccountSessions::AccountCode::Security, code))
            return answer(session, CMD_TRANSFER_MONEY_CONFIRM, false, {kWrongCode});
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            // Confirmed once: a second confirmation of the same id finds nothing.
            if (state->pending.erase(id) == 0) return answer(session, CMD_TRANSFER_MONEY_CONFIRM, false, {kNoTransfer});
        }
        // The balance and the reserve may have changed since the code was asked for, so both are
        // read afresh; the fee stays the recorded one. The entry is already erased, so a refusal
        // here means starting again with a new request.
        auto sender = state->store.findById(userId);
        const Rules rules = [&] {
            std::lock_guard<std::mutex> lock(state->mutex);
            return state->rules;
        }();
        if (!sender || sender->money1 < rules.reserve + transfer.amount + transfer.fee)
            return answer(session, CMD_TRANSFER_MONEY_CONFIRM, false, {kNotEnough});
        // The sender pays amount plus fee and the receiver gets the amount alone: with 20000 and a
        // fee of 400, 20400 leaves one account and 20000 reaches the other.
        state->store.addMoney(userId, -(transfer.amount + transfer.fee), 0, kMoveReason);
        state->store.addMoney(transfer.receiver, transfer.amount, 0, kMoveReason);
        auto after = state->store.findById(userId);
        answer(session, CMD_TRANSFER_MONEY_CONFIRM, true, {whole(after ? after->money1 : 0), kTransferred});
    });

    server.setHandler(CMD_EXCHANGE_CURRENCY, [state](GameSession& session, const ReceivedPacket& request) {
        const int64_t userId = session.getUserId();
        if (userId <= 0) return answer(session, CMD_EXCHANGE_CURRENCY, false, {kNotLoggedIn});
        GMJsonMessageData fields(request.fields);
        const double forUser = fields.readDouble();
        const double amount = fields.readDouble();
        // The request names the user it is for, and it must be the one logged in on this session.
        // The id arrives as a double, so the session's id is converted for the comparison.
        if (forUser != static_cast<double>(userId)) return answer(session, CMD_EXCHANGE_CURRENCY, false, {kBadRequest});
        if (!isAmount(amount)) return answer(session, CMD_EXCHANGE_CURRENCY, false, {kBadAmount});
        auto account = state->store.findById(userId);
        // Only the amount itself must be covered; the transfer's fee, minimum and reserve play no
        // part in a conversion.
        if (!account || account->money1 < amount) return answer(session, CMD_EXCHANGE_CURRENCY, false, {kNotEnough});
        int rate = 1;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            rate = state->rules.rate;
        }
        // Both balances change in one call: at rate 3, converting 20000 takes 20000 from the first
        // and adds 60000 to the second.
        state->store.addMoney(userId, -amount, amount * rate, kConvertReason);
        auto after = state->store.findById(userId);
        if (!after) return answer(session, CMD_EXCHANGE_CURRENCY, false, {kBadRequest});
        answer(session, CMD_EXCHANGE_CURRENCY, true,
               {whole(static_cast<double>(userId)), whole(after->money1), whole(after->money2)});
    });
}

}  // namespace localserver
