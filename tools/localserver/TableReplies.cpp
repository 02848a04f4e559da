/*
 * Runs the card tables of a local game server: connections and scripted players sit down, get
 * ready, are dealt hands, move and are paid. Requests arrive through handlers that take the
 * state's mutex, run whatever is due, answer, and then drop empty tables that players opened. A
 * ticker thread does the same due work between requests, so turns time out and scripted players
 * act without any traffic. The rules of a game stay behind RoundGame, which a driver creates per
 * zone; this code decides who may act, sends the texts a move returns and settles the money at the
 * end. Other code plugs in games, snapshot forms and extra commands per zone after install.
 */
#include "tools/localserver/TableReplies.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "tools/localserver/AccountStore.h"
#include "tools/localserver/DataFile.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/GameServer.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <sstream>

namespace localserver {

namespace {

constexpr auto& whole = GameFrame::whole;
constexpr auto& joined = GameFrame::joined;
using Players = LobbyReplies::Players;

// Yes/no fields travel as the texts "1" and "0". The result points at a literal, so it can go
// straight into the field lists without a lifetime to think about.
const char* flag(bool value) { return value ? "1" : "0"; }

// Deadlines here compare two readings of this one clock. It is monotonic, so a change of the
// machine's date neither ends a turn early nor holds back a cue.
int64_t nowMillis() { return eng::Clock::monotonicMillis(); }

// Players online and free that a table may invite; two have names too short for the invite list.
struct FreePlayer
{
    double userId;
    const char* name;
    double money;
};
// The ids are fixed, so a player invited to one table is found by seatOf on that table and then
// drops out of the free list and cannot be invited to a second one.
constexpr FreePlayer kFreePlayers[] = {
    {800001, "an", 8000}, {800002, "tuan_anh", 150000}, {800003, "bo", 4000},
    {800004, "thu_ha", 90000}, {800005, "long_vu", 2500000},
};

// Names a cue's "sit" gives when the line names nobody.
constexpr const char* kCueNames[] = {"an_choi", "binh_minh", "cao_thu", "dai_gia", "em_be", "kim_ngan"};

// What a seat needs on the server beyond what a snapshot shows. A scripted seat leaves the session
// empty, and an empty weak_ptr also reports itself as expired, so code that looks for dropped
// connections has to test `scripted` first.
struct LiveSeat : TableReplies::Seat
{
    // Weak, so a seat does not keep a closed connection alive; tick notices the expiry and frees
    // the seat, or marks it as leaving when its player is in a deal.
    std::weak_ptr<GameSession> session;  // (accounts)
    // Copied from the player's choice when the seat is made. finish moves the result in this money
    // type, even if the player's choice has changed since.
    bool real = true;                    // (accounts) the money type in play
};

// One table. Outside a deal `round` is null; during one it holds the cards and the turn, while the
// seats here keep the money and the connections. Seats marked `waiting` are at the table but
// unknown to the round, so no question about them may be put to it.
struct Live
{
    int zone = 0;
    size_t room = 0;       // index of the scenario room
    bool listed = false;   // from the scenario (stays when empty)
    double id = 0;
    int number = 0;
    double bet = 0;
    // maxPlayers is the current limit and can be lowered by the host's settings; this one stays at
    // the zone's seat count, so a later change can raise the limit again.
    int zoneSeats = 0;     // the most the settings may ask
    int maxPlayers = 0;
    bool showCardCount = true;
    bool taiGui = true;
    double hostId = 0;
    // seatOf returns pointers into this vector, so adding or removing a seat ends their validity.
    // Keep the user id, not the pointer, across such a call. The order also decides who becomes
    // host when the host goes.
    std::vector<LiveSeat> seats;  // in seating order
    std::vector<std::weak_ptr<GameSession>> watchers;
    bool listedPlaying = false;  // a deal the scenario shows running, not dealt here
    bool keepsPlaying = false;   // listed as running: its scripted players deal on among themselves
    std::unique_ptr<RoundGame> round;
    int64_t turnStarted = 0;  // when the turn became the current player's
    int64_t lastMove = 0;     // the last move of the deal (a scripted player thinks from it)
    int64_t startableSince = -1;  // a scripted host's start: when every other player became ready

    // A listed deal has no round behind it, so code that needs cards or a turn must test `round`
    // itself. This broader test is for questions such as whether a newcomer has to wait.
    bool playing() const { return listedPlaying || round != nullptr; }
    // Zero stands for nobody, as in a host id of an empty table or the turn of a finished deal.
    // The negated test turns away zero, negative ids and NaN alike, so such values never match a
    // seat.
    LiveSeat* seatOf(double userId)
    {
        if (!(userId > 0)) return nullptr;
        for (LiveSeat& s : seats)
            if (s.userId == userId) return &s;
        return nullptr;
    }
    // Matches the connection, not the account. The same account on a second connection is not
    // found here; onJoinTable and onRejoin look it up by user id to hand the seat over.
    LiveSeat* seatOf(GameSession& session)
    {
        for (LiveSeat& s : seats)
            if (!s.scripted && s.session.lock().get() == &session) return &s;
        return nullptr;
    }
    bool watches(GameSession& session) const
    {
        return std::any_of(watchers.begin(), watchers.end(),
                           [&](const auto& w) { return w.lock().get() == &session; });
    }
    // Waiting players count as well, since they hold a seat. The cast keeps the comparison signed,
    // as maxPlayers is an int.
    bool free() const { return int(seats.size()) < maxPlayers; }
    bool hasAccount() const
    {
        return std::any_of(seats.begin(), seats.end(), [](const LiveSeat& s) { return !s.scripted; });
    }
};

// Holds the table's id rather than a pointer, because the table may be swept away before the cue
// is due; tick then finds no table under the id and drops the cue.
struct PendingCue
{
    int64_t due = 0;
    double tableId = 0;
    TableReplies::Cue cue;
};

}  // namespace

// All shared state, guarded by one mutex. The methods here do not lock: the request handlers, the
// ticker and the public methods of TableReplies take the mutex first. It is not recursive, so code
// running inside a handler must call these methods and not the public ones.
struct TableReplies::State
{
    // Borrowed, not owned: the store has to live as long as any handler or the ticker can still
    // use this state.
    AccountStore* store = nullptr;
    std::shared_ptr<Players> players;
    LobbyReplies::Scenario scenario;
    // Held by pointer so that a table keeps its address when the vector grows or other tables are
    // erased; handlers keep a Live* while they run.
    std::vector<std::unique_ptr<Live>> tables;
    // The script as read from the cue file. triggerCues copies matching entries into `pending`, so
    // one cue can be waiting at several tables at once.
    std::vector<Cue> cues;
    std::vector<PendingCue> pending;
    // Per zone. A zone without an entry, or with an empty function, gets tienLenSnapshot instead.
    std::map<int, SnapshotForm> forms;
    std::map<int, int64_t> autoStart;  // zones whose tables deal by themselves, and after how long
    std::map<int, RejoinForm> rejoinForms;
    std::set<int> watchFirst;          // zones where entering a table watches until a buy-in
    std::map<int, SettingsForm> settingsForms;
    // Null until install has registered its handlers; the routing methods do nothing while it is
    // null.
    GameServer* server = nullptr;
    RoundDriver driver;
    // Every connection that asked something of the tables, for the free-player list.
    std::vector<std::weak_ptr<GameSession>> known;
    // Time in deals per account: milliseconds of finished deals, the start of a running one, the
    // seconds committed so far and the steps already paid.
    struct PlayTime
    {
        int64_t finishedMillis = 0;
        // -1 means no deal is running. Start times come from the monotonic clock, so 0 would be a
        // possible reading and cannot mark the idle state.
        int64_t dealStarted = -1;
        int committed = 0;
        std::set<int> confirmed;  // reached and confirmed ("107"), waiting for their claim ("104")
        std::set<int> paid;
    };
    std::map<double, PlayTime> playTime;
    std::map<int, double> potValues;
    std::set<std::string> testers;
    // Tables opened by players count up from here. Ids travel as doubles, which hold whole numbers
    // of this size exactly, so comparing them with == is sound.
    double nextTableId = 900001;
    int nextTableNumber = 901;
    // Shared by all tables, so unnamed cue players take the next name wherever they sit down, and
    // the names start over after the last.
    size_t cueName = 0;
    mutable std::mutex mutex;

    // ---- finding ----

    Live* find(double tableId)
    {
        if (!(tableId > 0)) return nullptr;
        for (auto& t : tables)
            if (t->id == tableId) return t.get();
        return nullptr;
    }
    // Finds the connection whether it sits or watches. Callers that need a seat must still ask
    // seatOf, as the result may be a table it only watches.
    Live* tableOf(GameSession& session)
    {
        for (auto& t : tables)
            if (t->seatOf(session) || t->watches(session)) return t.get();
        return nullptr;
    }
    const LobbyReplies::Zone* zone(int id) const
    {
        auto it = scenario.find(id);
        return it == scenario.end() ? nullptr : &it->second;
    }
    std::optional<AccountStore::Account> accountOf(GameSession& session)
    {
        // A connection without a positive user id has not logged in; it gets no account, and the
        // handlers turn that into a refusal.
        return session.getUserId() > 0 ? store->findById(session.getUserId()) : std::nullopt;
    }
    void remember(GameSession& session)
    {
        // Expired entries go first, so the list does not grow with every connection that ever came
        // by, and the search afterwards keeps each connection to one entry. The entries are weak
        // and keep nobody connected.
        std::erase_if(known, [](const auto& w) { return w.expired(); });
        for (const auto& w : known)
            if (w.lock().get() == &session) return;
        known.push_back(session.weak_from_this());
    }

    // ---- sending ----

    static void send(GameSession& session, const std::string& text) { session.sendMessages({text}); }
    static void refuse(GameSession& session, const char* command, const std::string& text)
    {
        // The 0 after the command marks a refusal, with the reason as the only field; successful
        // replies carry 1 in that place.
        send(session, GameFrame::reply(command, 0, {text}));
    }
    void toTable(Live& t, const std::string& text, const GameSession* except = nullptr)
    {
        // Scripted seats and dropped connections give a null lock and are skipped. A connection
        // must not be both seated and watching, or it would receive the text twice; the paths that
        // seat somebody take him off the watchers first.
        for (LiveSeat& s : t.seats)
            if (auto session = s.session.lock(); session && session.get() != except) send(*session, text);
        for (auto& w : t.watchers)
            if (auto session = w.lock(); session && session.get() != except) send(*session, text);
    }

    // ---- views ----

    Table view(const Live& t, bool realMoney = true) const
    {
        // Builds a copy that can be used after the mutex is released. Forms can rely on the host
        // being the first seat, whatever the seating order: with seats A, B, C and B as host, the
        // result is B, A, C.
        Table v;
        v.zone = t.zone;
        v.id = t.id;
        v.number = t.number;
        v.bet = t.bet;
        v.maxPlayers = t.maxPlayers;
        v.showCardCount = t.showCardCount;
        v.taiGui = t.taiGui;
        v.hostId = t.hostId;
        v.playing = t.playing();
        v.watchers = size_t(std::count_if(t.watchers.begin(), t.watchers.end(), [](auto& w) { return !w.expired(); }));
        v.realMoney = realMoney;
        if (t.round) {
            v.turn = t.round->turn();
            v.lastCards = t.round->lastCards();
            v.millisLeft = t.round->millisLeft();
            v.deckCount = t.round->deckCount();
            v.roundFields = t.round->roundFields();
        } else if (t.listedPlaying && !t.seats.empty()) {
            // A listed deal has no round to ask, so the first seated player is shown as the one to
            // move.
            v.turn = t.seats.front().userId;
        }
        for (const LiveSeat& s : t.seats) {
            // Copying into the base type drops the connection, so nothing in the view ties it to a
            // live session.
            Seat seat = s;
            // A waiting player was not dealt in, so the round is asked about the others only; his
            // card fields keep their defaults.
            if (t.round && !seat.waiting) {
                seat.cardsLeft = t.round->cardsLeft(s.userId);
                seat.hand = t.round->handOf(s.userId);
                seat.tableCards = t.round->tableCards(s.userId);
                seat.sorted = t.round->sorted(s.userId);
            }
            else if (t.listedPlaying && !s.waiting) seat.cardsLeft = 13;
            // Inserting at the front keeps the order of the remaining seats and needs no second
            // pass.
            if (s.userId == t.hostId) v.seats.insert(v.seats.begin(), seat);
            else v.seats.push_back(seat);
        }
        return v;
    }
    std::string snapshotOf(const Live& t, bool realMoney) const
    {
        // The map entry can exist with an empty function, and calling that would throw, so both
        // conditions are tested before the zone's own form is used.
        auto it = forms.find(t.zone);
        const Table v = view(t, realMoney);
        return it != forms.end() && it->second ? it->second(v) : tienLenSnapshot(v);
    }
    // The tables of a zone as the lobby lists them now.
    LobbyReplies::Zone liveZone(const LobbyReplies::Zone& zone) const
    {
        // Copies the scenario's zone for its rooms and settings, then replaces the listed tables
        // with the present ones. The scenario itself stays untouched, so its rooms can serve later
        // requests.
        LobbyReplies::Zone out = zone;
        for (auto& room : out.rooms) room.tables.clear();
        for (const auto& t : tables) {
            // The room is an index into the scenario zone; the bounds test keeps a bad one from
            // reaching past the rooms.
            if (t->zone != zone.id || t->room >= out.rooms.size()) continue;
            LobbyReplies::Table listed;
            listed.id = t->id;
            listed.number = t->number;
            listed.bet = t->bet;
            listed.seats = t->maxPlayers;
            listed.playing = t->playing();
            for (const LiveSeat& s : t->seats) listed.players.push_back(s.name + "," + whole(s.money));
            out.rooms[t->room].tables.push_back(std::move(listed));
        }
        return out;
    }

    // ---- seating ----

    static std::string sitDownText(const LiveSeat& s)
    {
        return GameFrame::reply(CMD_USER_SIT_DOWN, 1, {whole(s.userId), s.name, s.avatar, whole(s.money),
                                                       flag(s.ready), flag(s.real)});
    }
    LiveSeat accountSeat(GameSession& session, const AccountStore::Account& me, double money, bool waiting)
    {
        // Money is a parameter because a player may bring less than the balance. Nothing is taken
        // from the account here: the seat holds an amount he can lose, and only a deal's result is
        // booked in finish.
        LiveSeat s;
        s.userId = double(me.userId);
        s.name = LobbyReplies::shownName(me);
        s.avatar = me.avatar;
        s.money = money;
        s.waiting = waiting;
        s.session = session.weak_from_this();
        s.real = players->get(session).real;
        return s;
    }
    // Takes the connection off any table it is at, as a leave would.
    void leaveAll(GameSession& session)
    {
        // Searches again after each removal until the connection is at no table. It empties seats
        // but erases no table, so a Live& held by the caller stays valid until the next sweep.
        for (;;) {
            Live* t = tableOf(session);
            if (!t) return;
            if (LiveSeat* s = t->seatOf(session)) removeSeat(*t, s->userId);
            else std::erase_if(t->watchers, [&](auto& w) { return w.lock().get() == &session; });
        }
    }
    // The newcomer's snapshot and the table's number.
    void sendSnapshot(GameSession& session, Live& t)
    {
        // Each viewer gets the money type of his own connection in the snapshot, which is why the
        // text is built per recipient and not once per table.
        send(session, GameFrame::reply(CMD_TABLE_INFO, 1, {snapshotOf(t, players->get(session).real)}));
        send(session, GameFrame::reply(CMD_MATCH_NUMBER, 1, {std::to_string(t.number)}));
    }
    // Seats the account at the table (a watcher when it is full) and answers with the snapshot.
    void join(GameSession& session, Live& t, const AccountStore::Account& me, double money)
    {
        // Leaving first keeps the connection at one table at a time. If it was already at this
        // table, its old place is freed before the free-seat test below.
        leaveAll(session);
        players->setZone(session, t.zone);
        if (t.free()) {
            // Someone who sits down during a deal waits; start clears the flag when it deals him
            // in, or finish does when the running deal ends.
            LiveSeat s = accountSeat(session, me, money, t.playing());
            t.seats.push_back(s);
            // An empty table has host id 0, so the first to sit down becomes the host.
            if (!(t.hostId > 0)) t.hostId = s.userId;
            // The newcomer is left out because his own seat is already in the snapshot that
            // follows.
            toTable(t, sitDownText(s), &session);
            sendSnapshot(session, t);
            triggerCues(t, "join");
        } else {
            // Watchers trigger no "join" cues, as nobody new has taken a seat.
            t.watchers.push_back(session.weak_from_this());
            sendSnapshot(session, t);
        }
    }
    // A new table in a room of the zone, with the account as its host: "1100" with its id, bet,
    // the money brought, its seats, its number and the money type, then its number.
    void create(GameSession& session, const LobbyReplies::Zone& zone, size_t room, double bet,
                const AccountStore::Account& me, double money)
    {
        // Leaves the old table before the new one exists, so the two are never held together.
        leaveAll(session);
        players->setZone(session, zone.id);
        auto t = std::make_unique<Live>();
        t->zone = zone.id;
        t->room = room;
        t->id = nextTableId++;
        t->number = nextTableNumber++;
        t->bet = bet;
        // Both limits start at the zone's seat count; onSettings can then lower maxPlayers and
        // raise it back up to zoneSeats.
        t->zoneSeats = t->maxPlayers = zone.seats;
        LiveSeat s = accountSeat(session, me, money, false);
        s.ready = true;
        t->hostId = s.userId;
        t->seats.push_back(s);
        send(session, GameFrame::reply(CMD_ENTER_NEW_TABLE, 1,
                                       {whole(t->id), whole(bet), whole(money), std::to_string(t->maxPlayers),
                                        std::to_string(t->number), flag(s.real)}));
        send(session, GameFrame::reply(CMD_MATCH_NUMBER, 1, {std::to_string(t->number)}));
        // The table must be in the list before cues are queued for it, because tick looks it up by
        // id. After the move `t` is null, hence the use of back().
        tables.push_back(std::move(t));
        triggerCues(*tables.back(), "join");
    }
    // Removes a seated player and names the new host; a table a player opened goes when empty.
    void removeSeat(Live& t, double userId, bool announce = true)
    {
        auto it = std::find_if(t.seats.begin(), t.seats.end(), [&](auto& s) { return s.userId == userId; });
        if (it == t.seats.end()) return;
        // Takes a strong reference before the seat is erased, since afterwards toTable no longer
        // reaches the leaver and he needs his own copy of the text.
        std::shared_ptr<GameSession> leaver = it->session.lock();
        t.seats.erase(it);
        // The longest seated player left takes over. With seats 11, 12, 13 and host 11, removing
        // 11 makes 12 the host and the reply reads "11", "12", "0", "0". An empty table goes back
        // to host 0.
        if (t.hostId == userId) t.hostId = t.seats.empty() ? 0 : t.seats.front().userId;
        if (announce) {
            const std::string text = GameFrame::reply(CMD_LEAVE_TABLE, 1, {whole(userId), whole(t.hostId), "0", "0"});
            toTable(t, text);
            if (leaver) send(*leaver, text);
        }
    }
    // The host sends a player away: everybody at the table (the player too) gets "1116".
    void kick(Live& t, double userId)
    {
        // Sends while the target still sits, so that toTable reaches him too, and then removes him
        // without the usual leave text. Callers rule out the host, so the host id in the message
        // remains right.
        const LiveSeat* target = t.seatOf(userId);
        if (!target) return;
        toTable(t, GameFrame::reply(CMD_KICKED_OUT, 1, {whole(target->userId), target->name, TableReplies::kKicked, "0",
                                                        whole(t.hostId), "0"}));
        removeSeat(t, userId, false);
    }
    // Tables a player opened go once nobody sits or watches there.
    void sweep()
    {
        // Listed tables stay even when empty, but their expired watchers are cleared as well.
        // Erasing a table ends every Live* to it, so this runs after the work that holds such
        // pointers.
        std::erase_if(tables, [](const std::unique_ptr<Live>& t) {
            std::erase_if(t->watchers, [](auto& w) { return w.expired(); });
            return !t->listed && t->seats.empty() && t->watchers.empty();
        });
    }
    double freeScriptedId(const Live& t) const
    {
        // Ten ids per table, made from the table's own id, so two tables do not share any: table
        // 900001 gives 9000010 to 9000019. Returns 0 when all ten are in use.
        for (int n = 0; n < 10; ++n) {
            const double id = t.id * 10 + n;
            if (std::none_of(t.seats.begin(), t.seats.end(), [&](auto& s) { return s.userId == id; })) return id;
        }
        return 0;
    }
    double seatScripted(Live& t, const std::string& name, double money, double id = 0)
    {
        // Returns the user id of the new seat, or 0 when the table is full or no id is left. A
        // given id is kept, as for an invited player from the free list.
        if (!t.free()) return 0;
        LiveSeat s;
        s.userId = id > 0 ? id : freeScriptedId(t);
        if (!(s.userId > 0)) return 0;
        s.name = name;
        // Spreads the avatars over 1 to 20 by id: 9000010 leaves 10, which gives avatar 11. fmod
        // is used because the id is a double.
        s.avatar = std::to_string(1 + int(std::fmod(s.userId, 20)));
        s.money = money;
        s.scripted = true;
        // Like an account, a scripted player who arrives during a deal sits out until the next
        // one.
        s.waiting = t.playing();
        t.seats.push_back(s);
        if (!(t.hostId > 0)) t.hostId = s.userId;
        toTable(t, sitDownText(s));
        return s.userId;
    }
    void setReady(Live& t, LiveSeat& s, bool ready)
    {
        // Everybody at the table is told, the player himself included, so his own client also
        // learns the new state from this message.
        s.ready = ready;
        toTable(t, GameFrame::reply(CMD_READY, 1, {whole(s.userId), flag(ready)}));
    }
    void chat(Live& t, const LiveSeat& s, const std::string& text)
    {
        toTable(t, GameFrame::reply(CMD_CHAT, 1, {text, "", whole(s.userId)}));
    }
    // Every player but the host ready, and at least two.
    static bool startable(const Live& t)
    {
        // The host's own flag is ignored, since starting is his decision. With host A, ready B and
        // unready C the table cannot start; once C is ready or gone, it can.
        if (t.seats.size() < 2) return false;
        return std::all_of(t.seats.begin(), t.seats.end(), [&](auto& s) { return s.userId == t.hostId || s.ready; });
    }

    // ---- the deals ----

    void start(Live& t)
    {
        // Deals in everybody who is seated, waiting newcomers included. With no game for the zone
        // the method returns with the table idle and the seats unchanged.
        t.round = driver.newGame(t.zone);
        t.listedPlaying = false;
        t.startableSince = -1;
        if (!t.round) return;
        std::vector<RoundGame::Player> dealt;
        // One hand per seat, in seating order, so hands[i] below belongs to seats[i]. A negative
        // hand size is raised to 0 first, because converted to size_t it would become a huge
        // number.
        std::vector<std::vector<int>> hands =
            driver.deal(t.id, t.seats.size(), size_t(std::max(0, t.round->handSize())));
        for (size_t i = 0; i < t.seats.size(); ++i) {
            LiveSeat& s = t.seats[i];
            // Clears the flags of the last deal. A leave registered from now on concerns this
            // deal, and ready has to be given again for the next.
            s.ready = s.waiting = s.leaving = false;
            RoundGame::Player player;
            player.userId = s.userId;
            player.hand = hands[i];
            player.money = s.money;
            player.scripted = s.scripted;
            player.host = s.userId == t.hostId;
            dealt.push_back(std::move(player));
        }
        t.round->begin(std::move(dealt), t.bet);
        // Both clocks start together: the first player's time limit and the thinking time of a
        // scripted player count from the deal.
        t.turnStarted = t.lastMove = nowMillis();
        // Play time is kept for accounts alone; finish closes the interval opened here.
        for (const LiveSeat& s : t.seats)
            if (!s.scripted) playTime[s.userId].dealStarted = t.turnStarted;
        // Each player gets a text made for his own id. The round must have begun with all players
        // by now, as the text is taken from its state.
        for (LiveSeat& s : t.seats)
            if (auto session = s.session.lock()) send(*session, t.round->dealText(s.userId));
        for (auto& w : t.watchers)
            if (auto session = w.lock()) send(*session, t.round->dealText(0));
    }
    // turnBefore is the player who had the turn before the move. The caller passes it in because
    // the round has already advanced when this runs and can no longer tell.
    void applyMove(Live& t, const RoundGame::Move& move, double turnBefore)
    {
        // The move's time is taken before anything goes out: a client that reads the move and
        // moves the clock on at once must find the next turn's time counted from the move.
        const int64_t movedAt = nowMillis();
        for (const std::string& text : move.toAll) toTable(t, text);
        for (const RoundGame::Move::Personal& p : move.personal) {
            // The player may have no seat or no connection. `own` is then null, his private text
            // is skipped, and the text for the others goes to the whole table because nobody is
            // excluded.
            const LiveSeat* s = t.seatOf(p.userId);
            auto own = s ? s->session.lock() : nullptr;
            if (own && !p.mine.empty()) send(*own, p.mine);
            if (!p.others.empty()) toTable(t, p.others, own.get());
        }
        // For texts that differ by viewer, a function is called with each connected player's id,
        // and with 0 for watchers.
        for (const auto& text : move.perViewer) {
            for (const LiveSeat& s : t.seats)
                if (auto session = s.session.lock()) send(*session, text(s.userId));
            for (auto& w : t.watchers)
                if (auto session = w.lock()) send(*session, text(0));
        }
        t.lastMove = movedAt;
        // The time limit belongs to the turn, not to the single move: a player who acts and keeps
        // the turn gets no fresh allowance. lastMove changes every time, so a scripted player
        // pauses before each step.
        if (t.round->turn() != turnBefore) t.turnStarted = t.lastMove;
        // A turn of 0 says the deal is over. finish destroys the round, so nothing after this call
        // may use t.round.
        if (t.round->turn() == 0) finish(t);
    }
    // Settles the deal: the money moves through the accounts, the rows go out, and the players
    // who leave at the reset are taken off the table (their clients empty the seats themselves).
    void finish(Live& t)
    {
        // Works through the seats in four steps that depend on this order: book the results,
        // choose the next host, send the end text, remove those who go. The text names the new
        // host and must still reach the players who leave.
        const std::map<double, double> results = t.round->results();
        std::vector<RoundGame::EndRow> rows;
        std::vector<double> gone;
        for (LiveSeat& s : t.seats) {
            if (s.waiting) continue;
            // Closes the interval that start opened, so time between deals is not counted. The -1
            // keeps secondsPlayed from adding the same deal twice.
            if (auto it = playTime.find(s.userId); it != playTime.end() && it->second.dealStarted >= 0) {
                it->second.finishedMillis += nowMillis() - it->second.dealStarted;
                it->second.dealStarted = -1;
            }
            RoundGame::EndRow row;
            row.userId = s.userId;
            auto it = results.find(s.userId);
            // Nobody loses more than they brought to the table.
            row.change = std::max(it == results.end() ? 0.0 : it->second, -s.money);
            s.money += row.change;
            row.money = s.money;
            // Scripted players have no account to book on. The change goes to one of the two
            // balances, chosen by the seat's money type, and a change of 0 is not booked.
            if (!s.scripted && row.change != 0)
                store->addMoney(int64_t(s.userId), s.real ? row.change : 0, s.real ? 0 : row.change);
            // Read back after the booking, so the row shows the balance with this deal in it.
            if (!s.scripted)
                if (auto account = store->findById(int64_t(s.userId))) row.balance = s.real ? account->money1 : account->money2;
            // Measured after the result: with a bet of 1000, a player left with 900 has to go,
            // unless the game keeps short players at the table.
            row.notEnoughMoney = !t.round->keepsShortPlayers() && s.money < t.bet;
            // Out are those who registered a leave and accounts whose connection is gone. The
            // scripted test comes first, because a scripted seat's empty session counts as expired
            // too.
            row.out = s.leaving || (!s.scripted && s.session.expired()) ? 1 : 0;
            if (row.out > 0 || row.notEnoughMoney) gone.push_back(s.userId);
            rows.push_back(row);
        }
        // The next host is the first player who stays.
        if (std::find(gone.begin(), gone.end(), t.hostId) != gone.end() || !t.seatOf(t.hostId)) {
            // Stays 0 when nobody remains, which lets the next person to sit down become host.
            t.hostId = 0;
            for (const LiveSeat& s : t.seats)
                if (std::find(gone.begin(), gone.end(), s.userId) == gone.end()) {
                    t.hostId = s.userId;
                    break;
                }
        }
        toTable(t, t.round->endText(rows, t.hostId));
        std::erase_if(t.seats, [&](auto& s) { return std::find(gone.begin(), gone.end(), s.userId) != gone.end(); });
        t.round.reset();
        t.startableSince = -1;
        // The scripted players of a table listed as playing ready for the next deal on their own.
        for (LiveSeat& s : t.seats) {
            // Everyone else has to say ready again. Waiting players are cleared in the same loop
            // and so join the next deal.
            s.ready = t.keepsPlaying && s.scripted;
            s.waiting = false;
        }
        triggerCues(t, "end");
    }

    // ---- time in game ----

    // Whole seconds the account has spent in deals, the running one included.
    int secondsPlayed(double userId) const
    {
        // Adds the running deal to the finished ones and drops the fraction: 61999 ms count as 61
        // seconds. An account that has never been dealt in has 0.
        auto it = playTime.find(userId);
        if (it == playTime.end()) return 0;
        int64_t ms = it->second.finishedMillis;
        if (it->second.dealStarted >= 0) ms += nowMillis() - it->second.dealStarted;
        return int(ms / 1000);
    }
    // The first step above the count not paid yet; 0 when none is left.
    int nextStep(const PlayTime& time) const
    {
        // Skips steps that are confirmed but unclaimed as well as paid ones, so while one reward
        // waits for its claim the player already works towards the next.
        for (int step : TableReplies::kTimeSteps)
            if (step > time.committed && !time.paid.count(step) && !time.confirmed.count(step)) return step;
        return 0;
    }
    // The online-time reward of a step as the reward list and its pushes write it: its id is the
    // step, so the table's confirmation ("107") names it.
    static std::string timeReward(int step, int counted, int state)
    {
        // Progress is capped at the goal, so with a step of 300 a count of 340 is written as 300
        // of 300. The callers pass state 0 for a confirmed step and -1 for the one still running.
        return joined({std::to_string(step), "Chơi " + std::to_string(step) + " giây", whole(TableReplies::kStepReward),
                     "0", std::to_string(std::min(counted, step)), std::to_string(step), std::to_string(state), "0"},
                    SEPERATOR_ELEMENT);
    }

    // ---- cues ----

    void triggerCues(Live& t, const std::string& when)
    {
        // Zone 0 in a cue fits any zone. Matching cues are only queued, even with a delay of 0;
        // they run in a later tick and so never in the middle of the seating or settling that
        // triggered them.
        for (const Cue& c : cues)
            if (c.when == when && (c.zone == 0 || c.zone == t.zone))
                pending.push_back({nowMillis() + c.afterMillis, t.id, c});
    }
    void runCue(Live& t, const Cue& c)
    {
        if (c.action == "sit") {
            std::istringstream in(c.argument);
            std::string name;
            double money = 0;
            in >> name >> money;
            // The argument is optional: "sit" alone takes the next name from the list and 50 bets
            // as money, so 5000 at a table with a bet of 100. A name that is given does not move
            // the list on.
            if (name.empty()) name = kCueNames[cueName++ % std::size(kCueNames)];
            seatScripted(t, name, money > 0 ? money : t.bet * 50);
        } else if (c.action == "ready") {
            // The host is skipped because startable does not ask for his flag.
            for (LiveSeat& s : t.seats)
                if (s.scripted && !s.ready && s.userId != t.hostId) setReady(t, s, true);
        } else if (c.action == "chat") {
            // The first scripted player speaks, once; without one at the table the cue does
            // nothing.
            for (LiveSeat& s : t.seats)
                if (s.scripted) return chat(t, s, c.argument);
        } else if (c.action == "jackpot") {
            for (const LiveSeat& s : t.seats)
                if (!s.scripted) jackpotWin(s.userId, t.bet * 100);
        } else if (c.action == "leave") {
            // Goes from the newest seat backwards and passes over players who are in the running
            // deal. Returning at once matters, since the removal invalidates the iterator.
            for (auto it = t.seats.rbegin(); it != t.seats.rend(); ++it)
                if (it->scripted && !(t.round && !it->waiting)) return removeSeat(t, it->userId);
        } else if (c.action == "kick") {
            for (auto it = t.seats.rbegin(); it != t.seats.rend(); ++it)
                if (it->scripted && it->userId != t.hostId && !(t.round && !it->waiting)) return kick(t, it->userId);
        }
    }

    // "112" to the account's connections: its own win and another player's, the first credited.
    bool jackpotWin(double userId, double amount)
    {
        // Fails, without crediting anything, when the player has no remembered connection, the
        // amount is not positive (NaN included), or the connection has no account.
        auto session = sessionOf(userId);
        if (!session || !(amount > 0)) return false;
        auto account = accountOf(*session);
        if (!account) return false;
        store->addMoney(account->userId, amount, 0);
        const int zone = players->get(*session).zone;
        double& pot = potValues[zone];
        // A zone nobody has asked about starts at 0 and is lifted to the base value. The pot is
        // the same one onZoneJackpot shows, and a win does not lower it.
        pot = std::max(LobbyReplies::kPotValue, pot);
        const std::string jackpot = "Hũ vàng";
        const std::vector<std::string> records = {
            joined({whole(userId), LobbyReplies::shownName(*account), whole(amount), whole(pot), jackpot},
                   SEPERATOR_ELEMENT),
            joined({"800009", "may_man", whole(amount * 2), whole(pot), jackpot}, SEPERATOR_ELEMENT)};
        send(*session, GameFrame::reply(CMD_JACKPOT_WON, 1, {joined(records, SEPERATOR_ARRAY)}));
        return true;
    }
    std::shared_ptr<GameSession> sessionOf(double userId)
    {
        // Looks among the connections that have sent a table request, not all that are open: a
        // player who has only logged in is not found.
        for (const auto& w : known)
            if (auto s = w.lock(); s && s->getUserId() > 0 && double(s->getUserId()) == userId) return s;
        return nullptr;
    }

    void tick()
    {
        // Runs with the mutex held, from the ticker and before each table request. One reading of
        // the clock serves all due checks of the pass, so every table is measured against the same
        // moment.
        const int64_t now = nowMillis();
        // Cues that are due, in the order they came due.
        std::vector<PendingCue> due;
        // Due cues are moved out of the list before any of them runs, so running one cannot
        // disturb the walk. They then run in the order in which they were queued.
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->due <= now) {
                due.push_back(std::move(*it));
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        for (const PendingCue& p : due)
            if (Live* t = find(p.tableId)) runCue(*t, p.cue);

        // Nothing called in this loop adds or erases a table, which keeps the iteration valid; the
        // erasing is left to the sweep at the end.
        for (auto& owned : tables) {
            Live& t = *owned;
            // A closed connection leaves its seat, at once when it is not in a deal.
            std::vector<double> closed;
            // Ids are collected first because removeSeat erases from the vector being walked. A
            // player in a deal keeps his seat, marked as leaving, so the deal can go on and he can
            // still return to it.
            for (LiveSeat& s : t.seats) {
                if (s.scripted || !s.session.expired()) continue;
                if (t.round && !s.waiting) s.leaving = true;
                else closed.push_back(s.userId);
            }
            for (double id : closed) removeSeat(t, id);
            if (t.round) {
                const double turn = t.round->turn();
                const LiveSeat* s = t.seatOf(turn);
                const bool quick = s && s->scripted;
                // A scripted player acts a short thinking time after the last move. Anyone else
                // has the game's turn time, counted from the start of his turn, before the round
                // moves for him. A turn holder without a seat falls under the longer limit.
                const int64_t wait = quick ? RoundDriver::kScriptedThinkMillis : t.round->turnMillis();
                if (now - (quick ? t.lastMove : t.turnStarted) >= wait) applyMove(t, t.round->playFor(turn), turn);
                // The move may have ended the deal and reset the round, so the table is left alone
                // until the next tick.
                continue;
            }
            // Without a game for the zone nothing can be dealt, and the table stays as the
            // scenario lists it.
            if (!driver.hasGame(t.zone)) continue;
            if (t.listedPlaying) {
                // A deal the scenario shows running is dealt here at once among its players.
                if (t.seats.size() >= 2) start(t);
                else t.listedPlaying = false;
                // Done for this pass either way: start has just dealt, or the listed deal was
                // called off because fewer than two players sit there.
                continue;
            }
            // Three states: not startable clears the mark, newly startable sets it, and startable
            // for long enough deals. With a delay of 5000 and a second player seen at 10000, the
            // first tick from 15000 on starts the deal. Ready flags play no part here.
            if (auto it = autoStart.find(t.zone); it != autoStart.end()) {
                // Tables of scripted players only stay as the lobby lists them.
                if (t.seats.size() < 2 || !t.hasAccount()) t.startableSince = -1;
                else if (t.startableSince < 0) t.startableSince = now;
                else if (now - t.startableSince >= it->second) start(t);
                continue;
            }
            // A scripted host deals for a player who sat down with it, or on a table listed as playing.
            const LiveSeat* host = t.seatOf(t.hostId);
            // A table whose host is an account waits for his start request. If somebody withdraws
            // ready or a new unready player sits down, the mark is cleared and the pause begins
            // again.
            if (!host || !host->scripted || !startable(t) || !(t.keepsPlaying || t.hasAccount())) {
                t.startableSince = -1;
            } else if (t.startableSince < 0) {
                t.startableSince = now;
            } else if (now - t.startableSince >= RoundDriver::kScriptedThinkMillis) {
                start(t);
            }
        }
        // Last, because it can erase tables that the loop above was still referring to.
        sweep();
    }
};

namespace {

using State = TableReplies::State;

// Who may ask: anybody at the table, a seated player, or the host.
enum class Need { Watcher, Seat, Host };

// Reads the table id a request starts with and finds the sender there; refuses it otherwise.
bool tableFromRequest(State& state, GameSession& session, GMJsonMessageData& fields, const char* command,
                      Live*& table, LiveSeat*& seat, Need need = Need::Seat)
{
    // The table id is the next unread field, so a handler must first consume whatever comes before
    // it. On false the refusal has been sent and the handler just returns. On true with
    // Need::Watcher the seat may be null.
    table = state.find(fields.readDouble());
    const char* refusal = nullptr;
    seat = table ? table->seatOf(session) : nullptr;
    if (!table) refusal = TableReplies::kNoSuchTable;
    else if (!seat && (need != Need::Watcher || !table->watches(session))) refusal = TableReplies::kNotAtTable;
    else if (need == Need::Host && seat->userId != table->hostId) refusal = TableReplies::kNotHost;
    if (refusal) State::refuse(session, command, refusal);
    return !refusal;
}

void onEnterZone(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    const int zoneId = fields.readInt();
    // Read and dropped, to move on to the bet in the third field.
    fields.readInt();
    const double bet = fields.readDouble();
    const LobbyReplies::Zone* zone = state.zone(zoneId);
    if (!zone) return State::send(session, LobbyReplies::enterZoneReply(nullptr, bet));
    state.players->setZone(session, zoneId);
    // A copy taken now, so the lobby sees present seats and money rather than the scenario's. It
    // has to live until the reply is built, as the call receives a pointer to it.
    const LobbyReplies::Zone live = state.liveZone(*zone);
    State::send(session, LobbyReplies::enterZoneReply(&live, bet));
}

// Quick play: the first table with a free seat in the cheapest room the player can pay for, or
// a new table in that room when every table there is full.
void onQuickPlay(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    const LobbyReplies::Zone* zone = state.zone(fields.readInt());
    if (!zone) return State::refuse(session, CMD_QUICK_PLAY, LobbyReplies::kZoneClosed);
    auto account = state.accountOf(session);
    if (!account) return State::refuse(session, CMD_QUICK_PLAY, LobbyReplies::kNotLoggedIn);
    state.players->setZone(session, zone->id);
    const double balance = Players::balanceOf(*account, state.players->get(session));
    // The room count serves as "none found". With rooms at 500, 100 and 1000 and a balance of 300,
    // the second room is chosen; with a balance of 50 none is and the request is refused.
    size_t cheapest = zone->rooms.size();
    for (size_t r = 0; r < zone->rooms.size(); ++r)
        if (zone->rooms[r].bet <= balance && (cheapest == zone->rooms.size() || zone->rooms[r].bet < zone->rooms[cheapest].bet))
            cheapest = r;
    if (cheapest == zone->rooms.size()) return State::refuse(session, CMD_QUICK_PLAY, LobbyReplies::kNotEnoughMoney);
    // A table where the account already holds a seat is passed over, so quick play never gives it
    // two seats at one table.
    for (auto& t : state.tables)
        if (t->zone == zone->id && t->room == cheapest && t->free() && !t->seatOf(double(account->userId)))
            return state.join(session, *t, *account, balance);
    state.create(session, *zone, cheapest, zone->rooms[cheapest].bet, *account, balance);
}

void onNewTable(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    // Four fields are required; the fifth, the amount to bring, may be missing.
    if (fields.size() < 4) return State::refuse(session, CMD_ENTER_NEW_TABLE, LobbyReplies::kBadRequest);
    fields.readInt();  // the table number the lobby shows (0 for a new table)
    fields.readInt();
    const double bet = fields.readDouble();
    const int roomType = fields.readInt();
    const double brought = fields.readDouble();  // absent: the whole balance
    auto account = state.accountOf(session);
    if (!account) return State::refuse(session, CMD_ENTER_NEW_TABLE, LobbyReplies::kNotLoggedIn);
    const LobbyReplies::Zone* zone = state.zone(state.players->get(session).zone);
    if (!zone) return State::refuse(session, CMD_ENTER_NEW_TABLE, LobbyReplies::kZoneClosed);
    // Both the type and the exact bet must match a room of the zone the player last entered, so a
    // client cannot open a table at a bet the zone does not offer.
    auto room = std::find_if(zone->rooms.begin(), zone->rooms.end(),
                             [&](const LobbyReplies::Room& r) { return r.type == roomType && r.bet == bet; });
    if (room == zone->rooms.end()) return State::refuse(session, CMD_ENTER_NEW_TABLE, LobbyReplies::kNoRoom);
    const double balance = Players::balanceOf(*account, state.players->get(session));
    if (balance < bet || brought > balance)
        return State::refuse(session, CMD_ENTER_NEW_TABLE, LobbyReplies::kNotEnoughMoney);
    // Without an amount the whole balance is brought. An amount above the balance has been refused
    // just before, so the seat never starts with more than the player owns.
    state.create(session, *zone, size_t(room - zone->rooms.begin()), bet, *account, brought > 0 ? brought : balance);
}

// The account's seat at the table takes this connection: its old one is gone (or going), and
// this one plays on in the seat, and stays when the deal ends.
void takeSeatOver(State& state, GameSession& session, Live& t, LiveSeat& s)
{
    if (s.session.lock().get() != &session) {
        // tick sets the leaving flag for a dropped player, and his return cancels it. When the old
        // connection is still open, the flag can only be the player's own request, so it is kept.
        if (s.session.expired()) s.leaving = false;
        // This connection may have been watching here or elsewhere. It is taken off all watcher
        // lists so that it does not receive the table's texts twice.
        for (auto& other : state.tables)
            std::erase_if(other->watchers, [&](auto& w) { return w.lock().get() == &session; });
        s.session = session.weak_from_this();
    }
    state.players->setZone(session, t.zone);
}

// "121007" enters a table (seated when a seat is free, else watching) and brings the snapshot
// under "1105". "1105" does the same from outside; from a watcher at the table it takes a seat.
// An account that holds a seat there from another connection (a drop mid-deal, then the token
// login that named the table) gets that seat back, never a second one.
void onJoinTable(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    const double tableId = fields.readDouble();
    const double brought = fields.readDouble();
    auto account = state.accountOf(session);
    if (!account) return State::refuse(session, CMD_SIT_DOWN, LobbyReplies::kNotLoggedIn);
    Live* t = state.find(tableId);
    if (!t) return State::refuse(session, CMD_SIT_DOWN, TableReplies::kNoSuchTable);
    // Checked before the balance: the seat and its money are already his, and a loss since then
    // must not keep him from coming back.
    if (LiveSeat* held = t->seatOf(double(account->userId)); held && held->session.lock().get() != &session) {
        takeSeatOver(state, session, *t, *held);
        return state.sendSnapshot(session, *t);
    }
    const double balance = Players::balanceOf(*account, state.players->get(session));
    if (balance < t->bet || brought > balance) return State::refuse(session, CMD_SIT_DOWN, LobbyReplies::kNotEnoughMoney);
    const double money = brought > 0 ? brought : balance;
    // Asking again from the seat he already has only repeats the snapshot; joining again would
    // make him leave his own table first.
    if (t->seatOf(session)) return state.sendSnapshot(session, *t);
    if (request.command == CMD_ENTER_TABLE && state.watchFirst.count(t->zone)) {
        // Such a table is watched first; a sit-down with the amount brought takes the seat.
        state.leaveAll(session);
        state.players->setZone(session, t->zone);
        t->watchers.push_back(session.weak_from_this());
        return state.sendSnapshot(session, *t);
    }
    if (request.command == CMD_SIT_DOWN && t->watches(session)) {
        if (!t->free()) return State::refuse(session, CMD_SIT_DOWN, TableReplies::kTableFull);
        // He moves from the watchers to the seats without leaving the table, so he is not sent a
        // second snapshot.
        std::erase_if(t->watchers, [&](auto& w) { return w.lock().get() == &session; });
        LiveSeat s = state.accountSeat(session, *account, money, t->playing());
        t->seats.push_back(s);
        if (!(t->hostId > 0)) t->hostId = s.userId;
        // Nobody is left out here, unlike in join: without a snapshot, this text is how the new
        // player learns of his own seat.
        state.toTable(*t, State::sitDownText(s));
        return state.triggerCues(*t, "join");
    }
    state.join(session, *t, *account, money);
}

// An invitation taken: "1102" names the table among its two ids.
void onAcceptInvite(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    // The two ids are tried in turn, and the second counts only when no table has the first.
    const double first = fields.readDouble();
    fields.readBool();
    const double second = fields.readDouble();
    auto account = state.accountOf(session);
    if (!account) return State::refuse(session, CMD_ACCEPT_INVITE, LobbyReplies::kNotLoggedIn);
    Live* t = state.find(first);
    if (!t) t = state.find(second);
    if (!t) return State::refuse(session, CMD_ACCEPT_INVITE, TableReplies::kNoSuchTable);
    const double balance = Players::balanceOf(*account, state.players->get(session));
    if (balance < t->bet) return State::refuse(session, CMD_ACCEPT_INVITE, LobbyReplies::kNotEnoughMoney);
    // The whole balance is brought, as the request carries no amount. When the table has filled up
    // in the meantime, join makes the player a watcher.
    state.join(session, *t, *account, balance);
}

void onReady(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    Live* t = nullptr;
    LiveSeat* s = nullptr;
    if (!tableFromRequest(state, session, fields, CMD_READY, t, s)) return;
    // Ready flags concern the next deal; during this one they are refused, for players who are
    // sitting it out as well.
    if (t->round) return State::refuse(session, CMD_READY, TableReplies::kPlaying);
    state.setReady(*t, *s, fields.readBool());
}

void onStart(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    Live* t = nullptr;
    LiveSeat* s = nullptr;
    if (!tableFromRequest(state, session, fields, CMD_START_GAME, t, s, Need::Host)) return;
    // From here the refusals go from the general to the particular: a deal is running, the zone
    // has no game, the others are not ready. start relies on these checks and does not repeat
    // them.
    if (t->playing()) return State::refuse(session, CMD_START_GAME, TableReplies::kPlaying);
    if (!state.driver.hasGame(t->zone)) return State::refuse(session, CMD_START_GAME, TableReplies::kNoGame);
    if (!State::startable(*t)) return State::refuse(session, CMD_START_GAME, TableReplies::kNotReady);
    state.start(*t);
}

// "1104": the zone, the table, then the game's own fields.
void onPlay(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    fields.readInt();
    Live* t = nullptr;
    LiveSeat* s = nullptr;
    if (!tableFromRequest(state, session, fields, CMD_PLAY_CARDS, t, s)) return;
    // A waiting player must be stopped here, since the round has never heard of him.
    if (!t->round || s->waiting) return State::refuse(session, CMD_PLAY_CARDS, TableReplies::kNotPlaying);
    if (t->round->turn() != s->userId) return State::refuse(session, CMD_PLAY_CARDS, TableReplies::kNotYourTurn);
    // The round reads the remaining fields and judges the move. A refusal goes back to the sender
    // alone, and only an accepted move is sent out and timed.
    RoundGame::Move move = t->round->play(s->userId, fields);
    if (!move.ok) return State::refuse(session, CMD_PLAY_CARDS, move.refusal);
    state.applyMove(*t, move, s->userId);
}

// A game's own request on the player's turn: the table id, then the game's fields.
void onRoundRequest(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    Live* t = nullptr;
    LiveSeat* s = nullptr;
    // Points into the request, which outlives the handler, so the same command can head the
    // refusals as well as reach the round.
    const char* command = request.command.c_str();
    if (!tableFromRequest(state, session, fields, command, t, s)) return;
    if (!t->round || s->waiting) return State::refuse(session, command, TableReplies::kNotPlaying);
    if (t->round->turn() != s->userId) return State::refuse(session, command, TableReplies::kNotYourTurn);
    RoundGame::Move move = t->round->request(request.command, s->userId, fields);
    if (!move.ok) return State::refuse(session, command, move.refusal);
    state.applyMove(*t, move, s->userId);
}

// "3", a rejoin: the account's seat at the table takes this connection, and the table comes back
// in the zone's rejoin form (the newcomer's snapshot where the zone has none).
void onRejoin(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    // Three fields are dropped to reach the table id in fourth place. The reads still have to be
    // made, because each moves the reader on by one.
    fields.readInt();
    fields.readUTF();
    fields.readDouble();
    const double tableId = fields.readDouble();
    auto account = state.accountOf(session);
    if (!account) return State::refuse(session, CMD_RECONNECT_TABLE, LobbyReplies::kNotLoggedIn);
    Live* t = state.find(tableId);
    // Looked up by account, as the connection is new and holds no seat of its own yet.
    LiveSeat* s = t ? t->seatOf(double(account->userId)) : nullptr;
    if (!s) return State::refuse(session, CMD_RECONNECT_TABLE, TableReplies::kNotAtTable);
    takeSeatOver(state, session, *t, *s);
    auto form = state.rejoinForms.find(t->zone);
    if (form == state.rejoinForms.end() || !form->second) return state.sendSnapshot(session, *t);
    // Uses the seat's money type rather than the new connection's setting, because the running
    // deal is settled in the former.
    State::send(session, GameFrame::reply(CMD_RECONNECT_TABLE, 1,
                                          {form->second(state.view(*t, s->real), s->userId)}));
}

// "1103": during a deal a player in it registers (or cancels) the leave; otherwise the player
// leaves at once and everybody learns the new host.
void onLeave(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    Live* t = nullptr;
    LiveSeat* s = nullptr;
    if (!tableFromRequest(state, session, fields, CMD_LEAVE_TABLE, t, s, Need::Watcher)) return;
    // A watcher just goes. Only he gets an answer, since the others were not told of him when he
    // came.
    if (!s) {
        std::erase_if(t->watchers, [&](auto& w) { return w.lock().get() == &session; });
        const double me = double(session.getUserId());
        return State::send(session, GameFrame::reply(CMD_LEAVE_TABLE, 1, {whole(me), whole(t->hostId), "0", "0"}));
    }
    if (t->round && !s->waiting) {
        // The same request registers the leave and takes it back: the first answer carries "1",
        // the next "2". Only the sender is told; finish takes him off when the deal ends.
        s->leaving = !s->leaving;
        State::send(session, GameFrame::reply(CMD_LEAVE_TABLE, 1,
                                              {whole(s->userId), whole(t->hostId), s->leaving ? "1" : "2", "0"}));
        return;
    }
    state.removeSeat(*t, s->userId);
}

// "121010": a seated player brings more of his balance to the table, between his deals; everybody
// at the table learns his new money.
void onBringMoney(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    Live* t = nullptr;
    LiveSeat* s = nullptr;
    if (!tableFromRequest(state, session, fields, CMD_BRING_MONEY, t, s)) return;
    const double amount = fields.readDouble();
    auto account = state.accountOf(session);
    if (!account) return State::refuse(session, CMD_BRING_MONEY, LobbyReplies::kNotLoggedIn);
    // Money is frozen for players in the deal, whose round was begun with the amount they had
    // then. A waiting player may still add to his.
    if (t->round && !s->waiting) return State::refuse(session, CMD_BRING_MONEY, TableReplies::kPlaying);
    const double balance = Players::balanceOf(*account, state.players->get(session));
    // The account is not debited when money is brought, so the total at the table is what must fit
    // the balance: with 3000 at the table and a balance of 10000, up to 7000 can be added.
    if (!(amount > 0) || s->money + amount > balance)
        return State::refuse(session, CMD_BRING_MONEY, LobbyReplies::kNotEnoughMoney);
    s->money += amount;
    state.toTable(*t, GameFrame::reply(CMD_BRING_MONEY, 1, {whole(s->userId), whole(s->money)}));
}

// A game's own request that onRoundRequest cannot take: fields before the table id (a bet: zone,
// table, amount), or from anybody in the deal whoever's turn it is (a card turned up). The game
// sees the fields after the table id, as with onRoundRequest.
void onDealRequest(State& state, GameSession& session, const ReceivedPacket& request, int fieldsBeforeTable,
                   bool onTurnOnly)
{
    GMJsonMessageData fields(request.fields);
    // Skips the leading fields as text, whatever they hold. For a request of zone, table and
    // amount the count is 1, and the round then reads the amount.
    for (int i = 0; i < fieldsBeforeTable; ++i) fields.readUTF();
    Live* t = nullptr;
    LiveSeat* s = nullptr;
    const char* command = request.command.c_str();
    if (!tableFromRequest(state, session, fields, command, t, s)) return;
    if (!t->round || s->waiting) return State::refuse(session, command, TableReplies::kNotPlaying);
    // Taken before the request is carried out, because that may pass the turn on and applyMove has
    // to compare the two.
    const double turn = t->round->turn();
    // Even a command bound to the turn gets through when the round allows it at any time, so a
    // game can decide this by its present phase.
    if (onTurnOnly && turn != s->userId && !t->round->anyTime(request.command))
        return State::refuse(session, command, TableReplies::kNotYourTurn);
    RoundGame::Move move = t->round->request(request.command, s->userId, fields);
    if (!move.ok) return State::refuse(session, command, move.refusal);
    state.applyMove(*t, move, turn);
}

void onChat(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    Live* t = nullptr;
    LiveSeat* s = nullptr;
    if (!tableFromRequest(state, session, fields, CMD_CHAT, t, s)) return;
    const std::string text = fields.readUTF();
    // The limit is in bytes, so a text with accented letters in UTF-8 reaches it with fewer than
    // 500 letters.
    if (text.empty() || text.size() > 500) return State::refuse(session, CMD_CHAT, LobbyReplies::kBadRequest);
    state.chat(*t, *s, text);
}

// The players free to invite: connections that asked something of the tables and sit nowhere,
// and the scripted free players not seated anywhere.
void onFreePlayers(State& state, GameSession& session, const ReceivedPacket&)
{
    if (!state.accountOf(session)) return State::refuse(session, CMD_LIST_USER_FREE, LobbyReplies::kNotLoggedIn);
    std::vector<std::string> records;
    for (const auto& w : state.known) {
        auto other = w.lock();
        // The asker is left out, and so is anybody at a table, watchers included.
        if (!other || other.get() == &session || state.tableOf(*other)) continue;
        auto account = state.accountOf(*other);
        if (!account) continue;
        records.push_back(joined({std::to_string(account->userId), LobbyReplies::shownName(*account),
                                  whole(Players::balanceOf(*account, state.players->get(*other)))},
                                 SEPERATOR_ELEMENT));
    }
    for (const FreePlayer& p : kFreePlayers) {
        bool seated = false;
        // Checks all tables, as a scripted free player can be seated at one of them by an
        // invitation.
        for (auto& t : state.tables) seated = seated || t->seatOf(p.userId);
        if (!seated) records.push_back(joined({whole(p.userId), p.name, whole(p.money)}, SEPERATOR_ELEMENT));
    }
    State::send(session, GameFrame::reply(CMD_LIST_USER_FREE, 1, {joined(records, SEPERATOR_ARRAY)}));
}

// "1101": a free connection gets the invitation; a scripted free player sits down at once.
void onInvite(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    Live* t = nullptr;
    LiveSeat* s = nullptr;
    if (!tableFromRequest(state, session, fields, CMD_INVITE, t, s)) return;
    const double invited = fields.readDouble();
    for (const FreePlayer& p : kFreePlayers) {
        if (p.userId != invited) continue;
        // Must come before seating him: his id is fixed, and a second seat under it would make him
        // appear at two tables.
        for (auto& other : state.tables)
            if (other->seatOf(p.userId)) return State::refuse(session, CMD_INVITE, TableReplies::kNoSuchPlayer);
        if (!t->free()) return State::refuse(session, CMD_INVITE, TableReplies::kTableFull);
        state.seatScripted(*t, p.name, p.money, p.userId);
        return;
    }
    for (const auto& w : state.known) {
        auto other = w.lock();
        // The connection must be logged in under the invited id and be at no table. The invitation
        // seats nobody; the player answers it with a request of his own.
        if (!other || other->getUserId() <= 0 || double(other->getUserId()) != invited || state.tableOf(*other))
            continue;
        State::send(*other, GameFrame::reply(CMD_INVITE, 1, {whole(t->id), whole(s->userId), "0", s->name,
                                                             whole(t->bet), "", std::to_string(t->zone)}));
        return;
    }
    State::refuse(session, CMD_INVITE, TableReplies::kNoSuchPlayer);
}

// "1242": the host's table settings, between deals: the player count (2 up to the zone's seats,
// never below the players seated), the bet (0 keeps it) and whether card counts show.
void onSettings(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    Live* t = nullptr;
    LiveSeat* s = nullptr;
    if (!tableFromRequest(state, session, fields, CMD_TABLE_SETTINGS, t, s, Need::Host)) return;
    if (t->playing()) return State::refuse(session, CMD_TABLE_SETTINGS, TableReplies::kPlaying);
    const int count = fields.readInt();
    const double bet = fields.readDouble();
    // In a zone of 4 seats with 3 players seated, 3 and 4 are accepted and 2 is refused. The bet
    // may not exceed what the host has at the table; the other players' money is not looked at.
    if (count < 2 || count > t->zoneSeats || count < int(t->seats.size()) || bet < 0 || bet > s->money)
        return State::refuse(session, CMD_TABLE_SETTINGS, TableReplies::kBadSetting);
    auto form = state.settingsForms.find(t->zone);
    // A zone's own form is used only when it can both read and write, so request and reply always
    // follow the same layout.
    const bool own = form != state.settingsForms.end() && form->second.read && form->second.reply;
    // A copy for the form to write into. Only the two options are taken back from it below;
    // whatever else a form changes in it has no effect on the table.
    TableReplies::Table settings = state.view(*t);
    if (own) form->second.read(fields, settings);
    else if (fields.size() > 3) settings.showCardCount = fields.readBool();
    t->maxPlayers = count;
    if (bet > 0) t->bet = bet;
    t->showCardCount = settings.showCardCount;
    t->taiGui = settings.taiGui;
    // The terms have changed, so the players must say ready again before the host can start.
    for (LiveSeat& seat : t->seats) seat.ready = false;
    // A second view, because the first was taken before the changes and would report the old bet
    // and seat count.
    const TableReplies::Table changed = state.view(*t);
    const std::vector<std::string> reply =
        own ? form->second.reply(changed)
            : std::vector<std::string>{whole(t->bet), std::to_string(t->maxPlayers), flag(t->showCardCount)};
    state.toTable(*t, GameFrame::reply(CMD_TABLE_SETTINGS, 1, reply));
}

// "1117": the host removes a player who is not in a running deal; everybody at the table (the
// kicked player too) gets "1116".
void onKick(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    Live* t = nullptr;
    LiveSeat* s = nullptr;
    if (!tableFromRequest(state, session, fields, CMD_KICK_USER, t, s, Need::Host)) return;
    LiveSeat* target = t->seatOf(fields.readDouble());
    // The host cannot remove himself this way; he leaves by the ordinary request, which also names
    // a new host.
    if (!target || target == s) return State::refuse(session, CMD_KICK_USER, TableReplies::kNoSuchPlayer);
    if (t->round && !target->waiting) return State::refuse(session, CMD_KICK_USER, TableReplies::kPlaying);
    state.kick(*t, target->userId);
}

// The banker's role for sale between hands: "50003" from the host offers it to the table (a
// scripted player buys at once); "50004" names the seller and the buyer and hands the role over.
void onHostSale(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    Live* t = nullptr;
    LiveSeat* s = nullptr;
    const char* command = request.command.c_str();
    if (!tableFromRequest(state, session, fields, command, t, s)) return;
    if (t->round) return State::refuse(session, command, TableReplies::kPlaying);
    auto handOver = [&](LiveSeat& buyer) {
        // The seller's id and seat are read before the role moves, as the message names both sides
        // with their money. No money changes hands here.
        const double seller = t->hostId;
        const LiveSeat* old = t->seatOf(seller);
        t->hostId = buyer.userId;
        state.toTable(*t, GameFrame::reply(CMD_BACAY_BUY_BANK, 1, {"0", whole(seller), whole(buyer.userId),
                                                                    whole(old ? old->money : 0), whole(buyer.money)}));
    };
    if (request.command == CMD_BACAY_SELL_BANK) {
        if (s->userId != t->hostId) return State::refuse(session, command, TableReplies::kNotHost);
        // The first scripted player with at least 20 bets buys at once: with a bet of 500 he needs
        // 10000. Otherwise the offer goes to the others and waits for one of them to buy.
        for (LiveSeat& other : t->seats)
            if (other.scripted && other.userId != s->userId && other.money >= 20 * t->bet) return handOver(other);
        state.toTable(*t, GameFrame::reply(CMD_BACAY_SELL_BANK, 1, {"0", whole(s->userId)}), &session);
        return;
    }
    const double seller = fields.readDouble();
    // The named seller must still be the host, so a late answer to an old offer fails once the
    // role has moved on. The host cannot buy from himself.
    if (seller != t->hostId || seller == s->userId) return State::refuse(session, command, TableReplies::kNoSuchPlayer);
    handOver(*s);
}

// "106": the seconds the player has counted in deals (0 asks for the state): answered with the
// count and the next step. A count above the time the server saw the player in deals is refused.
void onCommitTime(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    fields.readInt();
    const int seconds = fields.readInt();
    auto account = state.accountOf(session);
    if (!account) return State::refuse(session, CMD_COMMIT_TIME_IN_GAME, LobbyReplies::kNotLoggedIn);
    const double id = double(account->userId);
    // The slack allows for the client's clock running a little ahead of the server's count.
    // Anything beyond it is refused before it can be stored.
    if (seconds < 0 || seconds > state.secondsPlayed(id) + TableReplies::kTimeSlackSeconds)
        return State::refuse(session, CMD_COMMIT_TIME_IN_GAME, TableReplies::kTimeTooLong);
    State::PlayTime& time = state.playTime[id];
    // The count never goes back, so a request with 0 changes nothing and simply reads the state.
    time.committed = std::max(time.committed, seconds);
    State::send(session, GameFrame::reply(CMD_COMMIT_TIME_IN_GAME, 1, {std::to_string(time.committed),
                                                                       std::to_string(state.nextStep(time))}));
}

// "107": the reward of a step the player has played up to: the step, what it paid and the next
// step. A step not reached, not a step, or paid already is refused.
void onConfirmTime(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    fields.readInt();
    const int target = fields.readInt();
    auto account = state.accountOf(session);
    if (!account) return State::refuse(session, CMD_CONFIRM_TIME_IN_GAME, LobbyReplies::kNotLoggedIn);
    const double id = double(account->userId);
    State::PlayTime& time = state.playTime[id];
    const bool isStep = std::find(std::begin(TableReplies::kTimeSteps), std::end(TableReplies::kTimeSteps), target) !=
                        std::end(TableReplies::kTimeSteps);
    // A refusal carries the seconds the server counted, from which the table counts again.
    const int played = state.secondsPlayed(id);
    // The time is checked against the server's own count, not against what the client committed. A
    // step confirmed earlier is refused as well, whether or not it has been claimed.
    if (!isStep || time.paid.count(target) || time.confirmed.count(target) ||
        target > played + TableReplies::kTimeSlackSeconds)
        return State::refuse(session, CMD_CONFIRM_TIME_IN_GAME, std::to_string(played));
    // Confirmed, the reward waits for its claim ("104"), which pays it.
    time.confirmed.insert(target);
    // Raised to the step, so that nextStep looks beyond it even when the client never committed
    // that many seconds.
    time.committed = std::max(time.committed, target);
    State::send(session, GameFrame::reply(CMD_CONFIRM_TIME_IN_GAME, 1,
                                          {std::to_string(target), whole(TableReplies::kStepReward),
                                           std::to_string(state.nextStep(time))}));
}

// "105": the table rewards of the zone: the confirmed steps waiting for their claim and the
// running step.
void onTimeRewards(State& state, GameSession& session, const ReceivedPacket&)
{
    auto account = state.accountOf(session);
    if (!account) return State::refuse(session, CMD_IN_GAME_EVENT_LIST, LobbyReplies::kNotLoggedIn);
    State::PlayTime& time = state.playTime[double(account->userId)];
    std::vector<std::string> rewards;
    // Confirmed steps are written as complete, with the step itself as the count; the set lists
    // them in ascending order.
    for (int step : time.confirmed) rewards.push_back(State::timeReward(step, step, 0));
    if (const int next = state.nextStep(time)) rewards.push_back(State::timeReward(next, time.committed, -1));
    State::send(session, GameFrame::reply(CMD_IN_GAME_EVENT_LIST, 1, {joined(rewards, SEPERATOR_ARRAY)}));
}

// "111": the zone's jackpot, a little higher at every ask.
void onZoneJackpot(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    const int zone = fields.readInt();
    if (!state.zone(zone)) return State::refuse(session, CMD_ZONE_JACKPOT, LobbyReplies::kZoneClosed);
    double& pot = state.potValues[zone];
    // The first ask starts from 0 and gives the base value, or the rise if that were larger; each
    // later ask adds one rise. The lower bound also holds when jackpotWin touched the pot first.
    pot = std::max(LobbyReplies::kPotValue, pot + TableReplies::kPotRise);
    State::send(session, GameFrame::reply(CMD_ZONE_JACKPOT, 1, {whole(pot)}));
}

// "20170505": a tester's four hands of 13 for the table's next deal ("v-s" cards); the server
// decides who may, and the hands must be 52 different cards.
void onSetCards(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    const double tableId = fields.readDouble();
    fields.readInt();
    auto account = state.accountOf(session);
    if (!account) return State::refuse(session, CMD_SET_CARDS, LobbyReplies::kNotLoggedIn);
    if (!state.testers.count(account->username)) return State::refuse(session, CMD_SET_CARDS, TableReplies::kNotTester);
    Live* t = state.find(tableId);
    // Being a tester is not enough: the sender must sit at the table whose cards he sets.
    if (!t || !t->seatOf(session)) return State::refuse(session, CMD_SET_CARDS, TableReplies::kNotAtTable);
    std::vector<std::vector<int>> hands;
    std::set<int> seen;
    // The cards are numbered 1 to 52, so four hands of 13 without a repeat are the whole deck.
    // Nothing is handed to the driver until all four have passed, so a bad fourth hand leaves no
    // partial setting.
    for (int h = 0; h < 4; ++h) {
        auto hand = TableReplies::readDebugHand(fields.readUTF());
        if (!hand || hand->size() != 13) return State::refuse(session, CMD_SET_CARDS, TableReplies::kBadHands);
        for (int card : *hand)
            if (!seen.insert(card).second) return State::refuse(session, CMD_SET_CARDS, TableReplies::kBadHands);
        hands.push_back(std::move(*hand));
    }
    state.driver.setNextHands(t->id, std::move(hands));
    State::send(session, GameFrame::reply(CMD_SET_CARDS, 1, {}));
}

using RequestHandler = void (*)(State&, GameSession&, const ReceivedPacket&);

// A request handler under the tables' lock, after what is due has run.
GameServer::Handler bound(std::shared_ptr<State> state, RequestHandler handler)
{
    // The lock spans the whole request, so handlers never see each other's half-done changes. tick
    // comes first so that a turn that ran out before the request is played out before the request
    // is judged; sweep comes last, when the handler has finished with its table pointers.
    return [state, handler](GameSession& session, const ReceivedPacket& request) {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->tick();
        state->remember(session);
        handler(*state, session, request);
        state->sweep();
    };
}

}  // namespace

std::optional<std::vector<int>> TableReplies::readDebugHand(const std::string& text)
{
    // Turns "value-suit" into a number from 1 to 52, 13 to a suit: "1-1" is 1, "11-2" is 13 + 11 =
    // 24 and "13-4" is 52. One bad card spoils the whole hand; an empty text is an empty hand, not
    // an error.
    std::vector<int> cards;
    if (text.empty()) return cards;
    for (const std::string& card : GMJsonMessageData::split(text, ',')) {
        const size_t dash = card.find('-');
        // Needs at least one character on each side of the dash, so that neither conversion below
        // is given an empty text, on which stoi throws.
        if (dash == std::string::npos || dash == 0 || dash + 1 >= card.size()) return std::nullopt;
        const std::string value = card.substr(0, dash), suit = card.substr(dash + 1);
        const bool digits = std::all_of(value.begin(), value.end(), ::isdigit) && std::all_of(suit.begin(), suit.end(), ::isdigit);
        // The length limits keep the numbers small enough for stoi, and the digit test rules out a
        // sign or a second dash.
        if (!digits || value.size() > 2 || suit.size() > 1) return std::nullopt;
        const int v = std::stoi(value), s = std::stoi(suit);
        if (v < 1 || v > 13 || s < 1 || s > 4) return std::nullopt;
        cards.push_back((s - 1) * 13 + v);
    }
    return cards;
}

std::set<std::string> TableReplies::testersOf(const std::string& seedJson)
{
    return seedAccountsMarked(seedJson, "tester");
}

std::optional<double> TableReplies::claimTimeReward(GameSession& session, const std::string& id)
{
    // Takes the lock itself, as it is called from outside the table handlers. The id is checked to
    // be at most six digits before the conversion, so stoi can neither fail nor overflow.
    std::lock_guard<std::mutex> lock(mState->mutex);
    auto account = mState->accountOf(session);
    if (!account || id.empty() || id.size() > 6 || id.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    State::PlayTime& time = mState->playTime[double(account->userId)];
    const int step = std::stoi(id);
    if (!time.confirmed.count(step)) return std::nullopt;
    // The step changes sets before the money is booked, so a second claim for it finds nothing
    // confirmed and pays nothing.
    time.confirmed.erase(step);
    time.paid.insert(step);
    mState->store->addMoney(account->userId, kStepReward, 0);
    // The next step starts running: the panel hands it to the table.
    if (const int next = mState->nextStep(time))
        State::send(session, GameFrame::reply(CMD_IN_GAME_EVENT_INSERT, 1, {State::timeReward(next, time.committed, -1)}));
    return kStepReward;
}

void TableReplies::setTesters(std::set<std::string> usernames)
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->testers = std::move(usernames);
}

std::string TableReplies::tienLenSnapshot(const Table& table)
{
    // Three blocks: the table, the seats and a closing "0". The table block has 8 fields, or 11
    // while a deal runs. A seat record has 7, or 8 with the card count, so a reader must look at
    // the waiting flag to know the length.
    std::vector<std::string> head = {whole(table.id), whole(table.bet), flag(table.playing),
                                     std::to_string(table.maxPlayers), "", std::to_string(table.number),
                                     flag(table.realMoney), flag(table.showCardCount)};
    if (table.playing) {
        // A running deal: an unused int, whose turn it is and the cards last played.
        head.push_back("0");
        head.push_back(whole(table.turn));
        head.push_back(table.lastCards);
    }
    std::vector<std::string> records;
    for (const Seat& s : table.seats) {
        std::vector<std::string> record = {whole(s.userId), s.name, s.avatar, whole(s.money), flag(s.ready),
                                           flag(s.waiting), "0"};
        if (!s.waiting) record.push_back(std::to_string(s.cardsLeft));  // a waiting player has no cards
        records.push_back(joined(record, SEPERATOR_ELEMENT));
    }
    return joined(head, SEPERATOR_ELEMENT) + SEPERATOR_DIFF_ARRAY + joined(records, SEPERATOR_ARRAY) +
           SEPERATOR_DIFF_ARRAY + "0";
}

std::string TableReplies::defaultCueFile() { return GC_LOCALSERVER_DATA "/table_cues.txt"; }

std::optional<std::vector<TableReplies::Cue>> TableReplies::parseCues(const std::string& text, std::string* error)
{
    // A line such as "join 0 500 sit binh 20000" gives a cue for any zone, 500 ms after someone
    // sits down, with "binh 20000" as argument. One bad line rejects the whole text, so a script
    // is never played in part.
    std::vector<Cue> cues;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so the number in the error is the line as an editor
        // shows it.
        ++number;
        // Everything from the first # on is cut, so a chat text cannot contain that sign.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        Cue cue;
        std::string after;
        if (!(in >> cue.when)) continue;  // blank or comment
        in >> cue.zone >> after >> cue.action;
        // Takes the rest of the line with its inner spaces, so a chat cue can be a whole sentence.
        std::getline(in >> std::ws, cue.argument);
        char* end = nullptr;
        // The delay is read as text first, so that the end pointer shows leftovers: "500x" stops
        // at the x and is refused below.
        cue.afterMillis = std::strtoll(after.c_str(), &end, 10);
        const bool known = cue.action == "sit" || cue.action == "ready" || cue.action == "chat" ||
                           cue.action == "leave" || cue.action == "jackpot" || cue.action == "kick";
        if ((cue.when != "join" && cue.when != "end") || !in.eof() || cue.zone < 0 || after.empty() || *end ||
            cue.afterMillis < 0 || !known || (cue.action == "chat" && cue.argument.empty())) {
            if (error) *error = "line " + std::to_string(number) + ": want \"join|end zone after_ms sit|ready|chat|leave|kick|jackpot [argument]\"";
            return std::nullopt;
        }
        cues.push_back(std::move(cue));
    }
    return cues;
}

std::optional<std::vector<TableReplies::Cue>> TableReplies::readCues(const std::string& path, std::string* error)
{
    return readScenarioFile(path, error, [](const std::string& text, std::string* why) { return parseCues(text, why); });
}

std::unique_ptr<TableReplies> TableReplies::install(GameServer& server, AccountStore& store,
                                                    std::shared_ptr<LobbyReplies::Players> players,
                                                    const std::string& scenarioFile, const std::string& cueFile)
{
    // Shared by the handlers registered below and by the object returned, so a handler still held
    // by the server keeps the state alive.
    auto state = std::make_shared<State>();
    state->store = &store;
    // Without a shared player list the tables keep one of their own.
    state->players = players ? std::move(players) : std::make_shared<LobbyReplies::Players>();
    std::string error;
    // A scenario that cannot be read is not fatal: the server runs on without tables, and zone
    // requests then find no zone.
    if (auto scenario = LobbyReplies::readScenario(scenarioFile, &error)) state->scenario = std::move(*scenario);
    else eng::log("localserver: table scenario unusable, no tables: %s", error.c_str());
    for (const auto& [id, zone] : state->scenario) {
        for (size_t r = 0; r < zone.rooms.size(); ++r) {
            for (const LobbyReplies::Table& listed : zone.rooms[r].tables) {
                auto t = std::make_unique<Live>();
                t->zone = id;
                t->room = r;
                t->listed = true;
                t->id = listed.id;
                t->number = listed.number;
                t->bet = LobbyReplies::tableBet(listed, zone.rooms[r]);
                t->zoneSeats = zone.seats;
                t->maxPlayers = LobbyReplies::tableSeats(listed, zone);
                // listedPlaying ends with the first deal started here, while keepsPlaying stays,
                // so the scripted players of this table go on dealing afterwards.
                t->listedPlaying = t->keepsPlaying = listed.playing;
                // The listed players become scripted opponents with ids of the table's own.
                for (size_t i = 0; i < listed.players.size() && int(i) < 10; ++i) {
                    const std::string& entry = listed.players[i];
                    const size_t comma = entry.find(',');
                    LiveSeat s;
                    // The same numbering as freeScriptedId uses, so later scripted arrivals get
                    // the ids these players leave free. The loop stops at ten, the number of ids a
                    // table has.
                    s.userId = listed.id * 10 + double(i);
                    // Without a comma, find gives npos and substr takes the whole entry as the
                    // name; the money is then 0.
                    s.name = entry.substr(0, comma);
                    s.avatar = std::to_string(1 + i % 20);
                    s.money = comma == std::string::npos ? 0 : GMJsonMessageData::parseDouble(entry.substr(comma + 1));
                    // At an idle table the listed players are ready from the start, so an account
                    // that sits down has only its own ready to give.
                    s.ready = !listed.playing;
                    s.scripted = true;
                    t->seats.push_back(s);
                }
                if (!t->seats.empty()) t->hostId = t->seats.front().userId;
                state->tables.push_back(std::move(t));
            }
        }
    }
    if (!cueFile.empty()) {
        if (auto cues = readCues(cueFile, &error)) state->cues = std::move(*cues);
        else eng::log("localserver: table cues unusable, none played: %s", error.c_str());
    }

    auto bind = [state](RequestHandler handler) { return bound(state, handler); };
    server.setHandler(CMD_ENTER_ZONE, bind(onEnterZone));
    server.setHandler(CMD_QUICK_PLAY, bind(onQuickPlay));
    server.setHandler(CMD_ENTER_NEW_TABLE, bind(onNewTable));
    // One handler serves this command and the next; it tells them apart by request.command.
    server.setHandler(CMD_SIT_DOWN, bind(onJoinTable));
    server.setHandler(CMD_ENTER_TABLE, bind(onJoinTable));
    server.setHandler(CMD_ACCEPT_INVITE, bind(onAcceptInvite));
    server.setHandler(CMD_READY, bind(onReady));
    server.setHandler(CMD_START_GAME, bind(onStart));
    server.setHandler(CMD_PLAY_CARDS, bind(onPlay));
    server.setHandler(CMD_LEAVE_TABLE, bind(onLeave));
    server.setHandler(CMD_CHAT, bind(onChat));
    server.setHandler(CMD_LIST_USER_FREE, bind(onFreePlayers));
    server.setHandler(CMD_INVITE, bind(onInvite));
    server.setHandler(CMD_TABLE_SETTINGS, bind(onSettings));
    server.setHandler(CMD_KICK_USER, bind(onKick));
    server.setHandler(CMD_COMMIT_TIME_IN_GAME, bind(onCommitTime));
    server.setHandler(CMD_CONFIRM_TIME_IN_GAME, bind(onConfirmTime));
    server.setHandler(CMD_IN_GAME_EVENT_LIST, bind(onTimeRewards));
    server.setHandler(CMD_ZONE_JACKPOT, bind(onZoneJackpot));
    server.setHandler(CMD_SET_CARDS, bind(onSetCards));
    server.setHandler(CMD_BRING_MONEY, bind(onBringMoney));
    server.setHandler(CMD_RECONNECT_TABLE, bind(onRejoin));
    state->server = &server;
    return std::unique_ptr<TableReplies>(new TableReplies(state));
}

TableReplies::TableReplies(std::shared_ptr<State> state) : mState(std::move(state))
{
    // Started in the body, when all members have been set up, because the thread uses them at
    // once.
    mTicker = std::thread([this] { runTicker(); });
}

TableReplies::~TableReplies()
{
    {
        // The flag is set under the ticker's mutex, so the change cannot fall between the thread's
        // check and its wait and go unnoticed. The join keeps the members alive until the thread
        // has ended.
        std::lock_guard<std::mutex> lock(mTickerMutex);
        mStopping = true;
    }
    mTickerWake.notify_all();
    mTicker.join();
}

void TableReplies::runTicker()
{
    std::unique_lock<std::mutex> lock(mTickerMutex);
    // Wakes about every 50 ms, or at once when the object is destroyed. Time limits are therefore
    // met with that coarseness, unless a request runs the due work sooner.
    while (!mTickerWake.wait_for(lock, std::chrono::milliseconds(50), [this] { return mStopping; })) {
        // The ticker's mutex guards only the stop flag and is released while the tables are worked
        // on, so the two mutexes are never held together here.
        lock.unlock();
        tick();
        lock.lock();
    }
}

void TableReplies::tick()
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->tick();
}

double TableReplies::seatOpponent(double tableId, const std::string& name, double money)
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    Live* t = mState->find(tableId);
    // 0 when there is no such table, or when it is full or out of ids.
    return t ? mState->seatScripted(*t, name, money) : 0;
}

bool TableReplies::setOpponentReady(double tableId, double userId, bool ready)
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    Live* t = mState->find(tableId);
    LiveSeat* s = t ? t->seatOf(userId) : nullptr;
    // Refuses seats of accounts, so a caller cannot speak for a connected player, and refuses any
    // change during a deal.
    if (!s || !s->scripted || t->round) return false;
    mState->setReady(*t, *s, ready);
    return true;
}

bool TableReplies::opponentChat(double tableId, double userId, const std::string& text)
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    Live* t = mState->find(tableId);
    LiveSeat* s = t ? t->seatOf(userId) : nullptr;
    if (!s || !s->scripted || text.empty()) return false;
    mState->chat(*t, *s, text);
    return true;
}

bool TableReplies::opponentLeave(double tableId, double userId)
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    Live* t = mState->find(tableId);
    LiveSeat* s = t ? t->seatOf(userId) : nullptr;
    if (!s || !s->scripted) return false;
    if (t->round && !s->waiting) {
        s->leaving = true;  // leaves when the deal ends
        return true;
    }
    mState->removeSeat(*t, userId);
    // No request handler follows to clean up, so the sweep is done here; without it an emptied
    // table would stay until the next tick.
    mState->sweep();
    return true;
}

bool TableReplies::pushJackpotWin(double userId, double amount)
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    return mState->jackpotWin(userId, amount);
}

void TableReplies::setGame(int zone, RoundDriver::GameFactory factory)
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->driver.setGame(zone, std::move(factory));
}

void TableReplies::setAutoStart(int zone, int64_t millis)
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->autoStart[zone] = millis;
}

void TableReplies::setWatchFirst(int zone)
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->watchFirst.insert(zone);
}

void TableReplies::routeToDeal(const std::string& command, int fieldsBeforeTable, bool onTurnOnly)
{
    // Held weakly, so this handler does not extend the life of the state and does nothing once it
    // is gone.
    std::weak_ptr<State> weak = mState;
    if (!mState->server) return;
    mState->server->setHandler(command, [weak, fieldsBeforeTable, onTurnOnly](GameSession& session,
                                                                            const ReceivedPacket& request) {
        // Declared before the lock on purpose of order: locals are destroyed in reverse, so the
        // mutex is released before the state that contains it can go.
        auto state = weak.lock();
        if (!state) return;
        std::lock_guard<std::mutex> lock(state->mutex);
        state->tick();
        state->remember(session);
        onDealRequest(*state, session, request, fieldsBeforeTable, onTurnOnly);
        state->sweep();
    });
}

bool TableReplies::pushRejoin(double userId)
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    auto session = mState->sessionOf(userId);
    Live* t = session ? mState->tableOf(*session) : nullptr;
    // Sent only during a deal dealt here and only in zones with a rejoin form; unlike onRejoin
    // there is no fallback to the ordinary snapshot, and false tells the caller that nothing went
    // out.
    if (!t || !t->round) return false;
    auto form = mState->rejoinForms.find(t->zone);
    if (form == mState->rejoinForms.end() || !form->second) return false;
    const Table view = mState->view(*t, mState->players->get(*session).real);
    State::send(*session, GameFrame::reply(CMD_RECONNECT_TABLE, 1, {form->second(view, userId)}));
    return true;
}

void TableReplies::setHostSale()
{
    if (!mState->server) return;
    for (const char* command : {CMD_BACAY_SELL_BANK, CMD_BACAY_BUY_BANK})
        mState->server->setHandler(command, bound(mState, onHostSale));
}

void TableReplies::setSnapshotForm(int zone, SnapshotForm form)
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->forms[zone] = std::move(form);
}

void TableReplies::setRejoinForm(int zone, RejoinForm form)
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->rejoinForms[zone] = std::move(form);
}

void TableReplies::setSettingsForm(int zone, SettingsForm form)
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->settingsForms[zone] = std::move(form);
}

void TableReplies::routeToRound(const std::string& command)
{
    // The server is set once at install; its handler table has a lock of its own.
    if (mState->server) mState->server->setHandler(command, bound(mState, onRoundRequest));
}

void TableReplies::setSeed(uint64_t seed)
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->driver.setSeed(seed);
}

void TableReplies::setNextHands(double tableId, std::vector<std::vector<int>> hands)
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->driver.setNextHands(tableId, std::move(hands));
}

std::optional<TableReplies::Table> TableReplies::table(double tableId) const
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    Live* t = mState->find(tableId);
    if (!t) return std::nullopt;
    // Returned by value, so the caller can read it without the lock; it does not follow later
    // changes of the table.
    return mState->view(*t);
}

std::optional<TableReplies::Held> TableReplies::heldSeat(double userId) const
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    // Finds seats and not watchers, and does not ask whether the connection is still open, so a
    // player who dropped out mid-deal can be led back to his table.
    for (auto& t : mState->tables)
        if (t->seatOf(userId)) return Held{t->zone, t->id};
    return std::nullopt;
}

double TableReplies::tableOf(double userId) const
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    for (auto& t : mState->tables) {
        if (t->seatOf(userId)) return t->id;
        // Unlike heldSeat this counts watching as being at the table. Watchers are stored as
        // connections, so the id is compared with the session's. 0 means at no table.
        for (auto& w : t->watchers)
            if (auto session = w.lock(); session && double(session->getUserId()) == userId) return t->id;
    }
    return 0;
}

}  // namespace localserver
