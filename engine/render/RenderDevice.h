// The drawing surface behind the renderer: a picture in memory filled by our own
// SoftwareRasterizer, shown in an SDL2 window or kept headless. Draws batched textured triangles.
// In a window the picture is at most the size the window was opened at (the design size): a
// larger window shows it scaled up by SDL on the GPU with linear filtering, so a maximised window
// costs no more to draw than the design-size one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/BlendMode.h"
#include "engine/render/TexturePixels.h"

struct SDL_Window;
struct SDL_Renderer;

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
    // No display needed: a picture of this size in memory, drawn by SoftwareRasterizer.
    static std::unique_ptr<RenderDevice> createHeadless(int width, int height);
    // A window showing each presented frame; null (with a log line) when no display can be opened.
    // `width` x `height` is also the largest frame drawn (see above).
    static std::unique_ptr<RenderDevice> createWindow(const std::string& title, int width, int height);

    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    bool isHeadless() const { return mWindow == nullptr; }
    SDL_Window* window() const { return mWindow; }
    SDL_Renderer* sdlRenderer() const { return mRenderer; }  // null headless
    // The size of the frame drawn, in pixels: headless, the picture's; in a window, the window's
    // drawable size shrunk (keeping its shape) to fit within the size the window was opened at.
    int outputWidth() const;
    int outputHeight() const;
    // The window's drawable size (the frame's size headless).
    int windowPixelWidth() const;
    int windowPixelHeight() const;

    void beginFrame(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // Queues triangles; consecutive calls with the same texture, blend mode and clip are drawn in
    // one batch. A null texture draws plain colour. The device draws from the texture's own pixels
    // (held until the batch is drawn) and keeps no copy of them.
    using TextureRef = std::shared_ptr<const TexturePixels>;
    void drawTriangles(const TextureRef& texture, BlendMode blend, const DeviceVertex* vertices, int vertexCount,
                       const int* indices, int indexCount);
    // Shorthand for one quad (corners in order top-left, top-right, bottom-left, bottom-right).
    void drawQuad(const TextureRef& texture, BlendMode blend, const DeviceVertex (&corners)[4]);
    // Restricts drawing to a rectangle in output pixels; null removes the restriction.
    void setClip(const DeviceRect* rect);
    // Draws the queued triangles.
    void flush();
    // Reads the current frame as an RGBA picture.
    bool readPixels(Image& out);
    void present();

    // Off-screen drawing on the same device, so every texture of this device works there:
    // from beginOffscreen until endOffscreen, drawing lands in a transparent picture of the given
    // size instead of the output. The clip is the caller's to set again afterwards.
    bool beginOffscreen(int width, int height);
    // The off-screen picture; blending onto a transparent target (SDL's formula) leaves its
    // colours premultiplied by their alpha.
    bool readOffscreen(Image& out);
    void endOffscreen();

    // How many batches the last frame drew (the benchmark and tests read it).
    int drawCallsLastFrame() const { return mDrawCallsLastFrame; }

private:
    struct Software;

    RenderDevice();

    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;  // shows the frames in the window
    std::unique_ptr<Software> mSoftware;

    // The pending batch.
    TextureRef mBatchTexture;
    BlendMode mBatchBlend = BlendMode::Normal;
    std::vector<DeviceVertex> mVertices;
    std::vector<int> mIndices;
    int mDrawCalls = 0;
    int mDrawCallsLastFrame = 0;

    int mOffscreenW = 0, mOffscreenH = 0;
    int mFrameLimitW = 0, mFrameLimitH = 0;  // window only

    void frameSize(int& w, int& h) const;
};

}  // namespace eng
