// Store purchases of the two chip packages "tier1" and "tier2". Store events may arrive on the
// plug-in's own thread; each is moved to the main thread before it touches the wrapper.
#pragma once

#include "Classes/core/Singleton.h"
#include "engine/plugins/StorePlugin.h"

#include <functional>
#include <string>
#include <vector>

class GMSDKInapp : public eng::plugins::StoreListener, public Singleton<GMSDKInapp>
{
public:
    // The receipt of a finished purchase; an empty text when it failed or was cancelled.
    using PurchaseCallback = std::function<void(const std::string&)>;

    GMSDKInapp();

    void onInitialized(bool) override {}
    void onSuccess(const eng::plugins::StoreProduct& product) override;
    void onFailure(const eng::plugins::StoreProduct& product, const std::string& message) override;
    void onCanceled(const eng::plugins::StoreProduct& product) override;
    void onRestored(const eng::plugins::StoreProduct&) override {}
    void onProductRequestSuccess(const std::vector<eng::plugins::StoreProduct>& products) override;
    void onProductRequestFailure(const std::string&) override {}
    void onRestoreComplete(bool, const std::string&) override {}
    virtual PurchaseCallback getCallBackSuccess() const { return mCallBackSuccess; }
    virtual void setCallBackSuccess(PurchaseCallback callback) { mCallBackSuccess = std::move(callback); }

    void initSDKBOX();
    std::string getValueTier1() const { return mProduct1.price; }
    std::string getValueTier2() const { return mProduct2.price; }
    std::string mappingKey1() const { return mProduct1.id; }
    std::string mappingKey2() const { return mProduct2.id; }
    void doGetProduct1();
    void doGetProduct2();

private:
    void deliver(const std::string& receipt);

    eng::plugins::StoreProduct mProduct1;
    eng::plugins::StoreProduct mProduct2;
    PurchaseCallback mCallBackSuccess;
};
