// The top-up, coin-shop and safe-box answers of a local main game server and the account
// server's store-receipt check: card types "2017501" and card top-up "2017502" with the test cards
// of a fixture (credited by its card rates, each card once), SMS offers "2017503", single-use gift
// codes "2017504", store products "93" and orders "400010" (an order id, or an instant credit for a
// product marked so), the safe box "121003", "172" and "173" (the last confirmed with the code the
// account server sent by "smsgetotp"), and HTTP "/iap", which credits each receipt of the local
// test store once, for the order it names.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace localserver {

class AccountApi;
class AccountSessions;
class AccountStore;
class GameServer;

class TopUpReplies
{
public:
    static constexpr char kNotLoggedIn[] = "Bạn chưa đăng nhập";
    static constexpr char kBadRequest[] = "Yêu cầu không hợp lệ";
    static constexpr char kBadCard[] = "Thẻ không hợp lệ hoặc đã được sử dụng";
    static constexpr char kBadGiftCode[] = "Mã quà tặng không hợp lệ hoặc đã được sử dụng";
    static constexpr char kNoSuchProduct[] = "Gói nạp không tồn tại";
    static constexpr char kNotEnough[] = "Số dư không đủ";
    static constexpr char kWrongCode[] = "Mã xác thực không đúng";
    static constexpr char kBadReceipt[] = "Giao dịch không hợp lệ";
    static constexpr char kReceiptUsed[] = "Giao dịch đã được xử lý";

    struct CardType
    {
        int id = 0;
        std::string name;
        std::string note;
        std::string amounts;  // "10000,20000"; empty: the client offers its own
    };
    struct TestCard
    {
        int type = 0;
        std::string code;
        std::string serial;
        int amount = 0;  // face value
    };
    struct SmsOffer
    {
        std::string syntax;
        std::string number;
        double price = 0;
        double value = 0;
    };
    struct GiftCode
    {
        std::string code;
        double money1 = 0;
        double money2 = 0;
    };
    struct Product
    {
        std::string key;  // the store's product id
        double amount = 0;
        bool money1 = true;
        bool instant = false;  // credited when ordered, without a store purchase
    };
    struct Fixture
    {
        std::string cardRates;  // the configuration's "rt_tc": "face:credited;..."
        std::vector<CardType> cardTypes;
        std::vector<TestCard> testCards;
        std::vector<SmsOffer> sms;
        std::vector<GiftCode> giftCodes;
        std::vector<Product> products;
    };

    // The fixture that ships beside the server's sources (tools/localserver/data/topup.json).
    static std::string defaultFixtureFile();
    static std::optional<Fixture> parseFixture(const std::string& json, std::string* error = nullptr);
    // What the card rates credit for a face value; nothing for a face they do not list.
    static std::optional<double> creditFor(const std::string& cardRates, int face);

    // Installs the game-server replies on each server and "/iap" on the account API; all share one
    // set of open orders. The card rates go to the configuration reply. The fixture is read once,
    // here (an unreadable one is logged and the lists are then empty).
    static void install(const std::vector<GameServer*>& servers, AccountApi& api, AccountStore& store,
                        AccountSessions& sessions, const std::string& fixtureFile);
    static void install(const std::vector<GameServer*>& servers, AccountApi& api, AccountStore& store,
                        AccountSessions& sessions)
    {
        install(servers, api, store, sessions, defaultFixtureFile());
    }
};

}  // namespace localserver
