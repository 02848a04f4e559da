/*
 * Builds a tappable goods tile and fills in its picture from a file kept on disk. The labels and
 * an empty sprite are laid out first; the picture then comes at once if its file exists, or later
 * through a download, and both ways end in loadIconExit. Tiles that want the same file while it is
 * being fetched wait in one list, held weakly in a static map keyed by the file path.
 */
#include "Classes/account/Revedoz2Item2.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMUrlFileCache.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/text/Label.h"

#include <map>
#include <memory>
#include <vector>

Revedoz2Item2* Revedoz2Item2::create(const std::string& name, double price, const std::string& link,
                                     std::function<void()> callback)
{
    auto* tile = new Revedoz2Item2();
    return eng::autoreleaseIfInitialized(tile, tile->init(name, price, link, std::move(callback)));
}

Revedoz2Item2::~Revedoz2Item2() = default;

bool Revedoz2Item2::init(const std::string& name, double price, const std::string& link, std::function<void()> callback)
{
    if (!GMImageViewFrame::init()) return false;
    loadFrameTexture(kKeySysDialog_Extend, "sys_bg_thietbi_small.png");
    mCallback = std::move(callback);
    // Read after the frame texture is loaded, because everything below is placed relative to this
    // size.
    const eng::Size size = getContentSize();

    mName = GMDialogParts::label(name, kFontSystem3Medium, 22);
    mName->setPosition(size.width / 2, size.height / 2 + 80);
    addChild(mName);

    // Goods without a link get no sprite at all, so mPicture stays null and loadIconExit returns
    // early for them.
    if (!link.empty()) {
        mPicture = eng::Sprite::create();
        mPicture->setName(kPictureName);
        mPicture->setPosition(size.width / 2, size.height / 2);
        addChild(mPicture);
        const std::string path = getPathFileOfLik(link);
        if (eng::FileUtils::getInstance()->isFileExist(path)) loadIconExit(path);
        else dwloadIcon(link);
    }

    mPrice = GMDialogParts::label(GMCommon::convertMoney(price) + " Sao", kFontSystem3Medium, 22);
    mPrice->setTextColor(eng::Color4B(255, 213, 0, 255));
    mPrice->setPosition(size.width / 2, size.height / 2 - 75);
    addChild(mPrice);

    setTouchEnabled(true);
    addTouchEventListener([this](eng::Ref*, TouchEventType type) {
        // The call-back may be empty, and calling an empty std::function throws.
        if (type == TouchEventType::ENDED && mCallback) mCallback();
    });
    return true;
}

bool Revedoz2Item2::IsURL(const std::string& text) { return eng::Device::isWebLink(text); }

std::string Revedoz2Item2::getPathFileOfLik(const std::string& link) { return GMUrlFileCache::pathForUrl(link); }

void Revedoz2Item2::dwloadIcon(const std::string& link)
{
    // Any other text leaves the sprite empty and starts no download.
    if (!IsURL(link)) return;
    const std::string path = getPathFileOfLik(link);
    // Tiles of one picture share its download; each is held until the reply, so a tile the
    // gallery dropped meanwhile still gets its picture. Only the download's call-back owns the
    // waiting tiles: a reply that never comes releases them with the call-back.
    using Tiles = std::vector<eng::RefPtr<Revedoz2Item2>>;
    static std::map<std::string, std::weak_ptr<Tiles>> waiting;
    // The lock fails both when no entry exists and when the earlier list died with its call-back,
    // so a lost download does not block a new attempt.
    if (std::shared_ptr<Tiles> tiles = waiting[path].lock()) {
        tiles->emplace_back(this);
        return;
    }
    auto tiles = std::make_shared<Tiles>();
    tiles->emplace_back(this);
    // Entered before the download starts, so the reply finds the entry to erase however soon it
    // comes.
    waiting[path] = tiles;
    GMUrlFileCache::download(link, path, [path, tiles](bool saved) {
        // Erased before the tiles are served, so a later request starts afresh instead of joining
        // a finished list.
        waiting.erase(path);
        if (saved)
            for (const eng::RefPtr<Revedoz2Item2>& tile : *tiles) tile->loadIconExit(path);
        tiles->clear();
    });
}

void Revedoz2Item2::loadIconExit(const std::string& path)
{
    if (!mPicture) return;
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(path);
    if (!texture) return;
    mPicture->setTexture(texture);
    const eng::Size size = mPicture->getContentSize();
    // An empty size would make the scales below divide by zero.
    if (size.width <= 0 || size.height <= 0) return;
    // Each axis is scaled on its own, so proportions are not kept: 320 x 260 gives 0.5 and 0.5,
    // but 320 x 130 gives 0.5 and 1.
    mPicture->setScaleX(kPictureWidth / size.width);
    mPicture->setScaleY(kPictureHeight / size.height);
}
