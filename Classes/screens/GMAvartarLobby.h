// One seat of a lobby table tile: a backdrop with a round avatar in its frame, and a name plate
// with the seated player's name and money.
#pragma once

#include <string>

#include "engine/scene/Sprite.h"

class GMAvartarCircles;
namespace eng {
class Label;
class Scale9Sprite;
}  // namespace eng

class GMAvartarLobby : public eng::Sprite
{
public:
    static GMAvartarLobby* create();
    using eng::Sprite::init;
    bool init() override;

    // 0: an empty seat (frame and plate hidden); otherwise the built-in avatar n. The avatar's
    // parts and the plate exist only once a seat has been given a player (null before).
    void loadAvartar(int n);
    void setNamePlayer(const std::string& name);
    void setMoneyPlayer(double money);

    GMAvartarCircles* getAvatar() const { return mAvatar; }
    eng::Sprite* getAvatarFrame() const { return mFrame; }
    eng::Scale9Sprite* getNamePlate() const { return mPlate; }
    eng::Label* getNameLabel() const { return mNameLabel; }
    eng::Label* getMoneyLabel() const { return mMoneyLabel; }

protected:
    GMAvartarLobby() = default;

private:
    bool makeAvatar();
    bool makePlate();

    eng::Sprite* mFrame = nullptr;        // children, all of them
    GMAvartarCircles* mAvatar = nullptr;
    eng::Scale9Sprite* mPlate = nullptr;
    eng::Label* mNameLabel = nullptr;
    eng::Label* mMoneyLabel = nullptr;
};
