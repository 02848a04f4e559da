#include "engine/plugins/DesktopStorePlugin.h"

#include "engine/platform/ServiceSlot.h"
#include "engine/plugins/PostToListener.h"

namespace eng::plugins {

void DesktopStorePlugin::init()
{
    postToListener(mListener, [](StoreListener& l) {
        l.onInitialized(true);
        l.onProductRequestSuccess({});
    });
}

void DesktopStorePlugin::purchase(const std::string& productName)
{
    postToListener(mListener, [productName](StoreListener& l) {
        StoreProduct product;
        product.name = productName;
        l.onFailure(product, kUnavailable);
    });
}

}  // namespace eng::plugins

namespace eng::plugins {

// The desktop build's plug-in unless another was installed.
StorePlugin* StorePlugin::getInstance()
{
    return ServiceSlot<StorePlugin>::get([] { return std::make_shared<DesktopStorePlugin>(); });
}

void StorePlugin::setInstance(std::shared_ptr<StorePlugin> plugin) { ServiceSlot<StorePlugin>::set(std::move(plugin)); }

}  // namespace eng::plugins
