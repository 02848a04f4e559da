#include "engine/plugins/DesktopStorePlugin.h"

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
