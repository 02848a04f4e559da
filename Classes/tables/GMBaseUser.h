// The seat of a card table: an empty place to take or to invite into, or a player with avatar,
// name, money, host and ready marks and the turn timer. Taps go out through call-backs that the
// table scene binds; each game derives its own seat from this one.
#pragma once

#include "Classes/tables/GMUserData.h"
#include "Classes/ui/GMImageViewFrame.h"

#include <functional>
#include <string>

class GMAvartarCircles;
namespace eng {
class Label;
class ProgressTimer;
class Scale9Sprite;
class Sprite;
}  // namespace eng

class GMBaseUser : public GMImageViewFrame
{
public:
    using SeatCallback = std::function<void(GMBaseUser*)>;

    static constexpr char kLookSeat[] = "phom_bg_avartar.png";
    static constexpr char kLookInvite[] = "phom_avartar1.png";
    static constexpr char kLookSitDown[] = "phom_avartar2.png";
    // Names this short stand for a player with no name of their own.
    static constexpr size_t kShortName = 5;
    static constexpr int kNameLength = 9;

    static GMBaseUser* create();
    bool init() override;

    // Shows the player of the record in the seat.
    void onUserSitdownSuccess(const GMUserData& user);
    void setDisplaySisdown();
    // Only on a seat that shows no player.
    void displayInvite();
    virtual void setName(const std::string& name);
    // Shows the amount; the record keeps its own.
    void setMoney(double money);
    void refreshMoney();
    void refreshStatus();
    void turnMe(float seconds);
    void nextTURN();
    GMUserData& getGMUserData() { return mUser; }
    const GMUserData& getGMUserData() const { return mUser; }
    bool isEmptySeat() const;
    bool isInviteMode() const { return mInviteMode; }

    // The name shown for a record: short names of a real player read "rc" and the user id.
    static std::string displayName(const GMUserData& user);

    // ---- in slot order ----
    virtual void reset();
    virtual void onUserStandUp();
    virtual void resetCardEndGame();
    virtual bool getChangeIndex() const { return ChangeIndex; }
    virtual void setChangeIndex(bool value) { ChangeIndex = value; }
    virtual std::function<void()> getCallBackOnSitdown() const { return mCallBackOnSitdown; }
    virtual void setCallBackOnSitdown(const std::function<void()>& callback) { mCallBackOnSitdown = callback; }
    virtual SeatCallback getCallBackOnStandup() const { return mCallBackOnStandup; }
    virtual void setCallBackOnStandup(const SeatCallback& callback) { mCallBackOnStandup = callback; }
    virtual SeatCallback getCallBackOnInvite() const { return mCallBackOnInvite; }
    virtual void setCallBackOnInvite(const SeatCallback& callback) { mCallBackOnInvite = callback; }
    virtual SeatCallback getCallBackOnInfo() const { return mCallBackOnInfo; }
    virtual void setCallBackOnInfo(const SeatCallback& callback) { mCallBackOnInfo = callback; }
    virtual int getIndex() const { return Index; }
    virtual void setIndex(int index) { Index = index; }

    // The parts, for the game seats and the tests.
    const std::string& getLook() const { return mLook; }
    eng::Label* getLbName() const { return mLbName; }
    eng::Label* getLbMoney() const { return mLbMoney; }
    eng::Sprite* getIconHost() const { return mIconHost; }
    eng::Sprite* getIconReady() const { return mIconReady; }
    eng::Sprite* getIconReadyRing() const { return mIconReadyRing; }
    eng::Scale9Sprite* getNamePlate() const { return mNamePlate; }
    eng::ProgressTimer* getTurnTimer() const { return mTurnTimer; }
    GMImageViewFrame* getAvatarFrame() const { return mAvatarFrame; }
    GMAvartarCircles* getAvatar() const { return mAvatar; }

protected:
    GMBaseUser() = default;
    void callbackTouchMe();
    void showLook(const char* frame);

    bool ChangeIndex = false;
    int Index = 0;
    GMUserData mUser;
    bool mInviteMode = false;

private:
    void stopReadyRing();

    std::function<void()> mCallBackOnSitdown;
    SeatCallback mCallBackOnStandup, mCallBackOnInvite, mCallBackOnInfo;
    std::string mLook;
    // Children of the seat.
    GMImageViewFrame* mAvatarFrame = nullptr;
    GMAvartarCircles* mAvatar = nullptr;
    eng::Sprite* mIconHost = nullptr;
    eng::Sprite* mIconReady = nullptr;
    eng::Sprite* mIconReadyRing = nullptr;
    eng::Scale9Sprite* mNamePlate = nullptr;
    eng::Label* mLbName = nullptr;
    eng::Label* mLbMoney = nullptr;
    eng::ProgressTimer* mTurnTimer = nullptr;
};
