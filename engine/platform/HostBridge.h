// Calls into the host application's support class: static methods looked up by class name,
// method name and Java-style signature. A missing class or method, or arguments that do not fit
// the signature, give the neutral result (empty text, false, 0) and do nothing else.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/HostClass.h"

namespace eng {

class HostBridge
{
public:
    static void registerClass(const std::string& className, std::shared_ptr<HostClass> hostClass);
    static void unregisterClass(const std::string& className);
    static std::shared_ptr<HostClass> findClass(const std::string& className);

    static std::string callStaticStringMethod(const std::string& className, const std::string& method,
                                              const std::string& signature, const HostArgs& args = {});
    static bool callStaticBooleanMethod(const std::string& className, const std::string& method,
                                        const std::string& signature, const HostArgs& args = {});
    static int callStaticIntMethod(const std::string& className, const std::string& method,
                                   const std::string& signature, const HostArgs& args = {});
    static void callStaticVoidMethod(const std::string& className, const std::string& method,
                                     const std::string& signature, const HostArgs& args = {});

    // The value kinds of a signature: its parameters and its result, each one of 'Z', 'I', 'S'
    // (java.lang.String) or 'V' (void result only). False for anything else.
    static bool parseSignature(const std::string& signature, std::string* params, char* result);
};

}  // namespace eng
