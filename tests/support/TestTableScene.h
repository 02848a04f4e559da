// The table scene of the tests: four plain seats on the base table scene, with just enough of a
// game's seating messages (the snapshot "1105" and "1100", sit down "1106", leave "1103", ready
// "1110", chat "1300", refused settings "1242") to walk a table against the local server. A
// second registration of "1212" shows that the base's handler stays.
#pragma once

#include "Classes/tables/GMBaseGameScene.h"
#include "Classes/tables/GMBaseUser.h"

#include <vector>

namespace testsupport {

class TestTableScene : public GMBaseGameScene
{
public:
    static constexpr int kSeats = 4;
    static TestTableScene* create();

    bool init() override;
    void onEnter() override;
    void registerGMEvent() override;
    GMBaseUser* GetmUserMe() override;

    // The seat at a display index (0..3), or null.
    GMBaseUser* seat(int index) const;
    const std::vector<GMBaseUser*>& getSeats() const { return mSeats; }
    // Seats the records with the tables' shared seating.
    void seatPlayers(const std::vector<GMUserData>& records);

    int derivedListUserFreeCalls = 0;  // runs of the scene's own (ignored) "1212" handler

private:
    void onSnapshot(const GMJsonMessage& message);
    void onCreated(const GMJsonMessage& message);
    void onSitDown(const GMJsonMessage& message);
    void onLeave(const GMJsonMessage& message);
    void onReady(const GMJsonMessage& message);
    void onChat(const GMJsonMessage& message);
    void onSettings(const GMJsonMessage& message);

    std::vector<GMBaseUser*> mSeats;  // children of the scene
};

}  // namespace testsupport
