/*
 * Turns a history reply into table rows in two steps. readReply parses the payload into plain
 * records, and setDatas passes these with fittedRow, which turns one record into five cell texts,
 * to the list of the chosen currency. loadFinish has to run first, since it builds the columns
 * that these cells fill, in the same order.
 */
#include "Classes/minigames/PopupHistoryBaucua.h"

#include "Classes/core/GMMoneyText.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRowCap.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const eng::Color4B kPale(255, 242, 161, 255);
const eng::Color4B kGold(255, 223, 5, 255);

}  // namespace

PopupHistoryBaucua* PopupHistoryBaucua::make()
{
    auto* popup = new PopupHistoryBaucua();
    popup->autorelease();
    return popup;
}

void PopupHistoryBaucua::loadFinish()
{
    Layout l = historyLayout();
    l.columnPercents = {10, 18, 30, 22, 20};
    l.fittedRows = true;
    buildFrame(l, {"Phiên", "Thời gian", "Đặt", "Kết quả", "Nhận"});
    recycleFittedRows(kFontSystem3Medium, {kPale, kPale, kGold, kPale, kGold}, 50);
}

void PopupHistoryBaucua::setDatas(bool money1, const std::vector<BauCuaHistoryData>& rows)
{
    setFittedRows(money1, rows, &PopupHistoryBaucua::fittedRow);
}

std::string PopupHistoryBaucua::convertMoney(double amount)
{
    return moneyText(amount, kDotsBelow);
}

std::string PopupHistoryBaucua::symbolName(int id)
{
    static const char* const kNames[] = {"Hươu", "Bầu", "Gà", "Cá", "Cua", "Tôm"};
    // An id outside 1 to 6 gives an empty name instead of reading past the array.
    return id >= 1 && id <= 6 ? kNames[id - 1] : "";
}

MiniListPopup::FittedRow PopupHistoryBaucua::fittedRow(const BauCuaHistoryData& row)
{
    char session[32];
    // A session that is not finite prints as 0. The number is formatted as a double, so a large id
    // is not squeezed through an int.
    std::snprintf(session, sizeof session, "%.0f", std::isfinite(row.session) ? row.session : 0.0);
    std::string bets;
    for (const auto& [symbol, amount] : row.bets)
        bets += (bets.empty() ? "" : " - ") + symbolName(symbol) + "(" + GMCommon::convertMoney(amount) + ")";
    std::string result;
    for (size_t i = 0; i < row.dice.size(); ++i) result += (i ? " - " : "") + symbolName(row.dice[i]);
    // The hit goes on a second line of the same cell. Dice 1, 1, 5 with doubleHit 1 read "Hươu -
    // Hươu - Cua", then "x2(Hươu)". A double is tested first, so one hit at most is shown.
    if (row.doubleHit >= 1) result += "\nx2(" + symbolName(row.doubleHit) + ")";
    else if (row.tripleHit >= 1) result += "\nx3(" + symbolName(row.tripleHit) + ")";
    FittedRow fitted;
    // The cells follow the column order of loadFinish. Bit 4 of the hidden mask stands for the
    // fifth cell, counted from 0.
    fitted.cells = {session, row.time, bets, result, convertMoney(row.payout)};
    // No dice yet: no payout.
    if (result.empty()) fitted.hidden = 1u << 4;
    return fitted;
}

void PopupHistoryBaucua::readReply(const std::string& payload, bool& money1, std::vector<BauCuaHistoryData>& rows)
{
    // front and back rely on split returning at least one part. With a single part, both name the
    // same text.
    const std::vector<std::string> parts = GMJsonMessageData::split(payload, SEPERATOR_DIFF_ARRAY[0]);
    money1 = GMCommon::strToBool(parts.front());
    rows.clear();
    GMRowCap::read(parts.back(), "PopupHistoryBaucua", [&](std::string_view record) {
        GMJsonMessageData fields{std::string(record)};
        BauCuaHistoryData row;
        // Each read moves on to the next field, so these six reads must keep the order of the
        // record.
        row.session = fields.readInt();
        row.time = fields.readUTF();
        row.payout = fields.readDouble();
        const std::string bets = fields.readUTF();
        const std::string dice = fields.readUTF();
        const std::string prize = fields.readUTF();
        if (row.time.empty()) return false;
        if (!bets.empty())
            for (const std::string& item : GMCommon::splitString(bets, "|")) {
                const std::vector<std::string> pair = GMCommon::splitString(item, ",");
                // A stake is a pair such as "3,5000", symbol 3 with 5000. An item that does not
                // split into two pieces is skipped, and the rest of the round is kept.
                if (pair.size() == 2) row.bets.emplace_back(GMCommon::strToInt(pair[0]), GMCommon::strTodouble(pair[1]));
            }
        if (!dice.empty())
            for (const std::string& die : GMCommon::splitString(dice, ",")) row.dice.push_back(GMCommon::strToInt(die));
        // The pair is symbol, then multiple: "3,2" sets doubleHit to 3 and "3,3" sets tripleHit to
        // 3. Another multiple, or a text without two pieces, leaves both at 0, which means no hit.
        const std::vector<std::string> hit = GMCommon::splitString(prize, ",");
        if (hit.size() == 2) {
            const int multiple = GMCommon::strToInt(hit[1]);
            if (multiple == 2) row.doubleHit = GMCommon::strToInt(hit[0]);
            else if (multiple == 3) row.tripleHit = GMCommon::strToInt(hit[0]);
        }
        rows.push_back(row);
        return true;
    });
}
