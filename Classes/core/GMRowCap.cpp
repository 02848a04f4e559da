/*
 * Splits a reply into records and passes them to a callback until enough were kept. Rejected
 * records do not count towards the cap, so more than `cap` records may be read.
 */
#include "Classes/core/GMRowCap.h"

#include "Classes/core/GMSeparators.h"

#include "engine/base/Log.h"

size_t GMRowCap::read(std::string_view payload, char separator, std::string_view list,
                      const std::function<bool(std::string_view record)>& read, size_t cap)
{
    if (payload.empty()) return 0;
    size_t kept = 0;
    size_t start = 0;
    // The `<=` lets a trailing separator yield a last empty record: "a;b;" cut at ';' gives "a",
    // "b" and "".
    while (start <= payload.size()) {
        size_t end = payload.find(separator, start);
        if (end == std::string_view::npos) end = payload.size();
        // Tested only when another record exists, so a list of exactly `cap` kept records logs
        // nothing.
        if (kept >= cap) {
            // Counting what is left costs one scan and no allocation.
            size_t dropped = 1;
            for (size_t p = end; p < payload.size(); p = payload.find(separator, p + 1)) ++dropped;
            eng::log("GMRowCap::%.*s kept %zu records, dropped %zu", static_cast<int>(list.size()), list.data(),
                     kept, dropped);
            return kept;
        }
        if (read(payload.substr(start, end - start))) ++kept;
        start = end + 1;
    }
    return kept;
}

size_t GMRowCap::read(std::string_view payload, std::string_view list,
                      const std::function<bool(std::string_view record)>& read, size_t cap)
{
    return GMRowCap::read(payload, SEPERATOR_ARRAY[0], list, read, cap);
}
