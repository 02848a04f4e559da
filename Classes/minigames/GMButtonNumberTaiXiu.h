// A key of the Tai Xiu keypad: a titled button that carries one value (a digit 0 to 9, -1 for
// "000", -2 for "Xóa", or a quick amount).
#pragma once

#include "Classes/ui/GMButtonFrameWithLabel.h"

class GMButtonNumberTaiXiu : public GMButtonFrameWithLabel
{
public:
    static constexpr int kKeyThousand = -1;
    static constexpr int kKeyDelete = -2;

    static GMButtonNumberTaiXiu* create(const std::string& sheetKey, const std::string& frameName)
    {
        return createButton<GMButtonNumberTaiXiu>(sheetKey, frameName, sheetKey, frameName);
    }

    virtual int getValue() const { return mValue; }
    virtual void setValue(int value) { mValue = value; }

protected:
    friend class GMButtonFrame;
    GMButtonNumberTaiXiu() = default;

private:
    int mValue = 0;
};
