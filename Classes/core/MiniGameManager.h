// Keeps the open floating mini-game windows across screens: brings a touched window to the front,
// carries the windows to the next screen on a scene change (or closes them), asks them to
// subscribe again, passes money updates on and closes them all when the login ends.
#pragma once

#include "Classes/core/GMConstants.h"
#include "Classes/core/Singleton.h"
#include "Classes/minigames/BaseMiniGame.h"
#include "engine/base/Vector.h"

#include <string>

class GMBaseScene;
class GMMenuMiniLayer;

class MiniGameManager : public Singleton<MiniGameManager>
{
public:
    virtual GMMenuMiniLayer* getGMMenuMiniLayer() const { return mMenuMiniLayer; }
    virtual void setGMMenuMiniLayer(GMMenuMiniLayer* launcher) { mMenuMiniLayer = launcher; }
    // Set when the mini-game connection is lost; the launcher subscribes Tai Xiu again.
    virtual bool getNeedSubscribeTaiXiu() const { return mNeedSubscribeTaiXiu; }
    virtual void setNeedSubscribeTaiXiu(bool need) { mNeedSubscribeTaiXiu = need; }
    virtual bool getSmartShowTaiXiu() const { return mSmartShowTaiXiu; }
    virtual void setSmartShowTaiXiu(bool show) { mSmartShowTaiXiu = show; }

    void addEventTouchMiniGame(BaseMiniGame* window);
    void removeEventTouchMiniGame(BaseMiniGame* window);
    // 988 for this window and 987 for every other; nothing for a window not in the list.
    void changeZOrderMiniGame(BaseMiniGame* window);
    int getNumberMiniGameActi() const { return static_cast<int>(mWindows.size()); }
    bool IsVisibleTaiXiu() const;
    bool IsVisibleBauCua() const;
    BaseMiniGame* getTaiXiuGame() const { return find(kNameMiniTaiXiu); }
    BaseMiniGame* getNongTraiVuiVeGame() const { return find(kNameMiniNongTrai); }
    BaseMiniGame* getThanQuayKimCuongGame() const { return find(kNameMiniThanQuay); }
    void subscribeReconnect();
    void updateMoneyFromGs(double money1, double money2);
    // Forwarded to the Tai Xiu window when it is open.
    void runServerMess_Slide();
    void onGMEventClippingText();

    // Carries the visible windows from the old screen to the new one, or closes them when the new
    // screen allows no mini games (Tai Xiu stays when it is kept on top).
    void replaceScene(GMBaseScene* oldScene, GMBaseScene* newScene);
    // Closes every window (each sends its unsubscribe; Tai Xiu is closed for real even while it is
    // kept on top) and marks the mini-game login as lost.
    void ClearAllMiniWithUnsubscribe();
    // Drops every window without any request (the mini-game server cannot be reached).
    void ClearAllMini();

    const eng::Vector<BaseMiniGame*>& getWindows() const { return mWindows; }

private:
    BaseMiniGame* find(const char* name) const;

    eng::Vector<BaseMiniGame*> mWindows;
    GMMenuMiniLayer* mMenuMiniLayer = nullptr;  // not owned: the screen owns its launcher
    bool mNeedSubscribeTaiXiu = true;
    bool mSmartShowTaiXiu = true;
};
