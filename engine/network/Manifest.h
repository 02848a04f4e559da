// The asset updater's manifest, our own JSON format:
//
//   {
//     "version": "1.0.2",                        dotted parts, compared part by part (numbers
//                                                 numerically, other parts as text; missing = 0)
//     "packageUrl": "http://host/res/",           an asset's URL is packageUrl + its path
//     "remoteManifestUrl": "http://host/project.manifest",
//     "remoteVersionUrl": "http://host/version.manifest",   optional: a manifest of which only
//                                                 "version" is read, fetched before the full one
//     "assets": {
//       "<asset id>": { "path": "img/a.png", "md5": "<32 hex digits>", "compressed": false }
//     },                                          "path" defaults to the id; "compressed" to false;
//                                                 a compressed asset is a zip unpacked beside it
//     "searchPaths": ["img"]                      optional, handed to the caller untouched
//   }
//
// Members of the wrong type read as absent; an asset without a string "md5" is skipped.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace eng::network {

class Manifest
{
public:
    struct Asset
    {
        std::string path;
        std::string md5;  // lowercase hex
        bool compressed = false;
    };

    // Parses JSON text; returns false (and leaves the manifest unloaded) when it is not an object.
    bool parse(const std::string& json);
    bool parseFile(const std::string& path);
    bool isLoaded() const { return mLoaded; }

    const std::string& getVersion() const { return mVersion; }
    const std::string& getPackageUrl() const { return mPackageUrl; }
    const std::string& getManifestFileUrl() const { return mRemoteManifestUrl; }
    const std::string& getVersionFileUrl() const { return mRemoteVersionUrl; }
    const std::map<std::string, Asset>& getAssets() const { return mAssets; }
    const std::vector<std::string>& getSearchPaths() const { return mSearchPaths; }

    // <0, 0, >0 as a is older than, the same as, or newer than b.
    static int compareVersions(const std::string& a, const std::string& b);

private:
    bool mLoaded = false;
    std::string mVersion;
    std::string mPackageUrl;
    std::string mRemoteManifestUrl;
    std::string mRemoteVersionUrl;
    std::map<std::string, Asset> mAssets;
    std::vector<std::string> mSearchPaths;
};

}  // namespace eng::network
