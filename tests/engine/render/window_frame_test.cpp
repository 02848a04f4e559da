// In a window the frame is drawn at most at the size the window was opened at and scaled by SDL
// to fill a larger window; headless, the picture is exactly the size asked for.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/RenderDevice.h"
#include "engine/scene/Image.h"

namespace {

TEST(WindowFrame, ALargerWindowShowsTheFrameScaledAndASmallerOneDrawsItsOwnSize)
{
    auto device = eng::RenderDevice::createWindow("frame", 400, 200);
    if (!device) GTEST_SKIP() << "no video driver opens a window here";
    struct Case
    {
        int windowW, windowH;
        int frameW, frameH;
    };
    const Case cases[] = {
        {400, 200, 400, 200},  // as opened
        {800, 400, 400, 200},  // maximised: drawn at the design size, scaled up
        {1200, 400, 400, 133}, // wider than the design: the window's shape within the limit
        {200, 100, 200, 100},  // smaller: drawn at the window's size
    };
    for (const Case& c : cases) {
        SDL_SetWindowSize(device->window(), c.windowW, c.windowH);
        SDL_PumpEvents();
        if (device->windowPixelWidth() != c.windowW) GTEST_SKIP() << "the window manager kept its own size";
        SCOPED_TRACE(std::to_string(c.windowW) + " x " + std::to_string(c.windowH));
        EXPECT_EQ(device->outputWidth(), c.frameW);
        EXPECT_EQ(device->outputHeight(), c.frameH);
        device->beginFrame(10, 20, 30, 255);
        device->present();
        eng::Image frame;
        ASSERT_TRUE(device->readPixels(frame));
        EXPECT_EQ(frame.getWidth(), c.frameW);
        EXPECT_EQ(frame.getHeight(), c.frameH);
    }

    auto headless = eng::RenderDevice::createHeadless(1334, 750);
    EXPECT_EQ(headless->outputWidth(), 1334);
    EXPECT_EQ(headless->outputHeight(), 750);
}

}  // namespace
