// The settings store: typed values by key, kept in memory and written to "UserDefault.xml"
// under the writable path by `flush` (atomically, so a failed write keeps the previous file).
// A file that cannot be read is set aside and the defaults apply. Main thread only.
#pragma once

#include <string>

#include "engine/base/Value.h"

namespace eng {

class UserDefault
{
public:
    static constexpr const char* kFileName = "UserDefault.xml";

    static UserDefault* getInstance();
    // Drops the instance; the next getInstance reads the file again (tests, restarts).
    static void destroyInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

    void setBoolForKey(const std::string& key, bool value) { mValues[key] = Value(value); }
    void setIntegerForKey(const std::string& key, int value) { mValues[key] = Value(value); }
    void setFloatForKey(const std::string& key, float value) { mValues[key] = Value(value); }
    void setDoubleForKey(const std::string& key, double value) { mValues[key] = Value(value); }
    void setStringForKey(const std::string& key, const std::string& value) { mValues[key] = Value(value); }
    void deleteValueForKey(const std::string& key) { mValues.erase(key); }

    // Writes every value; false when the file could not be written (the old one is kept).
    bool flush();
    const std::string& getFilePath() const { return mFilePath; }

private:
    UserDefault();
    void load();

    std::string mFilePath;
    ValueMap mValues;
};

}  // namespace eng
