/*
 * Turns batches of textured triangles into a finished picture and shows it in a window. Triangles
 * gather in a pending batch, and flush either draws that batch at once (outside a frame or
 * off-screen) or appends it to the record of the open frame. Between beginFrame and finishFrame
 * nothing reaches the frame's pixels: finishFrame compares the record with the last frame's,
 * restarts from the kept picture if it can, and draws the rest with hidden triangles left out. The
 * frame and the off-screen picture share one rasterizer, so whoever switches between them must
 * flush first and then set its target again.
 */
#include "engine/render/RenderDevice.h"

#include "engine/base/Log.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/scene/Image.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace eng {

namespace {

// Pictures are limited to this many pixels a side: enough for any screen, and a runaway size must
// not exhaust memory.
constexpr int kMaxSide = 16384;

}  // namespace

// What the device draws into.
struct RenderDevice::Software
{
    int width = 0, height = 0;
    // Row by row, width x height values. The rasterizer is given the address of this storage, so
    // after anything that may reallocate it, setTarget has to be called again.
    std::vector<uint32_t> frame;
    std::vector<uint32_t> offscreen;
    bool drawingOffscreen = false;
    SoftwareRasterizer rasterizer;
    // With a window: the frame goes to the screen through this texture, re-made when the window's
    // size changes.
    SDL_Texture* presented = nullptr;
    int presentedWidth = 0, presentedHeight = 0;

    // Sizes below 1 become 1, so a picture has at least one pixel. The new frame is opaque black.
    // The rasterizer is pointed at the new storage at once, unless it is busy with the off-screen
    // picture; in that case endOffscreen sets the target.
    void resize(int w, int h)
    {
        width = std::clamp(w, 1, kMaxSide);
        height = std::clamp(h, 1, kMaxSide);
        frame.assign(size_t(width) * size_t(height), 0xFF000000u);
        if (!drawingOffscreen) rasterizer.setTarget(frame.data(), width, height);
    }
};

RenderDevice::RenderDevice() : mSoftware(std::make_unique<Software>())
{
    // Room for 1024 quads, at 4 corners and 6 indices each, before a batch has to grow its
    // buffers.
    mVertices.reserve(4096);
    mIndices.reserve(6144);
}

std::unique_ptr<RenderDevice> RenderDevice::createHeadless(int width, int height)
{
    // Too large a size is refused, while zero or a negative one passes here and is raised to 1 by
    // resize.
    if (width > kMaxSide || height > kMaxSide) {
        log("RenderDevice: cannot create a %dx%d picture", width, height);
        return nullptr;
    }
    std::unique_ptr<RenderDevice> device(new RenderDevice());
    device->mSoftware->resize(width, height);
    return device;
}

std::unique_ptr<RenderDevice> RenderDevice::createWindow(const std::string& title, int width, int height)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("RenderDevice: no video: %s", SDL_GetError());
        return nullptr;
    }
    // From here on a failure just returns null: the destructor of the half-made device closes
    // whatever was already opened.
    std::unique_ptr<RenderDevice> device(new RenderDevice());
    device->mWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       std::max(1, width), std::max(1, height),
                                       SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!device->mWindow) {
        log("RenderDevice: cannot open a window: %s", SDL_GetError());
        return nullptr;
    }
    // SDL only shows the finished frame: one texture copy, accelerated where there is a GPU.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    device->mRenderer = SDL_CreateRenderer(device->mWindow, -1, SDL_RENDERER_ACCELERATED);
    // Without an accelerated renderer SDL's software one will do, since its work is one texture
    // copy a frame.
    if (!device->mRenderer) device->mRenderer = SDL_CreateRenderer(device->mWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!device->mRenderer) {
        log("RenderDevice: cannot create a renderer: %s", SDL_GetError());
        return nullptr;
    }
    // The limits must be set before the size is asked for: frameSize clamps to them, and with both
    // still 0 the clamp's upper bound would lie below its lower bound of 1.
    device->mFrameLimitW = std::clamp(width, 1, kMaxSide);
    device->mFrameLimitH = std::clamp(height, 1, kMaxSide);
    device->mSoftware->resize(device->outputWidth(), device->outputHeight());
    return device;
}

// Goes from the inside out: the texture belongs to the renderer and the renderer to the window.
// Each may be null, headless or after createWindow gave up halfway.
RenderDevice::~RenderDevice()
{
    if (mSoftware->presented) SDL_DestroyTexture(mSoftware->presented);
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mWindow) SDL_DestroyWindow(mWindow);
}

int RenderDevice::windowPixelWidth() const
{
    if (!mRenderer) return mSoftware->width;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    // A window with no drawable area, or a failed query that leaves w at 0, counts as 1 pixel, so
    // frameSize never divides by zero.
    return std::clamp(w, 1, kMaxSide);
}

int RenderDevice::windowPixelHeight() const
{
    if (!mRenderer) return mSoftware->height;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    return std::clamp(h, 1, kMaxSide);
}

// Both sides shrink by the smaller of the two ratios, so the window's shape is kept. Opened at
// 1280x720 and now 1920x1440, the ratios are 0.667 and 0.5: the frame becomes 960x720. A window
// within the limits is drawn at its own size, and a headless picture has no limit.
void RenderDevice::frameSize(int& w, int& h) const
{
    w = windowPixelWidth();
    h = windowPixelHeight();
    if (!mRenderer || (w <= mFrameLimitW && h <= mFrameLimitH)) return;
    const double scale = std::min(double(mFrameLimitW) / w, double(mFrameLimitH) / h);
    w = std::clamp(int(w * scale + 0.5), 1, mFrameLimitW);
    h = std::clamp(int(h * scale + 0.5), 1, mFrameLimitH);
}

int RenderDevice::outputWidth() const
{
    int w = 0, h = 0;
    frameSize(w, h);
    return w;
}

int RenderDevice::outputHeight() const
{
    int w = 0, h = 0;
    frameSize(w, h);
    return h;
}

void RenderDevice::FrameRecord::clear()
{
    batches.clear();
    vertices.clear();
    indices.clear();
}

void RenderDevice::beginFrame(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    Software& soft = *mSoftware;
    // An off-screen picture left open is closed first, so triangles still pending land in it and
    // not in the frame. Then the previous frame is finished, in case nobody presented or read it;
    // this must come before its record is swapped away below.
    if (soft.drawingOffscreen) endOffscreen();
    finishFrame();
    mVertices.clear();
    mIndices.clear();
    mBatchTexture = nullptr;
    mDrawCalls = 0;
    mReused = 0;
    mHidden = 0;
    mClipped = false;
    int w = 0, h = 0;
    frameSize(w, h);
    if (w != soft.width || h != soft.height) soft.resize(w, h);
    soft.rasterizer.setTarget(soft.frame.data(), soft.width, soft.height);

    // The record just finished becomes the one to compare with, and the one before it is emptied
    // and filled anew, which reuses its buffers and lets go of its textures.
    std::swap(mFrame, mLastFrame);
    mFrame.clear();
    mFrame.width = soft.width;
    mFrame.height = soft.height;
    // Packed as 0xAARRGGBB: r 0x10, g 0x20, b 0x30, a 0xFF gives 0xFF102030.
    mFrame.clearColour = (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    const bool comparable = mLastFrame.width == mFrame.width && mLastFrame.height == mFrame.height &&
                            mLastFrame.clearColour == mFrame.clearColour;
    // The kept picture shows the first mKeptBatches batches of the last frame, drawn at its size
    // on its clear colour. If one of these changed, or the last frame has fewer batches than that,
    // the picture stands for nothing any more.
    if (!comparable || mKeptBatches > mLastFrame.batches.size()) mKeptBatches = 0;
    mInFrame = true;
    mRecording = mReuseFrames;
    if (!mRecording) {
        // With reuse off, both the kept picture and the last record go. The first frame after it
        // is switched on again finds no kept picture.
        mKeptBatches = 0;
        mLastFrame.clear();
    }
    // This picks the path finishFrame takes: Matching if a kept picture may serve, Tracking if the
    // frames can be compared but no picture is kept, None to draw without comparing. The very
    // first frame is None, since the empty record has a size of 0x0.
    mReuse = !mRecording || !comparable ? Reuse::None : mKeptBatches > 0 ? Reuse::Matching : Reuse::Tracking;
}

void RenderDevice::drawTriangles(const TextureRef& texture, BlendMode blend, const DeviceVertex* vertices,
                                 int vertexCount, const int* indices, int indexCount)
{
    if (vertexCount <= 0 || indexCount <= 0 || !vertices || !indices) return;
    // A batch has one texture and one blend mode, so a change of either closes the pending one.
    // The clip needs no test here because setClip flushes by itself.
    if (!mIndices.empty() && (texture != mBatchTexture || blend != mBatchBlend)) flush();
    mBatchTexture = texture;
    mBatchBlend = blend;
    // The caller's indices count from its own first vertex and are shifted to the batch's. For a
    // second quad base is 4, so its index 2 is stored as 6.
    const int base = int(mVertices.size());
    mVertices.insert(mVertices.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] >= 0 && indices[i] < vertexCount) mIndices.push_back(base + indices[i]);
    }
}

void RenderDevice::drawQuad(const TextureRef& texture, BlendMode blend, const DeviceVertex (&corners)[4])
{
    // The two triangles share the edge between corners 1 and 2, the top-right and bottom-left
    // ones.
    static constexpr int kQuadIndices[6] = {0, 1, 2, 1, 3, 2};
    drawTriangles(texture, blend, corners, 4, kQuadIndices, 6);
}

void RenderDevice::setClip(const DeviceRect* rect)
{
    // Triangles already queued belong to the old clip, which flush still reads from mClipped and
    // mClip, so it has to run before they change.
    flush();
    mClipped = rect != nullptr;
    if (rect) mClip = *rect;
}

// Closes the pending batch and leaves the queue empty. It does nothing when no indices wait, so it
// may be called freely. Batches drawn off-screen count as draw calls too.
void RenderDevice::flush()
{
    if (mIndices.empty()) return;
    ++mDrawCalls;
    Software& soft = *mSoftware;
    // Off-screen pictures are drawn immediately because they may be read back before the frame
    // ends. After readPixels has ended the frame, later triangles also take this way and are drawn
    // on top of the finished picture.
    if (!mInFrame || soft.drawingOffscreen) {
        soft.rasterizer.setClip(mClipped ? &mClip : nullptr);
        soft.rasterizer.drawTriangles(mBatchTexture.get(), mBatchBlend, mVertices.data(), int(mVertices.size()),
                                      mIndices.data(), int(mIndices.size()));
        mVertices.clear();
        mIndices.clear();
        mBatchTexture.reset();
        return;
    }
    // A frame's batches are drawn when it ends, once it is known what later pictures cover.
    Batch batch;
    batch.texture = std::move(mBatchTexture);
    batch.blend = mBatchBlend;
    batch.clipped = mClipped;
    batch.clip = mClip;
    // Offsets into the record's shared arrays are stored rather than pointers, since those arrays
    // move as they grow. The indices stay relative to the batch's own first vertex.
    batch.firstVertex = int(mFrame.vertices.size());
    batch.vertexCount = int(mVertices.size());
    batch.firstIndex = int(mFrame.indices.size());
    batch.indexCount = int(mIndices.size());
    mFrame.vertices.insert(mFrame.vertices.end(), mVertices.begin(), mVertices.end());
    mFrame.indices.insert(mFrame.indices.end(), mIndices.begin(), mIndices.end());
    mFrame.batches.push_back(std::move(batch));
    mVertices.clear();
    mIndices.clear();
    mBatchTexture.reset();
}

// Safe to repeat: after the first call mInFrame is false, and a further one merely draws pending
// triangles onto the finished frame. The batches are split at `same`, where this frame departs
// from the last, so that the picture at that point exists and can be kept.
void RenderDevice::finishFrame()
{
    flush();
    if (!mInFrame) return;
    mInFrame = false;
    Software& soft = *mSoftware;
    const size_t count = mFrame.batches.size();
    // How far this frame runs as the last one did.
    size_t same = 0;
    if (mReuse != Reuse::None)
        while (same < count && sameAsLastFrame(same)) ++same;
    // Drawn onto the frame even when the frame ends while an off-screen picture is being drawn.
    if (soft.drawingOffscreen) soft.rasterizer.setTarget(soft.frame.data(), soft.width, soft.height);
    // The last stretch, onto the clear colour when nothing was drawn before it.
    auto drawTheRest = [&](size_t from, bool onClear) {
        // With no batch to draw, the clear may still be owed: a frame without batches is filled
        // with its clear colour here.
        if (drawRecorded(from, count, onClear)) soft.rasterizer.clear(mFrame.clearColour);
    };
    switch (mReuse) {
    case Reuse::Matching:
        if (same >= mKeptBatches) {
            // The kept picture stands for the first batches; whatever follows is drawn on it, and
            // the picture after the common part is kept when that is worth it.
            std::copy(mKept.begin(), mKept.end(), soft.frame.begin());
            mReused = int(mKeptBatches);
            drawRecorded(mKeptBatches, same, false);
            if (worthKeeping(same)) keepPicture(same);
            drawTheRest(same, false);
        } else {
            // Different before the kept picture: drawn whole, and the common part kept instead.
            mKeptBatches = 0;
            // If even the first batch differs, `same` is 0, nothing is drawn and the clear is
            // passed on to the rest, which can skip it when an opaque cover fills the frame.
            const bool clearOwed = drawRecorded(0, same, true);
            if (worthKeeping(same)) keepPicture(same);
            drawTheRest(same, clearOwed);
        }
        break;
    case Reuse::Tracking: {
        const bool clearOwed = drawRecorded(0, same, true);
        if (worthKeeping(same)) keepPicture(same);
        drawTheRest(same, clearOwed);
        break;
    }
    case Reuse::None: drawTheRest(0, true); break;
    }
    // The off-screen picture goes on where it was interrupted.
    if (soft.drawingOffscreen) soft.rasterizer.setTarget(soft.offscreen.data(), mOffscreenW, mOffscreenH);
    mReuse = Reuse::None;
    mRecording = false;
    mReusedLastFrame = mReused;
    mDrawCallsLastFrame = mDrawCalls;
    mHiddenLastFrame = mHidden;
}

bool RenderDevice::drawRecorded(size_t from, size_t to, bool onClear)
{
    if (from >= to) return onClear;
    SoftwareRasterizer& raster = mSoftware->rasterizer;
    // What a later opaque rectangle of the same stretch hides is not drawn. Only within the
    // stretch: the picture kept between two stretches must show what was drawn up to there.
    mCoverBatches.clear();
    for (size_t i = from; i < to && mLeaveOutHidden; ++i) {
        const Batch& b = mFrame.batches[i];
        // Holds pointers into mFrame, which stays valid because nothing is recorded while a
        // stretch is drawn. Entries count from the start of the stretch: for from = 5, batch 7 is
        // entry 2.
        mCoverBatches.push_back(OpaqueCovers::Batch{b.texture, b.blend, b.clipped ? &b.clip : nullptr,
                                                    mFrame.vertices.data() + b.firstVertex, b.vertexCount,
                                                    mFrame.indices.data() + b.firstIndex, b.indexCount});
    }
    mCovers.find(mCoverBatches, mSoftware->width, mSoftware->height);
    // The clear is spared when the covers fill the target, as its colour would be painted over
    // anyway.
    if (onClear && !mCovers.fillsTarget()) raster.clear(mFrame.clearColour);
    for (size_t i = from; i < to; ++i) {
        Batch& b = mFrame.batches[i];
        int indexCount = 0;
        const int* indices = mFrame.indices.data() + b.firstIndex;
        if (mLeaveOutHidden) indices = mCovers.visibleIndices(mCoverBatches, i - from, mVisibleIndices, indexCount);
        else indexCount = b.indexCount;
        // Three indices a triangle: a batch of 30 indices with 24 left had 2 triangles hidden.
        mHidden += (b.indexCount - indexCount) / 3;
        const DeviceRect* clip = b.clipped ? &b.clip : nullptr;
        raster.setClip(clip);
        const int64_t before = raster.pixelsCovered();
        const DeviceVertex* vertices = mFrame.vertices.data() + b.firstVertex;
        // A large triangle much of which a later cover hides is drawn around that cover only, in
        // its turn among the batch's triangles.
        int drawnTo = 0;
        DeviceRect parts[4];
        for (int k = 0; mLeaveOutHidden && k + 3 <= indexCount; k += 3) {
            const int count = mCovers.visibleParts(mCoverBatches, i - from, indices + k, parts);
            if (count == 0) continue;
            if (k > drawnTo) raster.drawTriangles(b.texture.get(), b.blend, vertices, b.vertexCount, indices + drawnTo, k - drawnTo);
            for (int p = 0; p < count; ++p) {
                raster.setClip(&parts[p]);
                raster.drawTriangles(b.texture.get(), b.blend, vertices, b.vertexCount, indices + k, 3);
            }
            // The batch's own clip returns before its other triangles are drawn, or they would be
            // cut to the last part.
            raster.setClip(clip);
            drawnTo = k + 3;
        }
        if (indexCount > drawnTo)
            raster.drawTriangles(b.texture.get(), b.blend, vertices, b.vertexCount, indices + drawnTo, indexCount - drawnTo);
        // What the batch cost, for worthKeeping. Batches taken from the kept picture are not drawn
        // and stay at 0.
        b.pixels = raster.pixelsCovered() - before;
    }
    return false;
}

bool RenderDevice::sameAsLastFrame(size_t i) const
{
    if (i >= mLastFrame.batches.size()) return false;
    const Batch& a = mFrame.batches[i];
    const Batch& b = mLastFrame.batches[i];
    // The counts are compared first, so the memory comparisons below cannot run past the shorter
    // batch.
    if (a.texture != b.texture || a.blend != b.blend || a.clipped != b.clipped || a.vertexCount != b.vertexCount ||
        a.indexCount != b.indexCount)
        return false;
    // An unclipped batch still records whatever rectangle was set last, so rectangles count only
    // when clipping is on.
    if (a.clipped && (a.clip.x != b.clip.x || a.clip.y != b.clip.y || a.clip.w != b.clip.w || a.clip.h != b.clip.h))
        return false;
    // Bit for bit: equal bits draw equal pixels (DeviceVertex has no padding).
    static_assert(sizeof(DeviceVertex) == 5 * sizeof(float));
    return std::memcmp(mFrame.vertices.data() + a.firstVertex, mLastFrame.vertices.data() + b.firstVertex,
                       size_t(a.vertexCount) * sizeof(DeviceVertex)) == 0 &&
           std::memcmp(mFrame.indices.data() + a.firstIndex, mLastFrame.indices.data() + b.firstIndex,
                       size_t(a.indexCount) * sizeof(int)) == 0;
}

bool RenderDevice::worthKeeping(size_t batches) const
{
    // A kept picture is worth its copy when it stands for at least a frame's worth of pixels, or,
    // moved further on, for half of one more.
    const int64_t framePixels = int64_t(mSoftware->width) * mSoftware->height;
    // For 800x600 a first picture needs 480000 pixels drawn in the common batches; moving an
    // existing one further on needs 240000 beyond it. Overdraw counts, so a few layers of
    // background reach this. Needs the pixel counts drawRecorded has just stored.
    return batches > mKeptBatches &&
           pixelsDrawn(mKeptBatches, batches) >= (mKeptBatches > 0 ? framePixels / 2 : framePixels);
}

// Must be called when exactly the first `batches` batches have been drawn, before any later one
// touches the frame.
void RenderDevice::keepPicture(size_t batches)
{
    mKept = mSoftware->frame;
    mKeptBatches = batches;
}

int64_t RenderDevice::pixelsDrawn(size_t from, size_t to) const
{
    int64_t sum = 0;
    for (size_t i = from; i < to; ++i) sum += mFrame.batches[i].pixels;
    return sum;
}

// Ends the frame, since its batches are not in the picture until then.
bool RenderDevice::readPixels(Image& out)
{
    finishFrame();
    SoftwareRasterizer::toImage(mSoftware->frame.data(), mSoftware->width, mSoftware->height, out);
    return true;
}

void RenderDevice::present()
{
    finishFrame();
    // When readPixels ended the frame earlier, batches may have been drawn straight onto it since;
    // copying the count again includes them.
    mDrawCallsLastFrame = mDrawCalls;
    mReusedLastFrame = mReused;
    if (!mRenderer) return;
    Software& soft = *mSoftware;
    // If making the texture fails, it stays null and the next present tries again.
    if (!soft.presented || soft.presentedWidth != soft.width || soft.presentedHeight != soft.height) {
        if (soft.presented) SDL_DestroyTexture(soft.presented);
        // ARGB8888 is SDL's name for our 0xAARRGGBB pixel values: the frame goes up unconverted.
        soft.presented = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           soft.width, soft.height);
        soft.presentedWidth = soft.width;
        soft.presentedHeight = soft.height;
        if (!soft.presented) {
            log("RenderDevice: cannot show a %dx%d frame: %s", soft.width, soft.height, SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(soft.presented, SDL_BLENDMODE_NONE);
        // A frame smaller than the window is stretched on the GPU, smoothly.
        SDL_SetTextureScaleMode(soft.presented, SDL_ScaleModeLinear);
    }
    // The last argument is the length of a row in bytes, 4 a pixel: 3200 for a frame 800 wide.
    SDL_UpdateTexture(soft.presented, nullptr, soft.frame.data(), soft.width * 4);
    SDL_RenderCopy(mRenderer, soft.presented, nullptr, nullptr);
    SDL_RenderPresent(mRenderer);
}

bool RenderDevice::beginOffscreen(int width, int height)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    // Pending triangles belong to the frame or to an earlier off-screen picture, so they are
    // flushed before the target and the flag change.
    flush();
    Software& soft = *mSoftware;
    soft.offscreen.assign(size_t(width) * size_t(height), 0u);
    soft.rasterizer.setTarget(soft.offscreen.data(), width, height);
    soft.drawingOffscreen = true;
    mClipped = false;
    mOffscreenW = width;
    mOffscreenH = height;
    return true;
}

bool RenderDevice::readOffscreen(Image& out)
{
    // Brings the picture up to date with triangles still queued. It stays open, so more can be
    // drawn and read again before endOffscreen.
    flush();
    if (!mSoftware->drawingOffscreen) return false;
    SoftwareRasterizer::toImage(mSoftware->offscreen.data(), mOffscreenW, mOffscreenH, out);
    return true;
}

void RenderDevice::endOffscreen()
{
    // Has to precede clearing the flag: afterwards the last off-screen triangles would be recorded
    // into the open frame instead.
    flush();
    Software& soft = *mSoftware;
    soft.drawingOffscreen = false;
    soft.rasterizer.setTarget(soft.frame.data(), soft.width, soft.height);
    mClipped = false;
}

}  // namespace eng
