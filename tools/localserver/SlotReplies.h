// The slot machines' answers on the local game servers. Main server (the full-screen themes):
// "1001"/"1002" (subscribe, change room: the account's balance and the room's scripted free
// spins and fixed lines), "1003" (leave, no answer), "1004"/"1005" (the chat, SlotChatRoom), "2003" (the
// room's jackpot, which grows with every spin and poll), "2001" (spin: charged and paid on the
// account, a free spin charging nothing), "2005" (trial spin: no money moves) and "2002"
// (double-up of the last win a round allowed it for: win, win, loss in turn), "2004" (pages of the
// connection's own spins) and "1007" (pages of the game's winners). Mini-game server, for the
// floating slots: "220" (the rooms' pots and the balance), "224" (pots that grow), "221" (spin:
// charged and paid on the account, a jackpot round paying the room's pot), "222" (pages of the
// connection's own spins) and "223" (pages of the honours, the player's name in field 3). Each
// game plays the scripted rounds of the scenario file in order, per connection, cycling, so a run
// repeats; the lines paid are the scripted lines the request chose.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace localserver {

class AccountStore;
class GameServer;

class SlotReplies
{
public:
    static constexpr char kBadRequest[] = "Yêu cầu không hợp lệ";
    static constexpr char kNotEnoughMoney[] = "Bạn không đủ tiền để quay";
    static constexpr char kNoDoubleUp[] = "Không có tiền thắng để nhân đôi";

    struct Line
    {
        int id = 0;
        double pays = 0;  // times the room's bet
    };
    struct Round
    {
        std::vector<int> symbols;  // top row first
        std::vector<Line> lines;
        int winClass = 0;
        int freeSpins = 0;     // free spins the round grants in its room
        std::string bonus;     // the bonus text of the full-screen themes
        double bonusWin = 0;   // paid with the round
        int doubleUp = 0;      // double-ups the win allows
    };
    // What "1001"/"1002" grant in a room: free spins on fixed lines (numbers from 1, joined by ",").
    struct RoomGrant
    {
        int freeSpins = 0;
        std::string lines;
    };
    struct Game
    {
        int id = 0;
        int cells = 0;             // symbols per round: 15 or 9
        std::vector<double> bets;  // per room, from room 0
        std::vector<double> jackpots;
        std::vector<RoomGrant> grants;  // per room; a room without one grants nothing
        std::vector<Round> rounds;
    };
    using Scenario = std::map<int, Game>;

    static std::string defaultScenarioFile();
    static std::optional<Scenario> parseScenario(const std::string& json, std::string* error = nullptr);
    static std::optional<Scenario> readScenario(const std::string& path, std::string* error = nullptr);

    // The reply fields of a round for the chosen lines in a room: the full-screen slot's 13 fields
    // (trial spins charge nothing) and the floating slots' 11.
    // `freeSpin`: the spin used a free spin and charges nothing; `freeLeft` the room's free spins
    // after it; `jackpot` the room's jackpot after it.
    struct Spin
    {
        bool trial = false;
        bool freeSpin = false;
        int freeLeft = 0;
        double jackpot = 0;
    };
    static std::vector<std::string> mainSpinFields(const Game& game, const Round& round, int room,
                                                   const std::vector<int>& chosen, const Spin& spin);
    // What a real spin charges and pays.
    static double charged(const Game& game, int room, const std::vector<int>& chosen, bool freeSpin);
    static double paid(const Game& game, const Round& round, int room, const std::vector<int>& chosen);
    static std::vector<std::string> miniSpinFields(const Game& game, const Round& round, int room,
                                                   const std::vector<int>& chosen);

    // The "1001"/"1002" fields: a double not used, the balance, the room's free spins, its lines.
    static std::vector<std::string> subscribeFields(const Game& game, int room, double balance);

    static void installMain(GameServer& server, AccountStore& store, const std::string& scenarioFile);
    static void installMain(GameServer& server, AccountStore& store)
    {
        installMain(server, store, defaultScenarioFile());
    }
    static void installMini(GameServer& server, AccountStore& store, const std::string& scenarioFile);
    static void installMini(GameServer& server, AccountStore& store) { installMini(server, store, defaultScenarioFile()); }
};

}  // namespace localserver
