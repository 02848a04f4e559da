// Textures hold their pixels once, in the device's format: the device draws from them directly,
// a batch still waiting keeps the pixels it was given, and read-back converts on demand.
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/RefPtr.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Image.h"
#include "engine/scene/Texture2D.h"

namespace {

TEST(TexturePixels, TheDeviceDrawsFromTheTexturesOwnPixelsAndAWaitingBatchKeepsThem)
{
    eng::Image red(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) red.setPixel(x, y, 0xFF0000FFu);
    eng::RefPtr<eng::Texture2D> texture = eng::Texture2D::createWithImage(red);
    ASSERT_NE(texture->pixels(), nullptr);
    EXPECT_EQ(texture->pixels()->rgba(1, 1), 0xFF0000FFu);
    EXPECT_TRUE(texture->pixels()->opaque);
    EXPECT_EQ(texture->getImage().pixel(0, 1), 0xFF0000FFu) << "read back as RGBA";

    auto device = eng::RenderDevice::createHeadless(4, 4);
    device->beginFrame(0, 0, 0, 255);
    const eng::DeviceVertex quad[4] = {{0, 0, 255, 255, 255, 255, 0, 0}, {4, 0, 255, 255, 255, 255, 1, 0},
                                       {0, 4, 255, 255, 255, 255, 0, 1}, {4, 4, 255, 255, 255, 255, 1, 1}};
    device->drawQuad(texture->pixels(), eng::BlendMode::Normal, quad);
    // The texture changes and goes before the batch is drawn: the batch still has its pixels.
    eng::Image blue(2, 2);
    texture->updateWithImage(blue);
    texture = nullptr;
    eng::Image frame;
    ASSERT_TRUE(device->readPixels(frame));
    EXPECT_EQ(frame.pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(frame.pixel(3, 3), 0xFF0000FFu);
}

}  // namespace
