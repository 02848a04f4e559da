// The full-screen slot's spin reply ("2001", "2005") read into a value, and the bookkeeping that
// follows it: what the reply does to the balance and to the current bet's free spins, and how
// long the reels hold the result of each win class.
#pragma once

#include "Classes/slots/SlotLineWinData.h"

#include <string>
#include <vector>

struct SlotSpinResult
{
    std::vector<int> symbols;  // empty: unreadable (the reel set refuses it)
    std::vector<SlotLineWinData> lines;
    int winClass = 0;          // 0 ordinary, 1 big win, 2 super win, 3 jackpot
    double jackpot = 0;
    int freeSpinsLeft = 0;     // for this bet after this spin
    double charged = 0;
    double won = 0;
    int doubleUp = 0;          // above 0: the double-up game may follow
    std::string bonus;         // not empty: a bonus game follows
    double bonusWin = 0;

    // The thirteen fields of the reply; numbers that are not finite read as 0, negative counts,
    // charges and wins as 0, a win class outside 0..3 as 0.
    static SlotSpinResult parse(const std::string& fields, int lineCount);
    // A floating slot's "221" fields: game, -, -, symbols, lines, win class, the room's pot,
    // charged, won, -, -. Other than nine symbols, or an amount that is not a finite number, makes
    // the whole reply unreadable (no symbols): nothing of it may be booked.
    static constexpr size_t kFloatingCells = 9;
    static SlotSpinResult parseFloating(const std::string& fields, int lineCount);

    // What a reply does to the player's first balance and the bet's free spins.
    struct Booking
    {
        double balance = 0;        // the first balance after the reply
        bool balanceChanged = false;
        int freeSpinsShown = 0;    // on the badge at once: the free spins before, less the one used
        int freeSpinsWon = 0;      // shown by the free-spin effect at the result when above 0
        int freeSpinsStored = 0;   // the bet's free spins from now on
    };
    // A real spin is charged what the server says it charged, free spin or not; a trial spin
    // never touches the balance. A free spin (or a trial spin) uses one of the bet's free spins.
    Booking book(bool trial, int freeSpinsBefore, double balance) const;

    // Seconds the reels hold the result: 5 for a jackpot, 3 for a big or super win, else 1; 2.5
    // whenever a bonus game follows.
    float hold() const;
};
