// The exchange panel's answers on the local main game servers: the item lists "400004" of kinds 1
// to 4 (cards, goods with pictures from the local HTTP server, the two catalogues) with the cash
// reserve, card and goods orders "400005" that debit the first balance (result -3 for an account
// not activated), cancels "400006" that refund a pending order, and the order list "400007",
// which also holds an account's earlier orders in every other state.
#pragma once

#include "tools/localserver/HttpServer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace localserver {

class AccountStore;
class GameServer;

class ExchangeReplies
{
public:
    static constexpr int kReserve = 50000;
    static constexpr char kNotLoggedIn[] = "Bạn chưa đăng nhập";
    static constexpr char kBadRequest[] = "Yêu cầu không hợp lệ";
    static constexpr char kNoSuchItem[] = "Vật phẩm không tồn tại";
    static constexpr char kNotEnough[] = "Số dư không đủ để đổi thưởng";
    static constexpr char kNotActivated[] = "Tài khoản chưa kích hoạt. Vui lòng kích hoạt tài khoản để đổi thưởng";
    static constexpr char kOrdered[] = "Đặt hàng thành công, vui lòng chờ duyệt";
    static constexpr char kCancelled[] = "Đã hủy giao dịch, Sao đã được hoàn lại";
    static constexpr char kNoSuchOrder[] = "Giao dịch không tồn tại hoặc đã được xử lý";

    // The goods pictures, files of the picture folder served under kPicturePath (the banners have
    // the folder's own path).
    static constexpr char kPicturePath[] = "/goods/";
    static constexpr std::array<const char*, 4> kGoodsFiles = {"goods1.png", "goods2.png", "goods3.png", "goods4.png"};

    struct Item
    {
        int id = 0;
        std::string name;
        double price = 0;
        double faceValue = 0;
        int group = 0;
        std::string picture;  // a name of kGoodsFiles (goods only)
    };
    // The items of a kind (1 to 4); none for another kind.
    static const std::vector<Item>& items(int kind);
    // The "400004" field text of a kind; goods links begin with `pictureBase`.
    static std::string itemList(int kind, const std::string& pictureBase);

    // Installs the four replies on each server, sharing one order book; `pictureBase` gives
    // "http://HOST:PORT" once the HTTP server listens.
    static void install(const std::vector<GameServer*>& servers, AccountStore& store,
                        std::function<std::string()> pictureBase);
    // A GET of kPicturePath + one of kGoodsFiles: the picture. Nothing for other paths.
    static std::optional<HttpServer::Reply> servePicture(const HttpServer::Request& request);
};

}  // namespace localserver
