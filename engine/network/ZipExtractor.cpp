/*
 * Unpacks an archive in two walks over its entries. The first reads only the entry headers, checks
 * each name, the count and the declared sizes, and keeps the resolved targets in a list; the
 * second decompresses each entry into its target from that list. The second walk picks list
 * elements by position, so both walks must go in the same order and each entry must have an
 * element, folders included.
 */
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

// Reads the header of the entry the archive stands on; nothing is decompressed. A name longer than
// 4095 bytes comes back cut to that length.
bool currentEntry(unzFile zip, std::string* name, uint64_t* size)
{
    unz_file_info64 info;
    char buf[4096] = {0};  // minizip leaves an over-long name unterminated: keep one zero byte
    if (unzGetCurrentFileInfo64(zip, &info, buf, sizeof buf - 1, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    *name = buf;
    *size = info.uncompressed_size;
    return true;
}

// Returns false in every case, so a caller can report and leave in one statement; a null `error`
// drops the text.
bool fail(std::string* error, std::string text)
{
    if (error) *error = std::move(text);
    return false;
}

}  // namespace

bool ZipExtractor::extract(const std::string& zipPath, const std::string& destFolder, std::string* error)
{
    return extract(zipPath, destFolder, error, ZipLimits());
}

bool ZipExtractor::extract(const std::string& zipPath, const std::string& destFolder, std::string* error,
                           const ZipLimits& limits)
{
    // Closes the archive on every way out. The deleter does not run for a null handle, so a failed
    // open needs no care.
    std::unique_ptr<void, int (*)(unzFile)> zip(unzOpen64(zipPath.c_str()), unzClose);
    if (!zip) return fail(error, "cannot open archive " + zipPath);

    // First pass: every name must stay inside the folder and the declared sizes within the limit,
    // or nothing is unpacked.
    std::vector<Entry> entries;
    uint64_t declared = 0;
    for (int rc = unzGoToFirstFile(zip.get()); rc == UNZ_OK; rc = unzGoToNextFile(zip.get())) {
        std::string name;
        uint64_t size = 0;
        if (!currentEntry(zip.get(), &name, &size)) return fail(error, "damaged archive " + zipPath);
        // Tested before the entry is added: with a limit of 3 the third entry passes and the
        // fourth is refused.
        if (entries.size() >= limits.maxEntries)
            return fail(error, "archive " + zipPath + " has more than " + std::to_string(limits.maxEntries) + " entries");
        declared += size;
        // The size is tested by itself because the sum can wrap: 100 bytes so far plus a declared
        // 2^64 - 50 gives 50, which would pass the second test.
        if (size > limits.maxUnpackedBytes || declared > limits.maxUnpackedBytes)
            return fail(error, "archive " + zipPath + " unpacks to more than " +
                                   std::to_string(limits.maxUnpackedBytes) + " bytes");
        // Zip marks a folder by a trailing slash: "maps/" becomes the folder "maps".
        bool directory = !name.empty() && name.back() == '/';
        std::string relative = directory ? name.substr(0, name.size() - 1) : name;
        std::string target = StoragePath::resolveInside(destFolder, relative);
        if (target.empty()) return fail(error, "archive entry \"" + name + "\" would land outside " + destFolder);
        entries.push_back({name, target, directory});
    }

    // minizip stops each entry at its declared size; the count below holds even if it did not.
    uint64_t written = 0;
    // Stepped in the loop header, so the `continue` for folders keeps it level with the archive.
    int index = 0;
    for (int rc = unzGoToFirstFile(zip.get()); rc == UNZ_OK; rc = unzGoToNextFile(zip.get()), ++index) {
        const Entry& entry = entries[static_cast<size_t>(index)];
        std::error_code ec;
        if (entry.directory) {
            fs::create_directories(entry.target, ec);
            continue;
        }
        // An archive may hold a file without listing its folder first. A failure here shows up
        // when the file cannot be opened below.
        fs::create_directories(fs::path(entry.target).parent_path(), ec);
        if (unzOpenCurrentFile(zip.get()) != UNZ_OK) return fail(error, "cannot read entry " + entry.name);
        std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(entry.target.c_str(), "wb"), std::fclose);
        if (!out) {
            // The open entry has no guard object, unlike the archive and the output file, so each
            // early return closes it by hand.
            unzCloseCurrentFile(zip.get());
            return fail(error, "cannot write " + entry.target);
        }
        char buf[65536];
        // Outlives the loop because its last value tells the end of the entry (0) from a read
        // error (negative).
        int n;
        while ((n = unzReadCurrentFile(zip.get(), buf, sizeof buf)) > 0) {
            written += static_cast<uint64_t>(n);
            // Tested before the write, so the bytes that cross the limit never reach the disk.
            if (written > limits.maxUnpackedBytes) {
                unzCloseCurrentFile(zip.get());
                return fail(error, "archive " + zipPath + " unpacks to more than its limit");
            }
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
