// The abstract base of every table scene: a screen that keeps the table's fields (id, bet, number,
// size, owner, playing flag), keeps the handlers every screen has in force at the table, shows no
// invitations and offers the hidden set-cards tool while that is switched on.
#pragma once

#include "Classes/core/GMBaseScene.h"

#include <string>

class GMBaseUser;

class GMBaseGameScene : public GMBaseScene
{
public:
    // Registry slot of the hidden set-cards tool (built with the card tables).
    static constexpr char kPanelDebugSetBai[] = "DebugSetBai";

    // The base registration first, so the handlers every screen has stay in force; a table scene
    // calls this first and then adds its own codes.
    void registerGMEvent() override;
    // A player at a table is shown no invitation.
    void onGMEventInviteMe(const GMJsonMessage&) override {}

    // Each game opens its own settings dialog.
    virtual void onGameSetting() {}
    // The local player's seat, or null while the player has none.
    virtual GMBaseUser* GetmUserMe() = 0;
    virtual bool getEnableReadyButton() const { return EnableReadyButton; }
    virtual void setEnableReadyButton(bool enable) { EnableReadyButton = enable; }
    virtual bool getMeNotEnoughMoney() const { return MeNotEnoughMoney; }
    virtual void setMeNotEnoughMoney(bool value) { MeNotEnoughMoney = value; }

    // The seat's invite action: asks for the players free to invite ("1212").
    void cbInvite(GMBaseUser* seat);
    // Only while the set-cards mode is on: adds the set-cards tool for the match at kZoderShadow + 10,
    // hidden, and returns true. Otherwise, or while no tool is built, does nothing and returns false.
    bool setEnableDebugSetCards(double matchId);
    eng::Node* getDebugSetBai() const { return mDebugSetBai.get(); }

    double mOwnerId = 0;
    int mTableNumber = 0;
    double mSettingBet = 0;
    double mMatchId = 0;      // the server's id of the table; every table request carries it
    int mMaxPlayers = 0;
    std::string mTableText;
    bool mIsPlaying = false;
    double mBet = 100.0;
    int mLeaveState = -1;     // 1 while registered to leave at the end of the deal

protected:
    GMBaseGameScene() = default;

    bool EnableReadyButton = false;
    bool MeNotEnoughMoney = false;
    eng::RefPtr<eng::Node> mDebugSetBai;
};
