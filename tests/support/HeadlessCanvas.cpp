/*
 * Draws a node tree into an off-screen frame and answers questions about the pixels that came out.
 * draw() fills mFrame, which at() and inkBox() read, so it has to run before either. Frame rows
 * count downwards while callers count upwards, so both probes flip the row with mHeight.
 */
#include "support/HeadlessCanvas.h"

#include "support/TempFolder.h"

#include <algorithm>
#include <cstdlib>

namespace testsupport {

HeadlessCanvas::HeadlessCanvas(int width, int height, eng::Color4B clear)
    : mRenderer(eng::SdlRenderer::createHeadless(width, height)), mClear(clear), mHeight(height)
{
    if (mRenderer) {
        mRenderer->setDesignSize(eng::Size(float(width), float(height)));
        mRenderer->setClearColor(clear);
    }
}

const eng::Image& HeadlessCanvas::draw(eng::Node* root)
{
    mRenderer->renderNode(root);
    mRenderer->readFrame(mFrame);
    return mFrame;
}

Rgba HeadlessCanvas::at(int x, int yUp) const
{
    // In a canvas 100 high, yUp 0 reads row 99, the bottom one.
    const uint32_t p = mFrame.pixel(x, mHeight - 1 - yUp);
    return Rgba{int(p >> 24), int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

HeadlessCanvas::Box HeadlessCanvas::inkBox() const
{
    int minX = mFrame.getWidth(), minY = mFrame.getHeight(), maxX = -1, maxY = -1;
    const uint32_t clear = (uint32_t(mClear.r) << 24) | (uint32_t(mClear.g) << 16) | (uint32_t(mClear.b) << 8) | 255u;
    for (int y = 0; y < mFrame.getHeight(); ++y) {
        for (int x = 0; x < mFrame.getWidth(); ++x) {
            // Alpha is forced to 255 on both sides, so only a difference in colour counts as ink.
            if ((mFrame.pixel(x, y) | 0xFFu) == clear) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return Box{};
    // The lowest ink row gives y: with height 100, rows 10 to 19 become y = 80, h = 10.
    return Box{minX, mHeight - 1 - maxY, maxX - minX + 1, maxY - minY + 1};
}

bool near(const Rgba& got, int r, int g, int b, int tolerance)
{
    return std::abs(got.r - r) <= tolerance && std::abs(got.g - g) <= tolerance && std::abs(got.b - b) <= tolerance;
}

std::string solidPngBytes(int w, int h, uint32_t rgba)
{
    TempFolder folder;
    eng::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, rgba);
    if (!image.saveToFile(folder / "solid.png")) return "";
    return readFile(folder / "solid.png");
}

}  // namespace testsupport
