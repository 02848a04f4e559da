/*
 * Turns list text into rows of string columns that remember their file and line, so a later
 * complaint about a value can still point at its entry. Reading a file only loads the text and
 * hands it to the parser, which checks the number of columns; numbers and their ranges are checked
 * when a caller asks a row for them.
 */
#include "tools/resbuilder/ListFile.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace resbuilder {

std::string ListRow::where(const std::string& message) const {
    return mFile + ":" + std::to_string(mLine) + ": " + message;
}

// Columns count from 0 here but from 1 in the message. The reference points into the row, so it
// must not outlive it.
const std::string& ListRow::at(size_t column) const {
    if (column >= mColumns.size()) {
        throw BuildError(where("missing column " + std::to_string(column + 1)));
    }
    return mColumns[column];
}

int ListRow::intAt(size_t column, int minValue, int maxValue) const {
    const std::string& text = at(column);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole column has to be used up: "12x" stops at the x and is refused, and so are an empty
    // column and a number too big for int.
    if (ec != std::errc() || end != text.data() + text.size()) {
        throw BuildError(where("'" + text + "' is not a whole number"));
    }
    if (value < minValue || value > maxValue) {
        throw BuildError(where("'" + text + "' is outside " + std::to_string(minValue) + ".." +
                               std::to_string(maxValue)));
    }
    return value;
}

// The carriage return counts as blank because files are read in binary mode, where Windows line
// ends keep it.
static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::vector<ListRow> ListFile::parse(const std::string& text, const std::string& name,
                                     size_t minColumns, size_t restColumn) {
    std::vector<ListRow> rows;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        size_t pos = 0;
        while (pos < line.size() && isBlank(line[pos])) ++pos;
        // Only a '#' that comes first on the line makes a comment; later ones are ordinary column
        // text.
        if (pos == line.size() || line[pos] == '#') continue;

        ListRow row;
        // Set before any column is read, so that the column count error below can already name the
        // place.
        row.mFile = name;
        row.mLine = lineNo;
        while (pos < line.size()) {
            // restColumn is the number of columns split off before the rest. With 2, "a b Play
            // now" gives "a", "b" and "Play now", inner blanks kept and trailing ones cut.
            if (restColumn > 0 && row.mColumns.size() == restColumn) {
                size_t end = line.size();
                while (end > pos && isBlank(line[end - 1])) --end;
                row.mColumns.push_back(line.substr(pos, end - pos));
                pos = line.size();
                break;
            }
            size_t start = pos;
            while (pos < line.size() && !isBlank(line[pos])) ++pos;
            row.mColumns.push_back(line.substr(start, pos - start));
            while (pos < line.size() && isBlank(line[pos])) ++pos;
        }
        // A line that ends just before the rest column gets an empty one, so callers can read it
        // without a missing column error. A rest already taken makes the count restColumn + 1, so
        // it is never added twice.
        if (restColumn > 0 && row.mColumns.size() == restColumn) row.mColumns.emplace_back();
        if (row.mColumns.size() < minColumns) {
            throw BuildError(row.where("expected at least " + std::to_string(minColumns) +
                                       " columns, found " + std::to_string(row.mColumns.size())));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<ListRow> ListFile::read(const std::string& path, size_t minColumns, size_t restColumn) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BuildError(path + ": cannot open list file");
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parse(buffer.str(), path, minColumns, restColumn);
}

// A folder that cannot be opened gives an empty list, not an error. The extension must be exactly
// ".txt", in lower case.
std::vector<std::string> ListFile::listsIn(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace resbuilder
