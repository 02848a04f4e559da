// A tab button whose picture is an icon fetched from a URL and kept in the writable path; open it
// shows in full colour, closed it is greyed.
#pragma once

#include "Classes/ui/GMImageViewFrame.h"
#include "engine/base/Size.h"

#include <string>

class GMTabButtonServer : public GMImageViewFrame
{
public:
    // Touch-enabled and closed.
    static GMTabButtonServer* create();
    bool init() override;

    virtual int getIndex() const { return index; }
    virtual void setIndex(int value) { index = value; }
    virtual bool getIsClose() const { return isClose; }
    virtual void setIsClose(bool value) { isClose = value; }
    virtual int getGMValue() const { return GMValue; }
    virtual void setGMValue(int value) { GMValue = value; }
    virtual eng::Size getGMSize() const { return GMSize; }
    virtual void setGMSize(const eng::Size& size) { GMSize = size; }

    bool IsOpen() const { return !isClose; }
    void Open();
    void Close();

    // Shows the cached icon of the URL, or fetches it first; an empty URL changes nothing.
    void setUrl(const std::string& url);
    // Only for http(s) URLs; a failed fetch or a body that is no picture leaves the icon as it was.
    void downloadIcon(const std::string& url);
    void loadIconExit(const std::string& path);
    // Where the icon of the URL is kept: named by a hash of the whole URL, so two icons whose URLs
    // end alike never share a file and nothing of the URL reaches the file name.
    static std::string getPathFileOfLink(const std::string& url);

protected:
    GMTabButtonServer() = default;

private:
    int index = 0;
    bool isClose = true;
    int GMValue = 0;
    eng::Size GMSize;
};
