// The base of the exchange panel's pages: a plain node that hears of the player's balances and
// knows the screen that holds the panel (where it toasts and opens its boxes).
#pragma once

#include "engine/scene/Node.h"

class GMBaseScene;

class GMKkaklotBaseNode : public eng::Node
{
public:
    // The player's balances changed; pages that show one override this.
    virtual void changeDisplayMoney(double money1, double money2) {}
    virtual GMBaseScene* getGMSceneTarget() const { return mScene; }
    virtual void setGMSceneTarget(GMBaseScene* scene) { mScene = scene; }

protected:
    GMBaseScene* mScene = nullptr;
};
