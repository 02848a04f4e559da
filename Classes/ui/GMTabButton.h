// A tab button with an open and a closed picture; the pager's page buttons are made of it.
#pragma once

#include "Classes/ui/GMImageViewFrame.h"

#include <string>

class GMTabButton : public GMImageViewFrame
{
public:
    // Touch-enabled and closed.
    static GMTabButton* create();
    bool init() override;

    virtual int getIndex() const { return index; }
    virtual void setIndex(int value) { index = value; }
    virtual bool getIsClose() const { return isClose; }
    virtual void setIsClose(bool value) { isClose = value; }
    virtual int getGMValue() const { return GMValue; }
    virtual void setGMValue(int value) { GMValue = value; }

    bool IsOpen() const { return !isClose; }
    // Shows the open (closed) picture when both its sheet key and frame name are set; a button
    // without pictures only changes its state.
    void Open();
    void Close();
    void setSpriteOpen(const std::string& sheetKey, const std::string& frameName);
    void setSpriteClose(const std::string& sheetKey, const std::string& frameName);

protected:
    GMTabButton() = default;

private:
    std::string mOpenKey;
    std::string mOpenFrame;
    std::string mCloseKey;
    std::string mCloseFrame;
    int index = 0;
    bool isClose = true;
    int GMValue = 0;
};
