// Every picture name the game's code spells out is built: each literal "*.png" of Classes/ is a
// frame of some sheet or a plain picture of the lists, and each name the code builds with a number
// is built over the whole range the code uses. A new numbered name in the code has to join the
// table below, so that its range is checked too.
#include "Classes/slots/GMMiniSlot.h"
#include "tools/resbuilder/ResourceCatalogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Source
{
    std::string path;  // relative to the source folder
    std::string text;  // line comments removed
};

const std::vector<Source>& sources()
{
    static const std::vector<Source> all = [] {
        std::vector<Source> out;
        const fs::path root = fs::path(GC_SOURCE_DIR) / "Classes";
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            out.push_back({fs::relative(entry.path(), GC_SOURCE_DIR).string(),
                           std::regex_replace(text.str(), std::regex("//[^\n]*"), "")});
        }
        return out;
    }();
    return all;
}

// Every frame name of every sheet and every picture path the build makes.
const std::set<std::string>& built()
{
    static const std::set<std::string> names = [] {
        const auto catalogue = resbuilder::ResourceCatalogue::read(GC_SOURCE_DIR "/resources/lists", GC_FONT_ROOT);
        std::set<std::string> out;
        for (const auto& sheet : catalogue.mSheets)
            for (const auto& frame : sheet.mFrames) out.insert(frame.mName);
        for (const auto& picture : catalogue.mPictures) out.insert(picture.mName);
        return out;
    }();
    return names;
}

// A name the code builds with a number: how it stands in the code (a format literal, or the
// literal a number is appended to), the names it makes (printf formats of that number) and the
// numbers it takes.
struct Family
{
    std::string inCode;
    std::vector<std::string> formats;
    std::vector<int> numbers;
};

std::vector<int> range(int first, int last)
{
    std::vector<int> out;
    for (int n = first; n <= last; ++n) out.push_back(n);
    return out;
}

const std::vector<Family>& families()
{
    static const std::vector<Family> all = {
        // Kit buttons by style, also appended to in the table scenes.
        {"\"phom_btn_x%d.png\"", {"phom_btn_x%d.png"}, range(1, 4)},
        {"\"phom_btn_x\" +", {"phom_btn_x%d.png"}, range(1, 4)},
        {"\"res_btn_%d.png\"", {"res_btn_%d.png"}, range(1, 3)},
        // Slots: the reels' symbols ("#" dropped), the floating slots' items by theme prefix, the
        // paylines' badges and segments, the pick game's prizes.
        {"\"tamgioi_symbol#_1_%d.png\"", {"tamgioi_symbol_1_%d.png"}, range(0, 6)},
        {"\"tamgioi_symbol#_2_%d.png\"", {"tamgioi_symbol_2_%d.png"}, range(0, 6)},
        {"\"tamgioi_symbol#_3_%d.png\"", {"tamgioi_symbol_3_%d.png"}, range(0, 10)},
        {"\"aladin_item#_%d.png\"", {"aladin_item_%d.png"}, range(0, 10)},
        {"\"chuadao_item#_%d.png\"", {"chuadao_item_%d.png"}, range(0, 10)},
        {"\"%sitem#%d.png\"",
         {std::string(GMMiniSlot::farm().prefix) + "item%d.png", std::string(GMMiniSlot::diamonds().prefix) + "item%d.png"},
         range(0, 5)},
        // The paytables: "#" is the symbol.
        {"\"tamgioi_symbol_1_#.png\"", {"tamgioi_symbol_1_%d.png"}, range(0, 6)},
        {"\"tamgioi_symbol_2_#.png\"", {"tamgioi_symbol_2_%d.png"}, range(0, 6)},
        {"\"tamgioi_symbol_3_#.png\"", {"tamgioi_symbol_3_%d.png"}, range(0, 10)},
        {"\"aladin_item_#.png\"", {"aladin_item_%d.png"}, range(0, 10)},
        {"\"chuadao_item_#.png\"", {"chuadao_item_%d.png"}, range(0, 10)},
        {"\"nongtrai_item#.png\"", {"nongtrai_item%d.png"}, range(0, 5)},
        {"\"tps_item#.png\"", {"tps_item%d.png"}, range(0, 5)},
        {"\"tamgioi_line_numb_%d.png\"", {"tamgioi_line_numb_%d.png"}, range(0, 2)},
        {"\"tamgioi_line_numb_x%d.png\"", {"tamgioi_line_numb_x%d.png"}, range(0, 4)},
        {"\"nongtrai_line_l%d.png\"", {"nongtrai_line_l%d.png"}, range(0, 3)},
        {"\"nongtrai_line_numb%d.png\"", {"nongtrai_line_numb%d.png"}, range(0, 3)},
        {"\"tamgioi_daovang_item%d.png\"", {"tamgioi_daovang_item%d.png"}, range(0, 4)},
        // Ranks, chips, dice, cards.
        {"\"popup_xephang_%d.png\"", {"popup_xephang_%d.png"}, range(1, 10)},
        {"\"popup_xephang_\" +", {"popup_xephang_%d.png"}, range(1, 3)},
        {"\"xd_chip%d.png\"", {"xd_chip%d.png"}, range(0, 4)},
        {"\"tx_btn%d.png\"", {"tx_btn%d.png"}, range(1, 4)},
        {"\"tx_xx\" +", {"tx_xx%d.png"}, range(1, 6)},
        {"\"poker\" +", {"poker%d.png"}, range(1, 52)},
        {"\"poker_chip\" +", {"poker_chip%d.png"}, range(1, 4)},
        {"\"pk_raise_\" +", {"pk_raise_%da.png", "pk_raise_%db.png"}, range(1, 5)},
        {"\"binh_sochi_\" +", {"binh_sochi_%d.png"}, range(1, 3)},
        {"\"binh_chix\" +", {"binh_chix%da.png", "binh_chix%db.png"}, range(1, 12)},
        {"\"chat_emo\" +", {"chat_emo%d.png"}, range(1, 21)},
        {"\"d_sys_x\" +", {"d_sys_x%d.png"}, range(1, 5)},
        {"\"d_sys_day\" +", {"d_sys_day%d.png"}, range(1, 5)},
        {"\"bc_b\" +", {"bc_b%d.png"}, range(1, 4)},
        {"\"bc_h3_\" +", {"bc_h3_%d.png"}, range(1, 3)},
        {"\"mpk_m_a\" : \"mpk_m_b\") +", {"mpk_m_a%d.png", "mpk_m_b%d.png"}, range(1, 2)},
        // Screens: the signal, avatars, slot tiles, lobby titles by zone, the launcher's items.
        {"\"res_wifi_%d.png\"", {"res_wifi_%d.png"}, range(0, 3)},
        {"\"avartar00%02d.png\"", {"avartar00%02d.png"}, range(1, 9)},
        {"\"sg_slot%d.png\"", {"sg_slot%d.png"}, range(1, 2)},
        {"\"lb_game%d.png\"", {"lb_game%d.png"}, {9, 14, 4, 15, 37, 5, 11, 10}},
        {"\"mini_item%d.png\"", {"mini_item%d.png"}, range(1, 5)},
        // The image manager's animations: prefix and two-digit frame numbers, per caller; the
        // one-digit form has no caller.
        {"\"%s%02d.png\"", {"baucua_ani_00%02d.png"}, range(1, 18)},
        {"\"%s%02d.png\"", {"Cangat%02d.png"}, range(1, 10)},
        {"\"%s%02d.png\"", {"tx_animation_00%02d.png"}, range(1, 19)},
        {"\"%s%d.png\"", {}, {}},
    };
    return all;
}

// Literals that only end a name built at run time (each covered by a family above) or name a
// file the program writes rather than reads.
const std::set<std::string> kEndings = {".png", "1.png", "2.png", "a.png", "b.png"};

bool inAnySource(const std::string& text)
{
    for (const Source& source : sources())
        if (source.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(CodePictureNames, EveryLiteralNameIsBuilt)
{
    ASSERT_FALSE(sources().empty());
    ASSERT_FALSE(built().empty());
    // The floating slots name their pictures without their theme's prefix.
    const std::vector<std::string> floatingPrefixes = {GMMiniSlot::farm().prefix, GMMiniSlot::diamonds().prefix};
    const std::regex literal("\"([^\"\\\\\\n]*\\.png)\"");
    std::set<std::string> formats;
    for (const Family& family : families()) formats.insert(family.inCode);
    size_t checked = 0;
    for (const Source& source : sources()) {
        const bool floating = source.path.find("GMMiniSlot.cpp") != std::string::npos;
        for (std::sregex_iterator it(source.text.begin(), source.text.end(), literal), end; it != end; ++it) {
            const std::string name = (*it)[1];
            if (kEndings.count(name)) continue;
            if (name.find_first_of("%#") != std::string::npos) {
                EXPECT_TRUE(formats.count("\"" + name + "\"")) << source.path << ": \"" << name
                                                               << "\" is built with a number: add its range";
                continue;
            }
            ++checked;
            if (built().count(name)) continue;
            if (floating) {
                for (const std::string& prefix : floatingPrefixes)
                    EXPECT_TRUE(built().count(prefix + name)) << source.path << ": " << prefix + name << " is not built";
                continue;
            }
            ADD_FAILURE() << source.path << ": \"" << name << "\" is in no sheet and no picture";
        }
    }
    EXPECT_GT(checked, 400u) << "the scan found far fewer names than the code has";
}

TEST(CodePictureNames, EveryNumberedNameIsBuiltOverItsRange)
{
    for (const Family& family : families()) {
        EXPECT_TRUE(inAnySource(family.inCode)) << family.inCode << " is no longer in the code: drop or mend its entry";
        for (const std::string& format : family.formats)
            for (int n : family.numbers) {
                char name[96];
                std::snprintf(name, sizeof name, format.c_str(), n);
                EXPECT_TRUE(built().count(name)) << family.inCode << ": " << name << " is not built";
            }
    }
}
