/*
 * Turns the text of one page reply into row texts ready to show. parsePage cuts the reply into a
 * head and a body, takes the page count from the head and gives each record that GMRowCap passes
 * on to the row builder for its kind. The builders read fields strictly in order, so a field that
 * is not shown must still be read to reach the next one. Nothing is kept between calls; the result
 * goes out through the caller's Page.
 */
#include "Classes/slots/SlotPopupRules.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRowCap.h"
#include "Classes/core/GMSeparators.h"

namespace SlotPopupRules {

std::string roomText(int room)
{
    if (room == 0) return "100";
    if (room == 1) return "1K";
    return "10K";
}

// A negative page counts as the first. Page 2 with 20 rows and position 3 gives 2 * 20 + 3 + 1 =
// 44.
int rankOf(int page, int rowsPerPage, int position)
{
    if (page < 0) page = 0;
    return page * rowsPerPage + position + 1;
}

namespace {

std::vector<std::string> historyRow(GMJsonMessageData& fields)
{
    const std::string spin = fields.readUTF();
    fields.readUTF();
    fields.readUTF();
    const int room = fields.readInt();
    fields.readUTF();
    fields.readUTF();
    const double bet = GMJsonMessageData::finite(fields.readDouble());
    // The win is the sum of two neighbouring fields, and finite() is applied to the sum, not to
    // each part.
    const double win = GMJsonMessageData::finite(fields.readDouble() + fields.readDouble());
    const std::string time = fields.readUTF();
    return {spin, time, roomText(room), GMCommon::convertMoney(bet), GMCommon::convertMoney(win)};
}

std::vector<std::string> rankingRow(GMJsonMessageData& fields, int rank)
{
    fields.readUTF();
    const int room = fields.readInt();
    const std::string name = GMCommon::cutString(fields.readUTF(), kRankingNameBytes);
    const double amount = GMJsonMessageData::finite(fields.readDouble());
    return {std::to_string(rank), roomText(room), name, GMCommon::convertMoney(amount)};
}

// Seven fields: -, room, lines (history) or player (honours), -, -, won, time.
std::vector<std::string> floatingRow(GMJsonMessageData& fields, Kind kind)
{
    fields.readUTF();
    const double room = GMJsonMessageData::finite(fields.readDouble());
    const std::string third = fields.readUTF();
    fields.readUTF();
    fields.readUTF();
    const double won = GMJsonMessageData::finite(fields.readDouble());
    const std::string time = fields.readUTF();
    // The honours list names the player in the third field and shows it as sent.
    const std::string column3 = kind == Kind::FloatingHistory ? GMCommon::addDot(floatingBet(room, third)) : third;
    return {time, GMCommon::addDot(room), column3, GMCommon::addDot(won)};
}

}  // namespace

// Room 100 with "1,,3" counts two ids and gives 200.
double floatingBet(double room, const std::string& lines)
{
    int count = 0;
    for (const std::string& id : GMJsonMessageData::split(lines, ',')) count += id.empty() ? 0 : 1;
    return room * count;
}

bool parsePage(const std::string& text, Kind kind, int page, int rowsPerPage, Page& out)
{
    const std::vector<std::string> parts = GMJsonMessageData::split(text, SEPERATOR_DIFF_ARRAY[0]);
    if (parts.size() != 2) return false;
    // Cleared only after the two-part check: a refused text leaves the caller's page as it was,
    // and an accepted one keeps no rows from an earlier reply.
    out = Page();
    const bool floating = kind == Kind::FloatingHistory || kind == Kind::FloatingHonours;
    if (floating) {
        const std::vector<std::string> head = GMJsonMessageData::split(parts[0], SEPERATOR_ELEMENT[0]);
        out.hasPages = head.size() == 2;
        if (out.hasPages) out.pages = GMJsonMessageData::parseInt(head[1]);
    } else {
        out.pages = GMJsonMessageData::parseInt(parts[0]);
    }
    // A head without records is a valid reply with no rows.
    if (parts[1].empty()) return true;
    int position = 0;
    GMRowCap::read(parts[1], "SlotPopupRules::parsePage", [&](std::string_view record) {
        GMJsonMessageData fields(record);
        if (floating) out.rows.push_back(floatingRow(fields, kind));
        else if (kind == Kind::History) out.rows.push_back(historyRow(fields));
        else out.rows.push_back(rankingRow(fields, rankOf(page, rowsPerPage, position)));
        ++position;
        return true;
    });
    return true;
}

}  // namespace SlotPopupRules
