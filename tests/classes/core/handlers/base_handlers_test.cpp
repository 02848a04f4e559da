// The handlers every screen has, on a test screen connected to the local game server: pushes come
// over the socket, requests are checked where the server received them.
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMReconnectBase.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/core/GMClippingText.h"
#include "Classes/minigames/BaseMiniGame.h"
#include "Classes/screens/GMSelectGame.h"
#include "Classes/tables/GMBaseGameScene.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogSystem.h"
#include "Classes/ui/GMDialogWaitLogin.h"
#include "Classes/ui/GMInviteMe.h"
#include "Classes/ui/GMToast.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/MemorySecureStore.h"
#include "engine/platform/UserDefault.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "support/DialogTestSupport.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/GameServer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using localserver::GameFrame;
using localserver::GameServer;
using Fields = std::vector<std::string>;

constexpr int kTableZone = 5;    // a card zone whose table factory the tests register
constexpr int kNoTableZone = 4;  // a card zone left without one
// Sent behind the messages under test: once a Screen has counted it, the messages ahead of it have
// been handled. It must stay different from the command codes the tests use.
constexpr char kSentinel[] = "4242";

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

// The screen under test: its own handlers record what the base handlers raise.
class Screen : public GMBaseScene
{
public:
    static Screen* create()
    {
        auto* screen = new Screen();
        return eng::autoreleaseIfInitialized(screen, screen->init());
    }
    // The base class registers its own handlers first, so the tests run against those; the
    // additions merely record. A local event is kept as its code, a colon and its data, for
    // example "REMOVE_EVENT:ev9", and in order of arrival, so a test can compare the whole
    // sequence.
    void registerGMEvent() override
    {
        GMBaseScene::registerGMEvent();
        addGMEvent(kSentinel, [this](GMJsonMessage) { ++sentinels; });
        for (const char* local : {EVENT_REMOVE_EVENT, EVENT_REMOVE_GIT, EVENT_UPDATE_TYPE_MONEY_HEADER})
            addGMEvent(local, [this](GMJsonMessage m) { events.push_back(m.getCMD() + ":" + m.readDataReceiver()); });
    }
    void onChangeMoneySuccess() override { ++moneyTypeChanges; }
    void runServerMess_Slide() override { ++slideRuns; }

    // The counters start at zero with the screen, so a test that calls newScreen() can compare
    // with fixed numbers instead of differences.
    int sentinels = 0;
    int moneyTypeChanges = 0;
    int slideRuns = 0;
    std::vector<std::string> events;
};

// What the factory for kTableZone builds. The tests recognise a move to a table by casting the
// running scene to this type, so it adds no behaviour and reports no user of its own.
class Table : public GMBaseGameScene
{
public:
    static Table* create()
    {
        auto* table = new Table();
        return eng::autoreleaseIfInitialized(table, table->init());
    }
    GMBaseUser* GetmUserMe() override { return nullptr; }
};

class LoginScreen : public GMBaseScene
{
public:
    static LoginScreen* create()
    {
        auto* screen = new LoginScreen();
        return eng::autoreleaseIfInitialized(screen, screen->init());
    }
};

// A mini-game window that registers no events and subscribes to nothing, so it can be opened and
// closed without game traffic. create() leaves it autoreleased: a caller that wants to look at it
// after its removal has to hold a reference.
class Window : public BaseMiniGame
{
public:
    static Window* create()
    {
        auto* window = new Window();
        window->setName(kNameMiniBauCua);
        window->autorelease();
        return window;
    }
    void registerGMEvent(GMBaseScene*) override {}
    void removeAllGMEvent(GMBaseScene*) override {}
    void subscribeRequest() override {}
};

// Gives each test a running server, an in-memory secure store, a known player and a fresh screen.
// Much of the state the handlers touch is process-wide, so SetUp() puts it into a known condition
// and TearDown() puts it back; a test that changes another global needs the same care.
class BaseHandlers : public ::testing::Test
{
public:  // the case tables reach the fixture from lambdas
    void SetUp() override
    {
        // Port 0 lets the system choose a free port, so the real number has to be read with
        // getPort() after the start.
        ASSERT_TRUE(server.start("127.0.0.1", 0, true));
        ASSERT_TRUE(testsupport::loadDialogSheets(harness));
        eng::SecureStore::setInstance(store);
        GMExtensionResponse::getInstance()->clear();
        GMCommon* common = GMCommon::getInstance();
        // The player's data is a process-wide singleton's member. The copy lets TearDown() restore
        // it, and the assignment of a new GM_ME_Data drops whatever an earlier test left.
        savedMe = common->mMe;
        common->mMe = GM_ME_Data();
        common->mMe.mUserName = "alice";
        common->mMe.mAccessToken = "tok-7";
        // The money tests depend on this id: messages carrying "501" apply to the player, those
        // carrying "999" do not.
        common->mMe.mUserID = 501;
        common->mServerGameHost = "127.0.0.1";
        common->mServerGamePort = server.getPort();
        common->setEnableChangeRevedoz(true);
        common->setServerMessageSlide("");
        GMBaseScene::mBlockAllInvite = false;
        GMReconnectBase::getInstance()->reset();
        GMRegistry* registry = GMRegistry::getInstance();
        registry->setZoneSceneFactory(kTableZone, [] { return Table::create(); });
        registry->setScreenFactory(GMRegistry::Screen::Login, [] { return LoginScreen::create(); });
        // Comes last because the screen registers its handlers and starts its invitation clock on
        // creation, with the globals above already in place.
        newScreen();
    }
    void TearDown() override
    {
        // Both clients are closed before the server stops, so the stop is not seen by a connection
        // that is still open.
        SFSConnection::getInstance()->disconnectToServer();
        SFSConnectionMiniGame::getInstance()->disconnectToServer();
        server.stop();
        GMCommon* common = GMCommon::getInstance();
        common->mMe = savedMe;
        common->setEnableChangeRevedoz(false);
        GMSelectGame::VecIDZone.clear();
        GMBaseScene::mBlockAllInvite = false;
        eng::UserDefault::getInstance()->setBoolForKey(kInviteOn, true);
        GMRegistry::getInstance()->clear();
        GMExtensionResponse::getInstance()->clear();
        GMReconnectBase::getInstance()->connectSuccess();
        GMReconnectBase::getInstance()->reset();
        // The singleton must not keep using the store of a finished test.
        eng::SecureStore::setInstance(nullptr);
    }

    // Screens are kept alive here, so that a test may still look at one the handlers replaced.
    void newScreen()
    {
        // The reference in held keeps the autoreleased screen alive after another scene replaces
        // it. The connection is not touched: a test may change screens and go on with the same
        // session.
        screen = Screen::create();
        held.push_back(screen);
        harness.enterScene(screen);
    }
    // Counts what has arrived at this moment, without waiting. The server's list also holds
    // requests from earlier cases of the same test, so callers take this number first and subtract
    // it later.
    size_t received(const std::string& command) const
    {
        size_t n = 0;
        for (const auto& p : server.received()) n += p.command == command;
        return n;
    }
    // Waits for both ends: first for the client to report the connection, then up to five seconds
    // for the server to have the session, because a push needs a session to go to. A failed ASSERT
    // here leaves this helper, not the calling test.
    void connect()
    {
        SFSConnection::getInstance()->connectToServer("127.0.0.1", server.getPort());
        ASSERT_TRUE(harness.runUntil([] { return SFSConnection::getInstance()->isConnected(); }));
        ASSERT_TRUE(server.waitForSessions(1, 5s));
    }
    // Pushes the messages and runs frames until the sentinel behind them has been handled, so
    // every one of them has reached its handler.
    void push(Fields texts)
    {
        texts.push_back(GameFrame::reply(kSentinel, 1, {}));
        // The count is read before sending, so a sentinel handled earlier cannot end the wait. It
        // is the fixture's screen that counts, so push() is for times when that screen handles the
        // messages; after a move to a table, call newScreen() first.
        int before = screen->sentinels;
        server.sendMessages(texts);
        ASSERT_TRUE(harness.runUntil([&] { return screen->sentinels > before; }));
    }
    // The requests the server has received so far under a code, after a ping sent behind them
    // has arrived (the socket keeps the order).
    Fields sent(const std::string& command)
    {
        // Counts all pings so far instead of looking for one, since earlier calls have left theirs
        // in the list.
        auto pings = [&] {
            size_t n = 0;
            for (const auto& p : server.received()) n += p.command == CMD_PING;
            return n;
        };
        size_t before = pings();
        GMSendData::getInstance()->ping();
        // Needs an open connection, otherwise the ping cannot arrive. The failure is recorded but
        // the function goes on, and the list may then be incomplete.
        EXPECT_TRUE(harness.runUntil([&] { return pings() > before; }));
        Fields out;
        for (const auto& p : server.received())
            if (p.command == command) out.push_back(p.fields);
        return out;
    }
    // A missing toast or label gives an empty string, so a comparison with the expected text fails
    // instead of crashing.
    std::string toastText() const
    {
        auto* toast = dynamic_cast<GMToast*>(screen->getChildByName(GMBaseScene::kToastName));
        return toast && toast->getLabel() ? toast->getLabel()->getString() : "";
    }
    // Searches below the fixture's screen, not the running scene: a dialog that belongs to another
    // scene is not found.
    template <class T>
    std::vector<T*> shown() const
    {
        return harness.findAllByType<T>(screen);
    }

    // Members are destroyed in reverse order, so the screens in held are released first and the
    // harness goes last. Keep it at the top.
    eng::TestHarness harness;
    GameServer server{"main"};
    std::shared_ptr<eng::MemorySecureStore> store = std::make_shared<eng::MemorySecureStore>();
    GM_ME_Data savedMe;
    Screen* screen = nullptr;
    std::vector<eng::RefPtr<Screen>> held;
};

// Builds a request's fields as the server records them, one string with separators between the
// elements and none at the ends. An empty list gives an empty string.
std::string join(const Fields& fields)
{
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) out += (i ? SEPERATOR_ELEMENT : "") + fields[i];
    return out;
}

// ---- token login ----

// The reply's first twelve fields: user id, money 1, money 2, money type, name, avatar, activated,
// three ints, zone, table id.
Fields loginReply(int zone, const std::string& table, bool moneyType)
{
    // True gives type "1", which the cases call the first currency, and false gives "0", the
    // second. A table id of "0" stands for no table.
    return {"501", "1000", "2000", moneyType ? "1" : "0", "Alice", "3", "1", "0", "0", "0",
            std::to_string(zone), table};
}

// The cases show the order of decisions. With the exchange closed and the first currency in play,
// the client asks for a change of currency and does not enter, even with a table waiting.
// Otherwise a table id other than "0" leads to the table, provided the zone has a scene for it.
TEST_F(BaseHandlers, TokenLoginReturnsToTheTableOnlyWhereTheCurrencyInPlayAllowsIt)
{
    struct Case
    {
        const char* name;
        const char* table;
        bool exchangeOpen;
        bool moneyType;
        int zone;
        // Going to the table also means that the login callback does not run; in the other cases
        // it runs once.
        bool toTable, changesMoneyType;
    };
    // For example, table "12" with the exchange closed goes to the table under the second
    // currency, but under the first it produces one currency request and no entry. In zone 4 the
    // same table is not entered because no factory can build its scene.
    const Case cases[] = {
        {"no table, open, first currency", "0", true, true, kTableZone, false, false},
        {"no table, closed, first currency", "0", false, true, kTableZone, false, true},
        {"no table, closed, second currency", "0", false, false, kTableZone, false, false},
        {"table, closed, second currency", "12", false, false, kTableZone, true, false},
        {"table, open, first currency", "12", true, true, kTableZone, true, false},
        {"table, closed, first currency", "12", false, true, kTableZone, false, true},
        {"table in a zone without table scene", "12", true, false, kNoTableZone, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newScreen();
        int callbacks = 0;
        screen->setCallBackLoginSuccess([&] { ++callbacks; });
        GMCommon::getInstance()->setEnableChangeRevedoz(c.exchangeOpen);
        // A value other than the 30 expected below, so that the later check shows the login set
        // it.
        eng::network::HttpClient::getInstance()->setTimeoutForRead(10);
        const size_t enters = received(CMD_ENTER_TABLE), changes = received(CMD_CHANGE_MONEY_TYPE);

        // Installed before connect(), since connecting is what triggers the token login. The case
        // is captured by copy because the server keeps the handler after this test's local table
        // is gone.
        server.setHandler(CMD_LOGIN_TOKEN, [c](localserver::GameSession& session, const localserver::ReceivedPacket&) {
            session.sendMessages({GameFrame::reply(CMD_LOGIN_TOKEN, 1, loginReply(c.zone, c.table, c.moneyType)),
                                  GameFrame::reply(kSentinel, 1, {})});
        });
        connect();  // the connection sends the token login; the server answers it
        // Two ways to finish: the sentinel is counted if the player stays, but if the reply leads
        // to a table the screen may be replaced before it sees the sentinel.
        ASSERT_TRUE(harness.runUntil([&] { return screen->sentinels > 0 || harness.runningScene() != screen; }));

        Fields enterTables = sent(CMD_ENTER_TABLE);
        EXPECT_EQ(enterTables.size() - enters, c.toTable ? 1u : 0u);
        if (c.toTable) {
            EXPECT_EQ(enterTables.back(), "12");
        }
        EXPECT_EQ(sent(CMD_CHANGE_MONEY_TYPE).size() - changes, c.changesMoneyType ? 1u : 0u);
        // The callback is for those who wait on this screen for the login, so it is not run when
        // the reply takes the player away to a table.
        EXPECT_EQ(callbacks, c.toTable ? 0 : 1);
        // Gives the scene change a frame to take effect before the running scene is examined.
        harness.runFrames(1);
        EXPECT_EQ(dynamic_cast<Table*>(harness.runningScene()) != nullptr, c.toTable);
        if (c.zone == kNoTableZone) {
            EXPECT_EQ(toastText(), text("game_comingsoon"));
        }
        // The reply's data must be stored whichever way the case went, hence no condition from
        // here on.
        const GM_ME_Data& me = GMCommon::getInstance()->mMe;
        EXPECT_EQ(me.mDisplayName, "Alice");
        EXPECT_EQ(me.mMoney2, 2000);
        EXPECT_TRUE(GMSendData::getInstance()->getGMReconnect());
        EXPECT_EQ(eng::network::HttpClient::getInstance()->getTimeoutForRead(), 30);
        // The next case needs a new connection, as that is what sends the token login. The frames
        // and the clear() keep messages of this case from reaching the next screen.
        SFSConnection::getInstance()->disconnectToServer();
        harness.runFrames(2);
        GMExtensionResponse::getInstance()->clear();
    }
}

TEST_F(BaseHandlers, ARefusedTokenLoginEndsInTheAdminDialogAndTheLoginScreen)
{
    connect();
    // Status 0 marks the refusal and its first field is the text for the dialog. The handler
    // closes the connection, yet push() still finds its sentinel, which was sent in the same
    // batch.
    push({GameFrame::reply(CMD_LOGIN_TOKEN, 0, {"Phiên hết hạn", "x"})});
    EXPECT_FALSE(SFSConnection::getInstance()->isConnected());
    auto boxes = shown<GMDialog>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->getLbTitle()->getString(), "ADMIN");
    EXPECT_EQ(boxes[0]->getLbContent()->getString(), "Phiên hết hạn");
    // The connection is already closed while the dialog is open; confirming is what leads on to
    // the login screen.
    boxes[0]->callBackYes();
    harness.advance(0.5);
    EXPECT_NE(dynamic_cast<LoginScreen*>(harness.runningScene()), nullptr);
}

// ---- invitations ----

// "1101": first id, second id, an int, the inviter's name, the table's money, a text, the zone.
std::string invitation(const std::string& name, const std::string& firstId = "31", int zone = kTableZone)
{
    return GameFrame::reply(CMD_INVITE, 1, {firstId, "77", "0", name, "1000", "x", std::to_string(zone)});
}

TEST_F(BaseHandlers, InvitationsComeMoreThan1499MsAfterTheLastAndShowTheInvitersName)
{
    connect();
    // 1.5 s is 1500 ms, just over the limit of 1499.
    harness.advance(1.5);  // the screen's creation counts as the last invitation
    push({invitation("bob")});
    ASSERT_EQ(shown<GMInviteMe>().size(), 1u);
    // Kept for the comparison below. "bob" is a short name and the first id is 31, so the box says
    // "rc31"; zone 5 supplies the key name_zone_5.
    const std::string content = shown<GMInviteMe>()[0]->getLbContent()->getString();
    EXPECT_EQ(content, "rc31 mời bạn vào bàn " + text("name_zone_5") + " mức cược " + GMCommon::convertMoney(1000) +
                           " xu");

    // 1000 ms is within the limit, so this invitation is dropped with a log line that holds the
    // gap, and the box keeps its text.
    harness.advance(1.0);
    push({invitation("carol")});
    EXPECT_TRUE(harness.logContains("wait old invite sleep :: "));
    EXPECT_TRUE(harness.logContains(" - 1000"));
    EXPECT_EQ(shown<GMInviteMe>()[0]->getLbContent()->getString(), content);

    // The gap is monotonic time: a wall clock set back an hour changes nothing.
    harness.clock().setWallMillis(eng::Clock::wallMillis() - 3600000);
    harness.advance(0.5);  // 1.5 s after the one shown
    push({invitation("carol")});
    auto boxes = shown<GMInviteMe>();
    ASSERT_FALSE(boxes.empty());
    // "carol" is short enough to be replaced as well, so the text begins with the same "rc31".
    EXPECT_EQ(boxes.back()->getLbContent()->getString().rfind("rc31", 0), 0u);

    // Shown names: short names with an id become "rc" and the id; long ones are cut at 22 bytes.
    const std::pair<std::string, std::string> names[] = {
        {"alice12", "alice12"},
        {"abcde", "rc31"},
        {"a-name-much-longer-than-twenty-two", "a-name-much-longer-tha"},
    };
    // Seven bytes are kept and five are replaced by the id. The long name loses everything after
    // "a-name-much-longer-tha", which is 22 bytes.
    for (const auto& [name, shownName] : names) {
        SCOPED_TRACE(name);
        harness.advance(1.6);
        push({invitation(name)});
        const std::string latest = shown<GMInviteMe>().back()->getLbContent()->getString();
        // The name is whatever stands before " mời" in the sentence.
        EXPECT_EQ(latest.substr(0, latest.find(" mời")), shownName);
    }
    harness.advance(1.6);
    // With a first id of "0" there is nothing to build an "rc" name from, so even a short name is
    // shown as it is.
    push({invitation("bob", "0")});
    EXPECT_EQ(shown<GMInviteMe>().back()->getLbContent()->getString().rfind("bob mời", 0), 0u);
}

TEST_F(BaseHandlers, InvitationsThatAreNotOffered)
{
    struct Case
    {
        const char* name;
        std::function<void(BaseHandlers&)> setUp;
        std::string message;
        // Null means that the case makes no claim about the log.
        const char* log;
    };
    const Case cases[] = {
        {"edit box active", [](BaseHandlers& t) { t.screen->setEditBoxEnable(true); }, invitation("bob"), nullptr},
        {"login expired", [](BaseHandlers& t) { t.screen->setSocketEXPIRE(true); }, invitation("bob"), nullptr},
        {"declined all", [](BaseHandlers&) { GMBaseScene::mBlockAllInvite = true; }, invitation("bob"), nullptr},
        {"invitations off", [](BaseHandlers&) { eng::UserDefault::getInstance()->setBoolForKey(kInviteOn, false); },
         invitation("bob"), "block all invite"},
        {"refused", [](BaseHandlers&) {}, GameFrame::reply(CMD_INVITE, 0, {"31", "77"}), nullptr},
        {"zone without table scene", [](BaseHandlers&) {}, invitation("bob", "31", kNoTableZone), nullptr},
    };
    connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The edit box and expiry flags belong to the screen, so a new one clears them. The other
        // two switches outlive it and are reset at the end of the loop.
        newScreen();
        // Gets past the minimum gap, so that a missing box is due to the case's own reason and not
        // to the timing.
        harness.advance(1.6);
        harness.clearLog();
        c.setUp(*this);
        push({c.message});
        EXPECT_TRUE(shown<GMInviteMe>().empty());
        if (c.log) {
            EXPECT_TRUE(harness.logContains(c.log));
        }
        GMBaseScene::mBlockAllInvite = false;
        eng::UserDefault::getInstance()->setBoolForKey(kInviteOn, true);
    }
    // The unbuildable zone did not take the time stamp: a good invitation right after it shows.
    push({invitation("bob")});
    EXPECT_EQ(shown<GMInviteMe>().size(), 1u);
}

TEST_F(BaseHandlers, AcceptingSendsTheSecondIdFirstAndDecliningAllBlocksLaterInvitations)
{
    connect();
    harness.advance(1.5);
    push({invitation("bob")});
    ASSERT_EQ(shown<GMInviteMe>().size(), 1u);
    GMInviteMe* box = shown<GMInviteMe>()[0];
    testsupport::tapNode(harness, box->getBtnYes());
    harness.advance(0.5);
    // The invitation carried 31 and then 77; the answer puts 77 first. The four values reach the
    // server as one joined string, so the list has a single entry.
    EXPECT_EQ(sent(CMD_ACCEPT_INVITE), (Fields{join({"77", "1", "31", "1"})}));
    EXPECT_EQ(GMCommon::getInstance()->mMe.mZoneID, kTableZone);
    EXPECT_NE(dynamic_cast<Table*>(harness.runningScene()), nullptr);

    // Accepting has moved the player to the table, so the second half starts on a new screen, over
    // the same connection.
    newScreen();
    harness.advance(1.5);
    push({invitation("bob")});
    box = shown<GMInviteMe>()[0];
    box->setDecline(true);  // the tick
    testsupport::tapNode(harness, box->getBtnDecline());
    harness.advance(0.5);
    EXPECT_EQ(sent(CMD_DECLINE_ALL_INVITE).size(), 1u);
    // The flag is static and would block invitations on later screens and in later tests, which is
    // why SetUp() and TearDown() clear it.
    EXPECT_TRUE(GMBaseScene::mBlockAllInvite);
    harness.advance(1.6);
    push({invitation("bob")});
    EXPECT_TRUE(shown<GMInviteMe>().empty());
}

// ---- the end of a login ----

TEST_F(BaseHandlers, ExpiryAndPasswordChangeEndTheLoginBehindADialog)
{
    struct Case
    {
        const char* name;
        std::string message;
        std::string content;
        // An expired login leaves the saved password in the store; a changed password makes it
        // useless, so it is removed.
        bool passwordKept;
    };
    const Case cases[] = {
        {"expired", GameFrame::reply(CMD_LOGIN_EXPIRED, 0, {}), text("expire_content"), true},
        {"password changed", GameFrame::reply(CMD_CHANGE_PASSWORD, 1, {"Mật khẩu đã đổi"}), "Mật khẩu đã đổi", false},
    };
    // A second server, so that the mini-game connection is really open and its closing can be
    // checked apart from the main one.
    GameServer mini{"mini"};
    ASSERT_TRUE(mini.start("127.0.0.1", 0, false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newScreen();
        // Written anew for each case, because the password change removes it.
        store->set(k_Save_Pass, "secret");
        connect();
        SFSConnectionMiniGame::getInstance()->connectToServer("127.0.0.1", mini.getPort());
        ASSERT_TRUE(harness.runUntil([] { return SFSConnectionMiniGame::getInstance()->isConnected(); }));
        // The reference keeps the window alive after the handler has taken it off the screen;
        // without it, getParent() below could read a destroyed object.
        eng::RefPtr<Window> window(Window::create());
        screen->addChild(window.get());
        MiniGameManager::getInstance()->addEventTouchMiniGame(window.get());

        push({c.message});
        EXPECT_EQ(MiniGameManager::getInstance()->getNumberMiniGameActi(), 0);
        EXPECT_EQ(window->getParent(), nullptr);
        EXPECT_FALSE(SFSConnection::getInstance()->isConnected());
        EXPECT_FALSE(SFSConnectionMiniGame::getInstance()->isConnected());
        EXPECT_EQ(store->get(k_Save_Pass).has_value(), c.passwordKept);
        // The same flag that makes a screen ignore invitations, so none can appear over this
        // dialog.
        EXPECT_TRUE(screen->getSocketEXPIRE());
        auto boxes = shown<GMDialogSystem>();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0]->getLbContent()->getString(), c.content);
        // The button may be missing or hidden; either way the player has to confirm.
        EXPECT_FALSE(boxes[0]->getBtnClose() && boxes[0]->getBtnClose()->isVisible());
        EXPECT_NE(harness.runningScene(), nullptr);
        EXPECT_EQ(harness.runningScene(), screen);  // until the player confirms
        testsupport::tapNode(harness, boxes[0]->getBtnConfirm());
        harness.advance(0.5);
        EXPECT_NE(dynamic_cast<LoginScreen*>(harness.runningScene()), nullptr);
        GMExtensionResponse::getInstance()->clear();
    }
}

// The counterpart of the test above: status 0 leaves the session alone and shows the first field
// in a toast, where status 1 for the password code would end the login.
TEST_F(BaseHandlers, ARefusedPasswordChangeOrMoneyTypeOnlyShowsTheReason)
{
    connect();
    push({GameFrame::reply(CMD_CHANGE_PASSWORD, 0, {"Sai mật khẩu"})});
    EXPECT_EQ(toastText(), "Sai mật khẩu");
    EXPECT_TRUE(SFSConnection::getInstance()->isConnected());
    EXPECT_FALSE(screen->getSocketEXPIRE());
    push({GameFrame::reply(CMD_CHANGE_MONEY_TYPE, 0, {"Không đổi được"})});
    EXPECT_EQ(toastText(), "Không đổi được");
}

// ---- server messages ----

TEST_F(BaseHandlers, ServerMessageCodes)
{
    struct Case
    {
        int status;
        int code;
        const char* message;
        bool exchangeOn;
        bool box;
        std::string slide;  // the news-bar message afterwards; it starts empty
        int slideRuns;
    };
    // Code 0 opens the box and runs the news bar, but stores the text only with the exchange
    // features on. Code 1 opens just the box, and none for an empty text. Code 2 uses just the
    // bar. Code -1 ignores the message and stores the local text sys_mess1, even with the features
    // off. Code 3 and status 0 do nothing.
    const Case cases[] = {
        {1, 0, "Bảo trì", true, true, "Bảo trì", 1},
        {1, 0, "Bảo trì", false, true, "", 1},
        {1, 1, "Bảo trì", true, true, "", 0},
        {1, 1, "", true, false, "", 0},
        {1, 2, "Bảo trì", true, false, "Bảo trì", 1},
        {1, -1, "Bảo trì", false, false, text("sys_mess1"), 1},
        {1, 3, "Bảo trì", true, false, "", 0},
        {0, 0, "Bảo trì", true, false, "", 0},
    };
    connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + "/" + std::to_string(c.code) + "/" + c.message);
        newScreen();
        eng::Node* master = eng::Node::create();
        screen->addChild(master);
        // A registered master view is hidden while the box is open and must come back on
        // confirming; the checks below follow it through both steps.
        screen->push_backMasterView(master);
        // The text is kept outside the screen, so without this a case would see the one stored
        // before it.
        GMCommon::getInstance()->setServerMessageSlide("");
        GMCommon::getInstance()->setEnableChangeRevedoz(c.exchangeOn);
        push({GameFrame::reply(CMD_SERVER_DIALOG_MESSAGE, c.status, {std::to_string(c.code), c.message})});
        auto boxes = shown<GMDialogSystem>();
        EXPECT_EQ(boxes.size(), c.box ? 1u : 0u);
        EXPECT_EQ(GMCommon::getInstance()->getServerMessageSlide(), c.slide);
        EXPECT_EQ(screen->slideRuns, c.slideRuns);
        EXPECT_EQ(master->isVisible(), !c.box);
        if (c.box) {
            testsupport::tapNode(harness, boxes[0]->getBtnConfirm());
            harness.advance(0.5);
            EXPECT_TRUE(master->isVisible());
        }
    }
}

// ---- money ----

TEST_F(BaseHandlers, EventMoneyAsksForTheBalanceAndRemovesTheEventBeforeTheGift)
{
    connect();
    // The first amount wins if it is not zero: "2000" and "500" announce 2000 boom, while "0" and
    // "500" fall back to 500 xu.
    const struct
    {
        const char* amount1;
        const char* amount2;
        std::string announced;
    } cases[] = {
        {"0", "500", GMCommon::convertMoney(500) + " xu"},
        {"2000", "500", GMCommon::convertMoney(2000) + " boom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.announced);
        // Both cases share one screen, so the record of the first has to go.
        screen->events.clear();
        size_t asked = sent(CMD_CURRENT_MONEY).size();
        push({GameFrame::reply(CMD_EVENT_REWARD, 1, {"ev9", c.amount1, c.amount2})});
        harness.runFrames(3);  // the two local events queued behind
        EXPECT_EQ(sent(CMD_CURRENT_MONEY).size(), asked + 1);
        EXPECT_EQ(toastText(), GMCommon::getInstance()->getRevedozForKey("k9x_jack_add") + c.announced);
        // The order matters as well as the content: the event is removed before its gift, and both
        // carry the id from the message.
        EXPECT_EQ(screen->events, (Fields{"REMOVE_EVENT:ev9", "REMOVE_GIT:ev9"}));
    }
    push({GameFrame::reply(CMD_EVENT_REWARD, 0, {"Sự kiện đã kết thúc"})});
    EXPECT_EQ(toastText(), "Sự kiện đã kết thúc");
}

TEST_F(BaseHandlers, MoneyMessagesForAnotherUserChangeNothing)
{
    connect();
    GM_ME_Data& me = GMCommon::getInstance()->mMe;
    // Starting values that differ from those in the messages, type 1 against 0 and 10 against
    // 7000, so a wrongly applied message would show.
    me.mMoneyType = 1;
    me.mMoney1 = 10;
    push({GameFrame::reply(CMD_CHANGE_MONEY_TYPE, 1, {"999", "0"}),
          GameFrame::reply(CMD_CURRENT_MONEY, 1, {"999", "7000", "8000"})});
    harness.runFrames(2);
    EXPECT_EQ(me.mMoneyType, 1);
    EXPECT_EQ(me.mMoney1, 10);
    EXPECT_EQ(screen->moneyTypeChanges, 0);
    EXPECT_TRUE(screen->events.empty());

    // The same two messages with the player's own id. They must raise exactly one header update,
    // with no data, and one call to onChangeMoneySuccess().
    push({GameFrame::reply(CMD_CHANGE_MONEY_TYPE, 1, {"501", "0"}),
          GameFrame::reply(CMD_CURRENT_MONEY, 1, {"501", "7000", "8000"})});
    harness.runFrames(2);
    EXPECT_EQ(me.mMoneyType, 0);
    EXPECT_EQ(me.mMoney1, 7000);
    EXPECT_EQ(me.mMoney2, 8000);
    EXPECT_EQ(screen->moneyTypeChanges, 1);
    EXPECT_EQ(screen->events, (Fields{"UPDATE_TYPE_MONEY_HEADER:"}));
}

TEST_F(BaseHandlers, NewsOnlyWithTheExchangeFeaturesAndActivation)
{
    connect();
    // Three records: a full one with a to d, one of two empty elements, and one with "e" alone.
    // The short record is kept with the fields it has, so two entries remain.
    const std::string news = std::string("a") + SEPERATOR_ELEMENT + "b" + SEPERATOR_ELEMENT + "c" + SEPERATOR_ELEMENT +
                             "d" + SEPERATOR_ARRAY + "" + SEPERATOR_ELEMENT + "" + SEPERATOR_ARRAY + "e";
    // The list is static and outlives the screen, so it is emptied before and after use.
    GMClippingText::mVecData.clear();
    GMCommon::getInstance()->setEnableChangeRevedoz(false);
    push({GameFrame::reply(CMD_NEWS_TICKER, 1, {news})});
    EXPECT_TRUE(GMClippingText::mVecData.empty());
    GMCommon::getInstance()->setEnableChangeRevedoz(true);
    push({GameFrame::reply(CMD_NEWS_TICKER, 1, {news})});
    ASSERT_EQ(GMClippingText::mVecData.size(), 2u);  // the all-empty record is left out
    EXPECT_EQ(GMClippingText::mVecData[0].mText4, "d");
    EXPECT_EQ(GMClippingText::mVecData[1].mText1, "e");
    GMClippingText::mVecData.clear();

    push({GameFrame::reply(CMD_ACCOUNT_ACTIVATED, 1, {})});
    EXPECT_EQ(GMCommon::getInstance()->mMe.mActivated, 1);
    EXPECT_EQ(toastText(), GMCommon::getInstance()->getRevedozForKey("k9x_verify_phone_success"));
}

// ---- from an event panel to a game ----

TEST_F(BaseHandlers, EnteringAGameFromAnEventPanel)
{
    GameServer other{"other"};
    ASSERT_TRUE(other.start("127.0.0.1", 0, true));
    // The reply names no table, so the client stays on its screen and runs the login callback,
    // which is where a waiting quick play is started.
    auto answerLogins = [](GameServer& s) {
        s.setHandler(CMD_LOGIN_TOKEN, [](localserver::GameSession& session, const localserver::ReceivedPacket&) {
            session.sendMessages(
                {GameFrame::reply(CMD_LOGIN_TOKEN, 1, loginReply(0, "0", false)), GameFrame::reply(kSentinel, 1, {})});
        });
    };
    answerLogins(server);
    answerLogins(other);
    // Counts over the server's whole run, so the expected number rises from 1 to 2 as the test
    // goes on. The "5" is kTableZone as text.
    auto quickPlays = [](GameServer& s) {
        size_t n = 0;
        for (const auto& p : s.received()) n += p.command == CMD_QUICK_PLAY && p.fields == "5";
        return n;
    };
    GMCommon* common = GMCommon::getInstance();
    // "localhost" reaches the local servers without the loopback address that marks a closed zone.
    common->mServerGameHost = "localhost";
    // The fixture's connect() is not used because it goes to the loopback address.
    SFSConnection::getInstance()->connectToServer("localhost", server.getPort());
    // The first token login answered, so that its reply cannot overtake what follows.
    ASSERT_TRUE(harness.runUntil([&] { return screen->sentinels == 1; }));

    // Zones that go nowhere: zone 0, a closed zone's loopback address, a zone with no server.
    GMSelectGame::VecIDZone = {{"127.0.0.1", server.getPort(), 9}, {"localhost", server.getPort(), kTableZone}};
    // Zone 0 is no game, 9 is listed with the loopback address and 14 is not listed. None may
    // leave a login callback behind or drop the connection, as either would disturb the entries
    // that follow.
    for (int zone : {0, 9, 14}) {
        SCOPED_TRACE(zone);
        screen->callbackEventEnterTable(zone);
        EXPECT_FALSE(screen->getCallBackLoginSuccess());
        EXPECT_TRUE(SFSConnection::getInstance()->isConnected());
    }

    // The connected server is the zone's: quick play at once, without a wait layer.
    screen->callbackEventEnterTable(kTableZone);
    EXPECT_FALSE(screen->getDialogWaitLogin()->isVisible());
    ASSERT_TRUE(harness.runUntil([&] { return quickPlays(server) == 1; }));
    harness.runFrames(1);
    EXPECT_NE(dynamic_cast<Table*>(harness.runningScene()), nullptr);
    EXPECT_EQ(common->mMe.mZoneID, kTableZone);

    // The same server while the connection is down: connect again behind the login wait; the token
    // login's reply runs the quick play.
    newScreen();
    SFSConnection::getInstance()->disconnectToServer();
    screen->callbackEventEnterTable(kTableZone);
    EXPECT_TRUE(screen->getDialogWaitLogin()->isVisible());
    ASSERT_TRUE(harness.runUntil([&] { return quickPlays(server) == 2; }));

    // Another server: the connection moves there and the quick play goes to it.
    newScreen();
    GMSelectGame::VecIDZone = {{"localhost", other.getPort(), kTableZone}};
    screen->callbackEventEnterTable(kTableZone);
    EXPECT_TRUE(screen->getDialogWaitLogin()->isVisible());
    EXPECT_EQ(common->mServerGameHost, "localhost");
    EXPECT_EQ(common->mServerGamePort, other.getPort());
    ASSERT_TRUE(harness.runUntil([&] { return quickPlays(other) == 1; }));
    // The first server's count has not moved, so the request went to the new one alone.
    EXPECT_EQ(quickPlays(server), 2u);
    // This server is local to the test and ends before TearDown() runs, so the client has to be
    // disconnected here.
    SFSConnection::getInstance()->disconnectToServer();
    other.stop();
}

}  // namespace
