// One SMS offer of the top-up panel: price, credit, the text and the number. Its send button
// opens a confirmation showing all three; only the confirmation hands the SMS to the phone. An
// offer whose number or text could not be an SMS the player means to send offers no button.
#pragma once

#include "Classes/account/DidiziData.h"
#include "Classes/ui/GMImageViewFrame.h"

class GMBaseScene;
class GMButtonFrameWithLabel;
class GMDialog;
namespace eng {
class Label;
}

class DidiziItemSKS : public GMImageViewFrame
{
public:
    static constexpr char kSendButton[] = "didizi_sms_send";
    static constexpr char kConfirmName[] = "didizi_sms_confirm";

    static DidiziItemSKS* create(GMBaseScene* scene);
    bool init(GMBaseScene* scene);

    void refreshWithValue(const DidiziSKSData& data);
    // The send button: the confirmation box over the screen.
    void onProcess();
    // The text as it is sent: the syntax with the player's id in place of "_UID_".
    static std::string smsText(const DidiziSKSData& data);

    const DidiziSKSData& getDidiziSKSData() const { return mData; }
    void setDidiziSKSData(const DidiziSKSData& data) { mData = data; }
    eng::Label* getPriceLabel() const { return mPrice; }
    eng::Label* getValueLabel() const { return mValue; }
    eng::Label* getTextLabel() const { return mText; }
    eng::Label* getNumberLabel() const { return mNumber; }
    GMButtonFrameWithLabel* getSendButton() const { return mSend; }

private:
    DidiziItemSKS() = default;

    GMBaseScene* mScene = nullptr;  // the screen holds the panel holding the row
    DidiziSKSData mData;
    eng::Label* mPrice = nullptr;
    eng::Label* mValue = nullptr;
    eng::Label* mText = nullptr;
    eng::Label* mNumber = nullptr;
    GMButtonFrameWithLabel* mSend = nullptr;
};
