// Desktop stand-in for the store plug-in: initialises, lists no products and refuses purchases.
// As the test store (a deployment setting of local set-ups) it lists "tier1" and "tier2" and
// completes every purchase with a receipt of its own package, which the local account server
// accepts once; no money moves anywhere.
#pragma once

#include "engine/plugins/StorePlugin.h"

namespace eng::plugins {

class DesktopStorePlugin : public StorePlugin
{
public:
    static constexpr const char* kUnavailable = "the store is not available on this platform";
    // What the test store writes into its receipts and lists.
    static constexpr char kTestPackage[] = "org.gameclient.localstore";
    static constexpr char kTestTokenPrefix[] = "localstore-";
    static constexpr char kTestTier1Id[] = "org.gameclient.localstore.tier1";
    static constexpr char kTestTier2Id[] = "org.gameclient.localstore.tier2";

    explicit DesktopStorePlugin(bool testStore = false) : mTestStore(testStore) {}
    bool isTestStore() const { return mTestStore; }

    void setDebug(bool) override {}
    void setListener(StoreListener* listener) override { mListener = listener; }
    void init() override;
    void enableUserSideVerification(bool) override {}
    void purchase(const std::string& productName) override;

    // The test store's two products ("tier1", "tier2"), as it lists them.
    static std::vector<StoreProduct> testProducts();

private:
    bool mTestStore = false;
    StoreListener* mListener = nullptr;
};

}  // namespace eng::plugins
