// Desktop stand-in for the store plug-in: initialises, lists no products and refuses purchases.
#pragma once

#include "engine/plugins/StorePlugin.h"

namespace eng::plugins {

class DesktopStorePlugin : public StorePlugin
{
public:
    static constexpr const char* kUnavailable = "the store is not available on this platform";
    void setDebug(bool) override {}
    void setListener(StoreListener* listener) override { mListener = listener; }
    void init() override;
    void enableUserSideVerification(bool) override {}
    void purchase(const std::string& productName) override;

private:
    StoreListener* mListener = nullptr;
};

}  // namespace eng::plugins
