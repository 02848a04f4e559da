// The card tables of a local main game server as they stand: the tables of the lobby scenario
// and those players open, who sits and who watches, ready flags, the host and the table's
// settings, chat, invitations and kicks, scripted opponents that sit, ready, chat and leave on
// cue, and the deals the round driver plays. Snapshots are written in the Tien Len form unless a
// zone's game gives its own.
#pragma once

#include "Classes/core/GMJsonMessageData.h"
#include "tools/localserver/LobbyReplies.h"
#include "tools/localserver/RoundDriver.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace localserver {

class AccountStore;
class GameServer;
class GameSession;

class TableReplies
{
public:
    // Texts of the refusals (the field text of a reply whose status is 0).
    static constexpr char kNoSuchTable[] = "Bàn không còn tồn tại";
    static constexpr char kNotAtTable[] = "Bạn không ngồi ở bàn này";
    static constexpr char kNotHost[] = "Chỉ chủ bàn mới làm được việc này";
    static constexpr char kTableFull[] = "Bàn đã đủ người";
    static constexpr char kPlaying[] = "Ván đang diễn ra";
    static constexpr char kNotPlaying[] = "Ván chưa bắt đầu";
    static constexpr char kNotReady[] = "Chưa đủ người sẵn sàng";
    static constexpr char kNotYourTurn[] = "Chưa đến lượt bạn";
    static constexpr char kNoGame[] = "Bàn này chưa chia bài";
    static constexpr char kBadSetting[] = "Thiết lập không hợp lệ";
    static constexpr char kNoSuchPlayer[] = "Người chơi không còn ở đây";
    static constexpr char kKicked[] = "Bạn đã bị chủ bàn mời ra khỏi bàn";
    static constexpr char kTimeTooLong[] = "Thời gian chơi không hợp lệ";
    static constexpr char kNotTester[] = "Tài khoản không có quyền set bài";
    static constexpr char kBadHands[] = "Bộ bài không hợp lệ";

    // Time-in-game rewards: the steps of seconds played in deals, and what each pays (money 1).
    static constexpr int kTimeSteps[] = {30, 120, 300, 600, 1200, 1800};
    static constexpr double kStepReward = 1000;
    // A commit may run this many seconds ahead of the deals the server saw (the client's ticks).
    static constexpr int kTimeSlackSeconds = 2;
    // Each "111" for a zone reads this much more than the one before.
    static constexpr double kPotRise = 1357;

    struct Seat
    {
        double userId = 0;  // an account's id, or table id × 10 + n for a scripted opponent
        std::string name;
        std::string avatar;
        double money = 0;       // money at the table
        bool ready = false;
        bool waiting = false;   // sat down during a deal: plays from the next one
        bool scripted = false;
        bool leaving = false;   // registered to leave when the deal ends
        int cardsLeft = 0;      // in the running deal
        bool sorted = false;    // (games arranged at once) the arrangement sent
        std::vector<int> hand;  // in the running deal, for games that show it on a rejoin
        std::vector<std::string> tableCards;  // the game's texts of what the player has on the table
    };
    struct Table
    {
        int zone = 0;
        double id = 0;
        int number = 0;
        double bet = 0;
        int maxPlayers = 0;
        bool showCardCount = true;
        double hostId = 0;
        bool playing = false;
        double turn = 0;        // whose turn in the running deal (0: none known)
        std::string lastCards;  // the cards last played in it
        std::vector<Seat> seats;  // the host first
        size_t watchers = 0;
        bool realMoney = true;  // the money type the newcomer plays (snapshots)
        int64_t millisLeft = 0; // (games arranged at once) the time left to arrange
        bool taiGui = true;     // (Phom) the tai-gui rule of the table settings
        int deckCount = 0;      // cards left in the running deal's deck, for games that show it
        std::vector<std::string> roundFields;  // the running deal's own fields (RoundGame::roundFields)
    };
    // A zone's own snapshot ("1105" field text) for a newcomer.
    using SnapshotForm = std::function<std::string(const Table& table)>;
    // The Tien Len form.
    static std::string tienLenSnapshot(const Table& table);
    // A zone's own answer to a rejoin ("3" field text) for the player `viewerId` seated there.
    using RejoinForm = std::function<std::string(const Table& table, double viewerId)>;
    // A zone's own table settings ("1242"): after the player count and the bet, what else the
    // request carries (read into the table), and the fields of the reply everybody gets. The
    // Tien Len form reads and writes whether card counts show.
    struct SettingsForm
    {
        std::function<void(GMJsonMessageData& rest, Table& table)> read;
        std::function<std::vector<std::string>(const Table& table)> reply;
    };

    // A scripted opponent's cue, one line of the cue file:
    //   when zone after_ms action [argument]
    // `when` is "join" (a player took a seat at a table of the zone) or "end" (a deal there ended);
    // zone 0 means every zone. Actions: "sit [name money]", "ready" (every scripted opponent),
    // "chat text" (the first scripted opponent), "leave" (the last one, unless it is in a deal),
// "kick" (the host sends the last one away, unless it is in a deal: "1116"),
    // "jackpot" (every player at the table wins 100 bets of the jackpot, another player too).
    struct Cue
    {
        std::string when;
        int zone = 0;
        int64_t afterMillis = 0;
        std::string action;
        std::string argument;
    };
    static std::optional<std::vector<Cue>> parseCues(const std::string& text, std::string* error = nullptr);
    static std::optional<std::vector<Cue>> readCues(const std::string& path, std::string* error = nullptr);
    static std::string defaultCueFile();

    // Takes over the table codes on the server, after LobbyReplies::install. The tables start as
    // the scenario lists them. Cues from `cueFile` (empty: none) play in real time.
    static std::unique_ptr<TableReplies> install(GameServer& server, AccountStore& store,
                                                 std::shared_ptr<LobbyReplies::Players> players,
                                                 const std::string& scenarioFile, const std::string& cueFile = "");
    // The claim ("104") of a confirmed online-time step, named by the step: pays it into the
    // account and pushes the next step ("109"). Nothing when the id is no such step of the player.
    std::optional<double> claimTimeReward(GameSession& session, const std::string& id);
    ~TableReplies();
    TableReplies(const TableReplies&) = delete;
    TableReplies& operator=(const TableReplies&) = delete;

    // ---- scripted opponents (a test's calls; thread-safe) ----
    // Seats one at a free seat; returns its id, or 0 when the table is unknown or full.
    double seatOpponent(double tableId, const std::string& name, double money);
    bool setOpponentReady(double tableId, double userId, bool ready = true);
    bool opponentChat(double tableId, double userId, const std::string& text);
    bool opponentLeave(double tableId, double userId);

    // ---- jackpots ----
    // Pushes "112" to the account's connections: its own win of `amount` (credited to its first
    // balance, so "121002" agrees) and another player's win, in one message.
    bool pushJackpotWin(double userId, double amount);

    // ---- set cards ----
    // The accounts that may choose the next deal's hands ("20170505"): those the seed accounts'
    // JSON marks "tester": true.
    static std::set<std::string> testersOf(const std::string& seedJson);
    void setTesters(std::set<std::string> usernames);
    // "v-s,v-s,..." (face value 1 to 13, suit 1 to 4) as card indexes; nothing when a card is not
    // of that form.
    static std::optional<std::vector<int>> readDebugHand(const std::string& text);

    // ---- the round driver ----
    void setGame(int zone, RoundDriver::GameFactory factory);
    // Tables of the zone deal by themselves, `millis` after two players sit with no deal running
    // (or after the last deal ended), without ready or start.
    void setAutoStart(int zone, int64_t millis);
    // Entering a table of the zone ("121007") watches it; a sit-down with an amount takes a seat.
    void setWatchFirst(int zone);
    // Requests under `command` go to the running deal's RoundGame::request like routeToRound's,
    // for requests whose table id comes after `fieldsBeforeTable` other fields and, unless
    // `onTurnOnly`, from anybody in the deal.
    void routeToDeal(const std::string& command, int fieldsBeforeTable = 0, bool onTurnOnly = false);
    // Sends "3" to the account's connection at its table while a deal runs there; false otherwise.
    bool pushRejoin(double userId);
    // The host may sell the role between deals ("50003", "50004").
    void setHostSale();
    void setSnapshotForm(int zone, SnapshotForm form);
    void setRejoinForm(int zone, RejoinForm form);
    void setSettingsForm(int zone, SettingsForm form);
    // Requests under `command` go to the running deal's RoundGame::request (the sender must sit in
    // the deal and have the turn).
    void routeToRound(const std::string& command);
    void setSeed(uint64_t seed);
    // The hands of the table's next deal, in seat order.
    void setNextHands(double tableId, std::vector<std::vector<int>> hands);

    // ---- what a test looks at ----
    std::optional<Table> table(double tableId) const;
    // The table the account sits or watches at, or 0.
    double tableOf(double userId) const;
    // Where the account holds a seat (its zone and the table's id), for the token login to send
    // a player back to after a drop; nothing when it holds none.
    struct Held
    {
        int zone = 0;
        double tableId = 0;
    };
    std::optional<Held> heldSeat(double userId) const;
    // Runs what is due on the engine's monotonic clock: late and scripted moves, scripted starts,
    // cues, and the seats of closed connections. Every request runs it first; a ticker runs it
    // every 50 ms of real time.
    void tick();

    struct State;

private:
    explicit TableReplies(std::shared_ptr<State> state);
    void runTicker();

    std::shared_ptr<State> mState;
    std::mutex mTickerMutex;
    std::condition_variable mTickerWake;
    bool mStopping = false;
    std::thread mTicker;
};

}  // namespace localserver
