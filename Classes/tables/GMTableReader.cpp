/*
 * Turns card texts into index lists and puts a snapshot's records on the seats. Both card readers
 * go through readInto, and the set of seen indexes lives in the caller, which is how cardLists
 * drops repeats across texts. seatRecords serves the seats first, then passes surplus records to
 * the watcher queue of GMTableSeating.
 */
#include "Classes/tables/GMTableReader.h"

#include "Classes/tables/GMTableSeating.h"

#include "Classes/core/GMJsonMessageData.h"
#include "Classes/tables/GMBaseUser.h"
#include "Classes/tables/GMCard.h"
#include "engine/base/Log.h"

#include <bitset>
#include <string_view>

namespace {

// Empty pieces between separators are skipped: "5,5##60#7" adds 5 and 7, as the second 5 is a
// repeat and 60 is no card.
void readInto(const std::string& text, std::bitset<53>& seen, std::vector<int>& out)
{
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("#,", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) {
            const int index = GMJsonMessageData::parseInt(std::string_view(text).substr(start, end - start));
            // The range check must come first, because bitset::test throws for an index outside
            // the set.
            if (GMCard::isCardIndex(index) && !seen.test(index)) {
                seen.set(index);
                out.push_back(index);
            }
        }
        start = end + 1;
    }
}

}  // namespace

std::vector<int> GMTableReader::cards(const std::string& text)
{
    std::bitset<53> seen;
    std::vector<int> out;
    readInto(text, seen, out);
    return out;
}

std::vector<std::vector<int>> GMTableReader::cardLists(const std::vector<std::string>& texts)
{
    std::bitset<53> seen;
    // Sized up front, so a text without valid cards still has its own empty list at the same
    // position.
    std::vector<std::vector<int>> out(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) readInto(texts[i], seen, out[i]);
    return out;
}

int GMTableReader::seatRecords(const std::vector<GMUserData>& records, const std::vector<GMBaseUser*>& seats,
                               std::vector<GMUserData>& watchers)
{
    int seated = 0;
    for (size_t i = 0; i < seats.size(); ++i) {
        GMBaseUser* seat = seats[i];
        if (!seat) continue;
        if (i < records.size() && !records[i].isEmpty()) {
            seat->onUserSitdownSuccess(records[i]);
            seat->refreshStatus();
            ++seated;
        } else {
            seat->reset();
        }
    }
    for (size_t i = seats.size(); i < records.size(); ++i) {
        if (records[i].isEmpty()) continue;
        eng::log("GMTableReader: no seat for player %.0f, watching", records[i].userId);
        GMTableSeating::queueWatcher(watchers, records[i]);
    }
    return seated;
}
