// The builder's input checks and packing: bad list entries stop the build with their file and
// line, and packed frames never overlap or leave their sheet.
#include "tools/resbuilder/FileOutput.h"
#include "tools/resbuilder/ListFile.h"
#include "tools/resbuilder/OutputFolder.h"
#include "tools/resbuilder/ResourceCatalogue.h"
#include "tools/resbuilder/SheetPacker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;
using namespace resbuilder;

namespace {

// A scratch folder per test, removed afterwards.
class TempDir {
public:
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string. The path is
    // copied into mPath before the pattern goes out of scope.
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "resbuilder-XXXXXX").string();
        mPath = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        fs::remove_all(mPath, ec);
    }
    const std::string& path() const { return mPath; }
    void write(const std::string& rel, const std::string& text) const {
        // An ofstream creates no folders, so the parents come first. The temporary stream closes
        // at the end of its statement, so the file is complete when write returns; an existing
        // file is replaced.
        fs::create_directories(fs::path(mPath + "/" + rel).parent_path());
        std::ofstream(mPath + "/" + rel) << text;
    }

private:
    std::string mPath;
};

// Gives the message of a BuildError, or an empty string when fn ends normally. Any other exception
// passes through and fails the test.
std::string errorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const BuildError& e) {
        return e.what();
    }
    return "";
}

// A minimal valid set of lists; each case below replaces one file.
void writeValidLists(const TempDir& dir) {
    dir.write("lists/sheets.txt", "ui  ui.plist  ui.png\n");
    // Frames and pictures are folders of lists: a b.txt written by a case is read together with
    // this a.txt. The single files, such as fonts.txt, are overwritten instead.
    dir.write("lists/frames/a.txt", "ui  ok.png  10 10  button  OK\n");
    dir.write("lists/pictures/a.txt", "bg/main.png  20 10  bg\n");
    dir.write("lists/fonts.txt", "");
    dir.write("lists/bitmap_fonts.txt", "");
    dir.write("lists/particles.txt", "");
    dir.write("lists/sounds.txt", "");
}

}  // namespace

TEST(ListFile, SplitsColumnsKeepsTheLabelWholeAndSkipsComments) {
    auto rows = ListFile::parse("# comment\n\n  sheet  a.png  10 20  button  Đăng nhập ngay  \n"
                                "sheet b.png 1 2 icon\n",
                                "t.txt", 5, 5);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].mLine, 3);
    EXPECT_EQ(rows[0].mColumns, (std::vector<std::string>{"sheet", "a.png", "10", "20", "button", "Đăng nhập ngay"}));
    EXPECT_EQ(rows[1].mColumns.back(), "") << "a missing label reads as empty";
    // Columns count from 0, so index 3 is the fourth column, "20".
    EXPECT_EQ(rows[0].intAt(3, 1, 4096), 20);
}

TEST(ListFile, BadRowsNameFileAndLine) {
    EXPECT_EQ(errorOf([] { ListFile::parse("a b\n\nc\n", "x.txt", 2); }), "x.txt:3: expected at least 2 columns, found 1");
    // Parsing checks only the number of columns, so these rows are accepted; the numbers are
    // checked when intAt reads them. "12x" is refused whole rather than read as 12.
    auto rows = ListFile::parse("a 12x\nb 0\nc 99999\n", "y.txt", 2);
    EXPECT_EQ(errorOf([&] { rows[0].intAt(1, 1, 4096); }), "y.txt:1: '12x' is not a whole number");
    EXPECT_EQ(errorOf([&] { rows[1].intAt(1, 1, 4096); }), "y.txt:2: '0' is outside 1..4096");
    EXPECT_NE(errorOf([&] { rows[2].intAt(1, 1, 4096); }), "");
}

TEST(ResourceCatalogue, AcceptsValidListsAndKeepsIdenticalDuplicatesOnce) {
    TempDir dir;
    writeValidLists(dir);
    // Three entries in two files leave two frames: the repeat of ok.png matches the one in a.txt
    // in every column and is dropped, and cancel.png comes second.
    dir.write("lists/frames/b.txt", "ui  ok.png  10 10  button  OK\nui  cancel.png  12 10  button  Huỷ\n");
    ResourceCatalogue cat = ResourceCatalogue::read(dir.path() + "/lists", GC_FONT_ROOT);
    ASSERT_EQ(cat.mSheets.size(), 1u);
    ASSERT_EQ(cat.mSheets[0].mFrames.size(), 2u);
    EXPECT_EQ(cat.mSheets[0].mFrames[1].mLabel, "Huỷ");
    EXPECT_EQ(cat.mPictures.size(), 1u);
}

TEST(ResourceCatalogue, RejectsBadEntriesWithTheirPlace) {
    // Each case breaks one rule. The second repeats ok.png with width 12 instead of 10, so it is a
    // conflict and not a harmless duplicate. The picture ui.png collides with the sheet texture of
    // that name in sheets.txt.
    const struct {
        const char* file;
        const char* text;
        const char* message;
    } cases[] = {
        {"lists/frames/b.txt", "menu  x.png  10 10  button\n", "b.txt:1: sheet 'menu' is not in sheets.txt"},
        {"lists/frames/b.txt", "ui  ok.png  12 10  button  OK\n", "b.txt:1: 'ok.png' is listed before"},
        {"lists/frames/b.txt", "ui  x.png  10 10  sparkle\n", "unknown style 'sparkle'"},
        {"lists/frames/b.txt", "ui  x.png  10 10  card  53\n", "a card's label must be its index 1..52"},
        {"lists/frames/b.txt", "ui  x.png  5000 10  icon\n", "'5000' is outside 1..4096"},
        {"lists/pictures/b.txt", "../outside.png  10 10  bg\n", "must be a relative path inside"},
        {"lists/pictures/b.txt", "/etc/x.png  10 10  bg\n", "must be a relative path inside"},
        {"lists/pictures/b.txt", "ui.png  10 10  bg\n", "'ui.png' is written twice"},
        {"lists/fonts.txt", "fonts/x.ttf  nowhere/None.ttf\n", "not found"},
        {"lists/particles.txt", "p.plist  missing.png  #FFFFFFFF #FFFFFF00 10\n", "is not a listed picture"},
        {"lists/particles.txt", "p.plist  bg/main.png  gold #FFFFFF00 10\n", "'gold' is not a colour"},
        {"lists/sounds.txt", "a.mp3  whistle\n", "unknown sound kind 'whistle'"},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps the bad file of one from failing the next.
        TempDir dir;
        writeValidLists(dir);
        dir.write(c.file, c.text);
        std::string error = errorOf([&] { ResourceCatalogue::read(dir.path() + "/lists", GC_FONT_ROOT); });
        // Only a part of the message is compared, as the full text starts with the scratch
        // folder's changing path.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.file << ": " << c.text << " gave '" << error << "'";
    }
}

TEST(SheetPacker, PacksManySizesInsideTheSheetApartByThePadding) {
    // The fixed seed repeats the same sizes on every run, so a failing layout can be reproduced.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> side(1, 180);
    std::vector<std::pair<int, int>> sizes;
    for (int i = 0; i < 300; ++i) sizes.emplace_back(side(rng), side(rng));
    PackResult r = SheetPacker::pack(sizes, "t");
    ASSERT_EQ(r.mRects.size(), sizes.size());
    const int pad = 2;  // the gap every sheet keeps between frames
    for (size_t i = 0; i < r.mRects.size(); ++i) {
        // Rectangles come back in the order of the sizes, so index i is the same frame in both
        // lists.
        const PackRect& a = r.mRects[i];
        EXPECT_EQ(a.mWidth, sizes[i].first);
        EXPECT_EQ(a.mHeight, sizes[i].second);
        // The padding holds at the sheet's edges too: a frame 10 wide at x 2 needs a sheet at
        // least 14 wide.
        EXPECT_TRUE(a.mX >= pad && a.mY >= pad && a.mX + a.mWidth + pad <= r.mWidth && a.mY + a.mHeight + pad <= r.mHeight);
        for (size_t j = i + 1; j < r.mRects.size(); ++j) {
            const PackRect& b = r.mRects[j];
            // One side with the full gap is enough. After a frame at x 2 with width 10, the next
            // may start at x 14 in the same row.
            bool apart = a.mX + a.mWidth + pad <= b.mX || b.mX + b.mWidth + pad <= a.mX ||
                         a.mY + a.mHeight + pad <= b.mY || b.mY + b.mHeight + pad <= a.mY;
            ASSERT_TRUE(apart) << i << " and " << j << " closer than the padding";
        }
    }
    EXPECT_LE(r.mWidth, SheetPacker::kMaxSide);
    EXPECT_LE(r.mHeight, SheetPacker::kMaxSide);
}

TEST(SheetPacker, OverflowFailsLoudly) {
    // Two such frames and their gaps take 2+2000+2+2000+2 = 4006 pixels, three take 6008. A sheet
    // therefore holds two rows of two, and the fifth frame has no place.
    std::vector<std::pair<int, int>> sizes(5, {2000, 2000});
    EXPECT_NE(errorOf([&] { SheetPacker::pack(sizes, "zentor09"); }).find("zentor09: frames do not fit"), std::string::npos);
    EXPECT_NE(errorOf([] { SheetPacker::pack({{4095, 10}}, "wide"); }), "") << "no room for the padding";
    // The largest square that fits: 4092 and a padding of 2 on both sides make 4096. The 4095
    // above would need 4099.
    EXPECT_EQ(errorOf([] { SheetPacker::pack({{4092, 4092}}, "fits"); }), "");
}

TEST(FileOutput, CopyTreeMirrorsNestedFilesAndSkipsDotFiles) {
    TempDir src, dst;
    src.write("res_config/host_config.plist", "<plist/>");
    src.write("texts/vi.txt", "xin chào");
    src.write(".gitkeep", "");
    src.write(".hidden/x.txt", "no");
    OutputFolder out(dst.path());
    // Four files are written but two are counted: .gitkeep is a dot file, and x.txt is left out
    // because its folder is hidden.
    EXPECT_EQ(FileOutput::copyTree(src.path(), out), 2);
    std::ifstream in(dst.path() + "/texts/vi.txt");
    // Stream buffer iterators don't skip white space, so the text is compared byte for byte.
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "xin chào");
    EXPECT_TRUE(fs::exists(dst.path() + "/res_config/host_config.plist"));
    EXPECT_FALSE(fs::exists(dst.path() + "/.gitkeep"));
    EXPECT_FALSE(fs::exists(dst.path() + "/.hidden"));
}
