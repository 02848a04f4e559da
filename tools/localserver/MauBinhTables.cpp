/*
 * Builds the Mau Binh form of two table texts, the snapshot for a newcomer and the rejoin text for
 * a returning player, and plugs them into the shared table replies together with the deal itself.
 * install is the entry point: it registers both builders and a factory for MauBinhRound under zone
 * 14, so the builders run when the table code calls them. They only read the table they are given
 * and keep no state between calls.
 */
#include "tools/localserver/MauBinhTables.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMSeparators.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/MauBinhRound.h"

#include <algorithm>
#include <memory>

namespace localserver {

namespace {
std::string flag(bool value) { return value ? "1" : "0"; }
}  // namespace

// Decides for each seat how much may be told: a waiting player gets seven fields, a player in the
// deal three more.
std::string MauBinhTables::snapshot(const TableReplies::Table& table)
{
    // A deal dealt here knows its clock; a listed one is shown half through.
    const bool dealtHere = table.millisLeft > 0 ||
                           std::any_of(table.seats.begin(), table.seats.end(), [](auto& s) { return s.sorted; });
    // The clock goes out as 0 between deals. A listed deal has neither time left nor a sorted
    // seat, so it gets the fixed 45000.
    const int64_t left = !table.playing ? 0 : dealtHere ? table.millisLeft : kListedDealMillis;
    const std::vector<std::string> head = {GameFrame::whole(table.id),       GameFrame::whole(table.bet),
                                           flag(table.playing),              std::to_string(table.maxPlayers),
                                           "",                               std::to_string(table.number),
                                           flag(table.realMoney),            "0",
                                           GameFrame::whole(double(left))};
    std::vector<std::string> records;
    size_t inDeal = 0;
    for (const TableReplies::Seat& s : table.seats) {
        // With no deal running everyone counts as waiting, whatever the seat says.
        const bool waiting = s.waiting || !table.playing;
        std::vector<std::string> record = {GameFrame::whole(s.userId), s.name, s.avatar, GameFrame::whole(s.money),
                                           flag(s.ready), flag(waiting), "0"};
        // Sorted, an ordinary hand, and no cards shown before the comparison.
        const bool sorted = dealtHere ? s.sorted : inDeal % 2 == 0;
        // inDeal counts dealt-in seats only, so a waiting seat does not disturb the alternation:
        // in a listed deal the first, third and fifth of them show as sorted.
        if (!waiting) {
            record.insert(record.end(), {flag(sorted), "0", ""});
            ++inDeal;
        }
        records.push_back(GameFrame::joined(record, SEPERATOR_ELEMENT));
    }
    return GameFrame::joined(head, SEPERATOR_ELEMENT) + SEPERATOR_DIFF_ARRAY +
           GameFrame::joined(records, SEPERATOR_ARRAY) + SEPERATOR_DIFF_ARRAY + "0";
}

std::string MauBinhTables::rejoin(const TableReplies::Table& table, double viewerId)
{
    auto cardText = [](const std::vector<int>& cards) {
        std::vector<std::string> out;
        for (int c : cards) out.push_back(std::to_string(c));
        return GameFrame::joined(out, "#");
    };
    // Past the arrangement, the hands are on show.
    const bool comparing = table.playing && table.millisLeft == 0;
    std::string own;
    std::vector<std::string> records;
    for (const TableReplies::Seat& s : table.seats) {
        const bool inDeal = table.playing && !s.waiting;
        // The viewer's cards go into the head even during the arrangement; if he has no seat here
        // the field stays empty.
        if (s.userId == viewerId) own = cardText(s.hand);
        std::vector<std::string> record = {GameFrame::whole(s.userId), s.name, GameFrame::whole(s.money), flag(inDeal)};
        // Other hands stay blank until the clock reaches 0, so nobody sees cards early.
        if (inDeal) record.insert(record.end(), {flag(s.sorted), "0", "0", comparing ? cardText(s.hand) : ""});
        records.push_back(GameFrame::joined(record, SEPERATOR_ELEMENT));
    }
    const std::vector<std::string> head = {flag(table.realMoney),          GameFrame::whole(table.bet),
                                           GameFrame::whole(table.id),     std::to_string(table.number),
                                           "0",                            GameFrame::whole(double(table.millisLeft)),
                                           own,                            std::to_string(table.maxPlayers)};
    return GameFrame::joined(head, SEPERATOR_ELEMENT) + SEPERATOR_DIFF_ARRAY + GameFrame::joined(records, SEPERATOR_ARRAY);
}

void MauBinhTables::install(TableReplies& replies)
{
    replies.setSnapshotForm(kZone, snapshot);
    replies.setRejoinForm(kZone, rejoin);
    // Each call of the factory makes a new round, so no hands carry over from an earlier one.
    replies.setGame(kZone, [] { return std::make_unique<MauBinhRound>(); });
    replies.setAutoStart(kZone, kStartMillis);
    replies.routeToDeal(CMD_FINISH_ARRANGE);
    replies.routeToDeal(CMD_BINH_DECLARE_INSTANT_WIN);
}

}  // namespace localserver
