// The SDL2 drawing surface behind the renderer: a real window (accelerated where available) or a
// headless software renderer on a memory surface. Draws batched textured triangles in pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/BlendMode.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class Image;

// One corner of a triangle, in output pixels (y down), with its tint and texture coordinates.
struct DeviceVertex
{
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

struct DeviceRect
{
    int x = 0, y = 0, w = 0, h = 0;
};

class RenderDevice
{
public:
    // No display needed: SDL's software renderer drawing into a surface of this size.
    static std::unique_ptr<RenderDevice> createHeadless(int width, int height);
    // A window; null (with a log line) when no display can be opened.
    static std::unique_ptr<RenderDevice> createWindow(const std::string& title, int width, int height);

    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    bool isHeadless() const { return mWindow == nullptr; }
    SDL_Window* window() const { return mWindow; }
    SDL_Renderer* sdlRenderer() const { return mRenderer; }
    // Each device has its own id, so textures made for one device are never used with another.
    uint64_t id() const { return mId; }
    // The drawable size in pixels (follows the window when it is resized).
    int outputWidth() const;
    int outputHeight() const;

    void beginFrame(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // Queues triangles; consecutive calls with the same texture, blend mode and clip are drawn in
    // one SDL call. A null texture draws plain colour.
    void drawTriangles(SDL_Texture* texture, BlendMode blend, const DeviceVertex* vertices, int vertexCount,
                       const int* indices, int indexCount);
    // Shorthand for one quad (corners in order top-left, top-right, bottom-left, bottom-right).
    void drawQuad(SDL_Texture* texture, BlendMode blend, const DeviceVertex (&corners)[4]);
    // Restricts drawing to a rectangle in output pixels; null removes the restriction.
    void setClip(const DeviceRect* rect);
    // Sends the queued triangles to SDL.
    void flush();
    // Reads the current frame (call before present) as an RGBA picture.
    bool readPixels(Image& out);
    void present();

    // Off-screen drawing on the same SDL renderer, so every texture of this device works there:
    // from beginOffscreen until endOffscreen, drawing lands in a transparent picture of the given
    // size instead of the output. The clip is the caller's to set again afterwards.
    bool beginOffscreen(int width, int height);
    // The off-screen picture; SDL's blending onto a transparent target leaves its colours
    // premultiplied by their alpha.
    bool readOffscreen(Image& out);
    void endOffscreen();

    // Uploads a picture as a texture of this device.
    SDL_Texture* createTexture(const Image& image);
    // Replaces a texture's pixels with a picture of the same size.
    void updateTexture(SDL_Texture* texture, const Image& image);
    // Destroys a texture made by the device `deviceId`, unless that device is already gone (its
    // textures went with it).
    static void destroyTexture(uint64_t deviceId, SDL_Texture* texture);
    static bool isAlive(uint64_t deviceId);

    // How many SDL draw calls the last frame made (the benchmark and tests read it).
    int drawCallsLastFrame() const { return mDrawCallsLastFrame; }

private:
    RenderDevice() = default;
    bool initRenderer(SDL_Renderer* renderer);
    // The top-left width x height pixels of what is drawn to (output or off-screen picture).
    bool readArea(int width, int height, Image& out);

    SDL_Window* mWindow = nullptr;
    SDL_Surface* mSurface = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    uint64_t mId = 0;

    // The pending batch.
    SDL_Texture* mBatchTexture = nullptr;
    BlendMode mBatchBlend = BlendMode::Normal;
    std::vector<DeviceVertex> mVertices;
    std::vector<int> mIndices;
    std::vector<uint8_t> mUpload;
    int mDrawCalls = 0;
    int mDrawCallsLastFrame = 0;

    // One reusable target, grown to the largest size asked for.
    SDL_Texture* mOffscreen = nullptr;
    int mOffscreenCapacityW = 0, mOffscreenCapacityH = 0;
    int mOffscreenW = 0, mOffscreenH = 0;
};

}  // namespace eng
