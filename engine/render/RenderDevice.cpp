#include "engine/render/RenderDevice.h"

#include "engine/base/Log.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/scene/Image.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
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

// SDL's software triangle filler overflows on triangles of some 700 000 pixels (a full-screen
// background), so with a window large quads are drawn as a grid of smaller ones.
constexpr float kMaxQuadSpan = 512.0f;
// Headless pictures are limited to this many pixels a side: enough for any screen, and a
// runaway size must not exhaust memory.
constexpr int kMaxHeadlessSide = 16384;

}  // namespace

// A headless device's pictures and textures. Textures are handed out under the same opaque
// SDL_Texture* handle a window's are, so that Texture2D keeps one handle whatever the device; the
// handle is only ever a key into `textures`, never dereferenced as an SDL texture.
struct RenderDevice::Software
{
    int width = 0, height = 0;
    std::vector<uint32_t> frame;
    std::vector<uint32_t> offscreen;
    bool drawingOffscreen = false;
    SoftwareRasterizer rasterizer;
    std::unordered_map<SDL_Texture*, std::unique_ptr<SoftwareRasterizer::Texture>> textures;

    const SoftwareRasterizer::Texture* find(SDL_Texture* handle) const
    {
        auto it = textures.find(handle);
        return it == textures.end() ? nullptr : it->second.get();
    }
};

RenderDevice::RenderDevice() = default;

std::unique_ptr<RenderDevice> RenderDevice::createHeadless(int width, int height)
{
    if (width > kMaxHeadlessSide || height > kMaxHeadlessSide) {
        log("RenderDevice: cannot create a %dx%d picture", width, height);
        return nullptr;
    }
    std::unique_ptr<RenderDevice> device(new RenderDevice());
    device->mSoftware = std::make_unique<Software>();
    Software& soft = *device->mSoftware;
    soft.width = std::max(1, width);
    soft.height = std::max(1, height);
    soft.frame.assign(size_t(soft.width) * size_t(soft.height), 0xFF000000u);
    soft.rasterizer.setTarget(soft.frame.data(), soft.width, soft.height);
    device->registerDevice();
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
    registerDevice();
    return true;
}

void RenderDevice::registerDevice()
{
    mId = gNextDeviceId++;
    liveDevices()[mId] = this;
    mVertices.reserve(4096);
    mIndices.reserve(6144);
}

RenderDevice::~RenderDevice()
{
    if (mId) liveDevices().erase(mId);
    if (mOffscreen) SDL_DestroyTexture(mOffscreen);
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mWindow) SDL_DestroyWindow(mWindow);
}

int RenderDevice::outputWidth() const
{
    if (mSoftware) return mSoftware->width;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    return w;
}

int RenderDevice::outputHeight() const
{
    if (mSoftware) return mSoftware->height;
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
    if (mSoftware) {
        mSoftware->drawingOffscreen = false;
        mSoftware->rasterizer.setTarget(mSoftware->frame.data(), mSoftware->width, mSoftware->height);
        mSoftware->rasterizer.clear((uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b);
        return;
    }
    SDL_RenderSetClipRect(mRenderer, nullptr);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, r, g, b, a);
    SDL_RenderClear(mRenderer);
}

void RenderDevice::drawTriangles(SDL_Texture* texture, BlendMode blend, const DeviceVertex* vertices,
                                 int vertexCount, const int* indices, int indexCount)
{
    if (vertexCount <= 0 || indexCount <= 0 || !vertices || !indices) return;
    if (mSoftware || vertexCount != 4) {
        queue(texture, blend, vertices, vertexCount, indices, indexCount);
        return;
    }
    // SDL's own triangle filler, with its two faults worked round.
    DeviceVertex corners[4] = {vertices[0], vertices[1], vertices[2], vertices[3]};
    if (std::fabs(corners[1].x - corners[0].x) < 0.001f) {
        // A quad turned by exactly a quarter: SDL's software renderer takes it for a plain
        // rectangle copy and loses the turn. A hundredth of a pixel keeps it on the triangle path.
        corners[0].x += 0.01f;
    }
    if (indexCount == 6) {
        float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
        for (const DeviceVertex& v : corners) {
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        }
        if (maxX - minX > kMaxQuadSpan || maxY - minY > kMaxQuadSpan) {
            queueSplitQuad(texture, blend, corners, maxX - minX, maxY - minY);
            return;
        }
    }
    queue(texture, blend, corners, 4, indices, indexCount);
}

void RenderDevice::queueSplitQuad(SDL_Texture* texture, BlendMode blend, const DeviceVertex (&corners)[4],
                                  float spanX, float spanY)
{
    const int columns = int(std::ceil(spanX / kMaxQuadSpan)), rows = int(std::ceil(spanY / kMaxQuadSpan));
    auto lerp = [](const DeviceVertex& a, const DeviceVertex& b, float t) {
        auto mix = [t](float x, float y) { return x + (y - x) * t; };
        auto mixByte = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(float(x) + (float(y) - float(x)) * t)); };
        return DeviceVertex{mix(a.x, b.x), mix(a.y, b.y), mixByte(a.r, b.r), mixByte(a.g, b.g), mixByte(a.b, b.b),
                            mixByte(a.a, b.a), mix(a.u, b.u), mix(a.v, b.v)};
    };
    auto at = [&](int column, int row) {
        const float s = float(column) / float(columns), t = float(row) / float(rows);
        return lerp(lerp(corners[0], corners[1], s), lerp(corners[2], corners[3], s), t);
    };
    static constexpr int kQuadIndices[6] = {0, 1, 2, 1, 3, 2};
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const DeviceVertex piece[4] = {at(column, row), at(column + 1, row), at(column, row + 1),
                                           at(column + 1, row + 1)};
            queue(texture, blend, piece, 4, kQuadIndices, 6);
        }
    }
}

void RenderDevice::queue(SDL_Texture* texture, BlendMode blend, const DeviceVertex* vertices, int vertexCount,
                         const int* indices, int indexCount)
{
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
    if (mSoftware) {
        mSoftware->rasterizer.setClip(rect);
        return;
    }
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
    if (mSoftware) {
        const SoftwareRasterizer::Texture* texture = mBatchTexture ? mSoftware->find(mBatchTexture) : nullptr;
        if (texture || !mBatchTexture) {
            mSoftware->rasterizer.drawTriangles(texture, mBatchBlend, mVertices.data(), int(mVertices.size()),
                                                mIndices.data(), int(mIndices.size()));
        }
        ++mDrawCalls;
        mVertices.clear();
        mIndices.clear();
        return;
    }
    if (mBatchTexture) SDL_SetTextureBlendMode(mBatchTexture, toSdl(mBatchBlend));
    else SDL_SetRenderDrawBlendMode(mRenderer, toSdl(mBatchBlend));
    SDL_RenderGeometry(mRenderer, mBatchTexture, reinterpret_cast<const SDL_Vertex*>(mVertices.data()),
                       int(mVertices.size()), mIndices.data(), int(mIndices.size()));
    ++mDrawCalls;
    mVertices.clear();
    mIndices.clear();
}

bool RenderDevice::readPixels(Image& out)
{
    flush();
    if (mSoftware) {
        SoftwareRasterizer::toImage(mSoftware->frame.data(), mSoftware->width, mSoftware->height, out);
        return true;
    }
    const int w = outputWidth();
    const int h = outputHeight();
    Image image(w, h);
    if (SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.getData().data(), w * 4) != 0) {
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
    if (mRenderer) SDL_RenderPresent(mRenderer);
}

bool RenderDevice::beginOffscreen(int width, int height)
{
    if (width <= 0 || height <= 0) return false;
    flush();
    if (mSoftware) {
        if (width > kMaxHeadlessSide || height > kMaxHeadlessSide) return false;
        mSoftware->offscreen.assign(size_t(width) * size_t(height), 0u);
        mSoftware->rasterizer.setTarget(mSoftware->offscreen.data(), width, height);
        mSoftware->drawingOffscreen = true;
        mOffscreenW = width;
        mOffscreenH = height;
        return true;
    }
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

bool RenderDevice::readOffscreen(Image& out)
{
    flush();
    if (mSoftware) {
        if (!mSoftware->drawingOffscreen) return false;
        SoftwareRasterizer::toImage(mSoftware->offscreen.data(), mOffscreenW, mOffscreenH, out);
        return true;
    }
    Image image(mOffscreenW, mOffscreenH);
    const SDL_Rect area{0, 0, mOffscreenW, mOffscreenH};
    if (image.empty() ||
        SDL_RenderReadPixels(mRenderer, &area, SDL_PIXELFORMAT_RGBA32, image.getData().data(), mOffscreenW * 4) != 0) {
        log("RenderDevice: cannot read the off-screen picture: %s", SDL_GetError());
        return false;
    }
    out = std::move(image);
    return true;
}

void RenderDevice::endOffscreen()
{
    flush();
    if (mSoftware) {
        mSoftware->drawingOffscreen = false;
        mSoftware->rasterizer.setTarget(mSoftware->frame.data(), mSoftware->width, mSoftware->height);
        return;
    }
    SDL_SetRenderTarget(mRenderer, nullptr);
}

SDL_Texture* RenderDevice::createTexture(const Image& image)
{
    if (image.empty()) return nullptr;
    if (mSoftware) {
        auto texture = std::make_unique<SoftwareRasterizer::Texture>();
        texture->assign(image);
        auto* handle = reinterpret_cast<SDL_Texture*>(texture.get());
        mSoftware->textures[handle] = std::move(texture);
        return handle;
    }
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
    if (mSoftware) {
        auto it = mSoftware->textures.find(texture);
        if (it != mSoftware->textures.end()) it->second->assign(image);
        return;
    }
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
    if (device->mSoftware) device->mSoftware->textures.erase(texture);
    else SDL_DestroyTexture(texture);
}

bool RenderDevice::isAlive(uint64_t deviceId)
{
    return deviceId != 0 && liveDevices().count(deviceId) != 0;
}

}  // namespace eng
