// The double-up window: the player opens one of four boxes to see the server's outcome of the
// stake, then takes the amount or doubles again (the next request leaves from here). Stopping,
// losing or running out of double-ups shows the outcome and hands the final amount to the finish
// call-back.
#pragma once

#include "Classes/slots/SlotBonusWindow.h"

#include <functional>
#include <vector>

class SlotX2Game63 : public SlotBonusWindow
{
public:
    static SlotX2Game63* create();
    bool init() override;

    virtual const std::function<void(double)>& getCallbackFinish() const { return mFinish; }
    virtual void setCallbackFinish(std::function<void(double)> finish) { mFinish = std::move(finish); }
    virtual int getGameIndex() const { return mGameIndex; }
    virtual void setGameIndex(int game) { mGameIndex = game; }
    virtual int getRoomIndex() const { return mRoomIndex; }

    // A new turn: the amount at stake after the server's double-up (0: lost) and how many more
    // times the player may double (a negative count is none).
    void showMiniGameWitDatas(double amount, int left, int room);
    void callbackTouchBtn(GMButtonFrame* box);
    void onStop();
    void onDouble();
    void showEndGame() override;

    const std::vector<GMButtonFrame*>& getBoxes() const { return mBoxes; }
    GMButtonFrame* getStopButton() const { return mStop; }
    GMButtonFrame* getDoubleButton() const { return mDouble; }
    double getAmount() const { return mAmount; }

protected:
    SlotX2Game63() = default;

private:
    GMButtonFrame* actionButton(const char* frame, const char* key, float x, void (SlotX2Game63::*action)());
    void enableButtons(bool enable);

    std::function<void(double)> mFinish;
    std::vector<GMButtonFrame*> mBoxes;
    GMButtonFrame* mStop = nullptr;
    GMButtonFrame* mDouble = nullptr;
    bool mLocked = true;
    double mAmount = 0;
    int mLeft = 0;
    int mGameIndex = 0;
    int mRoomIndex = 1;
};
