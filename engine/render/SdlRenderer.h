// The renderer on SDL2: visits the running scene and draws it through a RenderDevice, a window or
// a headless surface (one code path for both). Maps design coordinates (y up) onto the output,
// stretched, keeps the scissor stack and saves frames as PNG.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Size.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"

namespace eng {

class Image;
class Node;

class SdlRenderer : public Renderer
{
public:
    // Output of `width` x `height` pixels; null when SDL cannot make it.
    static std::unique_ptr<SdlRenderer> createHeadless(int width, int height);
    static std::unique_ptr<SdlRenderer> createWindow(const std::string& title, int width, int height);

    // Design space mapped onto the output; by default the director's design size.
    void setDesignSize(const Size& size) { mDesignSize = size; }
    void setClearColor(const Color4B& color) { mClearColor = color; }

    void render(Scene* scene) override;
    // Draws one frame with any node as the root (tests and tools draw parts of a scene).
    void renderNode(Node* root);
    void drawTriangles(Texture2D* texture, BlendMode blend, const DrawVertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void pushScissor(const Rect& worldRect) override;
    void popScissor() override;
    Vec2 pixelScale() const override { return Vec2(mScaleX, mScaleY); }
    bool renderToImage(const DrawList& list, const Rect& area, int width, int height, Image& out) override;

    // The frame drawn last, any time (also with a window: frames are drawn in memory and shown).
    bool readFrame(Image& out);
    // Saves the next frame drawn as a PNG named `filename` under the writable path (an absolute
    // name is used as it is) and then, on the main thread at a later frame, calls back with
    // (success, full path).
    void captureScreen(std::function<void(bool, const std::string&)> callback, const std::string& filename);

    RenderDevice& device() { return *mDevice; }
    int drawCallsLastFrame() const { return mDevice->drawCallsLastFrame(); }

private:
    explicit SdlRenderer(std::unique_ptr<RenderDevice> device) : mDevice(std::move(device)) {}
    void beginFrame();
    void finishFrame();
    void applyClip();

    struct Capture
    {
        std::function<void(bool, const std::string&)> callback;
        std::string path;
    };

    std::unique_ptr<RenderDevice> mDevice;
    Size mDesignSize;
    Color4B mClearColor{0, 0, 0, 255};
    float mScaleX = 1.0f, mScaleY = 1.0f;
    float mOutputHeight = 0.0f;
    // Design point to device pixel: x * mMapAX + mMapBX, y * mMapAY + mMapBY (the output, or an
    // off-screen picture while one is drawn).
    float mMapAX = 1.0f, mMapBX = 0.0f, mMapAY = -1.0f, mMapBY = 0.0f;
    std::vector<DeviceVertex> mScratch;  // reused every call: no allocation per frame
    std::vector<DeviceRect> mScissors;
    std::vector<Capture> mCaptures;
};

}  // namespace eng
