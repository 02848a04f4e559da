// Scriptable store plug-in for tests: the product list and the purchase outcome are set
// beforehand; listener events arrive on the fake's own thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/plugins/ScriptedListenerPlugin.h"
#include "engine/plugins/StorePlugin.h"

namespace eng::plugins {

class FakeStorePlugin : public StorePlugin, public ScriptedListenerPlugin<StoreListener>
{
public:
    ~FakeStorePlugin() override { stopDelivery(); }
    enum class Outcome { Success, Failure, Cancel };

    // init() reports these with onProductRequestSuccess.
    void setProducts(std::vector<StoreProduct> products);
    // purchase(name): Success answers onSuccess with the product and this receipt.
    void setPurchaseOutcome(Outcome outcome, std::string receipt = "", std::string message = "");

    void setDebug(bool debug) override;
    void setListener(StoreListener* listener) override { storeListener(listener); }
    void init() override;
    void enableUserSideVerification(bool enable) override;
    void purchase(const std::string& productName) override;

private:
    std::vector<StoreProduct> mProducts;
    Outcome mOutcome = Outcome::Failure;
    std::string mReceipt;
    std::string mMessage;
};

}  // namespace eng::plugins
