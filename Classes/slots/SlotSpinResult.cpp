/*
 * Reads a spin reply into a result and works out what it does to the balance and the free spins.
 * The two parsers share the symbol and line readers of SlotReelRules but follow different field
 * orders, and each read moves on to the next field, so the order of the calls is the format. book
 * and hold then only read the parsed result: one gives the figures to show and store, the other
 * how long to stay on it.
 */
#include "Classes/slots/SlotSpinResult.h"

#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMOwnMoney.h"
#include "Classes/slots/SlotReelRules.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

// The message reader turns an infinity into the largest double; neither is an amount.
double finiteOrZero(double value) { return std::isfinite(value) && std::fabs(value) < DBL_MAX ? value : 0; }

}  // namespace

SlotSpinResult SlotSpinResult::parse(const std::string& fields, int lineCount)
{
    GMJsonMessageData data(fields);
    SlotSpinResult result;
    // Not used, but it must be read to reach the symbols; the same goes for the two doubles before
    // the bonus.
    data.readDouble();
    result.symbols = SlotReelRules::parseSymbols(data.readUTF());
    result.lines = SlotReelRules::parseWinLines(data.readUTF(), lineCount);
    result.winClass = data.readInt();
    // A class outside 0 to 3 counts as 0, which gets the shortest hold.
    if (result.winClass < 0 || result.winClass > 3) result.winClass = 0;
    result.jackpot = std::max(0.0, finiteOrZero(data.readDouble()));
    result.freeSpinsLeft = std::max(0, data.readInt());
    result.charged = std::max(0.0, finiteOrZero(data.readDouble()));
    result.won = std::max(0.0, finiteOrZero(data.readDouble()));
    result.doubleUp = data.readInt();
    data.readDouble();
    data.readDouble();
    result.bonus = data.readUTF();
    result.bonusWin = std::max(0.0, finiteOrZero(data.readDouble()));
    return result;
}

SlotSpinResult SlotSpinResult::parseFloating(const std::string& fields, int lineCount)
{
    GMJsonMessageData data(fields);
    SlotSpinResult result;
    data.readInt();
    data.readInt();
    data.readDouble();
    result.symbols = SlotReelRules::parseSymbols(data.readUTF());
    result.lines = SlotReelRules::parseWinLines(data.readUTF(), lineCount);
    result.winClass = data.readInt();
    if (result.winClass < 0 || result.winClass > 3) result.winClass = 0;
    bool readable = true;
    // Each call takes the next field, so the three calls below must stay in the order jackpot,
    // charged, won.
    auto amount = [&] {
        const std::string text = data.readUTF();
        const double value = GMJsonMessageData::parseDouble(text);
        // The reader takes "nan" as 0 and "inf" as the largest double: neither is an amount.
        const double raw = std::strtod(text.c_str(), nullptr);
        if (!std::isfinite(raw) || !std::isfinite(value) || std::fabs(value) >= DBL_MAX) readable = false;
        return std::max(0.0, finiteOrZero(value));
    };
    result.jackpot = amount();
    result.charged = amount();
    result.won = amount();
    // One unreadable amount or a wrong number of symbols discards the whole result, so no part of
    // a broken reply is used.
    if (!readable || result.symbols.size() != kFloatingCells) result = SlotSpinResult();
    return result;
}

SlotSpinResult::Booking SlotSpinResult::book(bool trial, int freeSpinsBefore, double balance) const
{
    Booking booking;
    booking.balance = balance;
    if (!trial) {
        // The server books the stake; a charge above what the client holds reads as an empty
        // purse, never a debt.
        booking.balance = GMOwnMoney::settle(balance - charged, balance);
        // Only the charge moves the balance here; the win is not added.
        booking.balanceChanged = charged != 0;
    }
    int n = std::max(0, freeSpinsBefore);
    // This spin uses up one free spin if there was one. With 3 before and 7 left in the reply, 2
    // are shown, 5 count as won and 7 are stored.
    if (trial || n > 0) n = std::max(0, n - 1);
    booking.freeSpinsShown = n;
    booking.freeSpinsWon = freeSpinsLeft - n;
    booking.freeSpinsStored = freeSpinsLeft;
    return booking;
}

float SlotSpinResult::hold() const
{
    // A bonus goes before the win class, so class 3 with a bonus holds 2.5 and not 5.
    if (!bonus.empty()) return 2.5f;
    switch (winClass) {
    case 3: return 5.0f;
    case 2:
    case 1: return 3.0f;
    default: return 1.0f;
    }
}
