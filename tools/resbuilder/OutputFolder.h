// One build's output folder: every writer asks it for the path of each file it writes, so the
// folder knows what this build made and can remove what an earlier build made and this one did not.
#pragma once

#include <mutex>
#include <set>
#include <string>

namespace resbuilder {

class OutputFolder {
public:
    // The list of files the last successful build wrote, one relative path a line. A dot file, so
    // neither the copied files nor the served update pack ever take it for a resource.
    static constexpr const char* kManifestName = ".resbuilder-manifest";

    explicit OutputFolder(std::string root);
    const std::string& root() const { return mRoot; }
    // The full path of `relative` inside the folder, its parent folder made, recorded as written
    // by this build. Safe to call from the build's worker threads.
    std::string file(const std::string& relative);
    // After a successful build: removes the files the previous manifest lists that this build did
    // not write, then the folders that left empty, and saves this build's list in their place.
    // Returns the number of files removed.
    int finish();
    // After a failed build: removes nothing, but keeps every file either build wrote on the list so
    // a later build can still clean it up.
    void keepAll();

private:
    std::set<std::string> previousManifest() const;
    void saveManifest(const std::set<std::string>& paths) const;

    std::string mRoot;
    std::mutex mMutex;
    std::set<std::string> mWritten;
};

}  // namespace resbuilder
