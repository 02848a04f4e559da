#include "Classes/core/GMNameRules.h"

#include "Classes/core/GMCommon.h"
#include "engine/platform/FileUtils.h"

#include <vector>

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

bool bannedLower(std::string lower, const std::vector<std::string>& words)
{
    for (const std::string& word : words) {
        // An empty entry (a trailing comma in the list) would be found in every name.
        if (word.empty() || !contains(lower, word)) continue;
        if (!contains(lower, "long")) return true;
        // The word may be a piece of "long", which is allowed: look again with "long" shortened.
        GMCommon::replaceString(lower, "long", "log");
        if (bannedLower(lower, words)) return true;
    }
    return false;
}

}  // namespace

bool GMNameRules::isBanned(const std::string& name)
{
    eng::ValueMap config = eng::FileUtils::getInstance()->getValueMapFromFile(kRegisterConfigPath);
    auto it = config.find("listUserBanned");
    std::vector<std::string> words =
        it == config.end() ? std::vector<std::string>() : GMCommon::splitString(it->second.asString(), ",");
    words.push_back("rc_");
    std::string lower = name;
    GMCommon::toLower(lower);
    return bannedLower(lower, words);
}

bool GMNameRules::hasSpecialCharacter(const std::string& name)
{
    std::string lower = name;
    GMCommon::toLower(lower);
    return GMCommon::IsSpecialCharacter(lower);
}
