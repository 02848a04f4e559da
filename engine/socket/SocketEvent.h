// One event of a socket client ("connection", "connectionLost", "socketError", "GMDATA_RECEIVER")
// with its named parameters: bools ("success") and byte arrays ("data").
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng {

class SocketEvent
{
public:
    explicit SocketEvent(std::string type) : mType(std::move(type)) {}

    const std::string& getType() const { return mType; }

    void setBool(const std::string& name, bool value) { mBools[name] = value; }
    bool hasBool(const std::string& name) const { return mBools.count(name) != 0; }
    bool getBool(const std::string& name, bool fallback = false) const
    {
        auto it = mBools.find(name);
        return it == mBools.end() ? fallback : it->second;
    }

    void setBytes(const std::string& name, std::vector<uint8_t> bytes) { mBytes[name] = std::move(bytes); }
    // Null when the event has no such parameter.
    const std::vector<uint8_t>* getBytes(const std::string& name) const
    {
        auto it = mBytes.find(name);
        return it == mBytes.end() ? nullptr : &it->second;
    }

private:
    std::string mType;
    std::map<std::string, bool> mBools;
    std::map<std::string, std::vector<uint8_t>> mBytes;
};

}  // namespace eng
