/*
 * Records store calls and answers init and purchase from the scripted products and outcome. Both
 * copy what they need under mMutex and emit afterwards, so the listener runs without the lock and
 * may call back into the fake. The outcome stays in force for later purchases until it is set
 * again.
 */
#include "engine/plugins/FakeStorePlugin.h"

namespace eng::plugins {

void FakeStorePlugin::setProducts(std::vector<StoreProduct> products)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mProducts = std::move(products);
}

void FakeStorePlugin::setPurchaseOutcome(Outcome outcome, std::string receipt, std::string message)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mOutcome = outcome;
    mReceipt = std::move(receipt);
    mMessage = std::move(message);
}

void FakeStorePlugin::setDebug(bool debug) { record(std::string("setDebug:") + (debug ? "1" : "0")); }

void FakeStorePlugin::init()
{
    record("init");
    std::vector<StoreProduct> products;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        products = mProducts;
    }
    emit([products](StoreListener& l) {
        l.onInitialized(true);
        l.onProductRequestSuccess(products);
    });
}

void FakeStorePlugin::enableUserSideVerification(bool enable)
{
    record(std::string("enableUserSideVerification:") + (enable ? "1" : "0"));
}

void FakeStorePlugin::purchase(const std::string& productName)
{
    record("purchase:" + productName);
    StoreProduct product;
    product.name = productName;
    Outcome outcome;
    std::string message;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // An unlisted name keeps a product with just that name, and the scripted outcome still
        // applies. With duplicate names the last entry wins.
        for (const auto& p : mProducts)
            if (p.name == productName) product = p;
        // Has to follow the lookup, whose assignment would overwrite the receipt. It is filled in
        // for failures and cancellations too.
        product.receipt = mReceipt;
        outcome = mOutcome;
        message = mMessage;
    }
    emit([product, outcome, message](StoreListener& l) {
        switch (outcome) {
        case Outcome::Success: l.onSuccess(product); break;
        case Outcome::Failure: l.onFailure(product, message); break;
        case Outcome::Cancel: l.onCanceled(product); break;
        }
    });
}

}  // namespace eng::plugins
