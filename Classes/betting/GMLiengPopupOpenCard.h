// The Lieng table's open-cards box: my three cards, the ones already open dimmed; a tap on another
// turns it up for everybody (the table sends the request) and closes the box, which also closes
// by its button or after 5 s.
#pragma once

#include "Classes/ui/GMImageViewFrame.h"

#include <functional>
#include <string>
#include <vector>

class GMBaCayCard;
class GMButtonFrame;
namespace eng {
class Event;
class ProgressTimer;
class Touch;
}  // namespace eng

class GMLiengPopupOpenCard : public GMImageViewFrame
{
public:
    using ChoiceCallback = std::function<void(int cardIndex, int position)>;
    static constexpr float kChoiceSeconds = 5.0f;

    static GMLiengPopupOpenCard* create();
    bool init() override;

    // ---- in slot order ----
    virtual ChoiceCallback getCallBackOnChoiceCard() const { return CallBackOnChoiceCard; }
    virtual void setCallBackOnChoiceCard(const ChoiceCallback& callback) { CallBackOnChoiceCard = callback; }
    virtual std::function<void()> getCallBackOnClose() const { return CallBackOnClose; }
    virtual void setCallBackOnClose(const std::function<void()>& callback) { CallBackOnClose = callback; }
    virtual bool getIsTouch() const { return IsTouch; }
    virtual void setIsTouch(bool touch) { IsTouch = touch; }

    // Opens the box with my cards ("#"-separated), the indexes already open dimmed. An empty text
    // leaves it closed.
    void showView(const std::string& cards, const std::vector<int>& opened);
    void autoClose();
    void onBtnCancel();
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    const std::vector<GMBaCayCard*>& getCards() const { return mCards; }
    eng::ProgressTimer* getTimeBar() const { return mTimeBar; }
    GMButtonFrame* getBtnClose() const { return mBtnClose; }

protected:
    GMLiengPopupOpenCard() = default;

private:
    void initUI();

    std::vector<GMBaCayCard*> mCards;  // children of the box
    eng::ProgressTimer* mTimeBar = nullptr;
    GMButtonFrame* mBtnClose = nullptr;
    ChoiceCallback CallBackOnChoiceCard;
    std::function<void()> CallBackOnClose;
    bool IsTouch = false;
};
