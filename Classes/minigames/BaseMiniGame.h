// Base of every floating mini-game window and its popups: the screen that holds it (where its
// handlers are registered), its z-order among the windows, its close and its stake limits.
#pragma once

#include "engine/scene/Node.h"

class GMBaseScene;

class BaseMiniGame : public eng::Node
{
public:
    virtual void registerGMEvent(GMBaseScene* scene) = 0;
    virtual void removeAllGMEvent(GMBaseScene* scene) = 0;
    // Drops the handlers from the holding screen, leaves the manager's list and the parent.
    virtual void Close();
    virtual void subscribeRequest() = 0;
    virtual void updateMoneyFromGs(double money1, double money2) {}
    // The news-bar message and the news list changed; only the Tai Xiu window shows them.
    virtual void runServerMess_Slide() {}
    virtual void onGMEventClippingText() {}
    virtual int getMiniZoder() const { return mMiniZoder; }
    virtual GMBaseScene* getGMSceneTarget() const { return mSceneTarget; }
    virtual void setGMSceneTarget(GMBaseScene* scene) { mSceneTarget = scene; }

    // Stores the z-order and applies it; only MiniGameManager calls it.
    void setMiniZoder(int z);
    // The most a mini game may stake from money 1 (true) or money 2 (false): the balance less what
    // is held at the current table in the currency in play, never below 0.
    static double getMaxBetMiniGame(bool currency);
    // What is held at the current table in that currency.
    static double getCurrentMoneyBlock(bool currency);

private:
    int mMiniZoder = 0;
    GMBaseScene* mSceneTarget = nullptr;  // not owned: the screen owns the window
};
