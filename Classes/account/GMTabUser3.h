// The tab button of the play-history dialog, and the base of the account panels' own tab button
// (GMTabUser3Vostral): a picture for each state and a centred title whose look follows the state.
// The panels switch their tabs themselves (a touched open tab does nothing, otherwise every other
// tab closes and the touched one opens).
#pragma once

#include "Classes/ui/GMImageViewFrame.h"
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/text/Label.h"

#include <string>

class GMTabUser3 : public GMImageViewFrame
{
public:
    static GMTabUser3* create();
    ~GMTabUser3() override;
    // Touch-enabled, with an empty title, closed.
    bool init() override;

    virtual int getIndex() const { return mIndex; }
    virtual void setIndex(int index) { mIndex = index; }
    virtual bool getIsClose() const { return mIsClose; }
    virtual void setIsClose(bool closed) { mIsClose = closed; }

    void Open();
    void Close();
    bool IsOpen() const { return !mIsClose; }
    void setTitle(const std::string& text);
    eng::Label* getTitle() const { return mTitle.get(); }

protected:
    // What tells the two kinds apart: their pictures (sheet kKeySysDialog) and title looks.
    struct Look
    {
        const char* closedFrame;
        const char* openFrame;
        eng::Color4B closedTitle;
        eng::Color4B openTitle;
        float titleDrop;  // how far below the centre the title sits
    };
    explicit GMTabUser3(const Look& look) : mLook(look) {}
    GMTabUser3();

private:
    void placeTitle();

    Look mLook;
    eng::RefPtr<eng::Label> mTitle;
    int mIndex = 0;
    bool mIsClose = true;
};
