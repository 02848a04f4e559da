/*
 * Answers the top-up and safe box requests of logged-in players and credits store purchases once
 * their receipt arrives. Installing reads the fixture into one state, which the handlers of the
 * given game servers share with the account API's receipt endpoint. A game request first passes
 * the login check, then its handler reads the fields in order, checks them against the fixture and
 * changes balances through the account store. A product that is not instant takes two steps: the
 * order is recorded on a game server, and the later receipt must match it before money is added.
 * Cards, gift codes and receipt tokens are marked as used before their credit.
 */
#include "tools/localserver/TopUpReplies.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "engine/base/Log.h"
#include "engine/plugins/DesktopStorePlugin.h"
#include "tools/localserver/AccountApi.h"
#include "tools/localserver/AccountSessions.h"
#include "tools/localserver/AccountStore.h"
#include "tools/localserver/DataFile.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/GameServer.h"
#include "tools/localserver/GameSession.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <map>
#include <mutex>

namespace localserver {
namespace {

constexpr auto& whole = GameFrame::whole;

// A missing member or one of another type gives an empty string. The explicit length keeps text
// that contains a zero byte whole. The value must be a JSON object, since FindMember requires one.
std::string textOf(const rapidjson::Value& v, const char* name)
{
    auto it = v.FindMember(name);
    return it != v.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString(), it->value.GetStringLength())
                                                       : std::string();
}

double numberOf(const rapidjson::Value& v, const char* name)
{
    auto it = v.FindMember(name);
    return it != v.MemberEnd() && it->value.IsNumber() ? it->value.GetDouble() : 0;
}

// Takes a fallback because a missing flag does not mean the same everywhere: a product without
// "money1" counts as true, one without "instant" as false.
bool flagOf(const rapidjson::Value& v, const char* name, bool fallback)
{
    auto it = v.FindMember(name);
    return it != v.MemberEnd() && it->value.IsBool() ? it->value.GetBool() : fallback;
}

// Builds a list from an array member, calling `read` on each entry. A missing member or one that
// is not an array gives an empty list, so a fixture may leave out whole sections.
template <class T, class Read>
std::vector<T> listOf(const rapidjson::Document& doc, const char* name, Read read)
{
    std::vector<T> out;
    auto it = doc.FindMember(name);
    if (it == doc.MemberEnd() || !it->value.IsArray()) return out;
    // Entries that are not objects are skipped, because the readers look up members in them.
    for (const rapidjson::Value& entry : it->value.GetArray())
        if (entry.IsObject()) out.push_back(read(entry));
    return out;
}

// Digits only, so signs, decimal points, exponents and spaces are refused. The limit of 15 digits
// keeps the value exact as a double: 999999999999999 is below 2^53.
bool isWholeNumber(const std::string& text)
{
    return !text.empty() && text.size() <= 15 && text.find_first_not_of("0123456789") == std::string::npos;
}

// An order waiting for its receipt. The default user id 0 stands for "no such order" in onReceipt,
// which refuses ids that are not positive.
struct Order
{
    int64_t userId = 0;
    std::string product;
};

// Shared by all the handlers through a shared_ptr. The fixture is filled before the handlers are
// installed and only read afterwards, so it needs no lock; the store and the sessions are not
// owned and must outlive the handlers.
struct State
{
    TopUpReplies::Fixture fixture;
    AccountStore* store = nullptr;
    AccountSessions* sessions = nullptr;
    std::mutex mutex;  // the orders: both game servers and the HTTP server use them
    // Keyed by the order id given to the client. Orders are kept in memory only, so a restart
    // forgets the open ones and numbers from 1 again.
    std::map<std::string, Order> orders;
    int64_t nextOrder = 1;

    // The pointer points into the fixture's list, so it holds only while that list is unchanged.
    // The first product with the key wins; an unknown key gives nullptr.
    const TopUpReplies::Product* product(const std::string& key) const
    {
        for (const auto& p : fixture.products)
            if (p.key == key) return &p;
        return nullptr;
    }
};

void answer(GameSession& session, const char* command, bool ok, const std::vector<std::string>& fields)
{
    session.sendMessages({GameFrame::reply(command, ok ? 1 : 0, fields)});
}

// The balances after a credit: the amount credited, then both balances.
void answerCredit(State& state, GameSession& session, const char* command, int64_t userId, double credited)
{
    // The account is read again after the credit, so that the balances sent already include it.
    auto account = state.store->findById(userId);
    if (!account) return answer(session, command, false, {TopUpReplies::kBadRequest});
    answer(session, command, true, {whole(credited), whole(account->money1), whole(account->money2)});
}

void answerSafeBox(State& state, GameSession& session, const char* command, int64_t userId)
{
    auto account = state.store->findById(userId);
    if (!account) return answer(session, command, false, {TopUpReplies::kBadRequest});
    answer(session, command, true,
           {whole(account->money1), whole(account->money2), whole(state.store->safeBox(userId))});
}

using Handler = void (*)(State&, GameSession&, int64_t userId, GMJsonMessageData& fields);

// Wraps a handler with the login check and the field reader. The copied shared_ptr keeps the state
// alive as long as the server holds the handler. Only the pointer of `command` is kept, so its
// text must last as long.
GameServer::Handler loggedIn(const std::shared_ptr<State>& state, const char* command, Handler handler)
{
    return [state, command, handler](GameSession& session, const ReceivedPacket& request) {
        // The user id comes from the session, not from the request, so handlers act on the account
        // that logged in on this connection.
        if (session.getUserId() <= 0) return answer(session, command, false, {TopUpReplies::kNotLoggedIn});
        GMJsonMessageData fields(request.fields);
        handler(*state, session, session.getUserId(), fields);
    };
}

void onCardTypes(State& state, GameSession& session, int64_t, GMJsonMessageData&)
{
    std::vector<std::string> records;
    // Two levels of joining: the fields of a card type by the element separator, then the records
    // by the array separator, so the whole list travels as one field.
    for (const auto& t : state.fixture.cardTypes)
        records.push_back(GameFrame::joined({std::to_string(t.id), t.name, t.note, t.amounts}, SEPERATOR_ELEMENT));
    answer(session, CMD_CARD_TOPUP_INFO, true, {GameFrame::joined(records, SEPERATOR_ARRAY)});
}

void onCardTopUp(State& state, GameSession& session, int64_t userId, GMJsonMessageData& fields)
{
    // Each read takes the next field, so the order of these reads is the request's format: user
    // id, type, code, serial, amount.
    const double named = fields.readDouble();
    const int type = fields.readInt();
    const std::string code = fields.readUTF(), serial = fields.readUTF();
    const int amount = fields.readInt();
    if (named != double(userId)) return answer(session, CMD_CARD_TOPUP, false, {TopUpReplies::kBadRequest});
    const TopUpReplies::TestCard* card = nullptr;
    // All four values must match. The loop does not stop at a match, so of identical cards the
    // last one counts.
    for (const auto& c : state.fixture.testCards)
        if (c.type == type && c.code == code && c.serial == serial && c.amount == amount) card = &c;
    const auto credit = card ? TopUpReplies::creditFor(state.fixture.cardRates, card->amount) : std::nullopt;
    // The order of the tests matters: the card is marked used only after it matched and has a
    // rate, so a mistyped serial does not use it up. The mark is made of type and code, so type 2
    // with code 555 gives "2:555".
    if (!credit || !state.store->useOnce("card", std::to_string(type) + ":" + code))
        return answer(session, CMD_CARD_TOPUP, false, {TopUpReplies::kBadCard});
    state.store->addMoney(userId, *credit, 0, "Nạp thẻ");
    answerCredit(state, session, CMD_CARD_TOPUP, userId, *credit);
}

void onSmsOffers(State& state, GameSession& session, int64_t, GMJsonMessageData&)
{
    std::vector<std::string> records;
    // Syntax and number share one element, parted by "#": syntax "NAP 10" and number "8000" become
    // "NAP 10#8000", followed by price and value.
    for (const auto& s : state.fixture.sms)
        records.push_back(
            GameFrame::joined({s.syntax + "#" + s.number, whole(s.price), whole(s.value)}, SEPERATOR_ELEMENT));
    answer(session, CMD_SMS_TOPUP_LIST, true, {GameFrame::joined(records, SEPERATOR_ARRAY)});
}

void onGiftCode(State& state, GameSession& session, int64_t userId, GMJsonMessageData& fields)
{
    const double named = fields.readDouble();
    const std::string code = fields.readUTF();
    if (named != double(userId)) return answer(session, CMD_GIFT_CODE, false, {TopUpReplies::kBadRequest});
    const TopUpReplies::GiftCode* gift = nullptr;
    for (const auto& g : state.fixture.giftCodes)
        if (g.code == code) gift = &g;
    // An unknown code is refused before useOnce is reached, so only codes of the fixture are ever
    // marked.
    if (!gift || !state.store->useOnce("gift", code))
        return answer(session, CMD_GIFT_CODE, false, {TopUpReplies::kBadGiftCode});
    state.store->addMoney(userId, gift->money1, gift->money2, "Mã quà tặng");
    // The amount reported is the first currency's alone; a credit in the second shows only in the
    // balances that follow.
    answerCredit(state, session, CMD_GIFT_CODE, userId, gift->money1);
}

void onProducts(State& state, GameSession& session, int64_t, GMJsonMessageData&)
{
    std::vector<std::string> records;
    for (const auto& p : state.fixture.products)
        records.push_back(GameFrame::joined({p.key, whole(p.amount), p.money1 ? "1" : "0"}, SEPERATOR_ELEMENT));
    answer(session, CMD_STORE_PRODUCTS, true, {GameFrame::joined(records, SEPERATOR_ARRAY)});
}

// An instant product is credited here and its amount returned. Any other product only gets an
// order id, and its money waits for onReceipt.
void onOrder(State& state, GameSession& session, int64_t userId, GMJsonMessageData& fields)
{
    // The first two fields are not used but must be read to get to the product key.
    fields.readInt();
    fields.readInt();
    const std::string key = fields.readUTF();
    const TopUpReplies::Product* product = state.product(key);
    if (!product) return answer(session, CMD_STORE_PURCHASE, false, {TopUpReplies::kNoSuchProduct});
    if (product->instant) {
        // The amount goes to exactly one currency: with money1 set, 100 is added as (100, 0),
        // otherwise as (0, 100).
        state.store->addMoney(userId, product->money1 ? product->amount : 0, product->money1 ? 0 : product->amount,
                              "Mua gói");
        return answer(session, CMD_STORE_PURCHASE, true, {whole(product->amount), "5"});
    }
    std::string id;
    {
        // The number is taken and the order stored under one lock, so two servers cannot hand out
        // the same id. User 7's order, if it is the first, becomes "LO7-1". The reply is sent
        // after the lock is released.
        std::lock_guard<std::mutex> lock(state.mutex);
        id = "LO" + std::to_string(userId) + "-" + std::to_string(state.nextOrder++);
        state.orders[id] = Order{userId, key};
    }
    answer(session, CMD_STORE_PURCHASE, true, {id, "0"});
}

void onSafeBoxBalance(State& state, GameSession& session, int64_t userId, GMJsonMessageData& fields)
{
    // The request names the account, and it must be the one logged in. Unlike the replies to a
    // move, this one starts with the user id.
    if (fields.readDouble() != double(userId))
        return answer(session, CMD_SAFE_BOX_BALANCE, false, {TopUpReplies::kBadRequest});
    auto account = state.store->findById(userId);
    if (!account) return answer(session, CMD_SAFE_BOX_BALANCE, false, {TopUpReplies::kBadRequest});
    answer(session, CMD_SAFE_BOX_BALANCE, true,
           {std::to_string(userId), whole(account->money1), whole(account->money2), whole(state.store->safeBox(userId))});
}

// The amount as the client writes a double: whole units only.
std::optional<double> movedAmount(GMJsonMessageData& fields)
{
    // Read as text so that the form can be checked before parsing: "500" gives 500, while "500.5",
    // "-500" and "0" give nothing.
    const std::string text = fields.readUTF();
    if (!isWholeNumber(text)) return std::nullopt;
    const double amount = GMJsonMessageData::parseDouble(text);
    if (amount <= 0) return std::nullopt;
    return amount;
}

// The sign carries the direction: a positive amount goes into the safe box, a negative one comes
// out, so withdrawing 500 passes -500. The store decides whether the move is possible, and each of
// its results gets its own reply.
void onSafeBoxMove(State& state, GameSession& session, int64_t userId, const char* command, double amount)
{
    switch (state.store->moveToSafeBox(userId, amount, amount > 0 ? "Gửi két" : "Rút két")) {
    case AccountStore::SafeBoxMove::Done: return answerSafeBox(state, session, command, userId);
    case AccountStore::SafeBoxMove::TooMuch: return answer(session, command, false, {TopUpReplies::kNotEnough});
    case AccountStore::SafeBoxMove::Refused: return answer(session, command, false, {TopUpReplies::kBadRequest});
    }
}

void onSafeBoxDeposit(State& state, GameSession& session, int64_t userId, GMJsonMessageData& fields)
{
    const auto amount = movedAmount(fields);
    if (!amount) return answer(session, CMD_SAFE_BOX_DEPOSIT, false, {TopUpReplies::kBadRequest});
    onSafeBoxMove(state, session, userId, CMD_SAFE_BOX_DEPOSIT, *amount);
}

void onSafeBoxWithdraw(State& state, GameSession& session, int64_t userId, GMJsonMessageData& fields)
{
    // Amount and code are both read before either is checked, as the code is the field after the
    // amount.
    const auto amount = movedAmount(fields);
    const std::string code = fields.readUTF();
    if (!amount || code.empty()) return answer(session, CMD_SAFE_BOX_WITHDRAW, false, {TopUpReplies::kBadRequest});
    // The balance first, so that a refused amount does not use up the code.
    if (*amount > state.store->safeBox(userId))
        return answer(session, CMD_SAFE_BOX_WITHDRAW, false, {TopUpReplies::kNotEnough});
    // Checked last before the move, so a request refused for its form or its amount never gets to
    // the code.
    if (!state.sessions->passAccountCode(userId, AccountSessions::AccountCode::Security, code))
        return answer(session, CMD_SAFE_BOX_WITHDRAW, false, {TopUpReplies::kWrongCode});
    onSafeBoxMove(state, session, userId, CMD_SAFE_BOX_WITHDRAW, -*amount);
}

// Builds the JSON reply of the receipt endpoint. Status 0 means credited and 1 refused; the
// balances appear only when an account is given, cut to whole units.
std::string receiptAnswer(int status, const std::string& message, std::optional<AccountStore::Account> account)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("status");
    w.Int(status);
    if (account) {
        w.Key("cash");
        w.Int64(static_cast<int64_t>(account->money1));
        w.Key("cash_free");
        w.Int64(static_cast<int64_t>(account->money2));
    }
    w.Key("message");
    w.String(message.c_str(), static_cast<rapidjson::SizeType>(message.size()));
    w.EndObject();
    return buffer.GetString();
}

// Credits an order when its receipt arrives. The receipt must come from the test store, name a
// known product, and agree with a recorded order on both user and product.
AccountApi::Answer onReceipt(State& state, const AccountApi::Call& call)
{
    using Store = eng::plugins::DesktopStorePlugin;
    const std::string token = call.field("purchaseToken");
    // Text that is not a number gives 0, which the check for a positive user id refuses below.
    const int64_t userId = std::strtoll(call.field("userId").c_str(), nullptr, 10);
    Order order;
    {
        // The order is copied out under the lock, so the checks that follow do not touch the
        // shared map. An unknown id leaves the empty order, whose user id 0 matches no valid user.
        std::lock_guard<std::mutex> lock(state.mutex);
        auto it = state.orders.find(call.field("orderId"));
        if (it != state.orders.end()) order = it->second;
    }
    const TopUpReplies::Product* product = state.product(call.field("productId"));
    const bool fromTestStore = call.field("packageName") == Store::kTestPackage &&
                               token.rfind(Store::kTestTokenPrefix, 0) == 0 && !call.field("purchaseTime").empty();
    if (!product || !fromTestStore || order.userId != userId || order.product != product->key || userId <= 0)
        return {receiptAnswer(1, TopUpReplies::kBadReceipt, std::nullopt)};
    // The token is marked only after every other check has passed, so a receipt refused for a
    // wrong product or user leaves it unused.
    if (!state.store->useOnce("receipt", token)) return {receiptAnswer(1, TopUpReplies::kReceiptUsed, std::nullopt)};
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // Once the order is removed, a later receipt naming the same id finds nothing and is
        // refused.
        state.orders.erase(call.field("orderId"));
    }
    state.store->addMoney(userId, product->money1 ? product->amount : 0, product->money1 ? 0 : product->amount,
                          "Mua gói");
    // The account is looked up after the credit, so the reply carries the new balances.
    return {receiptAnswer(0, "", state.store->findById(userId))};
}

}  // namespace

std::string TopUpReplies::defaultFixtureFile() { return GC_LOCALSERVER_DATA "/topup.json"; }

// Only text that is not a JSON object is an error. Missing or mistyped members fall back to empty
// texts, zeros or the given flags, so a partial fixture still loads. `error` may be null.
std::optional<TopUpReplies::Fixture> TopUpReplies::parseFixture(const std::string& json, std::string* error)
{
    rapidjson::Document doc;
    doc.Parse(json.data(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        if (error) *error = "not a top-up fixture";
        return std::nullopt;
    }
    Fixture f;
    if (doc.HasMember("card_rates") && doc["card_rates"].IsString()) f.cardRates = doc["card_rates"].GetString();
    f.cardTypes = listOf<CardType>(doc, "card_types", [](const rapidjson::Value& v) {
        return CardType{static_cast<int>(numberOf(v, "id")), textOf(v, "name"), textOf(v, "note"), textOf(v, "amounts")};
    });
    f.testCards = listOf<TestCard>(doc, "test_cards", [](const rapidjson::Value& v) {
        return TestCard{static_cast<int>(numberOf(v, "type")), textOf(v, "code"), textOf(v, "serial"),
                        static_cast<int>(numberOf(v, "amount"))};
    });
    f.sms = listOf<SmsOffer>(doc, "sms", [](const rapidjson::Value& v) {
        return SmsOffer{textOf(v, "syntax"), textOf(v, "number"), numberOf(v, "price"), numberOf(v, "value")};
    });
    f.giftCodes = listOf<GiftCode>(doc, "gift_codes", [](const rapidjson::Value& v) {
        return GiftCode{textOf(v, "code"), numberOf(v, "money1"), numberOf(v, "money2")};
    });
    f.products = listOf<Product>(doc, "products", [](const rapidjson::Value& v) {
        return Product{textOf(v, "key"), numberOf(v, "amount"), flagOf(v, "money1", true), flagOf(v, "instant", false)};
    });
    return f;
}

// Finds what a card of face value `face` credits in a list such as "10000:8000;20000:16000": 20000
// gives 16000, and 50000 gives nothing. The first matching entry wins.
std::optional<double> TopUpReplies::creditFor(const std::string& cardRates, int face)
{
    for (const std::string& entry : GMJsonMessageData::split(cardRates, ';')) {
        const std::vector<std::string> pair = GMJsonMessageData::split(entry, ':');
        // Malformed entries are skipped rather than failing the whole list: "20000", "20000:0.8"
        // and "a:5" are passed over.
        if (pair.size() == 2 && isWholeNumber(pair[0]) && isWholeNumber(pair[1]) &&
            GMJsonMessageData::parseInt(pair[0]) == face)
            return GMJsonMessageData::parseDouble(pair[1]);
    }
    return std::nullopt;
}

void TopUpReplies::install(const std::vector<GameServer*>& servers, AccountApi& api, AccountStore& store,
                           AccountSessions& sessions, const std::string& fixtureFile)
{
    // One state for all the servers and the endpoint: an order placed on any of the servers must
    // be found when its receipt reaches the API.
    auto state = std::make_shared<State>();
    state->store = &store;
    state->sessions = &sessions;
    std::string error;
    // A fixture that cannot be read is logged and the default one stays. The handlers are
    // installed all the same, so the safe box, which does not use the fixture, still answers.
    if (auto fixture = readScenarioFile(fixtureFile, &error, parseFixture))
        state->fixture = std::move(*fixture);
    else
        eng::log("localserver: top-up fixture: %s", error.c_str());

    for (GameServer* server : servers) {
        server->setHandler(CMD_CARD_TOPUP_INFO, loggedIn(state, CMD_CARD_TOPUP_INFO, onCardTypes));
        server->setHandler(CMD_CARD_TOPUP, loggedIn(state, CMD_CARD_TOPUP, onCardTopUp));
        server->setHandler(CMD_SMS_TOPUP_LIST, loggedIn(state, CMD_SMS_TOPUP_LIST, onSmsOffers));
        server->setHandler(CMD_GIFT_CODE, loggedIn(state, CMD_GIFT_CODE, onGiftCode));
        server->setHandler(CMD_STORE_PRODUCTS, loggedIn(state, CMD_STORE_PRODUCTS, onProducts));
        server->setHandler(CMD_STORE_PURCHASE, loggedIn(state, CMD_STORE_PURCHASE, onOrder));
        server->setHandler(CMD_SAFE_BOX_BALANCE, loggedIn(state, CMD_SAFE_BOX_BALANCE, onSafeBoxBalance));
        server->setHandler(CMD_SAFE_BOX_DEPOSIT, loggedIn(state, CMD_SAFE_BOX_DEPOSIT, onSafeBoxDeposit));
        server->setHandler(CMD_SAFE_BOX_WITHDRAW, loggedIn(state, CMD_SAFE_BOX_WITHDRAW, onSafeBoxWithdraw));
    }
    // The current settings are copied and only the card rates replaced, so the rest stays as
    // configured. The API thus gives out the same rates that onCardTopUp credits by.
    AccountApi::Settings settings = api.settings();
    settings.cardRates = state->fixture.cardRates;
    api.setSettings(settings);
    // The store's receipt is not typed: its values go as they are, whatever they hold.
    api.setEndpoint("iap", AccountApi::KeyKind::Receipt,
                    [state](const AccountApi::Call& call) { return onReceipt(*state, call); },
                    {"typeOs", "typeOrder", "userId", "orderId", "packageName", "productId", "purchaseToken",
                     "purchaseTime"});
}

}  // namespace localserver
