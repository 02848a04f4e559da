// A fresh folder under the system's temporary directory, removed with everything in it when the
// object goes; plus small whole-file helpers for tests.
#pragma once

#include <string>

namespace testsupport {

class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return mPath; }
    std::string operator/(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

std::string readFile(const std::string& path);     // "" when missing
void writeFile(const std::string& path, const std::string& bytes);  // makes parent folders

}  // namespace testsupport
