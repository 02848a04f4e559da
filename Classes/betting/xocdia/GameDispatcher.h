// What the Xoc Dia table view asks of the scene that carries it: the player's bets, the host's
// moves, the purchase of a sold door, the chat, the invitations and the players' cards. The view
// never talks to the server; the scene checks, sends and answers.
#pragma once

namespace xocdia {

class GameDispatcher
{
public:
    virtual ~GameDispatcher() = default;

    // ---- in slot order ----
    virtual void handleBet(int door, double chip) = 0;
    virtual void handleRegisterHost() = 0;
    virtual void handleResignHost() = 0;
    // side: 0 the even doors, 1 the odd ones.
    virtual void handleRefuseBet(int side) = 0;
    virtual void handleBanBet(int door) = 0;
    virtual void handleMuaBet(double amount) = 0;
    virtual void handleOpenChatPopup() = 0;
    virtual void handleOpenSetting() {}
    virtual void handleBackToLobby() {}
    virtual void handleInvite() = 0;
    virtual void handleUserInfo(double userId) = 0;
    virtual void handleCancelBet() = 0;
    virtual void handleDoubleBet() = 0;
    virtual void handleBetAgain() = 0;
    virtual void handleBetAgainX2() = 0;
    virtual void handleRequestListPlayer() = 0;
    virtual void handleSmartClearUser(double) {}
};

}  // namespace xocdia
