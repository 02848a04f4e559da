// Small file helpers for the builder's outputs: every write creates its folder first and reports
// failure as a BuildError, so a full disk or a bad path stops the build.
#pragma once

#include <string>

namespace resbuilder {

class OutputFolder;

class FileOutput {
public:
    static void makeParent(const std::string& path);
    static void writeText(const std::string& path, const std::string& text);
    static void writeBytes(const std::string& path, const void* data, size_t size);
    static void copyFile(const std::string& from, const std::string& to);
    // Copies a folder's contents recursively over `to`; returns the number of files copied.
    static int copyTree(const std::string& from, OutputFolder& to);
    // Output paths from the lists must stay inside the output folder: relative, no "..".
    static bool isSafeRelative(const std::string& path);
};

}  // namespace resbuilder
