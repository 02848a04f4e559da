/*
 * Loads the settings file into a map when the single instance is created, answers the typed
 * getters from that map and writes it back whole on flush. Setters change memory only, so whatever
 * was not flushed is lost when the instance is destroyed or the process ends.
 */
#include "engine/platform/UserDefault.h"

#include <memory>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"

namespace eng {
namespace {

std::unique_ptr<UserDefault>& slot()
{
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

}  // namespace

UserDefault* UserDefault::getInstance()
{
    auto& instance = slot();
    // The constructor is private, so std::make_unique could not call it.
    if (!instance) instance.reset(new UserDefault());
    return instance.get();
}

// Does not flush, and pointers from earlier getInstance calls dangle afterwards.
void UserDefault::destroyInstance() { slot().reset(); }

UserDefault::UserDefault() : mFilePath(FileUtils::getInstance()->getWritablePath() + kFileName) { load(); }

void UserDefault::load()
{
    FileUtils* files = FileUtils::getInstance();
    // No file, as on a first start, leaves the map empty.
    if (!files->isFileExist(mFilePath)) return;
    std::string text = files->getStringFromFile(mFilePath);
    if (Plist::parseValueMap(text.data(), text.size(), mValues)) return;
    // Unreadable settings are kept for inspection, out of the way, and the defaults apply.
    std::string aside = mFilePath + ".corrupt-" + std::to_string(Clock::wallMillis());
    // Moving the file frees its path, so the next flush does not overwrite the unreadable one; the
    // time in the name keeps several such files apart.
    files->renameFile(mFilePath, aside);
    log("UserDefault: settings file unreadable, set aside as %s", aside.c_str());
    // Drops entries the parser may have stored before it failed.
    mValues.clear();
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const
{
    const Value& v = valueAt(mValues, key);
    // Only a null value selects the default; any other value is converted to the type asked for,
    // here and in the getters below.
    return v.isNull() ? defaultValue : v.asBool();
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const
{
    const Value& v = valueAt(mValues, key);
    return v.isNull() ? defaultValue : v.asInt();
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const
{
    const Value& v = valueAt(mValues, key);
    return v.isNull() ? defaultValue : v.asFloat();
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const
{
    const Value& v = valueAt(mValues, key);
    return v.isNull() ? defaultValue : v.asDouble();
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const
{
    const Value& v = valueAt(mValues, key);
    return v.isNull() ? defaultValue : v.asString();
}

bool UserDefault::flush()
{
    // A failure leaves the map as it was, so a later flush can try again.
    bool ok = FileUtils::getInstance()->writeToFile(mValues, mFilePath);
    if (!ok) log("UserDefault::flush: could not write %s", mFilePath.c_str());
    return ok;
}

}  // namespace eng
