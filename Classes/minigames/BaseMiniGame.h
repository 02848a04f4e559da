// Base of every floating mini-game window and its popups: the screen that holds it (where its
// handlers are registered), its z-order among the windows, its close and its stake limits.
#pragma once

#include "Classes/minigames/__GMPlistLoadingData.h"
#include "engine/scene/Node.h"

#include <deque>
#include <string>
#include <vector>

class GMBaseScene;

class BaseMiniGame : public eng::Node
{
public:
    virtual void registerGMEvent(GMBaseScene* scene) = 0;
    virtual void removeAllGMEvent(GMBaseScene* scene) = 0;
    // Drops the handlers from the holding screen, leaves the manager's list and the parent.
    virtual void Close();
    // Starts the window on the screen: the node's own initialisation, the target screen, the sheet
    // list and the loading chain. loadFinish runs inside when every sheet is loaded already.
    using eng::Node::init;
    virtual bool init(GMBaseScene* scene);
    virtual void subscribeRequest() = 0;
    virtual void updateMoneyFromGs(double money1, double money2) {}
    virtual int getMiniZoder() const { return mMiniZoder; }
    virtual GMBaseScene* getGMSceneTarget() const { return mSceneTarget; }
    virtual void setGMSceneTarget(GMBaseScene* scene) { mSceneTarget = scene; }
    // Builds the user interface once every listed sheet is loaded; a window joins the manager here.
    virtual void loadFinish() {}
    // Appends to mListPlist the sheet files the window needs (popups need none).
    virtual void initLoadingPlist() {}

    // Queues the listed sheets not loaded yet and loads them one after another.
    void doLoadResourcePlist();
    // One link of the chain: the image manager calls it after each sheet.
    void callbackLoadingRes(const std::string& file, const std::string& key);

    // Stores the z-order and applies it; only MiniGameManager calls it.
    void setMiniZoder(int z);
    // The most a mini game may stake from money 1 (true) or money 2 (false): the balance less what
    // is held at the current table in the currency in play, never below 0.
    static double getMaxBetMiniGame(bool currency);
    // What is held at the current table in that currency.
    static double getCurrentMoneyBlock(bool currency);

protected:
    std::deque<__GMPlistLoadingData> mQueuePlist;
    std::vector<std::string> mListPlist;

private:
    int mMiniZoder = 0;
    GMBaseScene* mSceneTarget = nullptr;  // not owned: the screen owns the window
};
