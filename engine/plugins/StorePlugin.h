// The store (in-app purchase) plug-in as the game uses it: init, the product list, purchase by
// product name, and the listener events with the product records the store reports.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng::plugins {

struct StoreProduct
{
    std::string name;  // the game's name for it ("tier1")
    std::string id;    // the store's id
    std::string type;
    std::string title;
    std::string description;
    float priceValue = 0;
    std::string price;  // display price
    std::string currencyCode;
    std::string receiptCipheredPayload;
    std::string receipt;
    std::string transactionID;
};

class StoreListener
{
public:
    virtual ~StoreListener() = default;
    virtual void onInitialized(bool ok) {}
    virtual void onSuccess(const StoreProduct& product) {}
    virtual void onFailure(const StoreProduct& product, const std::string& message) {}
    virtual void onCanceled(const StoreProduct& product) {}
    virtual void onRestored(const StoreProduct& product) {}
    virtual void onProductRequestSuccess(const std::vector<StoreProduct>& products) {}
    virtual void onProductRequestFailure(const std::string& message) {}
    virtual void onRestoreComplete(bool ok, const std::string& message) {}
};

class StorePlugin
{
public:
    virtual ~StorePlugin() = default;
    virtual void setDebug(bool debug) = 0;
    virtual void setListener(StoreListener* listener) = 0;  // not owned
    // Also asks for the product list (answered with onProductRequestSuccess or ...Failure).
    virtual void init() = 0;
    virtual void enableUserSideVerification(bool enable) = 0;
    virtual void purchase(const std::string& productName) = 0;

    static StorePlugin* getInstance();
    static void setInstance(std::shared_ptr<StorePlugin> plugin);
};

}  // namespace eng::plugins
