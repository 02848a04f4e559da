// The desktop program itself: the game against the local server (both reading the same deployment
// keys), a headless screenshot of the demo scene, and the window mode under a virtual X server
// (skipped where xvfb-run is missing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/scene/Image.h"
#include "support/TempFolder.h"
#include "tools/localserver/LocalServer.h"

namespace {

const std::string kProgram = GC_BINARY_DIR "/app/gameclient";

std::string scratchDir(const char* name)
{
    auto dir = std::filesystem::temp_directory_path() / (std::string("gc_app_") + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Distinct colours on a coarse grid: a blank or single-colour frame has one or two.
size_t colourVariety(const eng::Image& image)
{
    std::set<uint32_t> colours;
    for (int y = 0; y < image.getHeight(); y += 10)
        for (int x = 0; x < image.getWidth(); x += 10) colours.insert(image.pixel(x, y));
    return colours.size();
}

TEST(GameClient, RunsTheGameAgainstTheLocalServerWithTheSharedKeys)
{
    // Default options: the server reads the deployment settings file the client reads.
    localserver::LocalServer server(localserver::LocalServer::Options{});
    ASSERT_TRUE(server.start());
    const std::string dir = scratchDir("game");
    // Without --after the shot waits for the loading screen to hand over, however long the
    // configuration, the update pack and the sheets take on a loaded machine.
    const std::string shot = dir + "/handover.png";
    const std::string log = dir + "/log.txt";
    const std::string command = "SDL_VIDEODRIVER=dummy '" + kProgram + "' --headless --data-dir '" + dir +
                                "/data' --http-host 127.0.0.1 --http-port " + std::to_string(server.httpPort()) +
                                " --screenshot '" + shot + "' > '" + log + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << log;
    server.stop();
    const std::string output = testsupport::readFile(log);
    // The configuration reply unscrambled (same keys), the update pack installed, sheets loaded.
    EXPECT_NE(output.find("httpLoadConfig::status 200"), std::string::npos) << output;
    EXPECT_EQ(output.find("response not json"), std::string::npos) << output;
    EXPECT_NE(output.find("Update finished."), std::string::npos) << output;
    EXPECT_NE(output.find("load res success :: zentor_data.plist"), std::string::npos) << output;
    eng::Image image;
    ASSERT_TRUE(image.initWithImageFile(shot));
    EXPECT_EQ(image.getWidth(), 1334);
    EXPECT_GT(colourVariety(image), 20u) << "the screen after loading";
    std::filesystem::remove_all(dir);
}

TEST(GameClient, HeadlessScreenshotShowsTheDemoScene)
{
    const std::string dir = scratchDir("headless");
    const std::string shot = dir + "/out.png";
    const std::string command = "SDL_VIDEODRIVER=dummy '" + kProgram + "' --demo --headless --data-dir '" + dir +
                                "/data' --screenshot '" + shot + "' --after 0.5 > '" + dir + "/log.txt' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << dir << "/log.txt";
    eng::Image image;
    ASSERT_TRUE(image.initWithImageFile(shot));
    EXPECT_EQ(image.getWidth(), 1334);
    EXPECT_EQ(image.getHeight(), 750);
    EXPECT_GT(colourVariety(image), 50u) << "background, cards and text";
    std::filesystem::remove_all(dir);
}

TEST(GameClient, WindowModeRunsUnderXvfb)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string dir = scratchDir("window");
    const std::string shot = dir + "/window.png";
    // The X server's GL driver is loaded and dropped by SDL; its leftovers are not ours to chase.
    const std::string command = "env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 xvfb-run -a '" + kProgram +
                                "' --demo --window 800x450 --data-dir '" + dir + "/data' --screenshot '" + shot +
                                "' --after 0.3 > '" + dir + "/log.txt' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << dir << "/log.txt";
    eng::Image image;
    ASSERT_TRUE(image.initWithImageFile(shot));
    EXPECT_EQ(image.getWidth(), 800) << "the window's own size, the design stretched onto it";
    EXPECT_EQ(image.getHeight(), 450);
    EXPECT_GT(colourVariety(image), 50u);
    std::filesystem::remove_all(dir);
}

}  // namespace
