/*
 * Turns the text of an end-of-game result into one record per player and applies each record to a
 * table. readRows cuts the text and has readRow fill a record in the field order of the given
 * layout. applyTo then writes one record to its seat, and for the own seat also to the shared
 * player data in GMCommon. finishRows must come after the last applyTo, because it looks at the
 * not-enough-money flags those calls stored. Tables are reached only through Seats, so nothing
 * here depends on their widgets.
 */
#include "Classes/tables/GMUserEndGame.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "Classes/tables/GMTableSeating.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <utility>

GMUserEndGame::GMUserEndGame(GMUserEndGame&& other) noexcept { *this = std::move(other); }

GMUserEndGame& GMUserEndGame::operator=(GMUserEndGame&& other) noexcept
{
    if (this == &other) return *this;
    // Numbers and flags are plainly copied and stay in the source. The list is kept by hand, so a
    // new field must be added here or a move loses it.
    dUserId = other.dUserId;
    dMoneyChange = other.dMoneyChange;
    // A plain string move leaves the source valid but with unspecified text; the exchange is what
    // makes it surely empty.
    sInfo = std::exchange(other.sInfo, std::string());
    dMoney = other.dMoney;
    iPoint = other.iPoint;
    sCards = std::exchange(other.sCards, std::string());
    dTotalMoney = other.dTotalMoney;
    bNotEnoughMoney = other.bNotEnoughMoney;
    iIsOut = other.iIsOut;
    dBetValue = other.dBetValue;
    bSpare = other.bSpare;
    iSpare = other.iSpare;
    return *this;
}

GMUserEndGame GMUserEndGame::readRow(std::string_view row, Layout layout)
{
    GMJsonMessageData f(row);
    GMUserEndGame r;
    r.dUserId = f.readDouble();
    r.dMoneyChange = f.readDouble();
    r.dMoney = f.readDouble();
    // Fields carry no names, so the order of reads is the format. A shedding row with 7, -500,
    // 1500, an empty text, 3#4 and 2 gives id 7, a loss of 500, money 1500, cards "3#4" and iIsOut
    // 2. Members a layout does not read keep their defaults.
    switch (layout) {
    case Layout::Shedding:
        r.sInfo = f.readUTF();
        r.sCards = f.readUTF();
        r.iIsOut = f.readInt();
        r.bNotEnoughMoney = f.readBool();
        break;
    case Layout::BaCay:
        r.iPoint = f.readInt();
        r.sCards = f.readUTF();
        r.iIsOut = f.readInt();
        r.bNotEnoughMoney = f.readBool();
        break;
    case Layout::Lieng:
        r.iIsOut = f.readInt();
        r.bNotEnoughMoney = f.readBool();
        r.dTotalMoney = f.readDouble();
        r.sCards = f.readUTF();
        r.iPoint = f.readInt();
        r.dBetValue = f.readDouble();
        break;
    }
    return r;
}

std::vector<GMUserEndGame> GMUserEndGame::readRows(std::string_view part, Layout layout, const char* outLabel)
{
    std::vector<GMUserEndGame> rows;
    // A player has one result: a second row of the same id is dropped as a snapshot's second
    // record is, so that a list blown up with one player's row costs one row, not one per copy.
    for (const std::string& text : GMTableSeating::recordTexts(std::string(part))) {
        GMUserEndGame row = readRow(text, layout);
        if (outLabel) eng::log("%s%d", outLabel, row.iIsOut);
        // A row naming no player would otherwise be matched to an empty seat.
        if (!(row.dUserId > 0)) continue;
        rows.push_back(std::move(row));
    }
    return rows;
}

int GMUserEndGame::applyTo(Seats& seats) const
{
    // Written as "not above 0" so that a NaN id is refused too; a test for "0 or below" would let
    // it through.
    if (!(dUserId > 0)) return -1;
    const int seat = seats.findSeat(dUserId);
    if (seat < 0 || seat >= seats.seatCount()) return -1;
    // A balance of -200 is stored as 0. With 0.0 as the first argument, NaN also becomes 0.
    const double money = std::max(0.0, dMoney);
    seats.storeSeatResult(seat, money, bNotEnoughMoney);
    if (seats.isOwnSeat(seat)) {
        GM_ME_Data& me = GMCommon::getInstance()->mMe;
        (me.mMoneyType ? me.mMoney1 : me.mMoney2) = money;
        GMSupport::getInstance()->logAddSoVanDanh();
    }
    if (iIsOut > 0) {
        seats.setSeatLeaveReason(seat, iIsOut);
        // The seat is only listed here and stays filled, so the result can still be shown on it.
        seats.addSeatToClear(seat);
    }
    return seat;
}

void GMUserEndGame::finishRows(Seats& seats)
{
    for (int seat = 0; seat < seats.seatCount(); ++seat) {
        if (!seats.seatLacksMoney(seat)) continue;
        seats.addSeatToClear(seat);
        if (seats.isOwnSeat(seat)) seats.setMeNotEnoughMoney(true);
    }
}
