// The files of the loading screen's update stage, served under "/res/": the starting manifest the
// configuration names as "asset", the version file, the full manifest and the update pack (one zip
// of the pack sheets the resource builder made, unpacked by the client's asset updater). The
// pack's MD5 is computed when the server starts. Manifest format: engine/network/Manifest.h.
#pragma once

#include "tools/localserver/HttpServer.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace localserver {

class UpdateFiles
{
public:
    static constexpr char kPathPrefix[] = "/res/";
    static constexpr char kStartManifest[] = "project.manifest";
    static constexpr char kVersionFile[] = "version.manifest";
    static constexpr char kPackManifest[] = "pack.manifest";
    static constexpr char kPackFile[] = "update_pack.zip";
    static constexpr char kPackAssetId[] = "update_pack";
    // The starting manifest's version: a client that has never updated holds this one.
    static constexpr char kStartVersion[] = "1.0.0";
    static constexpr char kDefaultPackVersion[] = "1.0.1";

    // Zips every regular file of `packDir` (dot files left out) into `workDir`/update_pack.zip and
    // keeps its bytes and MD5. A missing or empty pack folder is logged and leaves the stage up to
    // date (the version file then says the starting version); false only when writing fails.
    bool prepare(const std::string& packDir, const std::string& workDir);
    // "http://localhost:PORT/res/": the base every manifest's URLs are built on.
    void setBaseUrl(const std::string& baseUrl);
    // The version the version file and the full manifest announce; setting the starting version
    // makes every client up to date.
    void setPackVersion(const std::string& version);

    std::string startManifestUrl() const;
    bool hasPack() const;
    std::string packMd5() const;
    std::vector<std::string> packEntries() const;  // paths inside the zip, in order

    // The reply for a GET under kPathPrefix, or nothing when the path is not one of these files.
    std::optional<HttpServer::Reply> serve(const HttpServer::Request& request) const;

private:
    std::string manifest(const std::string& version, bool withAssets) const;

    mutable std::mutex mMutex;
    std::string mBaseUrl;
    std::string mPackVersion = kDefaultPackVersion;
    std::string mPackBytes;
    std::string mPackMd5;
    std::vector<std::string> mEntries;
};

}  // namespace localserver
