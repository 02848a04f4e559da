// One tile of game selection's games list: up to two game buttons, one above the other, each
// calling the tile call-back with its zone's row in the zone table; or the two coming-soon slots.
#pragma once

#include "Classes/ui/GMImageViewFrame.h"
#include "engine/base/RefPtr.h"

#include <functional>
#include <map>

class GMBaseScene;
class GMHukVang;

class GMGroup2Game : public GMImageViewFrame
{
public:
    using GoGameCallback = std::function<void(int row)>;

    static GMGroup2Game* create();

    virtual GoGameCallback getCallbackGoGame() const { return mCallbackGoGame; }
    virtual void setCallbackGoGame(GoGameCallback callback) { mCallbackGoGame = std::move(callback); }

    // Rows outside 0..15 leave their place empty. Table games get a hidden pot-hour badge, entered
    // in `badges` under the zone id unless the zone already has one.
    void initWith2Game(std::map<int, GMHukVang*>& badges, int first, int second);
    // Two slot pictures ("sg_slot%d.png") with the coming-soon mark; touching one only toasts
    // "game_comingsoon" on the scene that was running when the tile was built (none: no toast).
    void initWith2Slot(int first, int second);
    // Lets go of that scene, which usually holds the tile itself.
    void cleanup() override;

    static constexpr float kButtonOffset = 130.0f;

protected:
    GMGroup2Game() = default;

private:
    void background(float width);
    GoGameCallback mCallbackGoGame;
    eng::RefPtr<GMBaseScene> mToastScene;  // the two-slot tile's toast goes there
};
