#include "engine/platform/SecureStore.h"

#include "engine/base/Log.h"
#include "engine/platform/LibsecretSecureStore.h"
#include "engine/platform/UnavailableSecureStore.h"

namespace eng {
namespace {

std::shared_ptr<SecureStore>& current()
{
    static std::shared_ptr<SecureStore> store;
    return store;
}

}  // namespace

SecureStore* SecureStore::getInstance()
{
    auto& store = current();
    if (!store) {
        if (auto secretService = LibsecretSecureStore::open()) {
            store = std::move(secretService);
        } else {
            eng::log("SecureStore: no secret service; secrets will not be remembered");
            store = std::make_shared<UnavailableSecureStore>();
        }
    }
    return store.get();
}

void SecureStore::setInstance(std::shared_ptr<SecureStore> store) { current() = std::move(store); }

}  // namespace eng
