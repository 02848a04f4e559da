/*
 * Shows an icon chosen by URL and marks the state by tint alone. setUrl loads the cached file if
 * there is one and otherwise starts a download; both ways end in loadIconExit. The size has to be
 * set before that, as GMSize is read only when an icon is loaded.
 */
#include "Classes/ui/GMTabButtonServer.h"

#include "Classes/ui/GMUrlFileCache.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"

namespace {

// The tint scales each colour channel of the picture: 150 of 255 leaves about 59 percent. Open
// undoes it with white.
const eng::Color3B kClosedColor(150, 150, 150);

}  // namespace

GMTabButtonServer* GMTabButtonServer::create()
{
    auto* button = new GMTabButtonServer();
    return eng::autoreleaseIfInitialized(button, button->init());
}

bool GMTabButtonServer::init()
{
    if (!GMImageViewFrame::init()) return false;
    setTouchEnabled(true);
    Close();
    return true;
}

void GMTabButtonServer::Open()
{
    setColor(eng::Color3B::WHITE);
    setIsClose(false);
}

void GMTabButtonServer::Close()
{
    setColor(kClosedColor);
    setIsClose(true);
}

std::string GMTabButtonServer::getPathFileOfLink(const std::string& url) { return GMUrlFileCache::pathForUrl(url); }

void GMTabButtonServer::setUrl(const std::string& url)
{
    if (url.empty()) return;
    const std::string path = getPathFileOfLink(url);
    if (eng::FileUtils::getInstance()->isFileExist(path)) loadIconExit(path);
    else downloadIcon(url);
}

void GMTabButtonServer::downloadIcon(const std::string& url)
{
    if (url.find("http") == std::string::npos) return;
    const std::string path = getPathFileOfLink(url);
    // Held until the reply, so a button removed meanwhile is not freed under it.
    eng::RefPtr<GMTabButtonServer> self(this);
    GMUrlFileCache::download(url, path, [self, path](bool saved) {
        if (saved) self->loadIconExit(path);
    });
}

void GMTabButtonServer::loadIconExit(const std::string& path)
{
    loadTexture(path);
    // Turns off sizing by the texture, so that GMSize decides how large the icon is, whatever the
    // picture's own dimensions.
    ignoreContentAdaptWithSize(false);
    setContentSize(GMSize);
}
