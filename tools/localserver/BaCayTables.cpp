#include "tools/localserver/BaCayTables.h"

#include "Classes/core/GMSeparators.h"
#include "tools/localserver/GameFrame.h"

#include <algorithm>

namespace localserver {

namespace {
std::string flag(bool value) { return value ? "1" : "0"; }
}  // namespace

std::string BaCayTables::snapshot(const TableReplies::Table& table)
{
    const std::vector<std::string> head = {GameFrame::whole(table.id),        GameFrame::whole(table.bet),
                                           flag(table.playing),               std::to_string(table.maxPlayers),
                                           "",                                std::to_string(table.number),
                                           flag(table.realMoney),             "0",
                                           ""};
    // The client reads the first player as the banker.
    std::vector<const TableReplies::Seat*> order;
    for (const TableReplies::Seat& s : table.seats) order.push_back(&s);
    std::stable_partition(order.begin(), order.end(),
                          [&](const TableReplies::Seat* s) { return s->userId == table.hostId; });
    std::vector<std::string> records;
    for (const TableReplies::Seat* s : order)
        records.push_back(GameFrame::joined({GameFrame::whole(s->userId), s->name, s->avatar.empty() ? "0" : s->avatar,
                                             GameFrame::whole(s->money), flag(s->ready), flag(s->waiting), "0"},
                                            SEPERATOR_ELEMENT));
    return GameFrame::joined(head, SEPERATOR_ELEMENT) + SEPERATOR_DIFF_ARRAY +
           GameFrame::joined(records, SEPERATOR_ARRAY) + SEPERATOR_DIFF_ARRAY + "0";
}

void BaCayTables::install(TableReplies& replies) { replies.setSnapshotForm(kZone, snapshot); }

}  // namespace localserver
