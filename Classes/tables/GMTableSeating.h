// What the card tables do alike when players take and leave their seats: the fields the seating
// messages share ("1100", "1105"/"3", "1103", "1106", "1110", "1116", "1300"), the local player's
// seat at a new table, a snapshot's records read and placed, and the moves every table makes on its
// lists of seats. Each game keeps its own wire differences in what it reads around these, or in
// the small reader it passes in.
#pragma once

#include "Classes/core/GMJsonMessageData.h"
#include "Classes/tables/GMUserData.h"
#include "engine/base/Vec2.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class GMBaseGameScene;
class GMBaseUser;
class GMJsonMessage;

class GMTableSeating
{
public:
    // The id is the local player's (an id of 0 or less is nobody's).
    static bool isMe(double userId);

    // Each code's handler, a member of the scene, registered with the scene.
    template <class Scene>
    static void addHandlers(Scene* scene,
                            std::initializer_list<std::pair<const char*, void (Scene::*)(const GMJsonMessage&)>> handlers)
    {
        for (const auto& entry : handlers)
        {
            auto handler = entry.second;
            scene->addGMEvent(entry.first, [scene, handler](const GMJsonMessage& m) { (scene->*handler)(m); });
        }
    }

    // ---- "1100": a table the local player has just created ----
    struct NewTable
    {
        double money = 0;        // the player's money at the table
        bool moneyType = true;
    };
    using MoneyTypeReader = bool (*)(GMJsonMessageData&);
    // The money type as a bool, while the tables have two currencies (else the first).
    static bool moneyTypeFlag(GMJsonMessageData& data);
    // The money type as an int, 1 for the first currency, while the tables have two.
    static bool moneyTypeNumber(GMJsonMessageData& data);
    // Match id (the player's table id too), bet, money, seats and table number into the scene,
    // then the money type as the game sends it.
    static NewTable readNewTable(GMBaseGameScene& scene, GMJsonMessageData& data,
                                 MoneyTypeReader readMoneyType = moneyTypeFlag);
    // The local player at the table he created: the host, ready, in no waiting.
    static GMUserData selfRecord(double money);
    // `self` shown on `seat`, which joins `seated` unless it is there; returns the seat.
    template <class Seat, class Record>
    static Seat* seatSelf(Seat* seat, std::vector<Seat*>& seated, const Record& self)
    {
        seat->onUserSitdownSuccess(self);
        seat->refreshStatus();
        addOnce(seated, seat);
        return seat;
    }

    // ---- "1105" and "3": the snapshot and the rejoin ----
    // The message's parts (split by the parts separator) and the first of them, or "".
    static std::vector<std::string> parts(const GMJsonMessage& message);
    static std::string firstPart(const std::vector<std::string>& parts);
    // The parts of a message that has at least `least` of them (true). A refused message shows
    // its first part in a server dialog (then `onRefused` on its confirm); a short one closes the
    // dialogs.
    static bool readParts(GMBaseGameScene& scene, const GMJsonMessage& message, size_t least,
                          std::vector<std::string>& parts, const std::function<void()>& onRefused = {});
    // The snapshot head's first fields into the scene: match id, bet, playing, seats, table text
    // and table number. The money type and what each game sends after it stay the game's.
    static void readSnapshotHead(GMBaseGameScene& scene, GMJsonMessageData& head);
    // The rejoin head of most games: the money type (returned), then bet, match id and table
    // number into the scene.
    static bool readRejoinHead(GMBaseGameScene& scene, GMJsonMessageData& head);
    // A player part's records: `read(data, records)` reads one record and adds what it keeps (the
    // records so far tell it which comes first). None from an empty part.
    template <class Record, class Read>
    static std::vector<Record> readRecords(const std::string& part, Read read)
    {
        std::vector<Record> records;
        for (const std::string& text : recordTexts(part)) {
            GMJsonMessageData data(text);
            read(data, records);
        }
        return records;
    }
    // A seat's money as a record or a sit-down sends it: every table reads it here.
    static double readMoney(GMJsonMessageData& data);
    // The fields a record starts with: id, name, avatar, money, ready, waiting, then an int.
    static GMUserData readPlayer(GMJsonMessageData& data);
    // A record settled: the first is the host (and ready, but in a rejoin); in the deal while one
    // runs and the player does not wait (the local player only when he rejoins).
    static void settleRecord(GMUserData& user, bool first, bool rejoin, bool playing);
    // Records on the seats in order, each that names a player; those beyond the seats join the
    // watchers (logged as `who`'s, once per player). Each seat taken joins `seated`;
    // `onSeated(seat, record)` then.
    template <class Seat, class OnSeated>
    static void placeRecords(const std::vector<GMUserData>& records, const std::vector<Seat*>& seats,
                             std::vector<Seat*>& seated, std::vector<GMUserData>& watchers, const char* who,
                             OnSeated onSeated)
    {
        size_t next = 0;
        for (const GMUserData& record : records) {
            if (record.isEmpty()) continue;
            if (next >= seats.size()) {
                logWatching(who, record);
                queueWatcher(watchers, record);
                continue;
            }
            Seat* seat = seats[next++];
            seated.push_back(seat);
            seat->onUserSitdownSuccess(record);
            seat->refreshStatus();
            onSeated(seat, record);
        }
    }

    // ---- "1106": a player sits down ----
    // Id, name, avatar, money, ready, and the second currency's flag where there are two.
    static GMUserData readSitDown(GMJsonMessageData& data);
    // One who sits down during a deal waits for the next: out of it, not ready, not the host.
    static void waitForNextDeal(GMUserData& user);
    // A seated player sits down again (back after asking to leave): no longer leaving, last in
    // the seated order.
    template <class Seat>
    static void seatAgain(std::vector<Seat*>& seated, std::vector<Seat*>& leaving, Seat* seat)
    {
        erase(leaving, seat);
        erase(seated, seat);
        seated.push_back(seat);
    }
    // The first seat nobody holds (id 0), or null.
    template <class Seat>
    static Seat* freeSeat(const std::vector<Seat*>& seats)
    {
        for (Seat* seat : seats)
            if (seat->getGMUserData().userId == 0) return seat;
        return nullptr;
    }

    // ---- the watchers: players at the table without a seat ----
    // One who sits down at a full table waits in the watchers list for the reset, once: a second
    // sit-down of the same player replaces his record.
    static void queueWatcher(std::vector<GMUserData>& watchers, const GMUserData& record);
    // The watchers take the free seats (`freeSeat()`, null when none is left) in the order they
    // came; `sit(seat, record)` shows one and the seat joins `seated`. A player already seated
    // is left where he is. The list is empty afterwards: one who found no seat is no longer
    // counted as waiting here (logged as `who`'s).
    template <class Seat, class FreeSeat, class Sit>
    static void seatWatchers(std::vector<GMUserData>& watchers, const std::vector<Seat*>& seats,
                             std::vector<Seat*>& seated, const char* who, FreeSeat freeSeat, Sit sit)
    {
        const std::vector<GMUserData> waiting = std::move(watchers);
        watchers.clear();
        for (const GMUserData& record : waiting) {
            if (record.isEmpty() || seatOf(seats, record.userId)) continue;
            Seat* seat = freeSeat();
            if (!seat) {
                logNoSeat(who, record);
                continue;
            }
            sit(seat, record);
            addOnce(seated, seat);
        }
    }

    // ---- a seat emptied ----
    // A seat emptied now ("1103", "1116") leaves the seated list and the list of those to stand
    // up at the reset, so a newcomer who takes it keeps it.
    template <class Seat>
    static void vacate(std::vector<Seat*>& seated, std::vector<Seat*>& leaving, Seat* seat)
    {
        erase(seated, seat);
        erase(leaving, seat);
    }
    // Another player gone ("1103" of one not registering, "1116"): his seat (when he has one) is
    // stood up by `standUp(seat)` and vacated; a watcher leaves the watchers list. Returns his
    // seat, or null for a watcher.
    template <class Seat, class StandUp>
    static Seat* playerGone(const std::vector<Seat*>& seats, std::vector<Seat*>& seated, std::vector<Seat*>& leaving,
                            std::vector<GMUserData>& watchers, double userId, StandUp standUp)
    {
        Seat* seat = seatOf(seats, userId);
        if (!seat) {
            dropWatcher(watchers, userId);
            return nullptr;
        }
        standUp(seat);
        vacate(seated, leaving, seat);
        return seat;
    }
    static void dropWatcher(std::vector<GMUserData>& watchers, double userId);
    // The reset's first step: those marked to leave stand up (`standUp(seat)`) and leave
    // `seated`; the list is empty after. True, and nobody after him stood up, when the local
    // player's seat `me` is among them (he is to be taken away).
    template <class Seat, class StandUp>
    static bool standUpLeavers(std::vector<Seat*>& leaving, std::vector<Seat*>& seated, Seat* me, StandUp standUp)
    {
        const std::vector<Seat*> leavers = std::move(leaving);
        leaving.clear();
        for (Seat* seat : leavers) {
            if (seat && seat == me) return true;
            if (!seat) continue;
            standUp(seat);
            erase(seated, seat);
        }
        return false;
    }

    // ---- "1103": a player leaves, or registers to leave at the end of the deal ----
    struct Leave
    {
        double userId = 0;
        double newHost = 0;
        int registration = 0;  // 1 registered, another non-zero value cancelled, 0 gone now
        int reason = 0;
    };
    static Leave readLeave(GMJsonMessageData& data);
    // The local player's leave registered (1) or cancelled: dialogs closed, the toast; with
    // `remember` the scene keeps it for the back key.
    static void showLeaveRegistration(GMBaseGameScene& scene, int registration, bool remember = true);

    // ---- "1116": a player is forced out ----
    struct Kick
    {
        double userId = 0;
        std::string name;
        std::string note;      // what the others are shown
        double newHost = 0;
    };
    static Kick readKick(GMJsonMessageData& data);
    // The kick of another player; none from a refused message, nor when the local player is the
    // one forced out (he is taken back to the lobby).
    static std::optional<Kick> kickOfAnother(GMBaseGameScene& scene, const GMJsonMessage& message);

    // ---- a seat's stand-up ----
    // With the local player seated (`me`), the seat now offers an invitation, and his own seat
    // takes him back to the lobby (true: the stand-up is done); without him, it offers the seat.
    template <class Seat>
    static bool seatStoodUp(GMBaseGameScene& scene, Seat*& me, Seat* seat)
    {
        if (me) {
            if (seat) seat->displayInvite();
            if (seat == me) {
                me = nullptr;
                backToLobby(scene);
                return true;
            }
        } else if (seat) {
            seat->setDisplaySisdown();
        }
        return false;
    }

    // ---- "1110": ready; "1300": chat ----
    // The ready flag of the seat that `seatOf` finds for the id read.
    template <class SeatOf>
    static void applyReady(GMJsonMessageData& data, SeatOf seatOf)
    {
        const double userId = data.readDouble();
        const bool ready = data.readBool();
        if (auto* seat = seatOf(userId)) {
            seat->getGMUserData().ready = ready;
            seat->refreshStatus();
        }
    }
    // The line in a bubble by the seat that sent it; nothing from a player without a seat.
    template <class SeatOf>
    static void showChat(GMBaseGameScene& scene, GMJsonMessageData& data, SeatOf seatOf)
    {
        const std::string line = data.readUTF();
        data.readUTF();
        showChatBy(scene, seatOf(data.readDouble()), line);
    }
    static void showChatBy(GMBaseGameScene& scene, GMBaseUser* seat, const std::string& line);

    // ---- where the seated players are shown ----
    // The display order of the seated players: rotated so that mine comes first; with three or
    // more, the players out of the deal (other than me) go behind, except that when exactly two
    // are in the deal and I am one of them or have no seat, the first idle player sits between
    // the two.
    template <class Seat>
    static std::vector<Seat*> displayOrder(const std::vector<Seat*>& seated, Seat* me)
    {
        std::vector<Seat*> order = seated;
        const auto mine = std::find(order.begin(), order.end(), me);
        if (me && mine != order.end()) std::rotate(order.begin(), mine, order.end());
        if (order.size() < 3) return order;
        std::vector<Seat*> inDeal, idle;
        for (Seat* seat : order) {
            if (seat->getGMUserData().inDeal || seat == me) inDeal.push_back(seat);
            else idle.push_back(seat);
        }
        if (idle.empty()) return order;
        if (inDeal.size() == 2 && (!me || me->getGMUserData().inDeal)) {
            inDeal.insert(inDeal.begin() + 1, idle.front());
            idle.erase(idle.begin());
        }
        inDeal.insert(inDeal.end(), idle.begin(), idle.end());
        return inDeal;
    }
    // The place of the n-th of `count` players at a four-seat table: two sit face to face.
    static int facingPlace(size_t n, size_t count) { return count == 2 && n == 1 ? 2 : int(n); }
    // Two seats exchange their places: index, position (`positionOf(index, position now)`) and
    // visibility; both are marked as moved.
    template <class Seat, class PositionOf>
    static void swapPlaces(Seat* a, Seat* b, PositionOf positionOf)
    {
        if (!a || !b || a == b) return;
        a->setChangeIndex(true);
        b->setChangeIndex(true);
        const int placeA = a->getIndex(), placeB = b->getIndex();
        const bool visibleA = a->isVisible(), visibleB = b->isVisible();
        const auto atA = positionOf(placeA, a->getPosition());
        const auto atB = positionOf(placeB, b->getPosition());
        a->setIndex(placeB);
        a->setPosition(atB);
        a->setVisible(visibleB);
        b->setIndex(placeA);
        b->setPosition(atA);
        b->setVisible(visibleA);
    }
    // The seats a four-seat table of `players` shows: all four, or (two players) places 0 and 2
    // only; another count changes nothing. Returns whether the table is for two now (`twoPlayers`
    // is the mode before).
    template <class Seat>
    static bool showSeatsFor(int players, const std::vector<Seat*>& seats, bool twoPlayers)
    {
        if (players != 4 && players != 2) return twoPlayers;
        twoPlayers = players == 2;
        for (Seat* seat : seats) seat->setVisible(!twoPlayers || (seat->getIndex() != 1 && seat->getIndex() != 3));
        return twoPlayers;
    }

    // ---- the host ----
    // A new host named (an id above 0; false for another): `ownerId` takes it; with `marks` (no
    // deal running) the former host's seat and the new one's show it, each out of any deal and
    // not ready (`mark(seat, host)`, markOutOfDeal by default).
    template <class SeatOf, class Mark>
    static bool passHost(double& ownerId, double userId, bool marks, SeatOf seatOf, Mark mark)
    {
        if (!(userId > 0)) return false;
        const double former = ownerId;
        ownerId = userId;
        if (!marks) return true;
        if (auto* seat = seatOf(former)) mark(seat, false);
        if (auto* seat = seatOf(userId)) mark(seat, true);
        return true;
    }
    template <class SeatOf>
    static bool passHost(double& ownerId, double userId, bool marks, SeatOf seatOf)
    {
        return passHost(ownerId, userId, marks, seatOf, [](auto* seat, bool host) { markOutOfDeal(seat, host); });
    }
    template <class Seat>
    static void markOutOfDeal(Seat* seat, bool host)
    {
        GMUserData& user = seat->getGMUserData();
        user.ready = user.inDeal = false;
        user.host = host;
        user.waiting = true;
        seat->refreshStatus();
    }

    // ---- a seat's stand-up call-back ----
    enum class StoodUp
    {
        MeGone,     // the local player's own seat: he is on his way to the lobby
        MeAlone,    // the local player is the only one left: he is the host now
        Other,
    };
    // What every table does first when a seat stands up: seatStoodUp, then the local player left
    // alone (`players()` counts the seats taken) becomes the host.
    template <class Seat, class Count>
    static StoodUp onStoodUp(GMBaseGameScene& scene, Seat*& me, GMBaseUser* base, double& ownerId, Count players)
    {
        if (seatStoodUp(scene, me, dynamic_cast<Seat*>(base))) return StoodUp::MeGone;
        if (!me || players() != 1) return StoodUp::Other;
        GMUserData& user = me->getGMUserData();
        user.host = true;
        me->refreshStatus();
        ownerId = user.userId;
        return StoodUp::MeAlone;
    }

    // ---- lists of seats ----
    // The seat showing the player; null for an id of 0 or less and for one without a seat.
    template <class Seat>
    static Seat* seatOf(const std::vector<Seat*>& seats, double userId)
    {
        if (!(userId > 0)) return nullptr;
        for (Seat* seat : seats)
            if (seat && seat->getGMUserData().userId == userId) return seat;
        return nullptr;
    }
    template <class T>
    static void erase(std::vector<T*>& list, T* item)
    {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
    template <class T>
    static void addOnce(std::vector<T*>& list, T* item)
    {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }

private:
    // Id, name, avatar, money and ready: how the sit-down and the snapshot's records begin.
    static GMUserData readSeatHead(GMJsonMessageData& data);
    static std::vector<std::string> recordTexts(const std::string& part);
    static void logWatching(const char* who, const GMUserData& record);
    static void logNoSeat(const char* who, const GMUserData& record);
    static void backToLobby(GMBaseGameScene& scene);
};
