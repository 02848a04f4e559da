/*
 * Chooses the process-wide secret store on first use and keeps that choice in a ServiceSlot. The
 * fallback is kept too, so a secret service that starts later is not noticed until
 * setInstance(nullptr) empties the slot.
 */
#include "engine/platform/SecureStore.h"

#include "engine/base/Log.h"
#include "engine/platform/LibsecretSecureStore.h"
#include "engine/platform/ServiceSlot.h"
#include "engine/platform/UnavailableSecureStore.h"

namespace eng {

SecureStore* SecureStore::getInstance()
{
    // The explicit return type lets both branches convert to the base pointer.
    return ServiceSlot<SecureStore>::get([]() -> std::shared_ptr<SecureStore> {
        if (auto secretService = LibsecretSecureStore::open()) return secretService;
        eng::log("SecureStore: no secret service; secrets will not be remembered");
        return std::make_shared<UnavailableSecureStore>();
    });
}

void SecureStore::setInstance(std::shared_ptr<SecureStore> store) { ServiceSlot<SecureStore>::set(std::move(store)); }

}  // namespace eng
