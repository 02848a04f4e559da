/*
 * Lets a player list exchange items, order one, cancel an order and read back past orders. The
 * items come from fixed tables, while orders live in one in-memory book that the handlers of all
 * the given servers share. Each handler checks the login first, then its arguments; the order,
 * cancel and history handlers also load the account and hold the book's lock while they touch the
 * orders. Money moves through the account store, and the book keeps the signed amount so that a
 * cancel can reverse it.
 */
#include "tools/localserver/ExchangeReplies.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "tools/localserver/AccountStore.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/GameServer.h"
#include "tools/localserver/GameSession.h"
#include "tools/localserver/SelectGameReplies.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>

namespace localserver {
namespace {

using Item = ExchangeReplies::Item;

// Ids run on across the names, four faces to each: Viettel takes 101 to 104, so Mobifone 20000 is
// id 106, group 2, price 22000. The 1.1 factor can leave a tiny binary fraction, which whole()
// rounds away when the price is written.
std::vector<Item> cards()
{
    std::vector<Item> out;
    const char* names[] = {"Viettel", "Mobifone", "Vinaphone"};
    const double faces[] = {10000, 20000, 50000, 100000};
    int id = 101;
    for (int g = 0; g < 3; ++g)
        for (double face : faces) out.push_back({id++, names[g], face * 1.1, face, g + 1, ""});
    return out;
}

// The lists are built once, on first use, and stay put afterwards, so callers may keep references
// and iterators into them. An unknown kind gets a real empty list, which the item list handler
// takes as its sign of a bad request.
const std::vector<Item>& itemsOf(int kind)
{
    static const std::vector<Item> kCards = cards();
    static const std::vector<Item> kGoods = {
        {201, "Điện thoại", 5500000, 0, 0, "goods1.png"}, {202, "Tai nghe", 450000, 0, 0, "goods2.png"},
        {203, "Đồng hồ", 1200000, 0, 0, "goods3.png"},    {204, "Xe máy", 35000000, 0, 0, "goods4.png"},
        {205, "Áo thun", 150000, 0, 0, ""},
    };
    static const std::vector<Item> kCatalogue1 = {
        {301, "Thẻ Garena", 22000, 20000, 1, ""}, {302, "Thẻ Garena", 55000, 50000, 1, ""},
        {303, "Thẻ Zing", 22000, 20000, 2, ""},   {304, "Thẻ Zing", 110000, 100000, 2, ""},
    };
    static const std::vector<Item> kCatalogue2 = {
        {401, "Ví MoMo", 105000, 100000, 1, ""}, {402, "Ví MoMo", 525000, 500000, 1, ""},
        {403, "Ngân hàng", 1050000, 1000000, 2, ""},
    };
    static const std::vector<Item> kNone;
    switch (kind) {
    case 1: return kCards;
    case 2: return kGoods;
    case 3: return kCatalogue1;
    case 4: return kCatalogue2;
    default: return kNone;
    }
}

struct Order
{
    std::string id;
    std::string when;
    std::string text;
    // Signed as the balance moved: an order of 22000 is stored as -22000.
    double change = 0;
    // The balance just after the order was placed; a later cancel leaves it as it was.
    double balance = 0;
    std::string details;
    // A new order starts at 0, the one state a cancel accepts, and a cancel sets 2. States 1 and 3
    // come from the sample orders alone.
    int status = 0;
    int kind = 0;
};

// UTC, day first and to the minute, the same layout as the sample orders carry.
std::string now()
{
    const std::time_t seconds = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char when[32];
    std::strftime(when, sizeof when, "%d/%m/%Y %H:%M", &utc);
    return when;
}

// A card reads "Viettel 50000"; goods have a face value of 0 and show the bare name.
std::string itemText(const Item& item)
{
    return item.faceValue > 0 ? item.name + " " + GameFrame::whole(item.faceValue) : item.name;
}

// Who ordered what, across both servers.
struct OrderBook
{
    // Guards orders and next. of() and newId() do not lock for themselves, so the caller must hold
    // this already and keep it while using the reference that of() returns.
    std::mutex mutex;
    std::map<int64_t, std::vector<Order>> orders;  // newest last
    // One counter for all accounts, so an order id is unique across the book; the first is
    // DH100001.
    int next = 1;

    // An account's first look at its orders finds a few handled earlier, one in each state.
    std::vector<Order>& of(int64_t user, double balance)
    {
        // Inserts an empty list only when the user has none, and `fresh` tells the two cases
        // apart. The first user seen gets DH100001 to DH100003 as samples, so that user's own
        // first order would be DH100004. No sample has status 0, so none can be cancelled for
        // money.
        auto [it, fresh] = orders.try_emplace(user);
        if (fresh) {
            const std::string when = "01/12/2026 10:00";
            it->second.push_back({newId(), when, "Viettel 50000", -55000, balance, "Mã thẻ: 7150 2269 3318\nSeri: 1000 4421 87", 1, 1});
            it->second.push_back({newId(), when, "Tai nghe", -450000, balance, "", 2, 2});
            it->second.push_back({newId(), when, "Mobifone 20000", -22000, balance, "", 3, 1});
        }
        return it->second;
    }
    std::string newId() { return "DH" + std::to_string(100000 + next++); }
};

// Status 0 with the text as its single field. It returns void so that a handler can refuse and
// leave in one statement.
void refuse(GameSession& session, const char* command, const char* text)
{
    session.sendMessages({GameFrame::reply(command, 0, {text})});
}

}  // namespace

const std::vector<ExchangeReplies::Item>& ExchangeReplies::items(int kind) { return itemsOf(kind); }

// The head holds the kind and the reserve, then come the records of six fields each. Goods 201
// gives 201, its name, 5500000, 0, 0 and a link ending in /goods/goods1.png. An item without a
// picture keeps its sixth field, left empty.
std::string ExchangeReplies::itemList(int kind, const std::string& pictureBase)
{
    std::vector<std::string> records;
    for (const Item& item : itemsOf(kind)) {
        const std::string link = item.picture.empty() ? "" : pictureBase + kPicturePath + item.picture;
        records.push_back(GameFrame::joined({std::to_string(item.id), item.name, GameFrame::whole(item.price),
                                             GameFrame::whole(item.faceValue), std::to_string(item.group), link},
                                            SEPERATOR_ELEMENT));
    }
    return GameFrame::joined({std::to_string(kind), std::to_string(kReserve)}, SEPERATOR_ELEMENT) + SEPERATOR_DIFF_ARRAY +
           GameFrame::joined(records, SEPERATOR_ARRAY);
}

// Uses the same path prefix that itemList() puts in the links; the two must change together.
std::optional<HttpServer::Reply> ExchangeReplies::servePicture(const HttpServer::Request& request)
{
    return SelectGameReplies::servePictureFile(request, kPicturePath, kGoodsFiles);
}

void ExchangeReplies::install(const std::vector<GameServer*>& servers, AccountStore& store,
                              std::function<std::string()> pictureBase)
{
    // The handlers hold the book by shared pointer, so it lives as long as any of them. The store
    // is captured by reference and must outlive them.
    auto book = std::make_shared<OrderBook>();
    for (GameServer* server : servers) {
        server->setHandler(CMD_EXCHANGE_ITEMS, [pictureBase](GameSession& session, const ReceivedPacket& request) {
            const int kind = GMJsonMessageData(request.fields).readInt();
            if (session.getUserId() <= 0) return refuse(session, CMD_EXCHANGE_ITEMS, kNotLoggedIn);
            if (itemsOf(kind).empty()) return refuse(session, CMD_EXCHANGE_ITEMS, kBadRequest);
            // The base is asked for on each request, because the address may not be known when the
            // handlers are installed. Without a function the links start at kPicturePath.
            session.sendMessages({GameFrame::reply(CMD_EXCHANGE_ITEMS, 1, {itemList(kind, pictureBase ? pictureBase() : "")})});
        });
        server->setHandler(CMD_EXCHANGE_ORDER, [book, &store](GameSession& session, const ReceivedPacket& request) {
            GMJsonMessageData fields(request.fields);
            // The reads follow the order of the fields in the request, so all four are made even
            // for kinds that ignore the last two.
            const int kind = fields.readInt();
            const int id = fields.readInt();
            const std::string number = fields.readUTF();
            const std::string toAccount = fields.readUTF();
            const int64_t user = session.getUserId();
            if (user <= 0) return refuse(session, CMD_EXCHANGE_ORDER, kNotLoggedIn);
            if (kind < 1 || kind > 4) return refuse(session, CMD_EXCHANGE_ORDER, kBadRequest);
            // The second catalogue's orders go to the account and number the player typed.
            if (kind == 4 && (number.empty() || toAccount.empty())) return refuse(session, CMD_EXCHANGE_ORDER, kBadRequest);
            const std::vector<Item>& list = itemsOf(kind);
            // Searches the requested kind alone: id 201 sent with kind 1 is refused as no such
            // item.
            auto item = std::find_if(list.begin(), list.end(), [id](const Item& i) { return i.id == id; });
            if (item == list.end()) return refuse(session, CMD_EXCHANGE_ORDER, kNoSuchItem);
            auto account = store.findById(user);
            if (!account) return refuse(session, CMD_EXCHANGE_ORDER, kNotLoggedIn);
            if (!account->activated) {
                // From here on the outcome is the first field of a status 1 reply: "-3", "0" or
                // "1". The earlier refusals use status 0 instead.
                session.sendMessages({GameFrame::reply(CMD_EXCHANGE_ORDER, 1, {"-3", kNotActivated})});
                return;
            }
            std::lock_guard<std::mutex> lock(book->mutex);
            // The reserve must remain after paying: a card priced 11000 needs a balance of at
            // least 61000.
            if (account->money1 < kReserve + item->price) {
                session.sendMessages({GameFrame::reply(CMD_EXCHANGE_ORDER, 1, {"0", kNotEnough})});
                return;
            }
            store.addMoney(user, -item->price, 0, "Đổi thưởng " + itemText(*item));
            // `account` is a copy read before the debit, so the price has to be taken off here as
            // well.
            const double balance = account->money1 - item->price;
            // Passes the balance from before this order, which is what the sample orders should
            // show if this call creates them.
            std::vector<Order>& orders = book->of(user, account->money1);
            const std::string details = kind == 4 ? toAccount + " - " + number : "";
            orders.push_back({book->newId(), now(), itemText(*item), -item->price, balance, details, 0, kind});
            session.sendMessages({GameFrame::reply(CMD_EXCHANGE_ORDER, 1, {"1", kOrdered})});
        });
        server->setHandler(CMD_EXCHANGE_ORDER_CANCEL, [book, &store](GameSession& session, const ReceivedPacket& request) {
            GMJsonMessageData fields(request.fields);
            const std::string id = fields.readUTF();
            const int kind = fields.readInt();
            const int64_t user = session.getUserId();
            if (user <= 0) return refuse(session, CMD_EXCHANGE_ORDER_CANCEL, kNotLoggedIn);
            auto account = store.findById(user);
            if (!account) return refuse(session, CMD_EXCHANGE_ORDER_CANCEL, kNotLoggedIn);
            std::lock_guard<std::mutex> lock(book->mutex);
            std::vector<Order>& orders = book->of(user, account->money1);
            // Matching on status 0 means that a second cancel of the same order finds nothing and
            // refunds nothing.
            auto order = std::find_if(orders.begin(), orders.end(), [&](const Order& o) {
                return o.id == id && o.kind == kind && o.status == 0;
            });
            if (order == orders.end()) return refuse(session, CMD_EXCHANGE_ORDER_CANCEL, kNoSuchOrder);
            // The stored change is negative, so negating it pays back: -(-11000) adds 11000.
            store.addMoney(user, -order->change, 0, "Hoàn lại " + order->text);
            // The order stays in the book as status 2, so the history still lists it.
            order->status = 2;
            const double balance = account->money1 - order->change;
            session.sendMessages({GameFrame::reply(CMD_EXCHANGE_ORDER_CANCEL, 1, {kCancelled, GameFrame::whole(balance)})});
        });
        server->setHandler(CMD_EXCHANGE_ORDER_HISTORY, [book, &store](GameSession& session, const ReceivedPacket&) {
            const int64_t user = session.getUserId();
            auto account = user > 0 ? store.findById(user) : std::nullopt;
            if (!account) return refuse(session, CMD_EXCHANGE_ORDER_HISTORY, kNotLoggedIn);
            std::lock_guard<std::mutex> lock(book->mutex);
            const std::vector<Order>& orders = book->of(user, account->money1);
            std::vector<std::string> records;
            // The book appends, so walking it backwards sends the newest order first.
            for (auto it = orders.rbegin(); it != orders.rend(); ++it)
                records.push_back(GameFrame::joined({it->id, it->when, it->text, GameFrame::whole(it->change),
                                                     GameFrame::whole(it->balance), it->details,
                                                     std::to_string(it->status), std::to_string(it->kind)},
                                                    SEPERATOR_ELEMENT));
            session.sendMessages({GameFrame::reply(CMD_EXCHANGE_ORDER_HISTORY, 1, {GameFrame::joined(records, SEPERATOR_ARRAY)})});
        });
    }
}

}  // namespace localserver
