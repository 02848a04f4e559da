// The drawing surface behind the renderer: a picture in memory filled by our own
// SoftwareRasterizer, shown in an SDL2 window or kept headless. Draws batched textured triangles.
// In a window the picture is at most the size the window was opened at (the design size): a
// larger window shows it scaled up by SDL on the GPU with linear filtering, so a maximised window
// costs no more to draw than the design-size one. A frame that begins as the last one did starts
// from a copy of the picture kept after their common first batches (see mKept below).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/BlendMode.h"
#include "engine/render/OpaqueCovers.h"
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
    // How many of them were not drawn again because the frame began as the one before did.
    int reusedBatchesLastFrame() const { return mReusedLastFrame; }
    // How many triangles the last frame left out because a later opaque rectangle hid them whole.
    int hiddenTrianglesLastFrame() const { return mHiddenLastFrame; }
    // On by default; off, hidden triangles are drawn too (benchmarks of what that spares).
    void setLeaveOutHidden(bool on) { mLeaveOutHidden = on; }
    // On by default; off, every frame is drawn whole (benchmarks of the drawing itself).
    void setReuseFrames(bool on) { mReuseFrames = on; }

private:
    struct Software;
    struct Batch
    {
        TextureRef texture;
        BlendMode blend = BlendMode::Normal;
        bool clipped = false;
        DeviceRect clip;
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        int64_t pixels = 0;  // covered when drawn
    };
    // Everything one frame drew, batch by batch, to be compared with the next frame's.
    struct FrameRecord
    {
        int width = 0, height = 0;
        uint32_t clearColour = 0;
        std::vector<Batch> batches;
        std::vector<DeviceVertex> vertices;
        std::vector<int> indices;
        void clear();
    };
    // Whether this frame still runs as the last one did.
    enum class Reuse : uint8_t
    {
        None,      // drawn as it comes
        Matching,  // the same so far, up to the kept picture: held back, not drawn
        Tracking,  // past the kept picture (or with none), drawn, still the same as the last frame
    };

    RenderDevice();
    // Draws recorded batches, `onClear`: onto the clear colour. True when there were none and the
    // clear is still owed.
    bool drawRecorded(size_t from, size_t to, bool onClear);
    bool sameAsLastFrame(size_t batch) const;
    bool worthKeeping(size_t batches) const;
    void keepPicture(size_t batches);
    int64_t pixelsDrawn(size_t from, size_t to) const;
    void finishFrame();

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
    bool mClipped = false;
    DeviceRect mClip;

    // Frames drawn much as the last one (a still screen, or something moving over a still
    // background) start from a kept copy of the picture as it was after their common first
    // batches, which are then not drawn again. The batches are compared exactly, textures by
    // their pixels' identity (the last frame's record holds them, so none can be replaced by
    // another at the same address): the same batches onto the same picture draw the same pixels.
    FrameRecord mFrame, mLastFrame;
    bool mReuseFrames = true;
    bool mInFrame = false;    // between beginFrame and the frame's end: batches wait to be drawn
    bool mRecording = false;  // the same, compared with the last frame
    Reuse mReuse = Reuse::None;
    std::vector<uint32_t> mKept;
    size_t mKeptBatches = 0;  // what mKept shows: the picture after this many batches; 0 = none
    int mReused = 0, mReusedLastFrame = 0;
    int mHidden = 0, mHiddenLastFrame = 0;
    bool mLeaveOutHidden = true;

    OpaqueCovers mCovers;
    std::vector<OpaqueCovers::Batch> mCoverBatches;
    std::vector<int> mVisibleIndices;

    int mOffscreenW = 0, mOffscreenH = 0;
    int mFrameLimitW = 0, mFrameLimitH = 0;  // window only

    void frameSize(int& w, int& h) const;
};

}  // namespace eng
