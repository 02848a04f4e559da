#include "engine/render/RenderDevice.h"

#include "engine/base/Log.h"
#include "engine/scene/Image.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace eng {

static_assert(sizeof(DeviceVertex) == sizeof(SDL_Vertex), "DeviceVertex must match SDL_Vertex");
static_assert(offsetof(DeviceVertex, r) == offsetof(SDL_Vertex, color), "colour offset");
static_assert(offsetof(DeviceVertex, u) == offsetof(SDL_Vertex, tex_coord), "uv offset");

namespace {

uint64_t gNextDeviceId = 1;
// Live devices by id (main thread only).
std::unordered_map<uint64_t, RenderDevice*>& liveDevices()
{
    static auto* devices = new std::unordered_map<uint64_t, RenderDevice*>();
    return *devices;
}

SDL_BlendMode toSdl(BlendMode blend)
{
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

std::unique_ptr<RenderDevice> RenderDevice::createHeadless(int width, int height)
{
    std::unique_ptr<RenderDevice> device(new RenderDevice());
    device->mSurface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    if (!device->mSurface) {
        log("RenderDevice: cannot create a %dx%d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    if (!device->initRenderer(SDL_CreateSoftwareRenderer(device->mSurface))) return nullptr;
    return device;
}

std::unique_ptr<RenderDevice> RenderDevice::createWindow(const std::string& title, int width, int height)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("RenderDevice: no video: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<RenderDevice> device(new RenderDevice());
    device->mWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       std::max(1, width), std::max(1, height),
                                       SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!device->mWindow) {
        log("RenderDevice: cannot open a window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(device->mWindow, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(device->mWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!device->initRenderer(renderer)) return nullptr;
    return device;
}

bool RenderDevice::initRenderer(SDL_Renderer* renderer)
{
    if (!renderer) {
        log("RenderDevice: cannot create a renderer: %s", SDL_GetError());
        return false;
    }
    mRenderer = renderer;
    mId = gNextDeviceId++;
    liveDevices()[mId] = this;
    mVertices.reserve(4096);
    mIndices.reserve(6144);
    return true;
}

RenderDevice::~RenderDevice()
{
    if (mId) liveDevices().erase(mId);
    if (mOffscreen) SDL_DestroyTexture(mOffscreen);
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mSurface) SDL_FreeSurface(mSurface);
    if (mWindow) SDL_DestroyWindow(mWindow);
}

int RenderDevice::outputWidth() const
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    return w;
}

int RenderDevice::outputHeight() const
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    return h;
}

void RenderDevice::beginFrame(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    mVertices.clear();
    mIndices.clear();
    mBatchTexture = nullptr;
    mDrawCalls = 0;
    SDL_RenderSetClipRect(mRenderer, nullptr);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, r, g, b, a);
    SDL_RenderClear(mRenderer);
}

void RenderDevice::drawTriangles(SDL_Texture* texture, BlendMode blend, const DeviceVertex* vertices,
                                 int vertexCount, const int* indices, int indexCount)
{
    if (vertexCount <= 0 || indexCount <= 0) return;
    if (!mIndices.empty() && (texture != mBatchTexture || blend != mBatchBlend)) flush();
    mBatchTexture = texture;
    mBatchBlend = blend;
    const int base = int(mVertices.size());
    mVertices.insert(mVertices.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] >= 0 && indices[i] < vertexCount) mIndices.push_back(base + indices[i]);
    }
}

void RenderDevice::drawQuad(SDL_Texture* texture, BlendMode blend, const DeviceVertex (&corners)[4])
{
    static constexpr int kQuadIndices[6] = {0, 1, 2, 1, 3, 2};
    drawTriangles(texture, blend, corners, 4, kQuadIndices, 6);
}

void RenderDevice::setClip(const DeviceRect* rect)
{
    flush();
    if (!rect) {
        SDL_RenderSetClipRect(mRenderer, nullptr);
        return;
    }
    SDL_Rect r{rect->x, rect->y, std::max(0, rect->w), std::max(0, rect->h)};
    SDL_RenderSetClipRect(mRenderer, &r);
}

void RenderDevice::flush()
{
    if (mIndices.empty()) return;
    if (mBatchTexture) SDL_SetTextureBlendMode(mBatchTexture, toSdl(mBatchBlend));
    else SDL_SetRenderDrawBlendMode(mRenderer, toSdl(mBatchBlend));
    SDL_RenderGeometry(mRenderer, mBatchTexture, reinterpret_cast<const SDL_Vertex*>(mVertices.data()),
                       int(mVertices.size()), mIndices.data(), int(mIndices.size()));
    ++mDrawCalls;
    mVertices.clear();
    mIndices.clear();
}

bool RenderDevice::readPixels(Image& out) { return readArea(outputWidth(), outputHeight(), out); }

bool RenderDevice::readArea(int width, int height, Image& out)
{
    flush();
    Image image(width, height);
    const SDL_Rect area{0, 0, width, height};
    if (image.empty() ||
        SDL_RenderReadPixels(mRenderer, &area, SDL_PIXELFORMAT_RGBA32, image.getData().data(), width * 4) != 0) {
        log("RenderDevice: cannot read pixels: %s", SDL_GetError());
        return false;
    }
    out = std::move(image);
    return true;
}

void RenderDevice::present()
{
    flush();
    mDrawCallsLastFrame = mDrawCalls;
    SDL_RenderPresent(mRenderer);
}

bool RenderDevice::beginOffscreen(int width, int height)
{
    if (width <= 0 || height <= 0) return false;
    flush();
    if (!mOffscreen || width > mOffscreenCapacityW || height > mOffscreenCapacityH) {
        const int w = std::max(width, mOffscreenCapacityW), h = std::max(height, mOffscreenCapacityH);
        SDL_Texture* target = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!target) {
            log("RenderDevice: no off-screen target of %dx%d: %s", w, h, SDL_GetError());
            return false;
        }
        if (mOffscreen) SDL_DestroyTexture(mOffscreen);
        mOffscreen = target;
        mOffscreenCapacityW = w;
        mOffscreenCapacityH = h;
    }
    if (SDL_SetRenderTarget(mRenderer, mOffscreen) != 0) {
        log("RenderDevice: cannot draw off screen: %s", SDL_GetError());
        return false;
    }
    mOffscreenW = width;
    mOffscreenH = height;
    const SDL_Rect area{0, 0, width, height};
    SDL_RenderSetClipRect(mRenderer, nullptr);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 0);
    SDL_RenderFillRect(mRenderer, &area);
    return true;
}

bool RenderDevice::readOffscreen(Image& out) { return readArea(mOffscreenW, mOffscreenH, out); }

void RenderDevice::endOffscreen()
{
    flush();
    SDL_SetRenderTarget(mRenderer, nullptr);
}

SDL_Texture* RenderDevice::createTexture(const Image& image)
{
    if (image.empty()) return nullptr;
    // The surface's own layout: SDL's software blitters then copy pixels without converting them.
    SDL_Texture* texture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             image.getWidth(), image.getHeight());
    if (!texture) {
        log("RenderDevice: cannot create a %dx%d texture: %s", image.getWidth(), image.getHeight(),
            SDL_GetError());
        return nullptr;
    }
    updateTexture(texture, image);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

void RenderDevice::updateTexture(SDL_Texture* texture, const Image& image)
{
    if (!texture || image.empty()) return;
    flush();  // the batch may still draw the old pixels
    mUpload.resize(image.getData().size());
    SDL_ConvertPixels(image.getWidth(), image.getHeight(), SDL_PIXELFORMAT_RGBA32, image.getData().data(),
                      image.getWidth() * 4, SDL_PIXELFORMAT_ARGB8888, mUpload.data(), image.getWidth() * 4);
    SDL_UpdateTexture(texture, nullptr, mUpload.data(), image.getWidth() * 4);
}

void RenderDevice::destroyTexture(uint64_t deviceId, SDL_Texture* texture)
{
    if (!texture || !isAlive(deviceId)) return;
    RenderDevice* device = liveDevices()[deviceId];
    // A texture still waiting in the batch must be drawn before it goes.
    if (device->mBatchTexture == texture) device->flush();
    if (device->mBatchTexture == texture) device->mBatchTexture = nullptr;
    SDL_DestroyTexture(texture);
}

bool RenderDevice::isAlive(uint64_t deviceId)
{
    return deviceId != 0 && liveDevices().count(deviceId) != 0;
}

}  // namespace eng
