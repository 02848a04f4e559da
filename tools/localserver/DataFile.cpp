/*
 * Reads a whole file as raw text and filters seed JSON down to flagged usernames; malformed JSON
 * gives an empty set, not an error.
 */
#include "tools/localserver/DataFile.h"

#include <rapidjson/document.h>

#include <fstream>
#include <sstream>

namespace localserver {

std::optional<std::string> readDataFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> seedAccountsMarked(const std::string& seedJson, const char* flag)
{
    std::set<std::string> names;
    rapidjson::Document doc;
    doc.Parse(seedJson.c_str(), seedJson.size());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("accounts") || !doc["accounts"].IsArray()) return names;
    for (const rapidjson::Value& a : doc["accounts"].GetArray()) {
        if (!a.IsObject() || !a.HasMember("username") || !a["username"].IsString()) continue;
        // Counts a JSON true and nothing else: a missing flag, 1 or the string "true" leaves the
        // account out.
        auto marked = a.FindMember(flag);
        if (marked != a.MemberEnd() && marked->value.IsBool() && marked->value.GetBool())
            names.insert(a["username"].GetString());
    }
    return names;
}

}  // namespace localserver
