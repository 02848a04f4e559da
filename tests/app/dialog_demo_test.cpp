// The program's --demo-dialog option: a named dialog over a screen, headless, and a refused name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "engine/scene/Image.h"

namespace {

const std::string kProgram = GC_BINARY_DIR "/app/gameclient";

std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DialogDemo, AMessageBoxOverAPanelHeadlessAndAnUnknownNameRefused)
{
    // The process id keeps test processes running at the same time out of each other's folders;
    // remove_all clears leftovers from an earlier process with the same id.
    const auto dir = std::filesystem::temp_directory_path() / ("gc_dialog_demo_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string shot = (dir / "box.png").string(), log = (dir / "log.txt").string();
    const std::string run = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + kProgram + "' --headless --data-dir '" +
                            (dir / "data").string() + "'";
    // A fatal assertion, because the checks below need the screenshot this run writes.
    ASSERT_EQ(std::system((run + " --demo-dialog message_over_panel --screenshot '" + shot + "' --after 2 > '" + log +
                           "' 2>&1")
                              .c_str()),
              0)
        << readAll(log);
    EXPECT_NE(readAll(log).find("demo: showing message_over_panel"), std::string::npos) << readAll(log);
    eng::Image image;
    ASSERT_TRUE(image.initWithImageFile(shot));
    // The box's bright frame edge stands out of the dimmed panel around it.
    const uint32_t edge = image.pixel(190, 375), dimmed = image.pixel(100, 375);
    EXPECT_NE(edge, dimmed);

    // The redirect truncates the log, so the text checked below comes from this second run alone.
    const int status = std::system((run + " --demo-dialog no_such_dialog > '" + log + "' 2>&1").c_str());
    // std::system returns a wait status, not the exit code, so the code has to be extracted before
    // comparing.
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(readAll(log).find("--demo-dialog NAME"), std::string::npos);
    // Not reached when a fatal assertion fails, which leaves the log and any screenshot on disk
    // for inspection.
    std::filesystem::remove_all(dir);
}

}  // namespace
