// Textures hold their pixels once, in the device's format: the device draws from them directly,
// a batch still waiting keeps the pixels it was given, and read-back converts on demand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

// Each row's runs: clear, opaque and mixed stretches, those shorter than the shortest run taken as
// mixed and joined to their neighbours. Written as a row of letters: '.' clear, '#' opaque, '+'
// partly covered; runs as "<kind><end>".
TEST(TexturePixels, RowsAreMarkedAsRunsOfClearOpaqueAndMixedPixels)
{
    struct Case
    {
        const char* row;
        std::vector<std::string> runs;
    };
    const Case cases[] = {
        {"................", {".16"}},
        {"################", {"#16"}},
        {"........########", {".8", "#16"}},
        {"........+#######", {".8", "+16"}},               // seven opaque pixels are too few
        {"..........++++++++########", {".10", "+18", "#26"}},
        {"##########...#####........", {"#10", "+18", ".26"}},  // short stretches join the mixed run
        {"+", {"+1"}},
        {"...", {"+3"}},                                      // too short even for a clear run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const int w = int(std::string(c.row).size());
        eng::Image image(w, 2);
        for (int x = 0; x < w; ++x) {
            const uint32_t alpha = c.row[x] == '.' ? 0 : c.row[x] == '#' ? 255 : 128;
            image.setPixel(x, 0, 0x80402000u | alpha);
            image.setPixel(x, 1, 0x804020FFu);  // the second row opaque all along
        }
        eng::TexturePixels t;
        t.assign(image);
        ASSERT_EQ(t.rowRuns.size(), 3u);
        std::vector<std::string> got;
        for (uint32_t i = t.rowRuns[0]; i < t.rowRuns[1]; ++i) {
            const uint32_t kind = t.runs[i] & 3u;
            got.push_back(std::string(kind == eng::TexturePixels::kClearRun    ? "."
                                      : kind == eng::TexturePixels::kOpaqueRun ? "#"
                                                                               : "+") +
                          std::to_string(t.runs[i] >> 2));
        }
        EXPECT_EQ(got, c.runs);
        ASSERT_EQ(t.rowRuns[2] - t.rowRuns[1], 1u);
        EXPECT_EQ(t.runs[t.rowRuns[1]], (uint32_t(w) << 2) | (w >= eng::TexturePixels::kShortestRun ? 1u : 2u));
    }
}

}  // namespace
