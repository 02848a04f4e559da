// The game's fixed names and values: sprite-sheet paths and keys, fonts, colours, settings keys,
// node names of the floating mini games, banned chat words, and the timings and depths screens share.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Texts are compile-time character arrays (they convert to std::string wherever one is wanted) so
// that they are valid even inside other sources' static initialisers. Nothing changes them.

// ---- Sprite sheets: a property-list path and the key its frames are registered under. The key is
// always the path without ".plist". ----

inline constexpr char kPathRes[] = "zentor01.plist";
inline constexpr char kKeyRes[] = "zentor01";
inline constexpr char kPathSelectGame[] = "zentor02.plist";
inline constexpr char kKeySelectGame[] = "zentor02";
inline constexpr char kPathLobby[] = "zentor03.plist";
inline constexpr char kKeyLobby[] = "zentor03";
inline constexpr char kPathPhom[] = "zentor04.plist";
inline constexpr char kKeyPhom[] = "zentor04";
inline constexpr char kPathCards[] = "zentor05.plist";
inline constexpr char kKeyCards[] = "zentor05";
inline constexpr char kPathSam[] = "zentor06.plist";
inline constexpr char kKeySam[] = "zentor06";
inline constexpr char kPathBinh[] = "zentor07.plist";
inline constexpr char kKeyBinh[] = "zentor07";
inline constexpr char kPathLieng[] = "zentor08.plist";
inline constexpr char kKeyLieng[] = "zentor08";
inline constexpr char kPathPoker[] = "zentor09.plist";
inline constexpr char kKeyPoker[] = "zentor09";
inline constexpr char kPathXocDia[] = "zentor10.plist";
inline constexpr char kKeyXocDia[] = "zentor10";
inline constexpr char kPathChat[] = "zentor11.plist";
inline constexpr char kKeyChat[] = "zentor11";
inline constexpr char kPathSysDialog[] = "zentor_pop1.plist";
inline constexpr char kKeySysDialog[] = "zentor_pop1";
inline constexpr char kPathSysDialog_Extend[] = "zentor_pop2.plist";
inline constexpr char kKeySysDialog_Extend[] = "zentor_pop2";
inline constexpr char kPathMiniGame[] = "zentor_mini.plist";
inline constexpr char kKeyMiniGame[] = "zentor_mini";
inline constexpr char kPathLanQuePhuong[] = "lanquephuong.plist";
inline constexpr char kKeyLanQuePhuong[] = "lanquephuong";
// Not packaged: this sheet arrives with a resource update.
inline constexpr char kPathGameData[] = "zentor_data.plist";
inline constexpr char kKeyGameData[] = "zentor_data";

// ---- Fonts (TTF paths below the resource folder) ----

inline constexpr char kFontSystem3MediumNarow[] = "fonts/arial.ttf";
inline constexpr char kFontSystem3Bold[] = "fonts/Roboto-Bold.ttf";
inline constexpr char kFontSystem3Medium[] = "fonts/Roboto-Medium.ttf";
inline constexpr char kFontSystem3Italic[] = "fonts/Roboto-MediumItalic.ttf";
inline constexpr char kFontSystem3ItalicBold[] = "fonts/Roboto-BoldItalic.ttf";

// ---- Colours, 0 to 255 per channel ----

// Plain channel values; the screens turn them into the engine's colour types where they draw.
struct GMColor3B
{
    std::uint8_t r, g, b;
};
struct GMColor4B
{
    std::uint8_t r, g, b, a;
};

inline constexpr GMColor3B kColorButtonText{40, 40, 40};
inline constexpr GMColor4B kColorMoneyWin{255, 225, 120, 255};
inline constexpr GMColor4B kColorMoneyLoss{255, 60, 61, 255};
inline constexpr GMColor4B kColorEffectText{0, 213, 235, 255};
inline constexpr GMColor4B kColorTextPopupTitle{251, 233, 203, 255};
inline constexpr GMColor4B kColorTextPopupContent{255, 255, 255, 255};

// ---- Keys of the settings store. The defaults are the ones the readers pass. ----

inline constexpr char k_Save_User[] = "username";            // text, empty: remembered account name
// The name the remembered password is filed under. The password itself goes only to the protected
// store, never to the plain settings file.
inline constexpr char k_Save_Pass[] = "password";
inline constexpr char k_RememberPass[] = "rememberPass";     // bool, true
inline constexpr char kVibrate[] = "vibrate";                // bool, true
inline constexpr char kSoundOn[] = "sound_enable";           // bool, true
inline constexpr char kInviteOn[] = "invite_enable";         // bool, true: accept table invitations
inline constexpr char kNewEmail[] = "has_new_email";         // bool, written from the token login
// bool, true: show full tables in the lobby. The same text names the local event sent when the
// switch changes.
inline constexpr char kKeyDisPlayTAbleFull[] = "kKeyDisPlayTAbleFull";
inline constexpr char kAutoReady[] = "kAutoReady";           // bool, false: ready by itself at tables

// ---- Node names of the floating mini-game windows, so that the carrier and the launcher find them
// among a scene's children. Each equals its own identifier. ----

inline constexpr char kNameMiniTaiXiu[] = "kNameMiniTaiXiu";
inline constexpr char kNameMiniBauCua[] = "kNameMiniBauCua";
inline constexpr char kNameMiniPoker[] = "kNameMiniPoker";
inline constexpr char kNameMiniVongQuay[] = "kNameMiniVongQuay";
inline constexpr char kNameMiniNongTrai[] = "kNameMiniNongTrai";
inline constexpr char kNameMiniThanQuay[] = "kNameMiniThanQuay";

// Words the table chat replaces with "***" after lower-casing a message, in this order.
inline constexpr std::array<std::string_view, 7> listChatBanned{"dkm", "lon", "dit", "djt", "buoi",
                                                                 "vl", "vkl"};

// ---- Timings (seconds), depths and table values ----

struct GMVec2
{
    float x, y;
};

inline constexpr GMVec2 kPhomPositionCardsCenter{0.0f, 22.0f};
inline constexpr float kTimeLoading = 4.5f;        // shortest run of the loading bar
inline constexpr int kZoderShadow = 999;           // modal dim layer; dialogs go at this + 1
inline constexpr int kZoderShadowExtend = 990;     // dim layer of large panels
inline constexpr float kDialogTimeShow = 0.2f;     // dialog pop-in
inline constexpr float kDialogTimeHiden = 0.15f;   // dialog close
// The second in-game currency is on: the new-table request carries the room type and the table
// scenes read it.
inline constexpr bool kEnable2Money = true;
inline constexpr float kBinhTimeMove = 0.2f;
inline constexpr float kScaleCardsPhom = 0.5f;
inline constexpr float kPhomClickCardHands = 0.05f;
inline constexpr float kPhomTimePer10px = 0.0075f;
inline constexpr float kTimeThinkingPhom = 28.0f;
inline constexpr float kPhomZoderGUESTCardPHOM = 5.0f;
inline constexpr float kPhomZoderGUESTCardFIRE = 1.0f;
inline constexpr float kPhomZoderGUESTCardEAT = 500.0f;
inline constexpr float kPhomZoderGUESTCardHand = 300.0f;
