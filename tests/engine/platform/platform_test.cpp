/*
 * Checks plist parsing, file lookup, the settings store and the application instance, mostly
 * against real files. A TestHarness gives most tests a writable folder, and FileUtils and
 * UserDefault then resolve their paths inside it. The settings tests imitate a restart by
 * flushing, destroying the UserDefault instance and asking for a new one, so the later reads have
 * to come from the file. Both classes are shared singletons, which means their paths and cached
 * values last across calls within a test, and the order of steps matters.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/platform/UserDefault.h"
#include "engine/testing/TestHarness.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Parent folders are made first because an ofstream does not create them. The stream is a
// temporary, so it is flushed and closed before the function returns and the code under test sees
// the full text.
void writeFile(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string, not an error.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(Plist, FixtureReadsIntoTheExpectedMap)
{
    TestHarness h;
    ValueMap map = FileUtils::getInstance()->getValueMapFromFile(GC_TEST_FIXTURES "/engine/host_sample.plist");
    // The map is compared as a whole, so an extra, missing or differently typed entry fails too.
    // 5000000000 is above the 32-bit limit of 2147483647 and is therefore expected as a double,
    // while the date and the binary block are expected as plain strings.
    ValueMap expected{
        {"host", Value("127.0.0.1")},
        {"port", Value(8880)},
        {"version_code", Value(-12)},
        {"big", Value(5000000000.0)},
        {"ratio", Value(0.75)},
        {"enabled", Value(true)},
        {"debug", Value(false)},
        {"built", Value("2025-01-02T03:04:05Z")},
        {"blob", Value("AAEC")},
        {"empty", Value("")},
        {"text", Value("Tiến Lên & Sâm")},
        {"games", Value(ValueVector{Value("phom"), Value(5), Value(ValueMap{{"zone", Value(37)}})})},
        {"limits", Value(ValueMap{{"min", Value(1000.0)}})},
    };
    EXPECT_EQ(map, expected);
    // Wrapping the map in a Value allows the chained lookup by key. A whole-numbered double has to
    // turn into text without a fraction, so 1000.0 gives "1000".
    EXPECT_EQ(Value(map)["limits"]["min"].asString(), "1000");
}

TEST(Plist, WrittenMapsAndListsReadBackTheSame)
{
    TestHarness h;
    // The name holds characters that have a meaning in XML, so it comes back intact only if the
    // writer escapes them and the reader undoes it.
    ValueMap map{{"name", Value("a<b>&\"c\"")}, {"n", Value(-7)}, {"pi", Value(3.141592653589793)},
                 {"f", Value(0.1f)}, {"on", Value(true)}, {"skip", Value()},
                 {"nested", Value(ValueMap{{"list", Value(ValueVector{Value(1), Value("two")})}})}};
    std::string path = h.writablePath() + "out.plist";
    ASSERT_TRUE(FileUtils::getInstance()->writeToFile(map, path));
    ValueMap back = FileUtils::getInstance()->getValueMapFromFile(path);
    // Seven entries go in and six come back.
    EXPECT_EQ(back.size(), map.size() - 1);  // the empty value is not written
    EXPECT_EQ(back["name"].asString(), "a<b>&\"c\"");
    EXPECT_EQ(back["n"], Value(-7));
    EXPECT_EQ(back["pi"].asDouble(), 3.141592653589793);
    // The double above must match to the last bit; the float is allowed a few units of rounding
    // because it passes through text.
    EXPECT_FLOAT_EQ(back["f"].asFloat(), 0.1f);
    EXPECT_EQ(back["nested"], map["nested"]);

    // Reuses the same path, so the list must fully replace the map written earlier. Here the root
    // element is a list, which has its own pair of read and write calls.
    ValueVector list{Value("x"), Value(ValueMap{{"k", Value(false)}})};
    ASSERT_TRUE(FileUtils::getInstance()->writeValueVectorToFile(list, path));
    EXPECT_EQ(FileUtils::getInstance()->getValueVectorFromFile(path), list);
}

TEST(Plist, BrokenOrHostileInputReadsAsEmpty)
{
    // Builds 5001 nested dictionaries with matching end tags. The text is well formed, so nothing
    // but its depth puts strain on the parser.
    std::string deep = "<plist><dict>";
    for (int i = 0; i < 5000; ++i) deep += "<key>k</key><dict>";
    for (int i = 0; i < 5000; ++i) deep += "</dict>";
    deep += "</dict></plist>";
    struct Case
    {
        std::string text;
        bool isPlist;
    };
    // The flag is the expected return value, which is separate from the content: a key without a
    // value still counts as a plist and returns true, yet adds no entry.
    const Case cases[] = {
        {"", false},
        {"not xml at all", false},
        {"<plist><dict><key>a</key><string>cut", false},
        {"<plist><array><string>x</string></array></plist>", false},  // a list where a dict is wanted
        {"<plist><dict><key>dangling</key></dict></plist>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with a leftover entry to prove that parsing clears the output map even when it
        // returns false.
        ValueMap out{{"stale", Value(1)}};
        EXPECT_EQ(Plist::parseValueMap(c.text.data(), c.text.size(), out), c.isPlist);
        EXPECT_TRUE(out.empty());
    }
    ValueMap out;
    EXPECT_TRUE(Plist::parseValueMap(deep.data(), deep.size(), out));  // bounded, no crash
    EXPECT_TRUE(FileUtils::getInstance()->getValueMapFromFile("/nonexistent/x.plist").empty());
}

TEST(FileUtils, SearchPathsAreOrderedAndARuntimeAdditionDropsCachedLookups)
{
    TestHarness h;
    FileUtils* files = FileUtils::getInstance();
    std::string root = h.writablePath() + "res/";
    // a.txt exists in two folders and b.txt in one, so the text that comes back tells which folder
    // won.
    writeFile(root + "base/a.txt", "base a");
    writeFile(root + "base/b.txt", "base b");
    writeFile(root + "patch/a.txt", "patched a");
    files->setDefaultResourceRootPath(root);
    files->setSearchPaths({"base"});
    // A relative entry is resolved against the root and given a trailing slash, and the root
    // itself is searched last.
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{root + "base/", root}));
    EXPECT_EQ(files->getStringFromFile("a.txt"), "base a");  // now cached

    // The new folder goes ahead of base. If the path remembered for a.txt survived this call, the
    // next read would still give "base a".
    files->addSearchPath(root + "patch", /*front=*/true);
    EXPECT_EQ(files->getStringFromFile("a.txt"), "patched a");
    EXPECT_EQ(files->getStringFromFile("b.txt"), "base b");
    EXPECT_EQ(files->fullPathForFilename("base/b.txt"), root + "base/b.txt");  // through the root
    EXPECT_EQ(files->fullPathForFilename("missing.txt"), "");
    // Counting starts here, so the failed fullPathForFilename call above has no part in the totals
    // below.
    h.clearLog();
    EXPECT_EQ(files->getStringFromFile("missing.txt"), "");
    EXPECT_TRUE(files->getDataFromFile("missing.txt").isNull());
    EXPECT_TRUE(files->getValueMapFromFile(root + "gone.plist").empty());
    EXPECT_EQ(files->getDataFromFile("a.txt").toString(), "patched a");
    EXPECT_TRUE(files->isFileExist("b.txt"));
    EXPECT_FALSE(files->isFileExist("missing.txt"));
    // Every read that finds nothing is reported once; found files and probes are not.
    EXPECT_EQ(h.countLogLines("FileUtils: cannot find [missing.txt]"), 2);
    EXPECT_EQ(h.countLogLines("FileUtils: cannot find [" + root + "gone.plist]"), 1);
    // The total is two reads of missing.txt plus one of gone.plist; any other report would raise
    // it above three.
    EXPECT_EQ(h.countLogLines("FileUtils: cannot find"), 3);
    EXPECT_FALSE(files->isFileExist("base"));  // a folder is not a file
    EXPECT_TRUE(files->isDirectoryExist("base"));
    EXPECT_TRUE(files->isDirectoryExist(root + "patch"));

    std::string made = h.writablePath() + "x/y/z";
    EXPECT_TRUE(files->createDirectory(made));
    EXPECT_TRUE(files->writeStringToFile("hello", made + "/f.txt"));
    EXPECT_EQ(files->getStringFromFile(made + "/f.txt"), "hello");
    EXPECT_TRUE(files->removeFile(made + "/f.txt"));
    EXPECT_FALSE(files->isFileExist(made + "/f.txt"));
    // Writing does not create missing folders. It returns false, so a caller has to use
    // createDirectory first, as done above.
    EXPECT_FALSE(files->writeStringToFile("x", h.writablePath() + "no/such/folder/f.txt"));
}

TEST(FileUtils, WritablePathComesFromTheDataDirOrTheXdgFolder)
{
    TestHarness h;
    FileUtils* files = FileUtils::getInstance();
    EXPECT_EQ(files->getWritablePath(), h.writablePath());
    // The path is given without a trailing slash and comes back with one, so callers can append
    // file names directly.
    files->setWritablePath(h.writablePath() + "custom");
    EXPECT_EQ(files->getWritablePath(), h.writablePath() + "custom/");

    files->reset();  // nothing set: the environment decides
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The value is copied because the pointer from getenv may stop being valid once setenv changes
    // the variable. Afterwards oldXdg serves merely as a flag that the variable was set.
    std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", (h.writablePath() + "xdg").c_str(), 1);
    EXPECT_EQ(files->getWritablePath(), h.writablePath() + "xdg/gameclient/");
    // Asking for the path also creates the folder, which nothing in this test did beforehand.
    EXPECT_TRUE(fs::is_directory(h.writablePath() + "xdg/gameclient"));
    unsetenv("XDG_DATA_HOME");
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/tmp";
    EXPECT_EQ(files->getWritablePath(), home + "/.local/share/gameclient/");
    if (oldXdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

TEST(UserDefault, SettingsSurviveARestartAndDefaultsFillTheGaps)
{
    TestHarness h;
    UserDefault* settings = UserDefault::getInstance();
    EXPECT_EQ(settings->getFilePath(), h.writablePath() + "UserDefault.xml");
    EXPECT_TRUE(settings->getBoolForKey("rememberPass", true));
    settings->setBoolForKey("rememberPass", false);
    settings->setIntegerForKey("kSovandanh_dahoanthanh", 19);
    settings->setFloatForKey("volume", 0.3f);
    // This number needs more digits than a float holds, so it comes back exactly only if it is
    // stored with double precision.
    settings->setDoubleForKey("money", 123456789012.5);
    settings->setStringForKey("username", "người chơi");
    settings->setStringForKey("gone", "x");
    settings->deleteValueForKey("gone");
    ASSERT_TRUE(settings->flush());

    // Drops the values held in memory. The old pointer must not be used after this, which is why
    // settings is fetched again on the next line.
    UserDefault::destroyInstance();  // the program starts again
    settings = UserDefault::getInstance();
    EXPECT_FALSE(settings->getBoolForKey("rememberPass", true));
    EXPECT_EQ(settings->getIntegerForKey("kSovandanh_dahoanthanh"), 19);
    EXPECT_FLOAT_EQ(settings->getFloatForKey("volume"), 0.3f);
    EXPECT_EQ(settings->getDoubleForKey("money"), 123456789012.5);
    EXPECT_EQ(settings->getStringForKey("username"), "người chơi");
    EXPECT_EQ(settings->getStringForKey("gone", "default"), "default");
    // The fallback 5 is for absent keys. Text that is no number reads as 0 instead.
    EXPECT_EQ(settings->getIntegerForKey("username", 5), 0);  // present but not a number
}

TEST(UserDefault, ACorruptFileIsSetAsideAndDefaultsApply)
{
    TestHarness h;
    std::string path = h.writablePath() + "UserDefault.xml";
    // The text is cut off inside a string element and put in place before this test first asks for
    // the settings.
    writeFile(path, "<plist><dict><key>username</key><string>half");
    UserDefault* settings = UserDefault::getInstance();
    EXPECT_EQ(settings->getStringForKey("username", "none"), "none");
    EXPECT_FALSE(fs::exists(path));
    int asideFiles = 0;
    // rfind with position 0 matches only at the start of the name, so it works as a prefix test;
    // whatever follows the dash is left open.
    for (auto& entry : fs::directory_iterator(h.writablePath()))
        if (entry.path().filename().string().rfind("UserDefault.xml.corrupt-", 0) == 0) ++asideFiles;
    EXPECT_EQ(asideFiles, 1);
    EXPECT_TRUE(h.logContains("UserDefault: settings file unreadable"));
    // Setting the broken file aside must leave the store usable: a new value can be saved under
    // the original name and read after a restart.
    settings->setStringForKey("username", "fresh");
    EXPECT_TRUE(settings->flush());
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("username"), "fresh");
}

TEST(UserDefault, AWriteThatFailsHalfwayLeavesThePreviousFileWhole)
{
    TestHarness h;
    UserDefault* settings = UserDefault::getInstance();
    settings->setStringForKey("username", "before");
    ASSERT_TRUE(settings->flush());
    std::string path = settings->getFilePath();
    // Serves as the reference content and sets the limit for the child, which is half its size.
    // The 4096-character value cannot fit under that. With SIGXFSZ ignored, the write returns an
    // error instead of killing the process, and the child exits with 0 when flush reports failure.
    // The limit and the changed value stay in the child.
    std::string before = readFile(path);

    // In a child process the file size limit cuts the next write short, as a full disk would.
    EXPECT_EXIT(
        {
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = static_cast<rlim_t>(before.size() / 2);
            setrlimit(RLIMIT_FSIZE, &limit);
            Log::setConsoleEnabled(false);
            settings->setStringForKey("username", std::string(4096, 'x'));
            std::exit(settings->flush() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");

    EXPECT_EQ(readFile(path), before);
    // A failed write must also leave no temporary file behind in the folder.
    for (auto& entry : fs::directory_iterator(h.writablePath()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    // The parent still holds "before" in memory, so the instance is dropped to make the last check
    // read the file.
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("username"), "before");
}

TEST(Application, OneInstanceIsReachableWhileItLives)
{
    struct Game : Application
    {
        bool applicationDidFinishLaunching() override { return true; }
    };
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        // The inner block ends the object's life before the last check, which expects the instance
        // pointer to be null again.
        Game game;
        EXPECT_EQ(Application::getInstance(), &game);
        EXPECT_TRUE(Application::getInstance()->applicationDidFinishLaunching());
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}
