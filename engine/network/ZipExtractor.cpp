#include "engine/network/ZipExtractor.h"

#include <unzip.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/network/StoragePath.h"

namespace eng::network {
namespace fs = std::filesystem;
namespace {

struct Entry
{
    std::string name;
    std::string target;
    bool directory;
};

bool currentName(unzFile zip, std::string* name)
{
    unz_file_info64 info;
    char buf[4096] = {0};  // minizip leaves an over-long name unterminated: keep one zero byte
    if (unzGetCurrentFileInfo64(zip, &info, buf, sizeof buf - 1, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    *name = buf;
    return true;
}

bool fail(std::string* error, std::string text)
{
    if (error) *error = std::move(text);
    return false;
}

}  // namespace

bool ZipExtractor::extract(const std::string& zipPath, const std::string& destFolder, std::string* error)
{
    std::unique_ptr<void, int (*)(unzFile)> zip(unzOpen64(zipPath.c_str()), unzClose);
    if (!zip) return fail(error, "cannot open archive " + zipPath);

    // First pass: every name must stay inside the folder, or nothing is unpacked.
    std::vector<Entry> entries;
    for (int rc = unzGoToFirstFile(zip.get()); rc == UNZ_OK; rc = unzGoToNextFile(zip.get())) {
        std::string name;
        if (!currentName(zip.get(), &name)) return fail(error, "damaged archive " + zipPath);
        bool directory = !name.empty() && name.back() == '/';
        std::string relative = directory ? name.substr(0, name.size() - 1) : name;
        std::string target = StoragePath::resolveInside(destFolder, relative);
        if (target.empty()) return fail(error, "archive entry \"" + name + "\" would land outside " + destFolder);
        entries.push_back({name, target, directory});
    }

    int index = 0;
    for (int rc = unzGoToFirstFile(zip.get()); rc == UNZ_OK; rc = unzGoToNextFile(zip.get()), ++index) {
        const Entry& entry = entries[static_cast<size_t>(index)];
        std::error_code ec;
        if (entry.directory) {
            fs::create_directories(entry.target, ec);
            continue;
        }
        fs::create_directories(fs::path(entry.target).parent_path(), ec);
        if (unzOpenCurrentFile(zip.get()) != UNZ_OK) return fail(error, "cannot read entry " + entry.name);
        std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(entry.target.c_str(), "wb"), std::fclose);
        if (!out) {
            unzCloseCurrentFile(zip.get());
            return fail(error, "cannot write " + entry.target);
        }
        char buf[65536];
        int n;
        while ((n = unzReadCurrentFile(zip.get(), buf, sizeof buf)) > 0) {
            if (std::fwrite(buf, 1, static_cast<size_t>(n), out.get()) != static_cast<size_t>(n)) {
                unzCloseCurrentFile(zip.get());
                return fail(error, "cannot write " + entry.target);
            }
        }
        // A CRC mismatch shows up when the entry is closed.
        if (unzCloseCurrentFile(zip.get()) != UNZ_OK || n < 0)
            return fail(error, "damaged entry " + entry.name + " in " + zipPath);
    }
    return true;
}

}  // namespace eng::network
