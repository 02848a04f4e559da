// Reader of the builder's list files: one entry per line, whitespace-separated columns, '#' starts
// a comment line, and the last column may take the rest of the line (labels with blanks).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace resbuilder {

// Thrown for every problem in the inputs; the message names the file and line so the build log
// points straight at the entry to fix.
class BuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ListRow {
    std::string mFile;
    int mLine = 0;
    std::vector<std::string> mColumns;

    // "file:line: message", for errors about this row.
    std::string where(const std::string& message) const;
    int intAt(size_t column, int minValue, int maxValue) const;
    const std::string& at(size_t column) const;
};

class ListFile {
public:
    // Splits every non-blank, non-comment line into at least minColumns columns. With restColumn
    // above 0, the text from that column to the end of the line is kept as one column (may be empty).
    static std::vector<ListRow> read(const std::string& path, size_t minColumns, size_t restColumn = 0);
    static std::vector<ListRow> parse(const std::string& text, const std::string& name,
                                      size_t minColumns, size_t restColumn = 0);
    // Every *.txt directly inside a folder, sorted by name so the build is repeatable.
    static std::vector<std::string> listsIn(const std::string& folder);
};

}  // namespace resbuilder
