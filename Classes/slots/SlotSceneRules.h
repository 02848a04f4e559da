// The full-screen slot scene's rules apart from its widgets: which control is refused when (and
// with which text key), rooms and their bets, the subscription reply, the free spins kept per bet
// and the line choice's selections.
#pragma once

#include <string>
#include <vector>

class SlotSceneRules
{
public:
    // ---- controls ----
    enum class Control { Trial, Lines, AutoSpin, DoubleUp, RoomUp, RoomDown };
    struct State
    {
        bool autoSpin = false;
        bool trial = false;
        int room = 1;
        bool spinUnderWay = false;  // a spin request waits for its reply or the reels still turn
        bool roomChangeUnderWay = false;  // a "1002" waits for its reply
    };
    struct Refusal
    {
        bool refused = false;
        const char* toastKey = nullptr;  // null: refused silently
    };
    static Refusal check(Control control, const State& state);

    // ---- rooms ----
    static constexpr int kRooms = 3;
    // 100, 1000 and 10000 a line for rooms 1 to 3 (a room outside is read as the nearest).
    static double betOfRoom(int room);
    // "100", "1.000", "10.000".
    static std::string betLabel(int room);

    // ---- "1001" / "1002" ----
    struct Subscription
    {
        double balance = 0;
        int freeSpins = 0;        // below 0 read as 0
        std::vector<int> lineIds;  // payline numbers minus 1, in the reply's order, inside the table
    };
    // Fields: a double not used, the balance, the room's free spins, payline numbers joined by ",".
    // The balance follows the own-balance rule against `heldBalance` (missing or not finite keeps
    // it, below 0 reads 0); missing free spins read 0; numbers that are not whole, outside
    // 1..lineCount or repeated are skipped.
    static Subscription parseSubscription(const std::string& fields, int lineCount, double heldBalance);

    // ---- free spins per bet ----
    struct FreeSpinData
    {
        double bet = 0;
        std::vector<int> list;  // always empty
        int unused = 1;
        int freeSpins = 0;
    };
    // The four records of entry: bets 0, 100, 1000 and 10000 with no free spins.
    static std::vector<FreeSpinData> initialFreeSpins();
    static int freeSpinOf(const std::vector<FreeSpinData>& list, double bet);
    static void setFreeSpin(std::vector<FreeSpinData>& list, double bet, int count);

    // ---- line choice ----
    enum class Pick { Even, Odd, All, None };
    // Which of `count` lines (by id order) a selection button selects: "even" the even numbers
    // (odd ids), "odd" the odd numbers, "none" keeps only line 1.
    static std::vector<bool> pick(Pick which, size_t count);
    // The selection after tapping line `index`: toggled, unless that would leave none selected.
    static std::vector<bool> toggle(std::vector<bool> selected, size_t index);
};
