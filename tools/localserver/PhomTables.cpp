#include "tools/localserver/PhomTables.h"

#include "Classes/core/GMSeparators.h"
#include "tools/localserver/GameFrame.h"

namespace localserver {

namespace {
std::string flag(bool value) { return value ? "1" : "0"; }
}  // namespace

std::string PhomTables::snapshot(const TableReplies::Table& table)
{
    std::vector<std::string> head = {GameFrame::whole(table.id), GameFrame::whole(table.bet), flag(table.playing),
                                     std::to_string(table.maxPlayers), "", std::to_string(table.number),
                                     flag(table.realMoney), "0", "1"};
    if (table.playing) {
        // These tables deal no Phom yet: the deck is whole and nothing lies on the table.
        head.push_back("0");
        head.push_back(GameFrame::whole(table.turn));
        head.push_back("52");
        head.push_back("0");
    }
    std::vector<std::string> records;
    for (const TableReplies::Seat& s : table.seats) {
        std::vector<std::string> record = {GameFrame::whole(s.userId), s.name, s.avatar, GameFrame::whole(s.money),
                                           flag(s.ready), flag(s.waiting), "0"};
        if (!s.waiting) record.insert(record.end(), {"", "", ""});  // discards, taken cards, laid melds
        records.push_back(GameFrame::joined(record, SEPERATOR_ELEMENT));
    }
    return GameFrame::joined(head, SEPERATOR_ELEMENT) + SEPERATOR_DIFF_ARRAY +
           GameFrame::joined(records, SEPERATOR_ARRAY) + SEPERATOR_DIFF_ARRAY + "0";
}

void PhomTables::install(TableReplies& replies) { replies.setSnapshotForm(kZone, snapshot); }

}  // namespace localserver
