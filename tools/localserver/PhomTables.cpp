/*
 * Turns a table's state into separator-joined text for a newcomer and for a returning player, and
 * hooks those forms, the settings exchange and the deals into TableReplies. The two forms build
 * their own heads but share records() for the players, so a change to the player fields reaches
 * both. They only read the table; the settings reader is the one place here that writes to it.
 * install() ties the parts together under kZone.
 */
#include "tools/localserver/PhomTables.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMSeparators.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/PhomRound.h"

namespace localserver {

namespace {

std::string flag(bool value) { return value ? "1" : "0"; }

// A waiting player's record ends after seven fields, while a player in the deal gets three card
// texts more, ten in all.
std::string records(const TableReplies::Table& table)
{
    std::vector<std::string> out;
    for (const TableReplies::Seat& s : table.seats) {
        std::vector<std::string> record = {GameFrame::whole(s.userId), s.name, s.avatar, GameFrame::whole(s.money),
                                           flag(s.ready), flag(s.waiting), "0"};
        if (!s.waiting) {
            // Discards, taken cards, laid melds: empty outside a deal.
            std::vector<std::string> cards = s.tableCards;
            // Pads or cuts to exactly three texts, so a player without table cards still sends
            // three empty fields and the field count holds.
            cards.resize(3);
            record.insert(record.end(), cards.begin(), cards.end());
        }
        out.push_back(GameFrame::joined(record, SEPERATOR_ELEMENT));
    }
    return GameFrame::joined(out, SEPERATOR_ARRAY);
}

}  // namespace

std::string PhomTables::snapshot(const TableReplies::Table& table)
{
    std::vector<std::string> head = {GameFrame::whole(table.id), GameFrame::whole(table.bet), flag(table.playing),
                                     std::to_string(table.maxPlayers), "", std::to_string(table.number),
                                     flag(table.realMoney), "0", flag(table.taiGui)};
    // These four fields exist only while a deal runs, so the head has nine fields between deals
    // and thirteen during one.
    if (table.playing) {
        head.push_back("0");
        head.push_back(GameFrame::whole(table.turn));
        head.push_back(std::to_string(table.deckCount));
        head.push_back("0");
    }
    return GameFrame::joined(head, SEPERATOR_ELEMENT) + SEPERATOR_DIFF_ARRAY + records(table) + SEPERATOR_DIFF_ARRAY + "0";
}

std::string PhomTables::rejoin(const TableReplies::Table& table, double viewerId)
{
    std::vector<std::string> own;
    // A viewer who has no seat here matches nothing, and the own-cards field stays empty.
    for (const TableReplies::Seat& s : table.seats)
        if (s.userId == viewerId)
            for (int c : s.hand) own.push_back(std::to_string(c));
    const std::vector<std::string> head = {
        flag(table.realMoney), GameFrame::whole(table.bet), std::to_string(table.number), flag(table.playing), "0",
        flag(table.taiGui), GameFrame::whole(table.playing ? table.turn : 0), std::to_string(table.deckCount),
        GameFrame::joined(own, "#"), "0", GameFrame::whole(table.id), std::to_string(table.maxPlayers)};
    return GameFrame::joined(head, SEPERATOR_ELEMENT) + SEPERATOR_DIFF_ARRAY + records(table);
}

TableReplies::SettingsForm PhomTables::settings()
{
    TableReplies::SettingsForm form;
    form.read = [](GMJsonMessageData& rest, TableReplies::Table& table) {
        // The two flags are read and dropped to bring the reader to tai-gui. A shorter request
        // leaves the table's tai-gui as it was.
        rest.readBool();
        rest.readBool();
        if (rest.size() > 5) table.taiGui = rest.readBool();
    };
    form.reply = [](const TableReplies::Table& table) {
        return std::vector<std::string>{GameFrame::whole(table.bet), std::to_string(table.maxPlayers), "1",
                                        flag(table.taiGui), "1"};
    };
    return form;
}

void PhomTables::install(TableReplies& replies)
{
    replies.setSnapshotForm(kZone, snapshot);
    replies.setRejoinForm(kZone, rejoin);
    replies.setSettingsForm(kZone, settings());
    replies.setGame(kZone, [] { return std::make_unique<PhomRound>(); });
    for (const char* command : {CMD_PHOM_DRAW_CARD, CMD_PHOM_TAKE_CARD, CMD_PHOM_LAY_DOWN, CMD_PHOM_LAY_OFF})
        replies.routeToRound(command);
}

}  // namespace localserver
