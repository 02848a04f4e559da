/*
 * Calls host methods through one process-wide table of classes by name. The typed callStatic
 * methods all go through call(), which parses the signature, checks the arguments against it,
 * finds the class and method, runs it and checks the kind of what comes back. Each typed method
 * then turns an empty result into its neutral value. The table's mutex is held only while the map
 * is touched, so a running host method may itself register classes or call the bridge.
 */
#include "engine/platform/HostBridge.h"

#include <map>
#include <mutex>

#include "engine/base/Log.h"

namespace eng {
namespace {

struct Registry
{
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<HostClass>> classes;
};

Registry& registry()
{
    // Allocated once and never deleted, so calls made while other statics are being destroyed
    // still find a live table.
    static Registry* r = new Registry();
    return *r;
}

// The indexes follow the order of the alternatives in HostValue, so the two must change together.
// An empty value gives 'V', which parseSignature never puts among the parameters, so an empty
// argument fits no signature.
char kindOf(const HostValue& v)
{
    switch (v.index()) {
    case 1: return 'Z';
    case 2: return 'I';
    case 3: return 'S';
    default: return 'V';
    }
}

// Runs the method when everything fits; otherwise returns the empty value.
HostValue call(const std::string& className, const std::string& method, const std::string& signature,
               const HostArgs& args, char expectedResult)
{
    std::string params;
    char result = 0;
    // The result letter must also suit the typed method used: "(I)Z" through callStaticIntMethod
    // gives 'Z' against 'I' and stops before anything runs.
    if (!HostBridge::parseSignature(signature, &params, &result) || result != expectedResult) {
        eng::log("HostBridge: %s.%s: unusable signature %s", className.c_str(), method.c_str(), signature.c_str());
        return {};
    }
    // Comparing the counts first keeps params[i] within range in the loop below.
    if (params.size() != args.size()) return {};
    for (size_t i = 0; i < args.size(); ++i)
        if (kindOf(args[i]) != params[i]) return {};
    // Holding the shared pointer keeps the class alive while its method runs, even if another
    // thread unregisters it meanwhile.
    auto hostClass = HostBridge::findClass(className);
    HostClass::Method fn = hostClass ? hostClass->find(method, signature) : HostClass::Method();
    if (!fn) {
        eng::log("HostBridge: %s.%s%s not found", className.c_str(), method.c_str(), signature.c_str());
        return {};
    }
    HostValue value = fn(args);
    // The value of a void method is not checked, since callStaticVoidMethod discards it.
    if (result != 'V' && kindOf(value) != result) return {};
    return value;
}

}  // namespace

// For example "(Ljava/lang/String;I)Z" gives params "SI" and result 'Z'. On failure params may
// hold the letters read so far and result is left unset, so use them only after true.
bool HostBridge::parseSignature(const std::string& signature, std::string* params, char* result)
{
    static const std::string kString = "Ljava/lang/String;";
    if (signature.empty() || signature[0] != '(') return false;
    size_t i = 1;
    params->clear();
    while (i < signature.size() && signature[i] != ')') {
        if (signature[i] == 'Z' || signature[i] == 'I') {
            params->push_back(signature[i++]);
        } else if (signature.compare(i, kString.size(), kString) == 0) {
            params->push_back('S');
            i += kString.size();
        } else {
            return false;
        }
    }
    if (i >= signature.size()) return false;
    // The whole rest must be one type, so "()ZZ" is refused.
    std::string tail = signature.substr(i + 1);
    if (tail == "V" || tail == "Z" || tail == "I") {
        *result = tail[0];
    } else if (tail == kString) {
        *result = 'S';
    } else {
        return false;
    }
    return true;
}

void HostBridge::registerClass(const std::string& className, std::shared_ptr<HostClass> hostClass)
{
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.classes[className] = std::move(hostClass);
}

void HostBridge::unregisterClass(const std::string& className)
{
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.classes.erase(className);
}

std::shared_ptr<HostClass> HostBridge::findClass(const std::string& className)
{
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.classes.find(className);
    return it == r.classes.end() ? nullptr : it->second;
}

std::string HostBridge::callStaticStringMethod(const std::string& className, const std::string& method,
                                               const std::string& signature, const HostArgs& args)
{
    HostValue v = call(className, method, signature, args, 'S');
    return v.index() == 3 ? std::get<std::string>(v) : std::string();
}

bool HostBridge::callStaticBooleanMethod(const std::string& className, const std::string& method,
                                         const std::string& signature, const HostArgs& args)
{
    HostValue v = call(className, method, signature, args, 'Z');
    return v.index() == 1 && std::get<bool>(v);
}

int HostBridge::callStaticIntMethod(const std::string& className, const std::string& method,
                                    const std::string& signature, const HostArgs& args)
{
    HostValue v = call(className, method, signature, args, 'I');
    return v.index() == 2 ? std::get<int>(v) : 0;
}

void HostBridge::callStaticVoidMethod(const std::string& className, const std::string& method,
                                      const std::string& signature, const HostArgs& args)
{
    call(className, method, signature, args, 'V');
}

}  // namespace eng
