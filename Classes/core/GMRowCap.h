// The most rows one list reply may put on screen, applied while the reply's records are read so
// that a runaway reply never builds one widget per record on the main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

class GMRowCap
{
public:
    // The length most panels always allowed; a longer list is not a real one.
    static constexpr size_t kRows = 500;

    // Hands the records of `payload` (cut at `separator`) to `read` in the server's order until
    // `cap` of them were kept (`read` returns whether it kept its record); what lies past the cap
    // is not read, and one log line naming `list` tells how many records were dropped.
    // An empty payload holds no records. Returns the number kept.
    static size_t read(std::string_view payload, char separator, std::string_view list,
                       const std::function<bool(std::string_view record)>& read, size_t cap = kRows);
    // The same over the list separator (SEPERATOR_ARRAY).
    static size_t read(std::string_view payload, std::string_view list,
                       const std::function<bool(std::string_view record)>& read, size_t cap = kRows);
};
