#include "Classes/core/GMSDKInapp.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

namespace {

eng::plugins::StorePlugin* plugin() { return eng::plugins::StorePlugin::getInstance(); }

}  // namespace

GMSDKInapp::GMSDKInapp()
{
    plugin()->setDebug(true);
    plugin()->setListener(this);
}

void GMSDKInapp::initSDKBOX()
{
    // The start-up may have put another plug-in in place since this wrapper was made.
    plugin()->setListener(this);
    plugin()->init();
    plugin()->enableUserSideVerification(true);
}

void GMSDKInapp::doGetProduct1()
{
    if (!mProduct1.name.empty()) plugin()->purchase(mProduct1.name);
}

void GMSDKInapp::doGetProduct2()
{
    if (!mProduct2.name.empty()) plugin()->purchase(mProduct2.name);
}

void GMSDKInapp::deliver(const std::string& receipt)
{
    // A copy: the receiver may set another call-back (or none) while it runs.
    const PurchaseCallback callback = mCallBackSuccess;
    if (callback) callback(receipt);
}

void GMSDKInapp::onSuccess(const eng::plugins::StoreProduct& product)
{
    eng::MainThreadQueue::instance().post([this, receipt = product.receipt] { deliver(receipt); });
}

void GMSDKInapp::onFailure(const eng::plugins::StoreProduct&, const std::string&)
{
    eng::MainThreadQueue::instance().post([this] { deliver(""); });
}

void GMSDKInapp::onCanceled(const eng::plugins::StoreProduct&)
{
    eng::MainThreadQueue::instance().post([this] { deliver(""); });
}

void GMSDKInapp::onProductRequestSuccess(const std::vector<eng::plugins::StoreProduct>& products)
{
    eng::MainThreadQueue::instance().post([this, products] {
        // A new report replaces both packages, so one missing from it is no longer offered.
        mProduct1 = eng::plugins::StoreProduct();
        mProduct2 = eng::plugins::StoreProduct();
        for (const eng::plugins::StoreProduct& p : products) {
            eng::log("IAP: ========= IAP Item =========");
            eng::log("IAP: Name: %s", p.name.c_str());
            eng::log("IAP: ID: %s", p.id.c_str());
            eng::log("IAP: Title: %s", p.title.c_str());
            eng::log("IAP: Desc: %s", p.description.c_str());
            if (p.name == "tier1") mProduct1 = p;
            if (p.name == "tier2") mProduct2 = p;
        }
    });
}
