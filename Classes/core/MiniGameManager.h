// Keeps the floating mini-game windows across screens. For now it holds the two flags the
// connections and the login read; the window list, launcher and scene carry-over come with the
// floating mini games.
#pragma once

#include "Classes/core/Singleton.h"

class MiniGameManager : public Singleton<MiniGameManager>
{
public:
    // Set when the mini-game connection is lost; the launcher subscribes Tai Xiu again.
    virtual bool getNeedSubscribeTaiXiu() const { return mNeedSubscribeTaiXiu; }
    virtual void setNeedSubscribeTaiXiu(bool need) { mNeedSubscribeTaiXiu = need; }
    virtual bool getSmartShowTaiXiu() const { return mSmartShowTaiXiu; }
    virtual void setSmartShowTaiXiu(bool show) { mSmartShowTaiXiu = show; }

private:
    bool mNeedSubscribeTaiXiu = true;
    bool mSmartShowTaiXiu = true;
};
