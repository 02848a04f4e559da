// One player's row of an end-of-game result ("1114") at the Tien Len, Sam, Ba Cay and Lieng
// tables, with the readers of the three row layouts and the steps every one of those tables takes
// with the rows: find the seat, store the money, count the finished game, and list the seats to
// clear at the reset.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct GMUserEndGame
{
    double dUserId = 0;
    double dMoneyChange = 0;  // won (above 0) or lost (below 0) in this game
    std::string sInfo;        // sent by the shedding servers; no table shows it
    double dMoney = 0;        // the player's money at the table after the game
    int iPoint = 0;           // hand points (Ba Cay, Lieng); -1: none to show
    std::string sCards;       // the cards to reveal, indexes joined by "#"
    double dTotalMoney = 0;   // (Lieng) the player's own balance after the game
    bool bNotEnoughMoney = false;
    int iIsOut = 0;           // above 0: leaves at the reset, the value is the reason
    double dBetValue = 0;     // (Lieng) the bet shown beside the seat
    bool bSpare = false;      // no message fills it
    int iSpare = 0;           // no message fills it

    GMUserEndGame() = default;
    GMUserEndGame(const GMUserEndGame&) = default;
    GMUserEndGame& operator=(const GMUserEndGame&) = default;
    // A move leaves the source's texts empty.
    GMUserEndGame(GMUserEndGame&& other) noexcept;
    GMUserEndGame& operator=(GMUserEndGame&& other) noexcept;

    // The row orders of the games that send these rows.
    enum class Layout
    {
        Shedding,  // Tien Len and Sam: id, change, money, info, cards, out, not enough money
        BaCay,     // id, change, money, points, cards, out, not enough money
        Lieng,     // id, change, money, out, not enough money, total money, cards, points, bet
    };

    // One row: fields cut at SEPERATOR_ELEMENT, missing ones read as empty.
    static GMUserEndGame readRow(std::string_view row, Layout layout);
    // The rows part of a "1114": rows cut at SEPERATOR_ARRAY, in message order. A row that names
    // no player (user id 0 or below) is dropped, at every table, and so is a second row of a
    // player (the first is kept). `outLabel`, when given, starts
    // the table's log line of each row's iIsOut ("user.iIsOut::" logs "user.iIsOut::2").
    static std::vector<GMUserEndGame> readRows(std::string_view part, Layout layout,
                                               const char* outLabel = nullptr);

    // What the shared steps need of a table: its seats, addressed by an index that only the table
    // interprets. The table scenes implement it over their seat widgets.
    class Seats
    {
    public:
        virtual ~Seats() = default;
        // The seat showing the player, or -1. Never asked for an id of 0 or below.
        virtual int findSeat(double userId) = 0;
        virtual int seatCount() const = 0;
        virtual bool isOwnSeat(int seat) const = 0;
        // Clears the seat record's ready flag, stores its money and not-enough-money flag and
        // refreshes its money label.
        virtual void storeSeatResult(int seat, double money, bool notEnoughMoney) = 0;
        virtual bool seatLacksMoney(int seat) const = 0;
        virtual void setSeatLeaveReason(int seat, int reason) = 0;
        // Adds the seat to the list emptied at the reset; a seat already listed stays listed once.
        virtual void addSeatToClear(int seat) = 0;
        virtual void setMeNotEnoughMoney(bool value) = 0;
    };

    // The shared steps, in the order the tables run them. applyRow: the seat's money (never below
    // 0) and not-enough-money flag; for the own seat the same money as the balance of the money
    // type in use and one more finished game; a positive iIsOut stored as the leave reason and the
    // seat listed to clear. Returns the seat so the table shows its pictures there, or -1 when no
    // seat shows the player (the row then changes nothing).
    int applyTo(Seats& seats) const;
    // After all rows: every seat lacking money is listed to clear; for the own seat the scene's
    // not-enough-money flag is set.
    static void finishRows(Seats& seats);
};

