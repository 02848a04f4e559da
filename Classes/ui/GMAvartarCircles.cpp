/*
 * Shows a player's picture cut to the shape of a mask. A server text leads either to a built-in
 * picture or to a Facebook one, which is taken from the writable folder or downloaded into it
 * first. Each way of showing or clearing a picture ends in changeAvartar for a node, which empties
 * the holder and raises mGeneration. A download remembers that number and shows its picture only
 * if it is still the same when the reply comes.
 */
#include "Classes/ui/GMAvartarCircles.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMDeploySettings.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/ui/GMUrlFileCache.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"

GMAvartarCircles* GMAvartarCircles::create()
{
    auto* avatar = new GMAvartarCircles();
    return eng::autoreleaseIfInitialized(avatar, avatar->init());
}

bool GMAvartarCircles::init()
{
    eng::Sprite* mask = Singleton<GMImageManager>::getInstance()->sprite(kKeyPhom, "phom_user_bg.png");
    // A missing mask picture does not make init fail: an empty sprite takes its place.
    if (!mask) mask = eng::Sprite::create();
    if (!mask || !eng::ClippingNode::init(mask)) return false;
    // The mask doubles as the round backdrop behind the picture.
    addChild(mask);
    setContentSize(mask->getContentSize());
    setAlphaThreshold(0.005f);
    // Pictures get a holder of their own, so that removing all its children leaves the mask in
    // place. It must exist before resetAvartar below, which uses it at once.
    mHolder = eng::Node::create();
    addChild(mHolder);
    resetAvartar();
    return true;
}

eng::Node* GMAvartarCircles::getShownAvatar() const { return mHolder->getChildByTag(kAvatarTag); }

void GMAvartarCircles::changeAvartar(eng::Node* node)
{
    // Raised even when the picture is only cleared, so a download still under way cannot bring an
    // old picture back.
    ++mGeneration;
    mHolder->removeAllChildren();
    if (!node) return;
    const eng::Size& size = node->getContentSize();
    // Each axis is scaled on its own, so a picture that is not square is stretched: for a side of
    // 100, one of 200 by 50 gets the scales 0.5 and 2. The test avoids a division by zero for an
    // empty node.
    if (size.width > 0 && size.height > 0) node->setScale(kAvatarSide / size.width, kAvatarSide / size.height);
    node->setPosition(0, 0);
    mHolder->addChild(node, 0, kAvatarTag);
}

void GMAvartarCircles::changeAvartar(eng::SpriteFrame* frame)
{
    changeAvartar(frame ? eng::Sprite::createWithSpriteFrame(frame) : nullptr);
}

// The cast picks the node overload; a bare nullptr would fit both overloads and not compile.
void GMAvartarCircles::resetAvartar() { changeAvartar(static_cast<eng::Node*>(nullptr)); }

void GMAvartarCircles::loadIconExit(const std::string& path)
{
    changeAvartar(path.empty() ? nullptr : eng::Sprite::create(path));
}

void GMAvartarCircles::setAvartarByServerIndex(const std::string& text)
{
    if (text.empty())
    {
        resetAvartar();
        return;
    }
    const std::string id = GMCommon::getIDFacebookFromString(text);
    if (!id.empty()) dwloadAvartarWith_fbID(id);
    else dwloadAvartarWith_BaseID(text);
}

bool GMAvartarCircles::isFacebookId(const std::string& id)
{
    // The id becomes part of a file name and of a URL, so only plain digits up to the length limit
    // pass: "1234" does, "12a" and an empty text do not.
    if (id.empty() || id.size() > kMaxFacebookIdLength) return false;
    for (char c : id)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string GMAvartarCircles::facebookPictureUrl(const std::string& facebookId)
{
    return "https://" + Singleton<GMDeploySettings>::getInstance()->getFacebookPictureHost() + "/v2.8/" +
           GMUrlFileCache::percentEncode(facebookId) + "/picture?type=large";
}

void GMAvartarCircles::dwloadAvartarWith_fbID(const std::string& facebookId)
{
    if (!isFacebookId(facebookId))
    {
        eng::log("GMAvartarCircles::dwloadAvartarWith_fbID refused an id that is not a number");
        // The earlier picture is cleared, so a refused id does not leave another player's face on
        // the seat.
        resetAvartar();
        return;
    }
    const std::string fileName = facebookId + ".png";
    const std::string path = eng::FileUtils::getInstance()->getWritablePath() + fileName;
    if (eng::FileUtils::getInstance()->isFileExist(path)) loadIconExit(path);
    // A deployment without a picture host shows only pictures fetched before.
    else if (!Singleton<GMDeploySettings>::getInstance()->getFacebookPictureHost().empty())
        dwloadAvartar(facebookPictureUrl(facebookId), fileName);
}

void GMAvartarCircles::dwloadAvartarWith_BaseID(const std::string& text)
{
    eng::Sprite* builtIn = GMCommon::getAvartarByID(text);
    if (builtIn) changeAvartar(builtIn);
}

void GMAvartarCircles::dwloadAvartar(const std::string& url, const std::string& fileName)
{
    if (!IsURL(url)) return;
    // The name must stay directly inside the writable folder, so separators and a leading dot are
    // refused: "../a.png" fails, "123.png" passes.
    if (fileName.empty() || fileName.find('/') != std::string::npos || fileName.find('\\') != std::string::npos ||
        fileName[0] == '.')
        return;
    const std::string path = eng::FileUtils::getInstance()->getWritablePath() + fileName;
    // Held until the reply, so an avatar removed meanwhile is not freed under it. A seat may be
    // given another player's avatar before the reply comes: the picture then goes to the file only.
    eng::RefPtr<GMAvartarCircles> self(this);
    // Taking a new number also outdates earlier downloads. If two start as 5 and 6, the reply to
    // the first finds 6 and leaves its picture in the file only.
    const unsigned generation = ++mGeneration;
    GMUrlFileCache::download(url, path, [self, path, generation](bool saved) {
        if (saved && self->mGeneration == generation) self->loadIconExit(path);
    });
}

std::string GMAvartarCircles::getPathFileOfLink(const std::string& url) { return GMUrlFileCache::pathForUrl(url); }
