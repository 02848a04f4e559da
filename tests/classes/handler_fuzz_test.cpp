// Every code a screen registers, fed the real messages of that code recorded from the local server
// over the tour (tests/fixtures/handler_corpus), mutations of them (wrong types, missing and
// duplicated fields and records, counts at INT_MIN/INT_MAX/-1, NaN/inf/1e308, card indexes
// 0/53/-1, ids out of range, a list blown up to 100 000 records, a field of 65 000 bytes), and
// random, truncated and oversized payloads with either success flag. No handler may crash, throw
// or trip the sanitizers, and the screen keeps running; after every message no player shows in
// two seats and no seat shows a negative or non-finite amount. The slowest message of each screen
// is reported (a hang guard aside, nothing is timed here: the bench times the worst ones).
//
// Recording the corpus again: run the tour with GC_TOUR_CORPUS=tests/fixtures/handler_corpus.
//
// Reproducing a failure: each code prints "handler fuzz: <scene> <code> seed <n>" to stderr
// before it runs, so the last such line before a crash names it. Run again with
// GC_HANDLER_FUZZ_SEED=<base seed> (and GC_HANDLER_FUZZ_CODE=<code> to run that code only);
// GC_HANDLER_FUZZ_ROUNDS raises the number of payloads per code.
#include "Classes/account/DebugRevedoz.h"
#include "Classes/account/DebugDidizi.h"
#include "Classes/account/GMDialogKetSat.h"
#include "Classes/account/GMEventUI3InGame.h"
#include "Classes/account/GMInAppUI.h"
#include "Classes/account/GMGifUI3.h"
#include "Classes/account/GMHistoriesUI.h"
#include "Classes/account/GMHelpUI.h"
#include "Classes/account/GMHelpUI2.h"
#include "Classes/account/GMHukVangHelp.h"
#include "Classes/account/GMNhiemVu.h"
#include "Classes/account/GMEmailUI.h"
#include "Classes/account/GMPolicyUI.h"
#include "Classes/account/GMRank3UI.h"
#include "Classes/account/GMSettingUI3.h"
#include "Classes/account/GMSukienKMai.h"
#include "Classes/account/GMRevedozNode3.h"
#include "Classes/account/GMRevedozNode4.h"
#include "Classes/account/GMRevedozNode6.h"
#include "Classes/account/GMRevedozNode7.h"
#include "Classes/account/GMUserEditDisPlayName.h"
#include "Classes/account/GMUserMeInfoUI.h"
#include "Classes/betting/GMBaCayScene.h"
#include "Classes/betting/xocdia/GameScene.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMDeploySettings.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/minigames/Baucua.h"
#include "Classes/minigames/Poker.h"
#include "Classes/minigames/TaiXiu.h"
#include "Classes/phom_maubinh/GMMauBinhScene.h"
#include "Classes/betting/GMLiengScene.h"
#include "Classes/betting/PokerScene.h"
#include "Classes/phom_maubinh/GMPhomScene.h"
#include "Classes/tables/GMSamScene.h"
#include "Classes/tables/GMTienLenScene.h"
#include "Classes/screens/GMLoadingScene.h"
#include "Classes/screens/GMLobbyScene.h"
#include "Classes/screens/GMHeaderBarLayer.h"
#include "Classes/screens/GMLoginScene.h"
#include "Classes/screens/GMSelectGame.h"
#include "Classes/slots/GMMiniSlot.h"
#include "Classes/slots/VongQuayMayMan.h"
#include "Classes/slots/GMSlot.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MemorySecureStore.h"
#include "engine/platform/SecureStore.h"
#include "engine/testing/TestHarness.h"
#include "Classes/tables/GMBaseUser.h"
#include "engine/text/Label.h"
#include "support/DialogTestSupport.h"
#include "support/MessageCorpus.h"
#include "support/MiniWindowHarness.h"
#include "support/TempFolder.h"
#include "support/TestTableScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// Sets up what the screen needs (sheets, class-wide values, registry slots) and makes it.
using SceneMaker = std::function<GMBaseScene*(eng::TestHarness&)>;

struct FuzzScene
{
    const char* name;
    SceneMaker make;
};

// Test names and failures show the scene's name.
void PrintTo(const FuzzScene& scene, std::ostream* out) { *out << scene.name; }

void loadSheet(eng::TestHarness& harness, const char* path, const char* key)
{
    if (GMImageManager::getInstance()->plistLoaded(path)) return;
    bool done = false;
    GMImageManager::getInstance()->load_plist(path, key, [&](const std::string&, const std::string&, bool) { done = true; });
    harness.runUntil([&] { return done; });
}

// Theme 63 with its history or ranking opened once it is entered.
GMBaseScene* slotWithList(eng::TestHarness& harness, bool history)
{
    loadSheet(harness, kPathLanQuePhuong, kKeyLanQuePhuong);
    GMSlot* slot = GMSlot::createForGame(63);
    if (slot)
        slot->scheduleOnce([slot, history](float) { history ? slot->onHistoryButton() : slot->onRankingButton(); }, 0,
                           "open_list");
    return slot;
}

void exchangeFeatures(bool on)
{
    GMCommon* common = GMCommon::getInstance();
    common->setEnableChangeRevedoz(on);
    common->mExchangeNeedsActivation = false;
    common->mExchangeGamesRequired = 0;
}

GMBaseScene* selectGame(eng::TestHarness& harness, bool exchange)
{
    loadSheet(harness, kPathSelectGame, kKeySelectGame);
    exchangeFeatures(exchange);
    GMSelectGame::VecIDZone = {{"127.0.0.1", 1, 5}, {"127.0.0.1", 1, 9}, {"#minigame#", 0, 100}};
    return GMSelectGame::create();
}

GMBaseScene* lobby(eng::TestHarness& harness, bool exchange)
{
    loadSheet(harness, kPathLobby, kKeyLobby);
    exchangeFeatures(exchange);
    GMCommon::getInstance()->mMe.mZoneID = 5;
    for (int zone : {5, 9, 10, 15})
        GMRegistry::getInstance()->setZoneSceneFactory(zone, [] { return testsupport::TestTableScene::create(); });
    return GMLobbyScene::create();
}

// The test table scene (zone 5, own id 22): as a watcher, or seated with two others in a deal.
GMBaseScene* table(eng::TestHarness& harness, bool seated)
{
    for (const auto& [path, key] : {std::pair{kPathCards, kKeyCards}, std::pair{kPathPhom, kKeyPhom}})
        loadSheet(harness, path, key);
    GM_ME_Data& me = GMCommon::getInstance()->mMe;
    me.mZoneID = 5;
    me.mUserID = 22;
    testsupport::TestTableScene* scene = testsupport::TestTableScene::create();
    if (scene && seated) {
        std::vector<GMUserData> players(3);
        for (size_t i = 0; i < players.size(); ++i) {
            players[i].userId = i == 0 ? 22 : 30 + i;
            players[i].name = "player" + std::to_string(i);
            players[i].waiting = false;
        }
        scene->seatPlayers(players);
        scene->mIsPlaying = true;
        scene->mOwnerId = 22;
    }
    return scene;
}

// A launcher screen holding a built Tai Xiu window, whose handlers sit on the screen.
GMBaseScene* taiXiu(eng::TestHarness& harness)
{
    loadSheet(harness, TaiXiu::kSheet, TaiXiu::kSheet);
    loadSheet(harness, TaiXiu::kSheetAnimations, TaiXiu::kSheetAnimations);
    exchangeFeatures(true);
    return testsupport::MiniWindowScreen::create([] { return TaiXiu::make(); }, kNameMiniTaiXiu);
}

// A launcher screen holding a built Bau Cua window.
GMBaseScene* bauCua(eng::TestHarness& harness)
{
    loadSheet(harness, Baucua::kSheet, Baucua::kSheet);
    loadSheet(harness, Baucua::kSheetAnimations, Baucua::kSheetAnimations);
    exchangeFeatures(true);
    return testsupport::MiniWindowScreen::create([] { return Baucua::make(); }, kNameMiniBauCua);
}

GMBaseScene* miniPoker(eng::TestHarness& harness)
{
    loadSheet(harness, Poker::kSheet, Poker::kSheet);
    return testsupport::MiniWindowScreen::create([] { return Poker::make(); }, kNameMiniPoker);
}

// A launcher screen holding a built floating slot, whose replies the launcher routes to it.
GMBaseScene* miniSlot(eng::TestHarness& harness, const GMMiniSlot::Theme& theme)
{
    loadSheet(harness, kPathLanQuePhuong, kKeyLanQuePhuong);
    loadSheet(harness, theme.sheet, theme.sheet);
    exchangeFeatures(true);
    return testsupport::MiniWindowScreen::create([&theme] { return GMMiniSlot::make(theme); }, theme.windowName);
}

// A launcher screen holding the lucky wheel, whose five handlers sit on the screen.
GMBaseScene* wheel(eng::TestHarness& harness)
{
    loadSheet(harness, VongQuayMayMan::kSheet, VongQuayMayMan::kSheet);
    exchangeFeatures(true);
    return testsupport::MiniWindowScreen::create([] { return VongQuayMayMan::make(); }, kNameMiniVongQuay);
}

// THE SCENES UNDER FUZZ. To add one, append a line: a name (letters, digits, '_') and a maker that
// prepares what the scene needs and returns it, not yet entered. Each line becomes its own test
// (HandlerFuzz/Scenes.EveryCode/<name>). Cover every flag that changes which codes a scene
// registers (the exchange features add the mini-game launcher's codes) with a line of its own.
const std::vector<FuzzScene>& fuzzScenes()
{
    static const std::vector<FuzzScene> scenes = {
        {"loading", [](eng::TestHarness&) -> GMBaseScene* { return GMLoadingScene::create(); }},
        {"login", [](eng::TestHarness&) -> GMBaseScene* { return GMLoginScene::create(); }},
        {"select_game", [](eng::TestHarness& h) { return selectGame(h, false); }},
        {"select_game_exchange", [](eng::TestHarness& h) { return selectGame(h, true); }},
        {"lobby", [](eng::TestHarness& h) { return lobby(h, false); }},
        {"lobby_exchange", [](eng::TestHarness& h) { return lobby(h, true); }},
        {"slot_61", [](eng::TestHarness& h) -> GMBaseScene* {
             loadSheet(h, kPathLanQuePhuong, kKeyLanQuePhuong);
             return GMSlot::createForGame(61);
         }},
        {"slot_64", [](eng::TestHarness& h) -> GMBaseScene* {
             loadSheet(h, kPathLanQuePhuong, kKeyLanQuePhuong);
             return GMSlot::createForGame(64);
         }},
        // The history and the ranking register their reply codes while they are open.
        {"slot_63_history", [](eng::TestHarness& h) { return slotWithList(h, true); }},
        {"slot_63_ranking", [](eng::TestHarness& h) { return slotWithList(h, false); }},
        {"table_watcher", [](eng::TestHarness& h) { return table(h, false); }},
        {"table_seated", [](eng::TestHarness& h) { return table(h, true); }},
        // The time-in-game counter and the jackpot badge exist only with the exchange features.
        {"table_seated_extras", [](eng::TestHarness& h) {
             loadSheet(h, kPathGameData, kKeyGameData);
             exchangeFeatures(true);
             return table(h, true);
         }},
        {"taixiu", [](eng::TestHarness& h) { return taiXiu(h); }},
        {"baucua", [](eng::TestHarness& h) { return bauCua(h); }},
        {"minipoker", [](eng::TestHarness& h) { return miniPoker(h); }},
        {"slot_farm_window", [](eng::TestHarness& h) { return miniSlot(h, GMMiniSlot::farm()); }},
        {"slot_diamonds_window", [](eng::TestHarness& h) { return miniSlot(h, GMMiniSlot::diamonds()); }},
        {"lucky_wheel_window", [](eng::TestHarness& h) { return wheel(h); }},
        {"phom_table", [](eng::TestHarness&) -> GMBaseScene* { return GMPhomScene::create(); }},
        {"tienlen_table", [](eng::TestHarness&) -> GMBaseScene* { return GMTienLenScene::create(); }},
        {"sam_table", [](eng::TestHarness&) -> GMBaseScene* { return GMSamScene::create(); }},
        {"table_set_cards", [](eng::TestHarness& h) -> GMBaseScene* {
             // Deployment settings of its own allow the set-cards mode: the tool is on the table.
             auto* scene = static_cast<GMBaseGameScene*>(table(h, true));
             testsupport::TempFolder settings;
             testsupport::writeFile(settings / "res_config/deploy_settings.plist",
                                    "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                    "<key>developer_mode</key><true/></dict></plist>");
             eng::FileUtils* files = eng::FileUtils::getInstance();
             const std::string root = files->getDefaultResourceRootPath();
             files->setDefaultResourceRootPath(settings.path());
             GMDeploySettings::getInstance()->load();
             files->setDefaultResourceRootPath(root);
             GMSupport::getInstance()->setDebugSetBai(true);
             if (scene) scene->setEnableDebugSetCards(77);
             return scene;
         }},
        {"maubinh_table", [](eng::TestHarness& h) -> GMBaseScene* {
             loadSheet(h, kPathBinh, kKeyBinh);
             GMCommon::getInstance()->mMe.mUserID = 22;
             return GMMauBinhScene::create();
         }},
        {"lieng_table", [](eng::TestHarness&) -> GMBaseScene* { return GMLiengScene::create(); }},
        {"poker_table", [](eng::TestHarness&) -> GMBaseScene* { return PokerScene::create(); }},
        {"bacay_table", [](eng::TestHarness&) -> GMBaseScene* { return GMBaCayScene::create(); }},
        {"xocdia_table", [](eng::TestHarness& h) -> GMBaseScene* {
             for (const auto& [path, key] : {std::pair{kPathXocDia, kKeyXocDia}, std::pair{kPathPoker, kKeyPoker}})
                 loadSheet(h, path, key);
             return xocdia::GameScene::create();
         }},
        // A screen holding the account panels with handlers of their own.
        {"account_panels", [](eng::TestHarness&) -> GMBaseScene* {
             GMBaseScene* scene = testsupport::PlainScreen::create();
             if (GMUserEditDisPlayName* name = GMUserEditDisPlayName::create(scene)) scene->addChild(name);
             if (GMEventUI3InGame* rewards = GMEventUI3InGame::create(scene)) scene->addChild(rewards);
             if (GMGifUI3* gifts = GMGifUI3::create(scene, {})) scene->addChild(gifts);
             if (GMNhiemVu* missions = GMNhiemVu::create(scene)) scene->addChild(missions);
             if (GMHistoriesUI* histories = GMHistoriesUI::create(scene)) scene->addChild(histories);
             if (GMEmailUI* mail = GMEmailUI::create(scene, {})) scene->addChild(mail);
             if (GMRank3UI* ranks = GMRank3UI::create(scene)) scene->addChild(ranks);
             if (GMUserMeInfoUI* profile = GMUserMeInfoUI::create(scene, GMHeaderBarLayer::profileRecord()))
                 scene->addChild(profile);
             return scene;
         }},
        // A screen holding the top-up panel (with its store page), the coin shop and the safe box.
        {"cash_panels", [](eng::TestHarness&) -> GMBaseScene* {
             GMBaseScene* scene = testsupport::PlainScreen::create();
             if (DebugDidizi* topUp = DebugDidizi::create(scene)) scene->addChild(topUp);
             if (GMInAppUI* shop = GMInAppUI::create(scene)) scene->addChild(shop);
             if (GMDialogKetSat* safe = GMDialogKetSat::create(scene)) scene->addChild(safe);
             return scene;
         }},
        // The web, rules, terms and settings panels, shown (they register no handler of their own).
        {"web_panels", [](eng::TestHarness&) -> GMBaseScene* {
             GMBaseScene* scene = testsupport::PlainScreen::create();
             if (GMSukienKMai* promotion = GMSukienKMai::create(scene)) scene->addChild(promotion);
             if (GMHelpUI* rules = GMHelpUI::create(scene)) scene->addChild(rules);
             if (GMHelpUI2* help = GMHelpUI2::create(scene)) scene->addChild(help);
             if (GMHukVangHelp* jackpot = GMHukVangHelp::create(scene)) scene->addChild(jackpot);
             if (GMPolicyUI* terms = GMPolicyUI::create(scene)) scene->addChild(terms);
             if (GMSettingUI3* settings = GMSettingUI3::create(scene)) scene->addChild(settings);
             return scene;
         }},
        // A screen holding the exchange panel's money pages (agents, transfer, conversion, catalogue).
        {"money_pages", [](eng::TestHarness&) -> GMBaseScene* {
             GMBaseScene* scene = testsupport::PlainScreen::create();
             auto add = [scene](GMKkaklotBaseNode* page) {
                 if (!page) return;
                 page->setGMSceneTarget(scene);
                 scene->addChild(page);
             };
             add(GMRevedozNode3::create());
             add(GMRevedozNode4::create());
             add(GMRevedozNode6::create());
             add(GMRevedozNode7::create());
             return scene;
         }},
        // The exchange panel with every tab shown; its replies feed the cards, goods and orders.
        {"exchange_panel", [](eng::TestHarness& h) -> GMBaseScene* {
             loadSheet(h, kPathGameData, kKeyGameData);
             exchangeFeatures(true);
             GMSupport::getInstance()->setRevedozDataValue("1,1,1,1,1,1,1");
             GMBaseScene* scene = testsupport::PlainScreen::create();
             if (DebugRevedoz* panel = DebugRevedoz::create(scene)) scene->addChild(panel, kZoderShadowExtend + 1);
             GMSupport::getInstance()->setRevedozDataValue("");
             return scene;
         }},
    };
    return scenes;
}

// ---- payloads ----

const char* const kTokens[] = {
    "0", "1", "-1", "2", "5", "9", "100", "2147483647", "2147483648", "-2147483649", "4294967296",
    "9223372036854775807", "-9223372036854775809", "99999999999999999999999999", "1e308", "1e309",
    "-1e309", "4.9e-324", "nan", "NaN", "-nan", "inf", "-inf", "Infinity", "0.5", "-0.0", "1.5e3",
    "0x1F", " 7", "+3", "", " ", "abc", "true", "false", "null", "#minigame#", "127.0.0.1",
    "http://127.0.0.1:1/x.png", "Vừa chơi", "Đ", "\xff\xfe", "\xc3", "%s%n", "a,b", "1,2,3", "1;2", "1|2",
    "1:2", "1#2", "1-2", "@", "\\", "\"", "<b>"};
const char* const kSeparators[] = {SEPERATOR_ELEMENT, SEPERATOR_ARRAY, SEPERATOR_DIFF_ARRAY, SEPERATOR_MID,
                                   SEPERATOR_N5,      ",",             ";",                  "|",
                                   ":",               "#",             "-",                  "_"};

class Payloads
{
public:
    explicit Payloads(uint64_t seed) : mRandom(seed) {}

    bool coin() { return pick(2) == 0; }

    // Round 0 and 1 are oversized; later rounds mix small random, structured and truncated ones.
    std::string make(int round)
    {
        switch (round) {
        case 0: return records(2000 + pick(2000), 1 + pick(12));
        case 1: return oversizedText();
        default: break;
        }
        switch (pick(5)) {
        case 0: return "";
        case 1: return tokens(1 + pick(40));
        case 2: return records(1 + pick(30), 1 + pick(12));
        case 3: {
            std::string whole = records(1 + pick(30), 1 + pick(12));
            return whole.substr(0, whole.empty() ? 0 : pick(whole.size()));
        }
        default: return bytes(pick(300));
        }
    }

private:
    size_t pick(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(mRandom) : 0; }
    const char* token() { return kTokens[pick(std::size(kTokens))]; }

    std::string tokens(size_t n)
    {
        std::string out;
        for (size_t i = 0; i < n; ++i) {
            if (i) out += kSeparators[pick(std::size(kSeparators))];
            out += token();
        }
        return out;
    }
    // Groups of records of fields, the shape of the lists most replies carry.
    std::string records(size_t count, size_t fields)
    {
        std::string out;
        for (size_t r = 0; r < count; ++r) {
            if (r) out += pick(50) == 0 ? SEPERATOR_DIFF_ARRAY : SEPERATOR_ARRAY;
            for (size_t f = 0; f < fields; ++f) {
                if (f) out += SEPERATOR_ELEMENT;
                out += pick(3) ? std::to_string(pick(200)) : token();
            }
        }
        return out;
    }
    std::string oversizedText()
    {
        switch (pick(3)) {
        case 0: return std::string(65536, '9');  // one huge number
        case 1: return std::string(65536, 'x') + SEPERATOR_ELEMENT + std::string(65536, 'y');
        default: return bytes(65536);
        }
    }
    std::string bytes(size_t n)
    {
        std::string out(n, '\0');
        for (char& c : out) c = static_cast<char>(pick(256));
        return out;
    }

    std::mt19937_64 mRandom;
};

uint64_t envNumber(const char* name, uint64_t fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

// The corpus, by code.
const std::map<std::string, std::vector<testsupport::CorpusMessage>>& corpus()
{
    static const auto messages = testsupport::MessageCorpus::load(GC_TEST_FIXTURES "/handler_corpus");
    return messages;
}

// Mutations of a recorded message's fields: its parts, records and fields taken apart at the
// separators, one thing changed, put together again.
class Mutations
{
public:
    explicit Mutations(uint64_t seed) : mRandom(seed) {}

    // GC_HANDLER_FUZZ_LIST sets it (100 000 for a long run): the suite keeps to a length that
    // every table screen reads in a few seconds under the sanitizers.
    const size_t kBlownUpRecords = envNumber("GC_HANDLER_FUZZ_LIST", 2000);

    std::string mutate(const std::string& fields, int kind)
    {
        Parts parts = apart(fields);
        switch (kind % 7) {
        case 0: field(parts) = edge(); break;  // a wrong type, a count or an index at its edge
        case 1: {                               // a field missing
            auto& r = record(parts);
            if (!r.empty()) r.erase(r.begin() + std::ptrdiff_t(pick(r.size())));
            break;
        }
        case 2: {  // a field twice
            auto& r = record(parts);
            if (!r.empty()) {
                const size_t at = pick(r.size());
                r.insert(r.begin() + std::ptrdiff_t(at), r[at]);
            }
            break;
        }
        case 3: {  // a record twice (a player listed twice in a snapshot)
            auto& list = part(parts);
            if (!list.empty()) {
                const size_t at = pick(list.size());
                list.insert(list.begin() + std::ptrdiff_t(at) + 1, list[at]);
            }
            break;
        }
        case 4: field(parts) = std::string(65000, pick(2) ? '9' : 'x'); break;
        case 5: {  // the message cut short
            std::string whole = together(parts);
            return whole.substr(0, whole.empty() ? 0 : pick(whole.size()));
        }
        default: {  // every field of a record at its edge
            for (std::string& f : record(parts)) f = edge();
            break;
        }
        }
        return together(parts);
    }
    // The longest record list blown up to kBlownUpRecords records (nothing when it has none).
    std::string blowUp(const std::string& fields)
    {
        Parts parts = apart(fields);
        auto* longest = &parts.front();
        for (auto& p : parts)
            if (p.size() > longest->size()) longest = &p;
        if (longest->size() < 2) return {};  // no list in it
        const auto one = longest->back();
        longest->reserve(kBlownUpRecords);
        while (longest->size() < kBlownUpRecords) longest->push_back(one);
        return together(parts);
    }

private:
    using Record = std::vector<std::string>;
    using Parts = std::vector<std::vector<Record>>;

    static std::vector<std::string> cut(const std::string& text, char separator)
    {
        return GMJsonMessageData::split(text, separator);
    }
    static Parts apart(const std::string& text)
    {
        Parts parts;
        for (const std::string& p : cut(text, SEPERATOR_DIFF_ARRAY[0])) {
            std::vector<Record> records;
            for (const std::string& r : cut(p, SEPERATOR_ARRAY[0])) records.push_back(cut(r, SEPERATOR_ELEMENT[0]));
            parts.push_back(std::move(records));
        }
        return parts;
    }
    static std::string together(const Parts& parts)
    {
        std::string out;
        for (size_t p = 0; p < parts.size(); ++p) {
            if (p) out += SEPERATOR_DIFF_ARRAY;
            for (size_t r = 0; r < parts[p].size(); ++r) {
                if (r) out += SEPERATOR_ARRAY;
                for (size_t f = 0; f < parts[p][r].size(); ++f) {
                    if (f) out += SEPERATOR_ELEMENT;
                    out += parts[p][r][f];
                }
            }
        }
        return out;
    }
    size_t pick(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(mRandom) : 0; }
    std::vector<Record>& part(Parts& parts) { return parts[pick(parts.size())]; }
    Record& record(Parts& parts)
    {
        auto& list = part(parts);
        if (list.empty()) list.emplace_back();
        return list[pick(list.size())];
    }
    std::string& field(Parts& parts)
    {
        Record& r = record(parts);
        if (r.empty()) r.emplace_back();
        return r[pick(r.size())];
    }
    std::string edge()
    {
        static const char* const kEdges[] = {"-2147483648", "2147483647", "-1", "0", "53", "nan", "inf", "-inf",
                                             "1e308", "-1e308", "", "abc", "99999999999", "-99999999999", "1.5"};
        return kEdges[pick(std::size(kEdges))];
    }

    std::mt19937_64 mRandom;
};

bool badAmount(const std::string& text)
{
    return text.find('-') != std::string::npos || text.find("nan") != std::string::npos ||
           text.find("inf") != std::string::npos;
}

// What no server message may leave behind: a player shown in two seats, an amount of a seat or
// of the header negative or not a number. Empty when all is well.
std::string stateProblem(const eng::TestHarness& harness, eng::Node* scene)
{
    for (GMHeaderBarLayer* header : harness.findAllByType<GMHeaderBarLayer>(scene))
        for (eng::Label* label : {header->getBoomLabel(), header->getXuLabel()})
            if (label && label->isVisible() && badAmount(label->getString()))
                return "the header shows the balance [" + label->getString() + "]";
    std::set<double> ids;
    for (GMBaseUser* seat : harness.findAllByType<GMBaseUser>(scene)) {
        if (!seat->isVisible()) continue;
        const double id = seat->getGMUserData().userId;
        if (id > 0 && !ids.insert(id).second) return "player " + std::to_string(id) + " shown in two seats";
        eng::Label* money = seat->getLbMoney();
        if (!money || !money->isVisible() || !(id > 0)) continue;
        if (badAmount(money->getString())) return "a seat shows the amount [" + money->getString() + "]";
    }
    return {};
}


uint64_t mix(uint64_t seed, const std::string& text)
{
    uint64_t h = 1469598103934665603ull ^ seed;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

class HandlerFuzz : public ::testing::TestWithParam<FuzzScene>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(servers.start());
        ASSERT_TRUE(testsupport::loadDialogSheets(harness));
        loadSheet(harness, kPathChat, kKeyChat);
        eng::SecureStore::setInstance(secrets);
        GMExtensionResponse::getInstance()->clear();
        GMCommon* common = GMCommon::getInstance();
        // Account calls go nowhere: a refused port answers at once.
        common->mHttpHost = "http://127.0.0.1";
        common->mHttpPort = 1;
        // Screens that a handler moves to are plain ones, so the fuzz stays on the screen under test.
        GMRegistry* registry = GMRegistry::getInstance();
        for (auto screen : {GMRegistry::Screen::Loading, GMRegistry::Screen::Login, GMRegistry::Screen::GameSelection,
                            GMRegistry::Screen::Lobby})
            registry->setScreenFactory(screen, [] { return static_cast<GMBaseScene*>(testsupport::PlainScreen::create()); });
        ASSERT_TRUE(servers.connectBoth(harness));
    }
    void TearDown() override
    {
        GMRegistry::getInstance()->clear();
        GMExtensionResponse::getInstance()->clear();
        exchangeFeatures(false);
        GMSelectGame::VecIDZone.clear();
        servers.stop();
        eng::SecureStore::setInstance(nullptr);
    }

    // Makes the screen and enters it; its handlers are registered on entry.
    eng::RefPtr<GMBaseScene> enter()
    {
        eng::RefPtr<GMBaseScene> scene(GetParam().make(harness));
        if (scene) {
            harness.enterScene(scene.get());
            harness.runFrames(2);
        }
        return scene;
    }

    eng::TestHarness harness;
    testsupport::LoopbackGameServers servers;
    std::shared_ptr<eng::MemorySecureStore> secrets = std::make_shared<eng::MemorySecureStore>();
};

TEST_P(HandlerFuzz, EveryCode)
{
    const FuzzScene& entry = GetParam();
    const uint64_t baseSeed = envNumber("GC_HANDLER_FUZZ_SEED", 20261228);
    const int rounds = static_cast<int>(envNumber("GC_HANDLER_FUZZ_ROUNDS", 16));
    const char* only = std::getenv("GC_HANDLER_FUZZ_CODE");

    eng::RefPtr<GMBaseScene> scene = enter();
    ASSERT_TRUE(scene) << entry.name << " could not be made";
    const std::vector<std::string> codes = scene->getGMEventCodes();
    ASSERT_FALSE(codes.empty()) << entry.name << " registers no code";

    int reentries = 0;
    size_t messages = 0, recorded = 0;
    std::vector<std::string> unrecorded;
    struct Slowest
    {
        double millis = -1;
        std::string code;
        size_t bytes = 0;
    } slowest;
    for (const std::string& code : codes) {
        if (only && *only && code != only) continue;
        const uint64_t seed = mix(baseSeed, std::string(entry.name) + "/" + code);
        std::fprintf(stderr, "handler fuzz: %s %s seed %llu (base %llu)\n", entry.name, code.c_str(),
                     static_cast<unsigned long long>(seed), static_cast<unsigned long long>(baseSeed));
        SCOPED_TRACE(std::string("scene ") + entry.name + " code " + code + " base seed " + std::to_string(baseSeed));
        Payloads payloads(seed);
        Mutations mutations(seed);
        const bool serverCode = std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
        // The recorded messages as they came, then mutations of them, then random payloads.
        const auto found = corpus().find(code);
        const std::vector<testsupport::CorpusMessage> seeds =
            found == corpus().end() ? std::vector<testsupport::CorpusMessage>{} : found->second;
        if (seeds.empty()) unrecorded.push_back(code);
        recorded += seeds.size();
        const int mutated = seeds.empty() ? 0 : rounds + 1;
        const int total = int(seeds.size()) + mutated + rounds;
        for (int round = 0; round < total; ++round) {
            // A handler may have moved on to another screen (which took the handlers away): the
            // rest of the rounds run on a fresh one.
            if (harness.runningScene() != scene.get() || !scene->hasGMEvent(code)) {
                scene = enter();
                ASSERT_TRUE(scene);
                ++reentries;
                if (!scene->hasGMEvent(code)) break;  // registered only in some states
            }
            GMJsonMessage message(code);
            if (round < int(seeds.size())) {
                message.setSuccess(seeds[size_t(round)].success);
                message.setDataReceiver(seeds[size_t(round)].fields);
            } else if (round < int(seeds.size()) + mutated) {
                const int m = round - int(seeds.size());
                const testsupport::CorpusMessage& base = seeds[size_t(m) % seeds.size()];
                message.setSuccess(m % 9 == 8 ? !base.success : base.success);
                message.setDataReceiver(m == 0 ? mutations.blowUp(base.fields) : mutations.mutate(base.fields, m));
            } else {
                message.setSuccess(payloads.coin());
                message.setDataReceiver(payloads.make(round - int(seeds.size()) - mutated));
            }
            const size_t bytes = message.readDataReceiver().size();
            const auto started = std::chrono::steady_clock::now();
            EXPECT_NO_THROW({
                scene->callGMEvent(code, message);
                harness.runFrames(1);
            }) << "round " << round;
            const double millis =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            ++messages;
            // A hang guard only: how fast is the bench's question.
            EXPECT_LT(millis, 30000) << "round " << round << " (" << bytes << " bytes) hung";
            if (millis > slowest.millis) slowest = {millis, code, bytes};
            // Local events (named, not numbered) carry what the client itself decided: their
            // payloads here are not a server's, so the state is checked after server codes only.
            if (serverCode) {
                const std::string problem = stateProblem(harness, harness.runningScene());
                EXPECT_TRUE(problem.empty()) << problem << " after round " << round << " (" << bytes << " bytes)";
            }
        }
        EXPECT_NO_THROW(harness.advance(1.0)) << "after " << code;
    }
    // Whatever the handlers left behind still runs.
    EXPECT_NO_THROW(harness.advance(5.0));
    std::string missing;
    for (const std::string& code : unrecorded) missing += " " + code;
    std::fprintf(stderr,
                 "handler fuzz: %s done, %zu codes, %zu messages (%zu recorded), %d fresh screens; slowest %s "
                 "%.1f ms (%zu bytes); codes without a recorded message:%s\n",
                 entry.name, codes.size(), messages, recorded, reentries, slowest.code.c_str(), slowest.millis,
                 slowest.bytes, missing.c_str());
}

INSTANTIATE_TEST_SUITE_P(Scenes, HandlerFuzz, ::testing::ValuesIn(fuzzScenes()),
                         [](const ::testing::TestParamInfo<FuzzScene>& info) { return std::string(info.param.name); });

}  // namespace
