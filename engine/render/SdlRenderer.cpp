/*
 * Draws a scene by letting its nodes send triangles in design coordinates, which are mapped to
 * device pixels and passed to a RenderDevice. The mapping is a scale and an offset for each axis,
 * set by beginFrame and exchanged for the length of renderToImage, so the same drawing and
 * clipping calls serve the screen and off-screen pictures. Clips form a stack of device
 * rectangles, each already cut to the one below. Screen captures wait in a list until finishFrame,
 * which reads the frame before presenting it.
 */
#include "engine/render/SdlRenderer.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/render/DrawList.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace eng {

std::unique_ptr<SdlRenderer> SdlRenderer::createHeadless(int width, int height)
{
    auto device = RenderDevice::createHeadless(width, height);
    if (!device) return nullptr;
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(device)));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createWindow(const std::string& title, int width, int height)
{
    auto device = RenderDevice::createWindow(title, width, height);
    if (!device) return nullptr;
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(device)));
}

void SdlRenderer::beginFrame()
{
    // A design size set on this renderer wins if both its sides are positive; otherwise the
    // director's is used.
    const Size design = mDesignSize.width > 0 && mDesignSize.height > 0
                            ? mDesignSize
                            : Director::getInstance()->getDesignResolutionSize();
    const float outW = float(mDevice->outputWidth());
    mOutputHeight = float(mDevice->outputHeight());
    mScaleX = design.width > 0 ? outW / design.width : 1.0f;
    mScaleY = design.height > 0 ? mOutputHeight / design.height : 1.0f;
    mMapAX = mScaleX;
    mMapBX = 0.0f;
    // Design y runs up and device y down, hence the negative scale. For a design 640 high on an
    // output of 1280, y = 640 maps to 0, the top row, and y = 0 to 1280.
    mMapAY = -mScaleY;
    mMapBY = mOutputHeight;
    // Drops scissors a previous frame failed to pop. The device's beginFrame removes its clip too,
    // so applyClip is not needed.
    mScissors.clear();
    mDevice->beginFrame(mClearColor.r, mClearColor.g, mClearColor.b, mClearColor.a);
}

void SdlRenderer::render(Scene* scene) { renderNode(scene); }

void SdlRenderer::renderNode(Node* root)
{
    beginFrame();
    // Without a root the frame is still begun, cleared and presented.
    if (root) root->visit(this, AffineTransform::IDENTITY, 0);
    finishFrame();
}

void SdlRenderer::finishFrame()
{
    mDevice->flush();
    if (!mCaptures.empty()) {
        Image frame;
        // One read serves every waiting capture, and a failed read reports false to all of them.
        const bool ok = mDevice->readPixels(frame);
        for (auto& capture : mCaptures) {
            const bool saved = ok && frame.saveToFile(capture.path);
            if (!saved) log("SdlRenderer: cannot save the screen to [%s]", capture.path.c_str());
            // The callback is handed to the queue together with its path and result. Moving
            // empties the capture, so saving and logging come first.
            MainThreadQueue::instance().post([capture = std::move(capture), saved] {
                if (capture.callback) capture.callback(saved, capture.path);
            });
        }
        mCaptures.clear();
    }
    mDevice->present();
}

void SdlRenderer::drawTriangles(Texture2D* texture, BlendMode blend, const DrawVertex* vertices, int vertexCount,
                                const int* indices, int indexCount)
{
    if (vertexCount <= 0 || indexCount <= 0) return;
    static const RenderDevice::TextureRef kPlainColour;
    const RenderDevice::TextureRef& pixels = texture ? texture->pixels() : kPlainColour;
    // A texture that has no pixels is skipped; passing its null on would draw a block of plain
    // colour.
    if (texture && !pixels) return;
    // The buffer is reused from call to call, which works because the device copies the vertices
    // into its batch.
    mScratch.resize(size_t(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const DrawVertex& v = vertices[i];
        mScratch[size_t(i)] = DeviceVertex{v.position.x * mMapAX + mMapBX, v.position.y * mMapAY + mMapBY,
                                           v.color.r, v.color.g, v.color.b, v.color.a, v.texCoords.x, v.texCoords.y};
    }
    mDevice->drawTriangles(pixels, blend, mScratch.data(), vertexCount, indices, indexCount);
}

// The four edges are rounded, not the width and height, so two rectangles meeting at a coordinate
// meet at the same pixel. At scale 2 and output height 1280, y from 100 to 200 becomes rows 880 to
// 1080, with the larger y giving the top.
void SdlRenderer::pushScissor(const Rect& worldRect)
{
    // Device pixels, y down; whole pixels covering the rectangle's inside.
    const int x0 = int(std::lround(worldRect.getMinX() * mMapAX + mMapBX));
    const int x1 = int(std::lround(worldRect.getMaxX() * mMapAX + mMapBX));
    const int y0 = int(std::lround(worldRect.getMaxY() * mMapAY + mMapBY));
    const int y1 = int(std::lround(worldRect.getMinY() * mMapAY + mMapBY));
    DeviceRect r{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
    // As the top entry already holds the intersection of those below, cutting to it alone is
    // enough, and popping restores the former clip. Spans 10 to 30 and 40 to 60 give a width of
    // -10, stored as 0.
    if (!mScissors.empty()) {
        const DeviceRect& top = mScissors.back();
        const int left = std::max(r.x, top.x), right = std::min(r.x + r.w, top.x + top.w);
        const int bottom = std::min(r.y + r.h, top.y + top.h), up = std::max(r.y, top.y);
        r = DeviceRect{left, up, std::max(0, right - left), std::max(0, bottom - up)};
    }
    mScissors.push_back(r);
    applyClip();
}

void SdlRenderer::popScissor()
{
    // A pop without a push is ignored.
    if (!mScissors.empty()) mScissors.pop_back();
    applyClip();
}

// Hands the top of the stack to the device. Each call flushes the pending batch, even if the clip
// stays the same.
void SdlRenderer::applyClip()
{
    if (mScissors.empty()) {
        mDevice->setClip(nullptr);
        return;
    }
    DeviceRect r = mScissors.back();
    // SDL treats an empty clip rectangle as "no clipping"; clip to a point outside instead.
    if (r.w <= 0 || r.h <= 0) r = DeviceRect{-2, -2, 1, 1};
    mDevice->setClip(&r);
}

bool SdlRenderer::renderToImage(const DrawList& list, const Rect& area, int width, int height, Image& out)
{
    if (width <= 0 || height <= 0 || area.size.width <= 0 || area.size.height <= 0) return false;
    if (!mDevice->beginOffscreen(width, height)) {
        applyClip();
        return false;
    }
    const float saved[4] = {mMapAX, mMapBX, mMapAY, mMapBY};
    std::vector<DeviceRect> savedScissors;
    // The open scissors are in screen pixels and would cut the off-screen picture in the wrong
    // place, so the list starts with an empty stack.
    savedScissors.swap(mScissors);
    // Maps the area's top-left corner to pixel 0, 0. For x from 100 to 300 at a width of 400 the
    // scale is 2 and the offset -200: 100 goes to 0 and 300 to 400.
    mMapAX = float(width) / area.size.width;
    mMapBX = -area.getMinX() * mMapAX;
    mMapAY = -float(height) / area.size.height;
    mMapBY = area.getMaxY() * -mMapAY;

    const auto& vertices = list.vertices();
    const auto& indices = list.indices();
    for (const DrawList::Command& c : list.commands()) {
        switch (c.kind) {
        case DrawList::Command::Kind::Triangles:
            drawTriangles(c.texture, c.blend, vertices.data() + c.firstVertex, c.vertexCount,
                          indices.data() + c.firstIndex, c.indexCount);
            break;
        case DrawList::Command::Kind::PushScissor: pushScissor(c.scissor); break;
        case DrawList::Command::Kind::PopScissor: popScissor(); break;
        }
    }
    Image picture;
    // Read before endOffscreen, after which readOffscreen returns false.
    const bool ok = mDevice->readOffscreen(picture);
    mDevice->endOffscreen();
    mMapAX = saved[0];
    mMapBX = saved[1];
    mMapAY = saved[2];
    mMapBY = saved[3];
    // Also discards scissors the list left open. The device dropped its clip for the off-screen
    // picture, so the restored one has to be applied again.
    mScissors.swap(savedScissors);
    applyClip();
    if (!ok) return false;
    // Back to straight alpha, as every Image holds its pixels.
    auto& px = picture.getData();
    // Divides colour by alpha, rounding to nearest: 64 at alpha 128 gives (64 * 255 + 64) / 128 =
    // 128. Alpha 0 is set to black to avoid dividing by zero, 255 needs no change, and a colour
    // above its alpha stops at 255.
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        const unsigned a = px[i + 3];
        if (a == 0) {
            px[i] = px[i + 1] = px[i + 2] = 0;
        } else if (a < 255) {
            for (size_t k = 0; k < 3; ++k) px[i + k] = uint8_t(std::min(255u, (px[i + k] * 255u + a / 2) / a));
        }
    }
    out = std::move(picture);
    return true;
}

// Ends the device's frame; what is drawn before the next beginFrame goes directly onto the
// picture.
bool SdlRenderer::readFrame(Image& out) { return mDevice->readPixels(out); }

// Only queues the request: the file is written at the end of the next frame finished. A path
// starting with a slash is used as given, and "shot.png" goes into the writable folder.
void SdlRenderer::captureScreen(std::function<void(bool, const std::string&)> callback, const std::string& filename)
{
    std::string path = filename;
    if (path.empty() || path[0] != '/') path = FileUtils::getInstance()->getWritablePath() + filename;
    mCaptures.push_back(Capture{std::move(callback), std::move(path)});
}

}  // namespace eng
