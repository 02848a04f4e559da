/*
 * Creates a target's parent folder before writing or copying the file, and turns the error codes
 * it gets back into BuildError messages that name the path. The tree copy takes each target path
 * from OutputFolder, which records it for the manifest and in turn uses the path check and folder
 * creation here.
 */
#include "tools/resbuilder/FileOutput.h"

#include "tools/resbuilder/ListFile.h"
#include "tools/resbuilder/OutputFolder.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace resbuilder {

void FileOutput::makeParent(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    // A bare file name has no parent, and there is nothing to create for it.
    if (parent.empty()) return;
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) throw BuildError(parent.string() + ": cannot create folder: " + ec.message());
}

void FileOutput::writeBytes(const std::string& path, const void* data, size_t size) {
    makeParent(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    // A failed open leaves the stream in a failed state and the write then does nothing, so this
    // one test covers both.
    if (!out) throw BuildError(path + ": cannot write file");
}

void FileOutput::writeText(const std::string& path, const std::string& text) {
    writeBytes(path, text.data(), text.size());
}

void FileOutput::copyFile(const std::string& from, const std::string& to) {
    makeParent(to);
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) throw BuildError(from + " -> " + to + ": cannot copy: " + ec.message());
}

int FileOutput::copyTree(const std::string& from, OutputFolder& to) {
    int count = 0;
    std::error_code ec;
    if (!fs::is_directory(from, ec)) return 0;
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Dot files are the repository's own (.gitkeep), never game resources.
        if (it->path().filename().string().starts_with(".")) {
            // Without this the walk would still descend into a skipped dot folder and copy what is
            // inside.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file()) continue;
        copyFile(it->path().string(), to.file(fs::relative(it->path(), from).generic_string()));
        ++count;
    }
    // An error also ends the loop, so this test tells a broken walk from a finished one.
    if (ec) throw BuildError(from + ": cannot read folder: " + ec.message());
    return count;
}

bool FileOutput::isSafeRelative(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    for (const auto& part : fs::path(path)) {
        // OutputFolder normalises a path before asking: "a/../b" arrives as "b" and passes, "a/.."
        // arrives as "." and is refused because it names the folder itself.
        if (part == ".." || part == ".") return false;
    }
    return true;
}

}  // namespace resbuilder
