/*
 * Plays the store on the desktop, with mTestStore deciding between an empty shop and one with two
 * products. init reports the list and purchase looks a name up in that same list, then either
 * fails or builds a receipt. Results go to the listener, which has to be set first.
 */
#include "engine/plugins/DesktopStorePlugin.h"

#include "engine/platform/ServiceSlot.h"
#include "engine/plugins/PostToListener.h"

#include <chrono>
#include <cstdio>
#include <random>

namespace eng::plugins {

std::vector<StoreProduct> DesktopStorePlugin::testProducts()
{
    StoreProduct tier1;
    tier1.name = "tier1";
    tier1.id = kTestTier1Id;
    tier1.title = "Test tier 1";
    tier1.priceValue = 22000;
    tier1.price = "22.000 ₫";
    tier1.currencyCode = "VND";
    // Copying tier1 carries the currency code over; the other fields set above are replaced.
    StoreProduct tier2 = tier1;
    tier2.name = "tier2";
    tier2.id = kTestTier2Id;
    tier2.title = "Test tier 2";
    tier2.priceValue = 109000;
    tier2.price = "109.000 ₫";
    return {tier1, tier2};
}

void DesktopStorePlugin::init()
{
    std::vector<StoreProduct> listed = mTestStore ? testProducts() : std::vector<StoreProduct>();
    postToListener(mListener, [listed](StoreListener& l) {
        // Initialisation succeeds even without the test store; the product list is then empty.
        l.onInitialized(true);
        l.onProductRequestSuccess(listed);
    });
}

void DesktopStorePlugin::purchase(const std::string& productName)
{
    StoreProduct product;
    product.name = productName;
    if (mTestStore) {
        for (const StoreProduct& p : testProducts())
            if (p.name == productName) product = p;
    }
    // The id stays empty when the test store is off or the name is unknown. The failure still
    // carries the requested name.
    if (product.id.empty()) {
        postToListener(mListener, [product](StoreListener& l) { l.onFailure(product, kUnavailable); });
        return;
    }
    // A fresh token per purchase, so that the account server credits each purchase once.
    std::random_device entropy;
    char token[64];
    // The 11-character prefix, 16 hex digits and the terminator take 28 of the 64 bytes.
    std::snprintf(token, sizeof token, "%s%08x%08x", kTestTokenPrefix, entropy(), entropy());
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch()).count();
    // The JSON is joined without escaping, which works because only constants, digits and the
    // token go in; the caller's productName does not.
    product.receipt = std::string("{\"packageName\":\"") + kTestPackage + "\",\"productId\":\"" + product.id +
                      "\",\"purchaseTime\":" + std::to_string(now) + ",\"purchaseToken\":\"" + token + "\"}";
    // Equals the receipt's purchaseToken, so the two can be matched.
    product.transactionID = token;
    postToListener(mListener, [product](StoreListener& l) { l.onSuccess(product); });
}

}  // namespace eng::plugins

namespace eng::plugins {

// The desktop build's plug-in unless another was installed.
StorePlugin* StorePlugin::getInstance()
{
    // Built with the default argument, so this is not the test store; that one has to be installed
    // through setInstance.
    return ServiceSlot<StorePlugin>::get([] { return std::make_shared<DesktopStorePlugin>(); });
}

void StorePlugin::setInstance(std::shared_ptr<StorePlugin> plugin) { ServiceSlot<StorePlugin>::set(std::move(plugin)); }

}  // namespace eng::plugins
