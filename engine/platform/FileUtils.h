// File access for the whole program: resources found through ordered search paths (cached),
// the writable folder for settings and downloads, whole-file reads and atomic writes, property
// lists. Thread-safe: worker threads read and write files too.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Data.h"
#include "engine/base/Value.h"

namespace eng {

class FileUtils
{
public:
    static FileUtils* getInstance();

    // The folder relative search paths start from; by default the runtime resource folder the
    // build writes. Setting it resets the search paths to it alone.
    void setDefaultResourceRootPath(const std::string& path);
    std::string getDefaultResourceRootPath() const;
    // A relative path is taken from the resource root. The root itself always stays last.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;
    // The first existing file of that name along the search paths ("" when none); absolute
    // names are returned as they are.
    std::string fullPathForFilename(const std::string& filename) const;
    void purgeCachedEntries();

    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& dirPath) const;
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

    // `--data-dir`, or $XDG_DATA_HOME (else ~/.local/share) + "/gameclient/"; always ends in "/".
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    // Empty when the file is missing (logged as "FileUtils: cannot find [name]") or unreadable.
    std::string getStringFromFile(const std::string& filename) const;
    Data getDataFromFile(const std::string& filename) const;
    // Writes to a temporary file, syncs it and renames it over the target, so that a failed or
    // interrupted write leaves the previous file whole. False on any failure.
    bool writeStringToFile(const std::string& content, const std::string& fullPath) const;
    bool writeDataToFile(const Data& data, const std::string& fullPath) const;
    bool removeFile(const std::string& fullPath) const;
    bool renameFile(const std::string& fromPath, const std::string& toPath) const;
    // Creates every missing folder on the way.
    bool createDirectory(const std::string& path) const;

    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;
    bool writeToFile(const ValueMap& map, const std::string& fullPath) const;
    bool writeValueVectorToFile(const ValueVector& vector, const std::string& fullPath) const;

    // Back to the start-up state: default root and search paths, no cached lookups, writable
    // path from the environment.
    void reset();

private:
    FileUtils();
    std::string resolveSearchPath(const std::string& path) const;
    // The full path of a file to read; logs "FileUtils: cannot find [name]" when there is none.
    std::string pathToRead(const std::string& filename) const;
    bool writeAtomically(const std::string& fullPath, const void* bytes, size_t size) const;

    mutable std::mutex mMutex;
    std::string mDefaultRoot;
    std::vector<std::string> mSearchPaths;
    mutable std::unordered_map<std::string, std::string> mFullPathCache;
    std::string mWritablePath;  // empty: from the environment
};

}  // namespace eng
