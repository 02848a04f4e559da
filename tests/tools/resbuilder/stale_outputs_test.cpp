// A rebuild removes what an earlier build wrote for entries since taken out of the lists, and
// nothing else: not files others put in the folder, not paths a damaged manifest points outside it.
#include "support/TempFolder.h"
#include "tools/resbuilder/ListFile.h"
#include "tools/resbuilder/OutputFolder.h"
#include "tools/resbuilder/ResourceBuilder.h"
#include "tools/resbuilder/ResourceCatalogue.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using namespace resbuilder;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

const std::string kBold = "roboto/unhinted/RobotoTTF/Roboto-Bold.ttf";

class StaleOutputsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0); }
    void TearDown() override { TTF_Quit(); }

    // One entry of every kind the builder writes; `withOld` adds a second of each.
    void writeLists(bool withOld) {
        auto both = [&](const std::string& kept, const std::string& old) { return kept + (withOld ? old : ""); };
        writeFile(mSource / "lists/sheets.txt", both("ui  ui.plist  ui.png\n", "zentor_mini  zentor_mini.plist  zentor_mini.png\n"));
        writeFile(mSource / "lists/frames/a.txt", both("ui  ok.png  10 10  button  OK\n", "zentor_mini  x.png  8 8  icon\n"));
        writeFile(mSource / "lists/pictures/a.txt",
                  both("bg/main.png  20 10  bg\n", "art/gone/pic.png  8 8  bg\nshared/old.png  8 8  bg\n"));
        writeFile(mSource / "lists/fonts.txt", both("fonts/a.ttf  " + kBold + "\n", "fonts/b.ttf  " + kBold + "\n"));
        writeFile(mSource / "lists/bitmap_fonts.txt",
                  both("fonts/gold.fnt  " + kBold + "  12  #FFFFFF #FFE070 #3A2000 1\n",
                       "fonts/red.fnt  " + kBold + "  12  #FFFFFF #FF0000 #3A0000 1\n"));
        writeFile(mSource / "lists/particles.txt",
                  both("particles/a.plist  bg/main.png  #FFFFFFFF #FFFFFF00 10\n",
                       "particles/old/b.plist  bg/main.png  #FFFFFFFF #FFFFFF00 10\n"));
        writeFile(mSource / "lists/sounds.txt", both("audio/click.mp3  click\n", "audio/old/chime.mp3  chime\n"));
        fs::remove_all(mSource / "files");
        writeFile(mSource / "files/texts/vi.txt", "xin chào");
        if (withOld) writeFile(mSource / "files/texts/old/en.txt", "hello");
    }

    void build() {
        ResourceCatalogue catalogue = ResourceCatalogue::read(mSource / "lists", GC_FONT_ROOT);
        BuildOptions options;
        options.mOutputDir = mOut;
        options.mFilesDir = mSource / "files";
        options.mLabelFont = GC_FONT_ROOT "/" + kBold;
        options.mWorkDir = mSource / "work";
#ifdef GC_LAME_PATH
        options.mLamePath = GC_LAME_PATH;
#endif
        options.mThreads = 2;
        ResourceBuilder(catalogue, options).build();
    }

    std::set<std::string> manifest() const {
        std::set<std::string> lines;
        std::istringstream in(testsupport::readFile(mOut + "/" + OutputFolder::kManifestName));
        for (std::string line; std::getline(in, line);) lines.insert(line);
        return lines;
    }

    // Regular files under the output folder, the builder's own dot files left out.
    std::set<std::string> filesInOut() const {
        std::set<std::string> found;
        for (const auto& e : fs::recursive_directory_iterator(mOut)) {
            std::string rel = fs::relative(e.path(), mOut).generic_string();
            if (e.is_regular_file() && !rel.starts_with(".")) found.insert(rel);
        }
        return found;
    }

    bool exists(const std::string& rel) const { return fs::exists(mOut + "/" + rel); }

    TempFolder mSource, mRoot;
    std::string mOut = mRoot / "Resources";
};

}  // namespace

TEST_F(StaleOutputsTest, ManifestListsEveryFileTheBuildWrote) {
    writeLists(true);
    build();
    std::set<std::string> written = filesInOut();
    EXPECT_EQ(manifest(), written) << "every writer records its files";
    for (const char* rel : {"zentor_mini.png", "zentor_mini.plist", "art/gone/pic.png", "fonts/b.ttf", "fonts/red.fnt",
                            "fonts/red.png", "particles/old/b.plist", "texts/old/en.txt"}) {
        EXPECT_TRUE(written.contains(rel)) << rel;
    }
#ifdef GC_LAME_PATH
    EXPECT_TRUE(written.contains("audio/old/chime.mp3"));
#endif
}

TEST_F(StaleOutputsTest, RebuildRemovesDroppedEntriesAndKeepsEverythingElse) {
    writeLists(true);
    build();
    // Files the builder never wrote, one in a folder a dropped entry empties of its own files.
    writeFile(mOut + "/notes.txt", "mine");
    writeFile(mOut + "/shared/mine.png", "mine");

    writeLists(false);
    build();
    std::set<std::string> ours = filesInOut();
    ours.erase("notes.txt");
    ours.erase("shared/mine.png");
    EXPECT_EQ(manifest(), ours);
    for (const char* gone : {"zentor_mini.plist", "zentor_mini.png", "art/gone/pic.png", "shared/old.png", "fonts/b.ttf",
                             "fonts/red.fnt", "fonts/red.png", "particles/old/b.plist", "texts/old/en.txt",
                             "audio/old/chime.mp3"}) {
        EXPECT_FALSE(exists(gone)) << gone;
    }
    for (const char* kept : {"ui.plist", "ui.png", "bg/main.png", "fonts/a.ttf", "fonts/gold.fnt", "fonts/gold.png",
                             "particles/a.plist", "texts/vi.txt", "notes.txt", "shared/mine.png"}) {
        EXPECT_TRUE(exists(kept)) << kept;
    }
    // Folders left empty go with the files; those still holding files stay.
    for (const char* folder : {"art", "particles/old", "texts/old", "audio/old"}) EXPECT_FALSE(exists(folder)) << folder;
    EXPECT_TRUE(exists("particles") && exists("texts"));
}

TEST_F(StaleOutputsTest, DeletesNothingWithoutAManifestOrOutsideTheFolder) {
    writeLists(false);
    // A folder built before manifests existed: leftovers stay, since nothing says who wrote them.
    writeFile(mOut + "/zentor_mini.plist", "old");
    build();
    EXPECT_TRUE(exists("zentor_mini.plist"));
    EXPECT_FALSE(manifest().contains("zentor_mini.plist"));

    // A damaged manifest naming files outside the folder, or a folder, reaches none of them.
    writeFile(mRoot / "outside.txt", "keep");
    writeFile(mOut + "/keepdir/file.txt", "keep");
    writeFile(mOut + "/" + OutputFolder::kManifestName,
              "../outside.txt\n" + (mRoot / "outside.txt") + "\nkeepdir/../../outside.txt\nkeepdir\n"
              "zentor_mini.plist\r\n");
    writeLists(false);
    build();
    EXPECT_TRUE(fs::exists(mRoot / "outside.txt"));
    EXPECT_TRUE(exists("keepdir/file.txt"));
    EXPECT_FALSE(exists("zentor_mini.plist")) << "a safe line is still honoured, Windows line end and all";
}

TEST_F(StaleOutputsTest, FailedBuildKeepsItsFilesListedForTheNextOne) {
    writeLists(false);
    build();
    // The new picture is drawn, then copying the files fails on a file standing where a folder goes.
    writeFile(mSource / "lists/pictures/b.txt", "new/pic.png  8 8  bg\n");
    writeFile(mSource / "lists/particles.txt", "");
    fs::remove_all(mOut + "/texts");
    writeFile(mOut + "/texts", "in the way");
    EXPECT_THROW(build(), BuildError);
    ASSERT_TRUE(exists("new/pic.png"));
    EXPECT_TRUE(exists("particles/a.plist")) << "a failed build removes nothing";
    EXPECT_TRUE(manifest().contains("new/pic.png"));
    EXPECT_TRUE(manifest().contains("ui.png")) << "the earlier build's files stay listed too";

    fs::remove(mOut + "/texts");
    fs::remove(mSource / "lists/pictures/b.txt");
    build();
    EXPECT_FALSE(exists("new/pic.png"));
    EXPECT_FALSE(exists("particles/a.plist"));
    EXPECT_TRUE(exists("texts/vi.txt"));
}
