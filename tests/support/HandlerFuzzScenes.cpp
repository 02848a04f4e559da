/*
 * Builds the screens whose message handlers are fuzzed, and checks what they show afterwards.
 * handlerFuzzScenes pairs each name with a maker; HandlerFuzzStage::start prepares servers, sheets
 * and singletons, enter runs a maker and puts its scene on the harness, and stop clears shared
 * state again. Makers write to singletons such as GMCommon, GMRegistry and GMSupport before
 * creating a scene, so they need a started stage and their order of steps matters. stateProblem
 * then looks for impossible balances and doubled players in the record and the scene.
 */
#include "support/HandlerFuzzScenes.h"

#include "Classes/account/DebugDidizi.h"
#include "Classes/account/DebugRevedoz.h"
#include "Classes/account/GMDialogKetSat.h"
#include "Classes/account/GMEmailUI.h"
#include "Classes/account/GMEventUI3InGame.h"
#include "Classes/account/GMGifUI3.h"
#include "Classes/account/GMHelpUI.h"
#include "Classes/account/GMHelpUI2.h"
#include "Classes/account/GMHistoriesUI.h"
#include "Classes/account/GMHukVangHelp.h"
#include "Classes/account/GMInAppUI.h"
#include "Classes/account/GMNhiemVu.h"
#include "Classes/account/GMPolicyUI.h"
#include "Classes/account/GMRank3UI.h"
#include "Classes/account/GMRevedozNode3.h"
#include "Classes/account/GMRevedozNode4.h"
#include "Classes/account/GMRevedozNode6.h"
#include "Classes/account/GMRevedozNode7.h"
#include "Classes/account/GMSettingUI3.h"
#include "Classes/account/GMSukienKMai.h"
#include "Classes/account/GMUserEditDisPlayName.h"
#include "Classes/account/GMUserMeInfoUI.h"
#include "Classes/betting/GMBaCayScene.h"
#include "Classes/betting/GMLiengScene.h"
#include "Classes/betting/PokerScene.h"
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
#include "Classes/phom_maubinh/GMPhomScene.h"
#include "Classes/screens/GMHeaderBarLayer.h"
#include "Classes/screens/GMLoadingScene.h"
#include "Classes/screens/GMLobbyScene.h"
#include "Classes/screens/GMLoginScene.h"
#include "Classes/screens/GMSelectGame.h"
#include "Classes/slots/GMMiniSlot.h"
#include "Classes/slots/GMSlot.h"
#include "Classes/slots/VongQuayMayMan.h"
#include "Classes/tables/GMBaseUser.h"
#include "Classes/tables/GMSamScene.h"
#include "Classes/tables/GMTienLenScene.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MemorySecureStore.h"
#include "engine/platform/SecureStore.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "support/DialogTestSupport.h"
#include "support/MiniWindowHarness.h"
#include "support/TempFolder.h"
#include "support/TestTableScene.h"
#include "support/DialogTestSupport.h"

#include <cmath>
#include <ostream>
#include <set>
#include <utility>

namespace testsupport {

// Sets the flag and, whichever way it goes, drops the activation demand and the required number of
// games, so neither is left over from before. The values live in the shared GMCommon, so a maker
// that depends on them calls this before it creates its scene, and HandlerFuzzStage::stop switches
// the flag off.
void exchangeFeatures(bool on)
{
    GMCommon* common = GMCommon::getInstance();
    common->setEnableChangeRevedoz(on);
    common->mExchangeNeedsActivation = false;
    common->mExchangeGamesRequired = 0;
}

// GoogleTest finds this overload by argument type and prints the scene's name for a parameter,
// instead of a dump of its bytes.
void PrintTo(const FuzzScene& scene, std::ostream* out) { *out << scene.name; }

namespace {

// Theme 63 with its history or ranking opened once it is entered.
GMBaseScene* slotWithList(eng::TestHarness& harness, bool history)
{
    loadSheet(harness, kPathLanQuePhuong, kKeyLanQuePhuong);
    GMSlot* slot = GMSlot::createForGame(63);
    // Opening is put off to a scheduled call because the scene has not been entered when the maker
    // returns. The lambda holds the raw slot pointer, which is fine as the slot itself owns the
    // schedule.
    if (slot)
        slot->scheduleOnce([slot, history](float) { history ? slot->onHistoryButton() : slot->onRankingButton(); }, 0,
                           "open_list");
    return slot;
}

GMBaseScene* selectGame(eng::TestHarness& harness, bool exchange)
{
    loadSheet(harness, kPathSelectGame, kKeySelectGame);
    exchangeFeatures(exchange);
    // A static list shared by every GMSelectGame, so it is filled before create and emptied in
    // HandlerFuzzStage::stop. It holds two ordinary zones, 5 and 9, and one mini-game entry.
    GMSelectGame::VecIDZone = {{"127.0.0.1", 1, 5}, {"127.0.0.1", 1, 9}, {"#minigame#", 0, 100}};
    return GMSelectGame::create();
}

GMBaseScene* lobby(eng::TestHarness& harness, bool exchange)
{
    loadSheet(harness, kPathLobby, kKeyLobby);
    exchangeFeatures(exchange);
    GMCommon::getInstance()->mMe.mZoneID = 5;
    // A handler that opens a table from the lobby gets the test table for these zones. The
    // factories stay in the registry until HandlerFuzzStage::stop clears it.
    for (int zone : {5, 9, 10, 15})
        GMRegistry::getInstance()->setZoneSceneFactory(zone, [] { return TestTableScene::create(); });
    return GMLobbyScene::create();
}

// The test table scene (zone 5, own id 22): as a watcher, or seated with two others in a deal.
GMBaseScene* table(eng::TestHarness& harness, bool seated)
{
    for (const auto& [path, key] : {std::pair{kPathCards, kKeyCards}, std::pair{kPathPhom, kKeyPhom}})
        loadSheet(harness, path, key);
    // The own id and zone go into the shared record before the scene is created; the seated case
    // below relies on the id 22 to have the player among those seated.
    GM_ME_Data& me = GMCommon::getInstance()->mMe;
    me.mZoneID = 5;
    me.mUserID = 22;
    TestTableScene* scene = TestTableScene::create();
    if (scene && seated) {
        std::vector<GMUserData> players(3);
        for (size_t i = 0; i < players.size(); ++i) {
            // The three ids come out as 22, 31 and 32: the first is the own player, the others are
            // distinct from it and from each other, as stateProblem demands of visible seats.
            players[i].userId = i == 0 ? 22 : 30 + i;
            players[i].name = "player" + std::to_string(i);
            // None of the three is waiting, so they count as taking part in the deal that
            // mIsPlaying declares below.
            players[i].waiting = false;
        }
        scene->seatPlayers(players);
        scene->mIsPlaying = true;
        // The own player is also the table's owner, so the owner's side of the handlers is
        // reached.
        scene->mOwnerId = 22;
    }
    return scene;
}

// A launcher screen holding the window built by `make` under `name`, with `open` run on the window
// once the screen is entered: the list popups read their replies only while they are open, so
// each window opens those it has.
template <class Window>
GMBaseScene* windowWithLists(std::function<BaseMiniGame*()> make, const std::string& name,
                             std::function<void(Window&)> open)
{
    MiniWindowScreen* screen = MiniWindowScreen::create(std::move(make), name);
    // The callback runs after this function has returned, so name and open are captured by value.
    if (screen)
        screen->scheduleOnce(
            [screen, name, open](float) {
                // A missing child or one of another type gives null here, and the lists then
                // simply stay closed. Window must therefore match what make builds, or the scene
                // would be fuzzed without its list handlers.
                if (auto* window = dynamic_cast<Window*>(screen->getChildByName(name))) open(*window);
            },
            0, "open_lists");
    return screen;
}

// Tai Xiu or Bau Cua with its bet history (button 2) and ranking (button 3) open; their handlers
// sit on the screen.
template <class Window>
GMBaseScene* diceWindow(eng::TestHarness& harness, const char* name)
{
    loadSheet(harness, Window::kSheet, Window::kSheet);
    loadSheet(harness, Window::kSheetAnimations, Window::kSheetAnimations);
    // Called before the window is built, so the features are already on when it and its launcher
    // screen are created.
    exchangeFeatures(true);
    return windowWithLists<Window>([] { return Window::make(); }, name, [](Window& window) {
        window.openPopupOfButton(2);
        window.openPopupOfButton(3);
    });
}

// Mini poker with its ranking and history open.
GMBaseScene* miniPoker(eng::TestHarness& harness)
{
    loadSheet(harness, Poker::kSheet, Poker::kSheet);
    return windowWithLists<Poker>([] { return Poker::make(); }, kNameMiniPoker, [](Poker& window) {
        window.FunVinhDanh();
        window.FunLSGD();
    });
}

// A floating slot with its history (or its ranking) open; the launcher routes its replies to it.
GMBaseScene* miniSlot(eng::TestHarness& harness, const GMMiniSlot::Theme& theme, bool history)
{
    loadSheet(harness, kPathLanQuePhuong, kKeyLanQuePhuong);
    loadSheet(harness, theme.sheet, theme.sheet);
    exchangeFeatures(true);
    // The theme is captured by reference, so it has to live at least until the window has been
    // built. Its windowName is also the name the opener searches for, which keeps the two in step.
    return windowWithLists<GMMiniSlot>([&theme] { return GMMiniSlot::make(theme); }, theme.windowName,
                                       [history](GMMiniSlot& window) {
                                           // One list per scene: the table below opens the history
                                           // for the farm theme and the honours for the diamonds
                                           // theme.
                                           history ? window.onHistoryButton() : window.onHonoursButton();
                                       });
}

// The lucky wheel with its history open; its five handlers sit on the screen.
GMBaseScene* wheel(eng::TestHarness& harness)
{
    loadSheet(harness, VongQuayMayMan::kSheet, VongQuayMayMan::kSheet);
    exchangeFeatures(true);
    return windowWithLists<VongQuayMayMan>([] { return VongQuayMayMan::make(); }, kNameMiniVongQuay,
                                           [](VongQuayMayMan& window) { window.showPopupHistory(); });
}

}  // namespace

// THE SCENES UNDER FUZZ. To add one, append a line: a name (letters, digits, '_') and a maker that
// prepares what the scene needs and returns it, not yet entered. Each line becomes its own test
// (HandlerFuzz/Scenes.EveryCode/<name>). Cover every flag that changes which codes a scene
// registers (the exchange features add the mini-game launcher's codes) with a line of its own.
const std::vector<FuzzScene>& handlerFuzzScenes()
{
    // Built once, on the first call, and never changed after that, so references and pointers into
    // it stay valid for the rest of the run. The makers only run when HandlerFuzzStage::enter
    // calls them; a failed create may give null, which enter accepts.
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
             // Both steps come before table, because the extras depend on the sheet and the flag
             // when the scene is set up.
             loadSheet(h, kPathGameData, kKeyGameData);
             exchangeFeatures(true);
             return table(h, true);
         }},
        {"taixiu", [](eng::TestHarness& h) { return diceWindow<TaiXiu>(h, kNameMiniTaiXiu); }},
        {"baucua", [](eng::TestHarness& h) { return diceWindow<Baucua>(h, kNameMiniBauCua); }},
        {"minipoker", [](eng::TestHarness& h) { return miniPoker(h); }},
        {"slot_farm_window", [](eng::TestHarness& h) { return miniSlot(h, GMMiniSlot::farm(), true); }},
        {"slot_diamonds_window", [](eng::TestHarness& h) { return miniSlot(h, GMMiniSlot::diamonds(), false); }},
        {"lucky_wheel_window", [](eng::TestHarness& h) { return wheel(h); }},
        {"phom_table", [](eng::TestHarness&) -> GMBaseScene* { return GMPhomScene::create(); }},
        {"tienlen_table", [](eng::TestHarness&) -> GMBaseScene* { return GMTienLenScene::create(); }},
        {"sam_table", [](eng::TestHarness&) -> GMBaseScene* { return GMSamScene::create(); }},
        {"table_set_cards", [](eng::TestHarness& h) -> GMBaseScene* {
             // Deployment settings of its own allow the set-cards mode: the tool is on the table.
             auto* scene = static_cast<GMBaseGameScene*>(table(h, true));
             // The folder only has to last for this maker: the settings are read by load below,
             // before the TempFolder goes out of scope.
             TempFolder settings;
             writeFile(settings / "res_config/deploy_settings.plist",
                                    "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                    "<key>developer_mode</key><true/></dict></plist>");
             eng::FileUtils* files = eng::FileUtils::getInstance();
             const std::string root = files->getDefaultResourceRootPath();
             // The resource root points at the temporary folder for the one load call and is put
             // back straight after, so later resource look-ups use the usual files.
             files->setDefaultResourceRootPath(settings.path());
             GMDeploySettings::getInstance()->load();
             files->setDefaultResourceRootPath(root);
             // Comes after the settings have been loaded, since developer mode in them is what
             // allows this switch; the table's own tool is turned on last.
             GMSupport::getInstance()->setDebugSetBai(true);
             if (scene) scene->setEnableDebugSetCards(77);
             return scene;
         }},
        {"maubinh_table", [](eng::TestHarness& h) -> GMBaseScene* {
             loadSheet(h, kPathBinh, kKeyBinh);
             // Set before create, so the scene starts with the same own id that the test table
             // uses.
             GMCommon::getInstance()->mMe.mUserID = 22;
             return GMMauBinhScene::create();
         }},
        {"lieng_table", [](eng::TestHarness&) -> GMBaseScene* { return GMLiengScene::create(); }},
        {"poker_table", [](eng::TestHarness&) -> GMBaseScene* { return PokerScene::create(); }},
        {"bacay_table", [](eng::TestHarness&) -> GMBaseScene* { return GMBaCayScene::create(); }},
        {"xocdia_table", [](eng::TestHarness& h) -> GMBaseScene* {
             // Two sheets are needed here, the table's own and the Poker one; the results are not
             // checked, so a failed load does not stop the scene from being made.
             for (const auto& [path, key] : {std::pair{kPathXocDia, kKeyXocDia}, std::pair{kPathPoker, kKeyPoker}})
                 loadSheet(h, path, key);
             return xocdia::GameScene::create();
         }},
        // A screen holding the account panels with handlers of their own.
        {"account_panels", [](eng::TestHarness&) -> GMBaseScene* {
             // The panels share one scene, so one fuzzed message can reach several of them. Each
             // is added only if its create succeeded, so a panel that cannot be built leaves the
             // others under test.
             GMBaseScene* scene = PlainScreen::create();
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
             GMBaseScene* scene = PlainScreen::create();
             if (DebugDidizi* topUp = DebugDidizi::create(scene)) scene->addChild(topUp);
             if (GMInAppUI* shop = GMInAppUI::create(scene)) scene->addChild(shop);
             if (GMDialogKetSat* safe = GMDialogKetSat::create(scene)) scene->addChild(safe);
             return scene;
         }},
        // The web, rules, terms and settings panels, shown (they register no handler of their own).
        {"web_panels", [](eng::TestHarness&) -> GMBaseScene* {
             GMBaseScene* scene = PlainScreen::create();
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
             GMBaseScene* scene = PlainScreen::create();
             // Shared by the four pages below: a null page is passed over, and the target scene is
             // set before the page is added, so the page knows it by the time it enters the scene.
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
             // In place only while the panel is created and added. It has to be set before
             // DebugRevedoz::create and is replaced right after, so scenes made later do not
             // inherit these tabs.
             GMSupport::getInstance()->setRevedozDataValue("1,1,1,1,1,1,1");
             GMBaseScene* scene = PlainScreen::create();
             if (DebugRevedoz* panel = DebugRevedoz::create(scene)) scene->addChild(panel, kZoderShadowExtend + 1);
             GMSupport::getInstance()->setRevedozDataValue("");
             return scene;
         }},
    };
    return scenes;
}

// Looks a scene up by its exact name, case included, and gives null when there is none. The
// pointer refers to the static list, so the caller must not delete it and may keep it.
const FuzzScene* findFuzzScene(const std::string& name)
{
    for (const FuzzScene& scene : handlerFuzzScenes())
        if (name == scene.name) return &scene;
    return nullptr;
}

// The servers come first, because their start keeps the player's record before any scene alters
// it. Connecting comes last: it runs frames and delivers connection events, and by then the secret
// store, the cleared handler list and the plain screens are in place. Any step that fails gives
// false, and the steps after it are not run.
bool HandlerFuzzStage::start()
{
    if (!servers.start() || !loadDialogSheets(harness) || !loadSheet(harness, kPathChat, kKeyChat)) return false;
    // The in-memory store stands in for the platform's own, so tokens saved during a run do not
    // reach the machine's real secret storage.
    eng::SecureStore::setInstance(secrets);
    GMExtensionResponse::getInstance()->clear();
    GMCommon* common = GMCommon::getInstance();
    // Account calls go nowhere: a refused port answers at once.
    common->mHttpHost = "http://127.0.0.1";
    common->mHttpPort = 1;
    // Screens that a handler moves to are plain ones, so the fuzz stays on the screen under test.
    GMRegistry* registry = GMRegistry::getInstance();
    // Covers the four screens named here; table scenes are made through the zone factories, which
    // the lobby maker sets.
    for (auto screen : {GMRegistry::Screen::Loading, GMRegistry::Screen::Login, GMRegistry::Screen::GameSelection,
                        GMRegistry::Screen::Lobby})
        registry->setScreenFactory(screen, [] { return static_cast<GMBaseScene*>(PlainScreen::create()); });
    return servers.connectBoth(harness);
}

// Undoes the shared state that the stage and the makers set up, so the next scene starts without
// old factories, handlers or zones. The connections are dropped by servers.stop while the
// in-memory store is still installed; only then is the store taken away.
void HandlerFuzzStage::stop()
{
    GMRegistry::getInstance()->clear();
    GMExtensionResponse::getInstance()->clear();
    exchangeFeatures(false);
    GMSelectGame::VecIDZone.clear();
    servers.stop();
    eng::SecureStore::setInstance(nullptr);
}

// Makes the scene, puts it on the harness and lets it settle. The returned reference keeps the
// scene alive even if a handler moves on to another screen, so the caller can still inspect it. A
// maker that gave null yields an empty reference, and no frame is run.
eng::RefPtr<GMBaseScene> HandlerFuzzStage::enter(const FuzzScene& entry)
{
    eng::RefPtr<GMBaseScene> scene(entry.make(harness));
    if (scene) {
        harness.enterScene(scene.get());
        // Gives the zero-delay callbacks scheduled by the makers time to open their lists, so the
        // handlers those lists register are there before the first message.
        harness.runFrames(2);
    }
    return scene;
}

namespace {

// Works on the text shown, as the label no longer has the number. A minus sign counts wherever it
// stands, so "-1.500" and "inf" are bad while "1.500" passes. The search for "nan" and "inf" is in
// lower case, the form the standard number formatting gives by default.
bool badAmount(const std::string& text)
{
    return text.find('-') != std::string::npos || text.find("nan") != std::string::npos ||
           text.find("inf") != std::string::npos;
}

}  // namespace

// Returns a description of the first problem found, or an empty string when there is none. It goes
// from the data to the display: the own record, then the header balances, then the seats. It only
// reads, so it can be called after every message.
std::string stateProblem(const eng::TestHarness& harness, eng::Node* scene)
{
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    // The finite test is needed beside the sign test: NaN < 0 is false, so NaN would pass the
    // second one alone, as would positive infinity. Zero is allowed.
    for (const auto& [name, amount] : {std::pair{"money 1", me.mMoney1}, std::pair{"money 2", me.mMoney2},
                                       std::pair{"the safe", me.mSafeMoney}})
        if (!std::isfinite(amount) || amount < 0) return std::string("the own record holds ") + name + " " + std::to_string(amount);
    // There may be no header in the scene, and either label may be null or hidden; such labels are
    // passed over, since only what the player can see is judged.
    for (GMHeaderBarLayer* header : harness.findAllByType<GMHeaderBarLayer>(scene))
        for (eng::Label* label : {header->getBoomLabel(), header->getXuLabel()})
            if (label && label->isVisible() && badAmount(label->getString()))
                return "the header shows the balance [" + label->getString() + "]";
    // Collects the ids of visible seats across the whole scene, so a repeat is caught wherever the
    // two seats are.
    std::set<double> ids;
    for (GMBaseUser* seat : harness.findAllByType<GMBaseUser>(scene)) {
        // A hidden seat may still hold the data of a player who left, so it must not count as a
        // second place for that id.
        if (!seat->isVisible()) continue;
        const double id = seat->getGMUserData().userId;
        // Ids of 0 or less mark no player and may repeat. For seats 22, 0, 0, 22 the zeros are
        // skipped, and the second 22 fails to insert and gives "player 22.000000 shown in two
        // seats"; the decimals come from to_string on a double.
        if (id > 0 && !ids.insert(id).second) return "player " + std::to_string(id) + " shown in two seats";
        eng::Label* money = seat->getLbMoney();
        // Written as !(id > 0) rather than id <= 0 so that a NaN id is skipped too, as every
        // comparison with NaN is false. The amount is read only for a seat with a player and a
        // visible label.
        if (!money || !money->isVisible() || !(id > 0)) continue;
        if (badAmount(money->getString())) return "a seat shows the amount [" + money->getString() + "]";
    }
    return {};
}

}  // namespace testsupport
