#include "engine/scene/Texture2D.h"

#include "engine/render/RenderDevice.h"

#include <SDL.h>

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

Texture2D::~Texture2D() { releaseDeviceTexture(); }

bool Texture2D::initWithImage(Image image)
{
    if (image.empty()) return false;
    mImage = std::move(image);
    mPixelFormat = gDefaultFormat;
    mDeviceDirty = true;
    mRevision = gNextRevision++;
    return true;
}

void Texture2D::updateWithImage(Image image)
{
    const bool sameSize = image.getWidth() == mImage.getWidth() && image.getHeight() == mImage.getHeight();
    mImage = std::move(image);
    if (!sameSize) releaseDeviceTexture();
    mDeviceDirty = true;
    mRevision = gNextRevision++;
}

void Texture2D::releaseDeviceTexture()
{
    RenderDevice::destroyTexture(mDeviceId, mDeviceTexture);
    mDeviceTexture = nullptr;
    mDeviceId = 0;
}

SDL_Texture* Texture2D::deviceTexture(RenderDevice& device)
{
    if (mImage.empty()) return nullptr;
    if (mDeviceTexture && mDeviceId != device.id()) {
        // Made for another device (tests open several): start over on this one.
        releaseDeviceTexture();
    }
    if (!mDeviceTexture) {
        mDeviceTexture = device.createTexture(mImage);
        mDeviceId = mDeviceTexture ? device.id() : 0;
        mDeviceDirty = false;
    } else if (mDeviceDirty) {
        device.updateTexture(mDeviceTexture, mImage);
        mDeviceDirty = false;
    }
    return mDeviceTexture;
}

}  // namespace eng
