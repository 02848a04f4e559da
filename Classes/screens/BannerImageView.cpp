/*
 * Wraps one button that shows a picture and opens a link when the touch ends on it. loadBannerUrl
 * chooses between the cached file and a download, and both ways end in loadIconExit, which gives
 * the normal and the pressed state the same picture. The banner size has to be set before a
 * picture is loaded: its setter only stores the size, and the loaders apply it.
 */
#include "Classes/screens/BannerImageView.h"

#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMUrlFileCache.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"

BannerImageView* BannerImageView::create()
{
    auto* view = new BannerImageView();
    return eng::autoreleaseIfInitialized(view, view->init());
}

BannerImageView::~BannerImageView() = default;

bool BannerImageView::init()
{
    if (!eng::ui::Widget::init()) return false;
    mButton = GMButtonFrame::create();
    if (!mButton) return false;
    mButton->setEnableSound(false);
    // The button is to keep the size the loaders set, not take that of the picture.
    mButton->ignoreContentAdaptWithSize(false);
    mButton->addTouchEventListener([this](eng::Ref*, TouchEventType type) {
        // The link comes from the server: Device::openURL opens nothing but http and https.
        if (type == TouchEventType::ENDED && !mLink.empty()) eng::Device::openURL(mLink);
    });
    addChild(mButton);
    return true;
}

void BannerImageView::setTouchEnable(bool enable) { mButton->setTouchEnabled(enable); }

void BannerImageView::loadIconFrame(const std::string& sheetKey, const std::string& frameName)
{
    mButton->loadFrameTextureNormal(sheetKey, frameName);
    mButton->loadFrameTexturePressed(sheetKey, frameName);
    mButton->setContentSize(mBannerSize);
}

void BannerImageView::loadIconExit(const std::string& path)
{
    mButton->loadTextureNormal(path);
    mButton->loadTexturePressed(path);
    mButton->setContentSize(mBannerSize);
}

std::string BannerImageView::getPathFileOfLik(const std::string& address) { return GMUrlFileCache::pathForUrl(address); }

void BannerImageView::loadBannerUrl(const std::string& address)
{
    // An empty address leaves the present picture in place.
    if (address.empty()) return;
    const std::string path = getPathFileOfLik(address);
    if (eng::FileUtils::getInstance()->isFileExist(path)) loadIconExit(path);
    else dwloadIcon(address);
}

void BannerImageView::dwloadIcon(const std::string& address)
{
    // Only web addresses are fetched: "contains http" alone would let a server name a local file.
    if (!IsURL(address) || !eng::Device::isWebLink(address)) return;
    const std::string path = getPathFileOfLik(address);
    eng::RefPtr<BannerImageView> self(this);  // held until the reply
    GMUrlFileCache::download(address, path, [self, path](bool saved) {
        // A failed download changes nothing on the button; the next loadBannerUrl finds no file
        // and tries again.
        if (saved) self->loadIconExit(path);
    });
}
