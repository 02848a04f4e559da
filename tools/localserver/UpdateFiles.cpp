/*
 * Packs a folder into a zip, keeps the result in memory and answers HTTP requests for it and for
 * the manifests that describe it. The prepare method builds the pack and swaps in its bytes,
 * digest and entry list together; serve then picks a reply by file name and has manifest write the
 * JSON. An empty digest is the sign for "no pack" throughout. The base URL has to be set before
 * manifests or the start URL are handed out, since they are built by appending file names to it.
 * One mutex guards the shared fields.
 */
#include "tools/localserver/UpdateFiles.h"

#include "engine/base/Log.h"
#include "engine/network/FileDigest.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace localserver {
namespace fs = std::filesystem;
namespace {

// Returns false only when the file cannot be opened; an empty file counts as read and yields an
// empty string.
bool readFile(const fs::path& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

// Writes the files into a zip; entries carry a fixed date so the same pack always zips alike.
bool writeZip(const std::string& zipPath, const fs::path& root, const std::vector<std::string>& entries)
{
    zipFile zip = zipOpen64(zipPath.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = true;
    for (const auto& entry : entries) {
        std::string bytes;
        if (!readFile(root / entry, bytes)) {
            ok = false;
            break;
        }
        // Zeroed fields give month 0, which is January, and midnight, so entries are dated 1
        // January 2020. A real file time would change the zip's bytes, and so its MD5, between
        // runs.
        zip_fileinfo info{};
        info.tmz_date.tm_year = 2020;
        info.tmz_date.tm_mday = 1;
        if (zipOpenNewFileInZip64(zip, entry.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION, 0) != ZIP_OK) {
            ok = false;
            break;
        }
        ok = zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK;
        // The close call stands before "&& ok" so that the entry is closed even when writing it
        // failed.
        ok = zipCloseFileInZip(zip) == ZIP_OK && ok;
        if (!ok) break;
    }
    // Likewise zipClose runs first whatever happened above, because it also releases the handle.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

}  // namespace

bool UpdateFiles::prepare(const std::string& packDir, const std::string& workDir)
{
    std::vector<std::string> entries;
    std::error_code ec;
    if (fs::is_directory(packDir, ec)) {
        for (auto it = fs::recursive_directory_iterator(packDir, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (it->path().filename().string().starts_with(".")) {
                // Skipping the directory entry alone would still descend into it; this keeps a dot
                // folder's contents out as well.
                if (it->is_directory()) it.disable_recursion_pending();
                continue;
            }
            // Names are relative to the pack folder and use forward slashes on any platform, such
            // as "cards/a.png".
            if (it->is_regular_file()) entries.push_back(fs::relative(it->path(), packDir).generic_string());
        }
    }
    // Directory iteration has no guaranteed order, so sorting is needed for the same folder to
    // give the same zip.
    std::sort(entries.begin(), entries.end());
    if (entries.empty()) {
        eng::log("localserver update: no update pack in %s; the update stage reports up to date", packDir.c_str());
        std::lock_guard<std::mutex> lock(mMutex);
        // Drops whatever an earlier call prepared, so the manifests and the zip reply agree that
        // there is no pack.
        mPackBytes.clear();
        mPackMd5.clear();
        mEntries.clear();
        return true;
    }
    fs::create_directories(workDir, ec);
    std::string zipPath = (fs::path(workDir) / kPackFile).string();
    std::string bytes;
    // The zip is written and read back without the mutex, so requests are not held up meanwhile.
    // On failure the method returns before touching the fields, and an earlier pack stays served.
    if (!writeZip(zipPath, packDir, entries) || !readFile(zipPath, bytes)) {
        eng::log("localserver update: cannot write %s", zipPath.c_str());
        return false;
    }
    std::string md5 = eng::network::FileDigest::md5Hex(zipPath);
    // Bytes, digest and entries change under one lock, so no request can see the new digest with
    // the old bytes.
    std::lock_guard<std::mutex> lock(mMutex);
    mPackBytes = std::move(bytes);
    mPackMd5 = md5;
    mEntries = std::move(entries);
    return !mPackMd5.empty();
}

void UpdateFiles::setBaseUrl(const std::string& baseUrl)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mBaseUrl = baseUrl;
}

void UpdateFiles::setPackVersion(const std::string& version)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mPackVersion = version;
}

std::string UpdateFiles::startManifestUrl() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Plain concatenation: the base must end with a slash, and before setBaseUrl this is just the
    // bare file name.
    return mBaseUrl + kStartManifest;
}

bool UpdateFiles::hasPack() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return !mPackMd5.empty();
}

std::string UpdateFiles::packMd5() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mPackMd5;
}

std::vector<std::string> UpdateFiles::packEntries() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mEntries;
}

// Called with mMutex held.
std::string UpdateFiles::manifest(const std::string& version, bool withAssets) const
{
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> w(text);
    w.StartObject();
    w.Key("version");
    w.String(version.c_str());
    w.Key("packageUrl");
    w.String(mBaseUrl.c_str());
    w.Key("remoteManifestUrl");
    w.String((mBaseUrl + kPackManifest).c_str());
    w.Key("remoteVersionUrl");
    w.String((mBaseUrl + kVersionFile).c_str());
    w.Key("assets");
    w.StartObject();
    // The "assets" object is written either way and merely stays empty when there is no pack or
    // the caller wants none.
    if (withAssets && !mPackMd5.empty()) {
        w.Key(kPackAssetId);
        w.StartObject();
        w.Key("path");
        w.String(kPackFile);
        w.Key("md5");
        w.String(mPackMd5.c_str());
        w.Key("compressed");
        w.Bool(true);
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();
    return text.GetString();
}

std::optional<HttpServer::Reply> UpdateFiles::serve(const HttpServer::Request& request) const
{
    if (!request.path.starts_with(kPathPrefix)) return std::nullopt;
    std::string name = request.path.substr(std::char_traits<char>::length(kPathPrefix));
    std::lock_guard<std::mutex> lock(mMutex);
    // Without a pack there is nothing newer than what every client starts with.
    std::string version = mPackMd5.empty() ? std::string(kStartVersion) : mPackVersion;
    HttpServer::Reply reply;
    // The starting manifest keeps kStartVersion even when a pack exists. With the default pack
    // version a client then compares its 1.0.0 with 1.0.1 from the version file and finds an
    // update.
    if (name == kStartManifest) {
        reply.body = manifest(kStartVersion, false);
    } else if (name == kVersionFile) {
        reply.body = manifest(version, false);
    } else if (name == kPackManifest) {
        // Only this manifest lists the pack with its digest; the two above carry versions and URLs
        // alone.
        reply.body = manifest(version, true);
    } else if (name == kPackFile && !mPackBytes.empty()) {
        reply.body = mPackBytes;
        reply.contentType = "application/zip";
    } else {
        return std::nullopt;
    }
    // The method is checked after the name, so an unknown name gives nothing for any method, while
    // a known one answers 405 with the body removed.
    if (request.method != "GET") {
        reply.status = 405;
        reply.body.clear();
        reply.contentType = "text/plain";
    }
    return reply;
}

}  // namespace localserver
