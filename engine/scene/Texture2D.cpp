#include "engine/scene/Texture2D.h"

#include <atomic>
#include <utility>

namespace eng {

namespace {
Texture2D::PixelFormat gDefaultFormat = Texture2D::PixelFormat::RGBA8888;
std::atomic<uint64_t> gNextRevision{1};
}

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) { gDefaultFormat = format; }
Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return gDefaultFormat; }

Texture2D* Texture2D::createWithImage(Image image)
{
    auto* texture = new Texture2D();
    return autoreleaseIfInitialized(texture, texture->initWithImage(std::move(image)));
}

Texture2D::~Texture2D() = default;

namespace {
std::shared_ptr<const TexturePixels> convert(const Image& image)
{
    auto pixels = std::make_shared<TexturePixels>();
    pixels->assign(image);
    return pixels;
}
}  // namespace

bool Texture2D::initWithImage(Image image)
{
    if (image.empty()) return false;
    mPixels = convert(image);
    mPixelFormat = gDefaultFormat;
    mRevision = gNextRevision++;
    return true;
}

void Texture2D::updateWithImage(Image image)
{
    mPixels = image.empty() ? nullptr : convert(image);
    mRevision = gNextRevision++;
}

}  // namespace eng
