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

std::string MauBinhTables::snapshot(const TableReplies::Table& table)
{
    // A deal dealt here knows its clock; a listed one is shown half through.
    const bool dealtHere = table.millisLeft > 0 ||
                           std::any_of(table.seats.begin(), table.seats.end(), [](auto& s) { return s.sorted; });
    const int64_t left = !table.playing ? 0 : dealtHere ? table.millisLeft : kListedDealMillis;
    const std::vector<std::string> head = {GameFrame::whole(table.id),       GameFrame::whole(table.bet),
                                           flag(table.playing),              std::to_string(table.maxPlayers),
                                           "",                               std::to_string(table.number),
                                           flag(table.realMoney),            "0",
                                           GameFrame::whole(double(left))};
    std::vector<std::string> records;
    size_t inDeal = 0;
    for (const TableReplies::Seat& s : table.seats) {
        const bool waiting = s.waiting || !table.playing;
        std::vector<std::string> record = {GameFrame::whole(s.userId), s.name, s.avatar, GameFrame::whole(s.money),
                                           flag(s.ready), flag(waiting), "0"};
        // Sorted, an ordinary hand, and no cards shown before the comparison.
        const bool sorted = dealtHere ? s.sorted : inDeal % 2 == 0;
        if (!waiting) {
            record.insert(record.end(), {flag(sorted), "0", ""});
            ++inDeal;
        }
        records.push_back(GameFrame::joined(record, SEPERATOR_ELEMENT));
    }
    return GameFrame::joined(head, SEPERATOR_ELEMENT) + SEPERATOR_DIFF_ARRAY +
           GameFrame::joined(records, SEPERATOR_ARRAY) + SEPERATOR_DIFF_ARRAY + "0";
}

void MauBinhTables::install(TableReplies& replies, GameServer& server)
{
    replies.setSnapshotForm(kZone, snapshot);
    replies.setGame(kZone, [] { return std::make_unique<MauBinhRound>(); });
    replies.setAutoStart(kZone, kStartMillis);
    replies.routeToGame(server, CMD_FINISH_ARRANGE);
    replies.routeToGame(server, CMD_BINH_DECLARE_INSTANT_WIN);
}

}  // namespace localserver
