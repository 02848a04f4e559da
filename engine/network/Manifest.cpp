/*
 * Reads an asset manifest from JSON and compares version strings. Parsing starts from an empty
 * manifest and is lenient about members: one that is missing or has the wrong type gets a default
 * or is skipped, and only text that is not a JSON object fails.
 */
#include "engine/network/Manifest.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace eng::network {
namespace {

std::string stringMember(const rapidjson::Value& obj, const char* name)
{
    auto it = obj.FindMember(name);
    if (it == obj.MemberEnd() || !it->value.IsString()) return "";
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

// Keeps empty parts: "1.0" gives "1" and "0", "1." gives "1" and "", and an empty string gives one
// empty part. The `<=` in the loop is what produces the last, empty one.
std::vector<std::string> splitVersion(const std::string& v)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= v.size()) {
        size_t dot = v.find('.', start);
        if (dot == std::string::npos) dot = v.size();
        parts.push_back(v.substr(start, dot - start));
        start = dot + 1;
    }
    return parts;
}

// An empty part does not count as a number, so `compareVersions` treats it as text.
bool allDigits(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

// Resets the object first, so a failed parse leaves nothing of an earlier manifest. Success does
// not mean that any member was present: `{}` loads with an empty version and no assets.
bool Manifest::parse(const std::string& json)
{
    *this = Manifest();
    rapidjson::Document doc;
    // Iterative: a hostile manifest of deeply nested arrays must not exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    mVersion = stringMember(doc, "version");
    mPackageUrl = stringMember(doc, "packageUrl");
    mRemoteManifestUrl = stringMember(doc, "remoteManifestUrl");
    mRemoteVersionUrl = stringMember(doc, "remoteVersionUrl");
    auto assets = doc.FindMember("assets");
    if (assets != doc.MemberEnd() && assets->value.IsObject()) {
        for (auto& entry : assets->value.GetObject()) {
            if (!entry.value.IsObject()) continue;
            Asset asset;
            std::string id(entry.name.GetString(), entry.name.GetStringLength());
            auto md5 = entry.value.FindMember("md5");
            if (md5 == entry.value.MemberEnd() || !md5->value.IsString()) continue;
            asset.md5 = md5->value.GetString();
            // `FileDigest` writes lowercase hex, so a digest given in capitals must be lowered
            // before the two can match as strings.
            std::transform(asset.md5.begin(), asset.md5.end(), asset.md5.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            asset.path = stringMember(entry.value, "path");
            if (asset.path.empty()) asset.path = id;
            auto compressed = entry.value.FindMember("compressed");
            asset.compressed = compressed != entry.value.MemberEnd() && compressed->value.IsBool() &&
                               compressed->value.GetBool();
            // When an id appears twice, the later entry replaces the earlier one.
            mAssets[id] = asset;
        }
    }
    auto paths = doc.FindMember("searchPaths");
    if (paths != doc.MemberEnd() && paths->value.IsArray()) {
        for (auto& p : paths->value.GetArray())
            if (p.IsString()) mSearchPaths.emplace_back(p.GetString());
    }
    mLoaded = true;
    return true;
}

// A file that cannot be opened also clears the manifest, so both failures leave the same unloaded
// state.
bool Manifest::parseFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *this = Manifest();
        return false;
    }
    return parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// The first differing part decides. "1.10" is newer than "1.9" because 10 has more digits than 9,
// and "1" equals "1.0" because the missing part reads as "0". If either part is not a number, both
// are compared as text, so "1.0-beta" ranks above "1.0".
int Manifest::compareVersions(const std::string& a, const std::string& b)
{
    auto pa = splitVersion(a), pb = splitVersion(b);
    size_t n = std::max(pa.size(), pb.size());
    for (size_t i = 0; i < n; ++i) {
        std::string x = i < pa.size() ? pa[i] : "0";
        std::string y = i < pb.size() ? pb[i] : "0";
        if (allDigits(x) && allDigits(y)) {
            // Compare as numbers without overflow: strip leading zeros, then length, then text.
            x.erase(0, std::min(x.find_first_not_of('0'), x.size() - 1));
            // The `size() - 1` bound keeps one digit of an all-zero part: "000" becomes "0", not
            // an empty string. "007" becomes "7".
            y.erase(0, std::min(y.find_first_not_of('0'), y.size() - 1));
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
        }
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace eng::network
