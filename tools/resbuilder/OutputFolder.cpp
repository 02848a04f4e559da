#include "tools/resbuilder/OutputFolder.h"

#include "tools/resbuilder/FileOutput.h"
#include "tools/resbuilder/ListFile.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace resbuilder {

OutputFolder::OutputFolder(std::string root) : mRoot(std::move(root)) {}

std::string OutputFolder::file(const std::string& relative) {
    std::string rel = fs::path(relative).lexically_normal().generic_string();
    if (!FileOutput::isSafeRelative(rel)) throw BuildError(relative + ": output path leaves " + mRoot);
    std::string path = mRoot + "/" + rel;
    FileOutput::makeParent(path);
    std::lock_guard lock(mMutex);
    mWritten.insert(rel);
    return path;
}

std::set<std::string> OutputFolder::previousManifest() const {
    std::set<std::string> paths;
    std::ifstream in(mRoot + "/" + kManifestName);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only names inside the folder: a damaged or hand-edited list must not reach anything else.
        if (FileOutput::isSafeRelative(line)) paths.insert(fs::path(line).lexically_normal().generic_string());
    }
    return paths;
}

void OutputFolder::saveManifest(const std::set<std::string>& paths) const {
    std::string text;
    for (const auto& p : paths) text += p + "\n";
    // Written beside and renamed over, so an interrupted build never leaves half a list.
    std::string target = mRoot + "/" + kManifestName;
    std::string temporary = target + ".tmp";
    FileOutput::writeText(temporary, text);
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec) throw BuildError(target + ": cannot save: " + ec.message());
}

int OutputFolder::finish() {
    std::lock_guard lock(mMutex);
    int removed = 0;
    const fs::path root(mRoot);
    for (const auto& rel : previousManifest()) {
        if (mWritten.contains(rel)) continue;
        fs::path path = root / rel;
        std::error_code ec;
        // Files only: a folder of that name now holds someone else's files.
        if (!fs::is_regular_file(fs::symlink_status(path, ec)) || !fs::remove(path, ec)) continue;
        ++removed;
        // Removing a folder fails while anything is left in it, so only emptied ones go (and never a
        // link someone put in place of a folder).
        for (fs::path dir = fs::path(rel).parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (!fs::is_directory(fs::symlink_status(root / dir, ec)) || !fs::remove(root / dir, ec)) break;
        }
    }
    saveManifest(mWritten);
    return removed;
}

void OutputFolder::keepAll() {
    std::lock_guard lock(mMutex);
    std::set<std::string> paths = previousManifest();
    paths.insert(mWritten.begin(), mWritten.end());
    saveManifest(paths);
}

}  // namespace resbuilder
