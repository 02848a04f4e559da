// What a slot game is to its reel set (GMRolller): the game shows the result and says how long the
// reels hold it, keeps its spin controls in step, reports a pending bonus game, and carries the
// game id, picture set, bet, last win and room the reel set's requests need.
#pragma once

class GMSlotDelegate
{
public:
    virtual ~GMSlotDelegate() = default;

    // Called once when the reels have stopped on a result; returns the seconds to hold it.
    virtual float showResult() { return 1.0f; }
    // enable: false while a spin is under way, true when the reel set is ready again.
    virtual void updateButtonStateSpin(bool enable, bool autoSpin)
    {
        (void)enable;
        (void)autoSpin;
    }
    // True while the result just shown holds a bonus or double-up game the player plays first.
    virtual bool hasMiniGame() { return false; }

    virtual int getGameIndex() const { return mGameIndex; }
    virtual void setGameIndex(int game) { mGameIndex = game; }
    virtual int getGameAsset() const { return mGameAsset; }
    virtual void setGameAsset(int asset) { mGameAsset = asset; }
    virtual double getGameBet() const { return mGameBet; }
    virtual void setGameBet(double bet) { mGameBet = bet; }
    // The amount the last spin won; the game's spin-reply handler writes mMoneyExchange itself.
    virtual double getMoneyExchange() const { return mMoneyExchange; }
    // 1 to 3 in the full-screen slot (sent minus 1), 0 to 2 in the floating slots (sent as is).
    virtual int getRoomIndex() const { return mRoomIndex; }
    virtual void setRoomIndex(int room) { mRoomIndex = room; }

protected:
    int mGameIndex = 0;
    int mGameAsset = 0;
    double mGameBet = 0;
    double mMoneyExchange = 0;
    int mRoomIndex = 0;
};
