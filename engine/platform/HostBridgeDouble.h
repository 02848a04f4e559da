// Test double of the host application: registers a host class for its lifetime (by default the
// desktop stand-in) whose methods tests can remove or replace, and puts back what was registered
// before when it goes.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/DesktopHostSupport.h"
#include "engine/platform/HostBridge.h"

namespace eng {

class HostBridgeDouble
{
public:
    explicit HostBridgeDouble(std::shared_ptr<HostClass> hostClass = DesktopHostSupport::create({}),
                              std::string className = DesktopHostSupport::kClassName)
        : mClassName(std::move(className)), mPrevious(HostBridge::findClass(mClassName)), mClass(std::move(hostClass))
    {
        HostBridge::registerClass(mClassName, mClass);
    }
    ~HostBridgeDouble()
    {
        if (mPrevious) {
            HostBridge::registerClass(mClassName, mPrevious);
        } else {
            HostBridge::unregisterClass(mClassName);
        }
    }
    HostBridgeDouble(const HostBridgeDouble&) = delete;
    HostBridgeDouble& operator=(const HostBridgeDouble&) = delete;

    void removeMethod(const std::string& name) { mClass->removeMethod(name); }
    void setMethod(const std::string& name, const std::string& signature, HostClass::Method method)
    {
        mClass->addMethod(name, signature, std::move(method));
    }
    HostClass& hostClass() { return *mClass; }

private:
    std::string mClassName;
    std::shared_ptr<HostClass> mPrevious;
    std::shared_ptr<HostClass> mClass;
};

}  // namespace eng
