/*
 * Pins constant texts that other data depends on: sprite sheet paths and their keys, the names of
 * stored settings, and the node names of mini games. Each test lists its constants in a table of
 * pairs and compares them in a loop. The tables are written by hand, so a new constant is covered
 * only once it is added here.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "Classes/core/GMConstants.h"

TEST(Constants, EverySheetKeyIsItsPathWithoutPlist)
{
    // Sixteen sheets make 120 pairs for the uniqueness check below, which starts j at i + 1 so
    // that no key is compared with itself.
    const std::pair<std::string_view, std::string_view> sheets[] = {
        {kPathRes, kKeyRes},
        {kPathSelectGame, kKeySelectGame},
        {kPathLobby, kKeyLobby},
        {kPathPhom, kKeyPhom},
        {kPathCards, kKeyCards},
        {kPathSam, kKeySam},
        {kPathBinh, kKeyBinh},
        {kPathLieng, kKeyLieng},
        {kPathPoker, kKeyPoker},
        {kPathXocDia, kKeyXocDia},
        {kPathChat, kKeyChat},
        {kPathSysDialog, kKeySysDialog},
        {kPathSysDialog_Extend, kKeySysDialog_Extend},
        {kPathMiniGame, kKeyMiniGame},
        {kPathLanQuePhuong, kKeyLanQuePhuong},
        {kPathGameData, kKeyGameData},
    };
    // Appending ".plist" to the key must give the path exactly, folder part included.
    for (const auto& [path, key] : sheets) EXPECT_EQ(std::string(key) + ".plist", path);
    // Two sheets that share a key would register their frames over each other.
    for (size_t i = 0; i < std::size(sheets); ++i)
        for (size_t j = i + 1; j < std::size(sheets); ++j) EXPECT_NE(sheets[i].second, sheets[j].second);
}

TEST(Constants, StoredSettingsKeysAreTheTextsEarlierRunsWrote)
{
    // These texts name values already stored on players' devices: a changed one loses them.
    const std::pair<std::string_view, std::string_view> keys[] = {
        {k_Save_User, "username"},
        {k_Save_Pass, "password"},
        {k_RememberPass, "rememberPass"},
        {kVibrate, "vibrate"},
        {kSoundOn, "sound_enable"},
        {kInviteOn, "invite_enable"},
        {kNewEmail, "has_new_email"},
        {kKeyDisPlayTAbleFull, "kKeyDisPlayTAbleFull"},
        {kAutoReady, "kAutoReady"},
    };
    // The right-hand texts are literals on purpose; comparing against another constant would let
    // both change together unnoticed.
    for (const auto& [constant, text] : keys) EXPECT_EQ(constant, text);
}

TEST(Constants, MiniGameNodeNamesEqualTheirIdentifiers)
{
// #id turns the argument's spelling into text, so kNameMiniPoker is paired with "kNameMiniPoker"
// and the expected name cannot be mistyped separately.
#define GM_NAME_CASE(id) std::pair<std::string_view, std::string_view>(id, #id)
    const std::pair<std::string_view, std::string_view> names[] = {
        GM_NAME_CASE(kNameMiniTaiXiu),   GM_NAME_CASE(kNameMiniBauCua),
        GM_NAME_CASE(kNameMiniPoker),    GM_NAME_CASE(kNameMiniVongQuay),
        GM_NAME_CASE(kNameMiniNongTrai), GM_NAME_CASE(kNameMiniThanQuay),
    };
#undef GM_NAME_CASE
    for (const auto& [value, identifier] : names) EXPECT_EQ(value, identifier);
}
