/*
 * Finds, reads and writes the program's files. A relative name is looked up in the search folders
 * in order and the hit is cached; reads go through pathToRead, which logs a miss, and writes go
 * through writeAtomically, which replaces a file in one step. One mutex guards the root, the
 * search folders, the cache and the writable path. It is not recursive, so a method that holds it
 * must not call another that locks it. Changing the root or the search folders empties the cache.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/platform/Plist.h"

#ifndef GC_RUNTIME_RESOURCES
#define GC_RUNTIME_RESOURCES "Resources"
#endif

namespace eng {
namespace {

// Folders are kept with their slash so that a file name can be appended directly. An empty path
// stays empty and does not turn into "/".
std::string withSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool isRegularFile(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// On false `out` may hold part of the file, so callers drop it. The regular-file test comes first
// because a folder can be opened as a stream on Linux and fails only when read.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out)
{
    out.clear();
    if (path.empty() || !isRegularFile(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// XDG_DATA_HOME counts only as an absolute path: "/data" gives "/data/gameclient/". Otherwise HOME
// "/home/u" gives "/home/u/.local/share/gameclient/", and without HOME the base is "/tmp".
std::string environmentWritablePath()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : "/tmp") + "/.local/share";
    }
    return withSlash(base) + "gameclient/";
}

}  // namespace

FileUtils* FileUtils::getInstance()
{
    static FileUtils* instance = new FileUtils();  // used by worker threads until exit
    return instance;
}

FileUtils::FileUtils() { reset(); }

// An empty writable path stands for the one taken from the environment.
void FileUtils::reset()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mDefaultRoot = withSlash(GC_RUNTIME_RESOURCES);
    mSearchPaths = {mDefaultRoot};
    mFullPathCache.clear();
    mWritablePath.clear();
}

// Also drops the search folders set so far, since they may have been resolved against the old
// root. Set the root first, then the search paths.
void FileUtils::setDefaultResourceRootPath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mDefaultRoot = withSlash(path);
    mSearchPaths = {mDefaultRoot};
    mFullPathCache.clear();
}

std::string FileUtils::getDefaultResourceRootPath() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mDefaultRoot;
}

// Takes no lock: its callers already hold the mutex. With the root "Resources/", "hd" becomes
// "Resources/hd/".
std::string FileUtils::resolveSearchPath(const std::string& path) const
{
    return withSlash(isAbsolutePath(path) ? path : mDefaultRoot + path);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mSearchPaths.clear();
    for (auto& p : paths) {
        std::string resolved = resolveSearchPath(p);
        // Compared after resolving, so "hd" and "hd/" count as one folder and the first mention
        // keeps its place.
        if (std::find(mSearchPaths.begin(), mSearchPaths.end(), resolved) == mSearchPaths.end())
            mSearchPaths.push_back(resolved);
    }
    // The root is searched last unless the list names it, so a file found only there can still be
    // reached.
    if (std::find(mSearchPaths.begin(), mSearchPaths.end(), mDefaultRoot) == mSearchPaths.end())
        mSearchPaths.push_back(mDefaultRoot);
    mFullPathCache.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front)
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::string resolved = resolveSearchPath(path);
    auto it = std::find(mSearchPaths.begin(), mSearchPaths.end(), resolved);
    if (it != mSearchPaths.end()) {
        // Already listed and not wanted at the front: its place and the cache stay as they are.
        if (!front) return;
        mSearchPaths.erase(it);  // asked for at the front: it moves there
    }
    if (front)
        mSearchPaths.insert(mSearchPaths.begin(), resolved);
    else
        mSearchPaths.push_back(resolved);
    // Earlier lookups may now resolve elsewhere.
    mFullPathCache.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mSearchPaths;
}

void FileUtils::purgeCachedEntries()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mFullPathCache.clear();
}

// Returns an absolute name unchanged, whether or not the file exists, and an empty string for a
// relative one that is in no search folder. The order of the folders decides: with "a/" before
// "b/" and the file in both, the one in "a/" wins.
std::string FileUtils::fullPathForFilename(const std::string& filename) const
{
    if (filename.empty()) return {};
    if (isAbsolutePath(filename)) return filename;
    std::lock_guard<std::mutex> lock(mMutex);
    auto cached = mFullPathCache.find(filename);
    // A cached hit is returned without a look at the disk, so a file deleted by other means is
    // still reported until the cache is purged.
    if (cached != mFullPathCache.end()) return cached->second;
    for (auto& dir : mSearchPaths) {
        std::string candidate = dir + filename;
        if (isRegularFile(candidate)) {
            mFullPathCache.emplace(filename, candidate);  // only hits: a missing file may appear later
            return candidate;
        }
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& filename) const
{
    // Asked of the disk here because fullPathForFilename does not check absolute names.
    if (isAbsolutePath(filename)) return isRegularFile(filename);
    return !fullPathForFilename(filename).empty();
}

// Folder answers are not cached, so each call looks at the disk.
bool FileUtils::isDirectoryExist(const std::string& dirPath) const
{
    if (dirPath.empty()) return false;
    if (isAbsolutePath(dirPath)) return isDirectory(dirPath);
    std::lock_guard<std::mutex> lock(mMutex);
    for (auto& dir : mSearchPaths)
        if (isDirectory(dir + dirPath)) return true;
    return false;
}

std::string FileUtils::getWritablePath() const
{
    std::string path;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // While no path is set, the environment is read again on each call.
        path = mWritablePath.empty() ? environmentWritablePath() : mWritablePath;
    }
    // Outside the lock, which is held only to copy the path. The folder is made on demand, so a
    // caller can write into it right away.
    if (!isDirectory(path)) createDirectory(path);
    return path;
}

// An empty path goes back to the environment's folder and creates nothing here.
void FileUtils::setWritablePath(const std::string& path)
{
    std::string normalized = withSlash(path);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mWritablePath = normalized;
    }
    if (!normalized.empty() && !isDirectory(normalized)) createDirectory(normalized);
}

std::string FileUtils::pathToRead(const std::string& filename) const
{
    std::string full = fullPathForFilename(filename);
    // The one report of a read that finds nothing: a run can be checked for files it asks for and
    // does not ship. Callers that only probe ask isFileExist first.
    if (!filename.empty() && (full.empty() || !isRegularFile(full))) log("FileUtils: cannot find [%s]", filename.c_str());
    return full;
}

// A missing file and an empty one both give an empty string; only the first is logged.
std::string FileUtils::getStringFromFile(const std::string& filename) const
{
    std::vector<uint8_t> bytes;
    if (!readWholeFile(pathToRead(filename), bytes)) return {};
    return std::string(bytes.begin(), bytes.end());
}

Data FileUtils::getDataFromFile(const std::string& filename) const
{
    std::vector<uint8_t> bytes;
    if (!readWholeFile(pathToRead(filename), bytes)) return {};
    return Data(std::move(bytes));
}

// Writes a temporary file beside the target, then renames it over the target, so a reader sees the
// old content or the new, never a part. The folder must exist already. A size of zero skips the
// loop and leaves an empty file.
bool FileUtils::writeAtomically(const std::string& fullPath, const void* bytes, size_t size) const
{
    if (fullPath.empty()) return false;
    static std::atomic<unsigned> sequence{0};
    // The process id keeps two programs apart and the counter two threads: "save.tmp4242.7". It
    // lies in the target's folder because a rename cannot cross file systems.
    std::string temp = fullPath + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(++sequence);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("FileUtils: cannot create %s (errno %d)", temp.c_str(), errno);
        return false;
    }
    const auto* p = static_cast<const char*>(bytes);
    size_t left = size;
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        // A signal came before anything was written: the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as a failure too, or the loop could spin without progress.
        if (n <= 0) {
            ok = false;
            break;
        }
        // write may take less than asked: of 1000 bytes it may accept 600, and the next turn sends
        // the other 400.
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Must come before the rename: otherwise a power loss could leave the new name on content that
    // never reached the disk.
    if (ok && ::fsync(fd) != 0) ok = false;
    // Closed after a failure as well, so the descriptor is not leaked; some file systems report a
    // write error only here.
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), fullPath.c_str()) != 0) ok = false;
    if (!ok) {
        log("FileUtils: writing %s failed (errno %d); the previous file is kept", fullPath.c_str(), errno);
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string dir = std::filesystem::path(fullPath).parent_path().string();
    // A bare file name has no parent part, so its folder is the current one. If the folder cannot
    // be opened the write still succeeds, as the new content is in place.
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool FileUtils::writeStringToFile(const std::string& content, const std::string& fullPath) const
{
    return writeAtomically(fullPath, content.data(), content.size());
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath) const
{
    return writeAtomically(fullPath, data.getBytes(), data.getSize());
}

bool FileUtils::removeFile(const std::string& fullPath) const
{
    bool removed = ::unlink(fullPath.c_str()) == 0;
    std::lock_guard<std::mutex> lock(mMutex);
    // Drops the names that led to this file, so the next lookup searches again and may find one in
    // a later folder. Entries are matched by full path, which must be spelled as the lookup built
    // it.
    std::erase_if(mFullPathCache, [&](const auto& entry) { return entry.second == fullPath; });
    return removed;
}

bool FileUtils::renameFile(const std::string& fromPath, const std::string& toPath) const
{
    bool renamed = ::rename(fromPath.c_str(), toPath.c_str()) == 0;
    std::lock_guard<std::mutex> lock(mMutex);
    // The old path no longer holds the file, so cached names must not lead there.
    std::erase_if(mFullPathCache, [&](const auto& entry) { return entry.second == fromPath; });
    return renamed;
}

bool FileUtils::createDirectory(const std::string& path) const
{
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // Asks the disk, because create_directories reports false for a folder that was already there.
    return isDirectory(path);
}

// A missing file reaches the parser as empty text, after pathToRead has logged it.
ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const
{
    ValueMap out;
    std::string text = getStringFromFile(filename);
    Plist::parseValueMap(text.data(), text.size(), out);
    return out;
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const
{
    ValueVector out;
    std::string text = getStringFromFile(filename);
    Plist::parseValueVector(text.data(), text.size(), out);
    return out;
}

// The whole text is built in memory first, then written through the same atomic replacement as
// other files.
bool FileUtils::writeToFile(const ValueMap& map, const std::string& fullPath) const
{
    return writeStringToFile(Plist::serialize(map), fullPath);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vector, const std::string& fullPath) const
{
    return writeStringToFile(Plist::serialize(vector), fullPath);
}

}  // namespace eng
