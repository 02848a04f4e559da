// The whole text of a file the local servers read at start (scenarios, seeds, settings).
#pragma once

#include <optional>
#include <set>
#include <string>

namespace localserver {

// The names of the seed fixture's accounts whose `flag` member is true ("tester", "refuses_codes").
std::set<std::string> seedAccountsMarked(const std::string& seedJson, const char* flag);

// The file's bytes, or nothing when it cannot be opened.
std::optional<std::string> readDataFile(const std::string& path);

// A scenario file read and handed to its parser; "cannot read PATH" when it cannot be opened.
template <class Parser>
auto readScenarioFile(const std::string& path, std::string* error, Parser parse) -> decltype(parse("", error))
{
    std::optional<std::string> text = readDataFile(path);
    if (!text) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    return parse(*text, error);
}

}  // namespace localserver
