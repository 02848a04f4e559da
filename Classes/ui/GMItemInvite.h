// One row of the invitation list: running number, name and balance of a free player.
#pragma once

#include "Classes/ui/GMImageViewFrame.h"
#include "engine/base/RefPtr.h"
#include "engine/text/Label.h"

#include <string>

class GMItemInvite : public GMImageViewFrame
{
public:
    static constexpr float kWidth = 820.0f;
    static constexpr float kHeight = 60.0f;

    static GMItemInvite* create();
    bool init() override;

    virtual double getIDUSer() const { return mIDUser; }
    virtual void setIDUSer(double id) { mIDUser = id; }

    // Number as two digits, the name cut to 15 bytes, the money in short form.
    void set(int number, const std::string& name, double money);
    // The number in plain decimal, as the list renumbers after a row goes.
    void setID(int number);

    eng::Label* getNumberLabel() const { return mLbNumber.get(); }
    eng::Label* getNameLabel() const { return mLbName.get(); }
    eng::Label* getMoneyLabel() const { return mLbMoney.get(); }

protected:
    GMItemInvite() = default;

private:
    double mIDUser = 0;
    eng::RefPtr<eng::Label> mLbNumber;
    eng::RefPtr<eng::Label> mLbName;
    eng::RefPtr<eng::Label> mLbMoney;
};
