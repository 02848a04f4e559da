/*
 * Decides what the slot scene allows and holds, as plain functions over values the caller passes
 * in. check judges a control against the current state, and parseSubscription turns a reply into
 * balance, free spins and line ids. The free-spin helpers work on a list keyed by bet, whose
 * non-zero bets are the ones betOfRoom gives. The selection helpers use one flag per line id,
 * where the id is the line's number minus 1.
 */
#include "Classes/slots/SlotSceneRules.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMOwnMoney.h"
#include "Classes/core/GMSeparators.h"

#include <algorithm>
#include <cstdlib>

SlotSceneRules::Refusal SlotSceneRules::check(Control control, const State& state)
{
    switch (control) {
    case Control::Trial:
        if (state.autoSpin) return {true, "slot_choithat_choithu"};
        break;
    case Control::Lines:
        if (state.autoSpin) return {true, "slot_chondong_tuquay"};
        break;
    case Control::AutoSpin:
        if (state.trial) return {true, "slot_tuquay0"};
        break;
    case Control::DoubleUp:
        if (state.autoSpin) return {true, "slot_x2win_tuquay"};
        break;
    case Control::RoomUp:
    case Control::RoomDown:
        // The first matching reason wins, so the silent refusals come before those with a text: a
        // room change during a trial spin shows no toast until the reels are done.
        if (control == Control::RoomUp ? state.room >= kRooms : state.room <= 1) return {true, nullptr};
        // The spin reply would be booked against the new bet.
        if (state.spinUnderWay) return {true, nullptr};
        // A second change before the first is answered would leave the room to go back to on a
        // refusal unknown: one change at a time.
        if (state.roomChangeUnderWay) return {true, nullptr};
        if (state.trial) return {true, "slot_chuyencuoc_choithu"};
        if (state.autoSpin) return {true, "slot_chuyencuoc0"};
        break;
    }
    return {};
}

// Room 0 reads as room 1 and gives 100; room 7 reads as room 3 and gives 10000.
double SlotSceneRules::betOfRoom(int room)
{
    static const double kBets[] = {100, 1000, 10000};
    return kBets[std::clamp(room, 1, kRooms) - 1];
}

std::string SlotSceneRules::betLabel(int room) { return GMCommon::addDot(betOfRoom(room)); }

SlotSceneRules::Subscription SlotSceneRules::parseSubscription(const std::string& fields, int lineCount, double heldBalance)
{
    const std::vector<std::string> parts = GMCommon::splitString(fields, SEPERATOR_ELEMENT);
    Subscription read;
    read.balance = GMOwnMoney::read(parts.size() > 1 ? std::string_view(parts[1]) : std::string_view(), heldBalance);
    read.freeSpins = parts.size() > 2 ? std::max(0, GMCommon::strToInt(parts[2])) : 0;
    if (parts.size() > 3 && !parts[3].empty()) {
        for (const std::string& number : GMCommon::splitString(parts[3], ",")) {
            // At most four digits are let through, so atoi cannot overflow. A blank is not a
            // digit, so " 3" is skipped.
            if (number.empty() || number.size() > 4 || number.find_first_not_of("0123456789") != std::string::npos)
                continue;
            const int id = std::atoi(number.c_str()) - 1;
            if (id < 0 || id >= lineCount) continue;
            // Keeps the first of repeated numbers: "3,3,0,5" in a 20-line table gives the ids 2
            // and 4.
            if (std::find(read.lineIds.begin(), read.lineIds.end(), id) == read.lineIds.end()) read.lineIds.push_back(id);
        }
    }
    return read;
}

std::vector<SlotSceneRules::FreeSpinData> SlotSceneRules::initialFreeSpins()
{
    std::vector<FreeSpinData> list;
    for (double bet : {0.0, 100.0, 1000.0, 10000.0}) list.push_back({bet, {}, 1, 0});
    return list;
}

// The exact comparison of doubles works because the bets are whole numbers, which a double holds
// exactly. A bet not in the list reads as 0 here and is ignored by setFreeSpin.
int SlotSceneRules::freeSpinOf(const std::vector<FreeSpinData>& list, double bet)
{
    for (const FreeSpinData& record : list)
        if (record.bet == bet) return record.freeSpins;
    return 0;
}

void SlotSceneRules::setFreeSpin(std::vector<FreeSpinData>& list, double bet, int count)
{
    for (FreeSpinData& record : list)
        if (record.bet == bet) record.freeSpins = count;
}

std::vector<bool> SlotSceneRules::pick(Pick which, size_t count)
{
    std::vector<bool> selected(count, false);
    for (size_t id = 0; id < count; ++id) {
        switch (which) {
        case Pick::Even: selected[id] = id % 2 == 1; break;
        case Pick::Odd: selected[id] = id % 2 == 0; break;
        case Pick::All: selected[id] = true; break;
        // Keeps line id 0, so that a non-empty table never ends up with nothing selected, the same
        // rule toggle keeps.
        case Pick::None: selected[id] = id == 0; break;
        }
    }
    return selected;
}

// An index outside the selection changes nothing. Tapping the only selected line switches it off
// and then on again.
std::vector<bool> SlotSceneRules::toggle(std::vector<bool> selected, size_t index)
{
    if (index >= selected.size()) return selected;
    selected[index] = !selected[index];
    if (std::find(selected.begin(), selected.end(), true) == selected.end()) selected[index] = true;
    return selected;
}
