// A player's avatar clipped to the round mask: a built-in avatar by number, a picture file, or a
// Facebook profile picture fetched once into the writable path and read from there afterwards.
#pragma once

#include <string>

#include "engine/scene/ClippingNode.h"

namespace eng {
class SpriteFrame;
}

class GMAvartarCircles : public eng::ClippingNode
{
public:
    static constexpr int kAvatarTag = 999;
    static constexpr float kAvatarSide = 130.0f;
    // Facebook ids are decimal numbers; anything longer than this is not one.
    static constexpr size_t kMaxFacebookIdLength = 32;

    static GMAvartarCircles* create();
    using eng::ClippingNode::init;
    bool init() override;

    // The avatar text as the servers send it: empty, a built-in number or "fb" + a Facebook id.
    void setAvartarByServerIndex(const std::string& text);
    // Shows the node (scaled to 130 x 130) in place of the current avatar; null shows nothing.
    void changeAvartar(eng::Node* node);
    void changeAvartar(eng::SpriteFrame* frame);
    // Nothing but the mask picture.
    void resetAvartar();
    // Shows a picture file; a file that cannot be read leaves the avatar empty.
    void loadIconExit(const std::string& path);

    // Fetches the URL into writable path + fileName and shows it when it arrives. The file name
    // must be a plain name (no folder part); anything else is refused.
    void dwloadAvartar(const std::string& url, const std::string& fileName);
    // Ids other than 1 to 32 decimal digits come from a peer we cannot trust with a file name or
    // a URL: they reset the avatar instead.
    void dwloadAvartarWith_fbID(const std::string& facebookId);
    void dwloadAvartarWith_BaseID(const std::string& text);

    static bool IsURL(const std::string& text) { return text.find("http") != std::string::npos; }
    // The cache file of an icon URL (named by the URL's hash, see GMUrlFileCache).
    static std::string getPathFileOfLink(const std::string& url);
    static bool isFacebookId(const std::string& id);
    // "https://" + the deployment's picture host + "/v2.8/<id>/picture?type=large".
    static std::string facebookPictureUrl(const std::string& facebookId);

    eng::Node* getAvatarHolder() const { return mHolder; }
    // The picture shown now (the holder's child tagged 999), or null.
    eng::Node* getShownAvatar() const;

protected:
    GMAvartarCircles() = default;

private:
    eng::Node* mHolder = nullptr;  // child
    unsigned mGeneration = 0;      // counts picture changes; a reply for an older one is not shown
};
