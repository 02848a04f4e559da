// One host-application class as the host bridge sees it: static methods by name and Java-style
// signature ("(Ljava/lang/String;)Z"). The desktop build fills one with stand-ins.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

// An argument or result: nothing (void), a boolean ("Z"), an int ("I") or a string.
using HostValue = std::variant<std::monostate, bool, int, std::string>;
using HostArgs = std::vector<HostValue>;

class HostClass
{
public:
    using Method = std::function<HostValue(const HostArgs& args)>;

    void addMethod(const std::string& name, const std::string& signature, Method method);
    // Removes the method under every signature.
    void removeMethod(const std::string& name);
    // Null when there is no such method with that signature.
    Method find(const std::string& name, const std::string& signature) const;

private:
    mutable std::mutex mMutex;
    std::map<std::pair<std::string, std::string>, Method> mMethods;
};

}  // namespace eng
