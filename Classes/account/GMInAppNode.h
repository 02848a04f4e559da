// The store page of the coin shop and of the top-up panel: two product tiles, the order "400010",
// the store purchase, and the account server's receipt check "/iap", which credits the money.
// A buy button stays off until the store has listed its product. The page that starts a purchase
// receives its result, and a receipt the store has charged for is kept in protected storage until
// the account server has given a definite answer; a later page sends it again.
#pragma once

#include "Classes/screens/GMAccountHttp.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

#include <optional>
#include <string>
#include <vector>

class GMBaseScene;
class GMButtonFrameWithLabel;
class GMJsonMessage;
namespace eng {
class Label;
class SecureStore;
}  // namespace eng

class GMInAppNode : public eng::Node
{
public:
    struct InAppDataServer
    {
        bool currency = false;  // true: money 1 ("mney_boom"), false: money 2 ("mney_xu")
        double amount = 0;
        std::string key;        // the store's product id; empty until "93" named it
    };
    // A receipt the store charged for and the account server has not answered for certain.
    struct PendingReceipt
    {
        std::string userId;  // written "%.0f"
        std::string orderId;
        std::string packageName;
        std::string productId;
        std::string purchaseTime;
        std::string purchaseToken;
        int product = 1;
    };

    static InAppDataServer mIAPdata1;
    static InAppDataServer mIAPdata2;
    // Where kept receipts live: the platform's protected store, or memory where it has none.
    static constexpr char kPendingName[] = "iap_pending_receipts";
    static eng::SecureStore* pendingStore();
    static std::vector<PendingReceipt> pendingReceipts();
    // Back to a fresh process: no product records, no kept receipts (tests).
    static void clearAllData();

    static constexpr char kBuyName[] = "iap_buy_";  // + 1 or 2
    static constexpr char kPriceName[] = "iap_price";
    static constexpr char kAmountName[] = "iap_amount";

    static GMInAppNode* create(GMBaseScene* scene);
    ~GMInAppNode() override;
    bool init(GMBaseScene* scene);
    void onEnter() override;

    GMBaseScene* getGMSceneTarget() const { return mScene; }
    void setGMSceneTarget(GMBaseScene* scene);

    void initUI();
    void createItemIAP(const std::string& price, int index, double amount, bool currency);
    void requestServerIAPInit(int index);
    void cbIAPSuccessAndroid(const std::string& receipt);
    void requestServerIAPGet(const std::string& packageName, const std::string& productId,
                             const std::string& purchaseTime, const std::string& purchaseToken);

    void onGMEventResponseIAPInfo(const GMJsonMessage& message);
    void onGMEventResponseIAPInit(const GMJsonMessage& message);

    // The /iap form, values as the store wrote them, and the URL for that body's size.
    static std::string receiptBody(const PendingReceipt& receipt);
    static std::string receiptUrl(size_t size);

    // The tile of product 1 or 2 (null before the tiles are built).
    eng::Node* getTile(int index) const;
    GMButtonFrameWithLabel* getBuyButton(int index) const;
    const std::string& getOrderId() const { return mOrderId; }

private:
    GMInAppNode() = default;

    // The tiles' texts and buttons from the product records and what the store lists.
    void refreshTiles();
    void watchStore(float dt);
    void sendReceipt(const PendingReceipt& receipt);
    void onStoreReceiptReply(const PendingReceipt& receipt, const GMAccountHttp::Reply& reply);
    void toast(const std::string& text);
    static std::string productName(int index);
    static InAppDataServer& record(int index);
    static void keepReceipt(const PendingReceipt& receipt);
    static void dropReceipt(const std::string& token);

    GMBaseScene* mScene = nullptr;  // the screen holds the page
    int mProductIndex = 1;
    std::string mOrderId;
    eng::Vector<eng::Node*> mTiles;
};
