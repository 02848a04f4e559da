// The base screen's core: its handler map, one queued message per frame, dialogs, dim layers and
// master views, and the registry that reaches screens built later.
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/ui/GMDialog.h"
#include "engine/scene/Node.h"
#include "engine/testing/TestHarness.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/GameServer.h"

#include <gtest/gtest.h>

namespace {

using localserver::GameFrame;

// A screen whose base registers "1105" and whose derived screen registers "1105" again.
class BaseScreen : public GMBaseScene
{
public:
    // make() is a protected template of this class, so each screen type passes its own new object
    // and gets its own pointer type back.
    static BaseScreen* create() { return make(new BaseScreen()); }
    void registerGMEvent() override
    {
        // The base call comes first because the earliest registration of a command wins.
        // Registering before it would let this screen take over any command that GMBaseScene also
        // registers.
        GMBaseScene::registerGMEvent();
        addGMEvent(CMD_TABLE_INFO, [this](GMJsonMessage m) { handled.push_back("base:" + m.getCMD()); });
        addGMEvent(EVENT_UPDATE_MY_MONEY, [this](GMJsonMessage m) { handled.push_back("local:" + m.getCMD()); });
    }
    // Handlers append here in the order they run, so one vector shows which handler ran, for which
    // command and in what sequence.
    std::vector<std::string> handled;

protected:
    // init() is evaluated as an argument, so the engine helper gets the screen together with its
    // result and can tell a ready screen from a failed one. T keeps the concrete type, which saves
    // DerivedScreen::create a cast.
    template <class T>
    static T* make(T* screen) { return eng::autoreleaseIfInitialized(screen, screen->init()); }
};

class DerivedScreen : public BaseScreen
{
public:
    static DerivedScreen* create() { return make(new DerivedScreen()); }
    void registerGMEvent() override
    {
        // Registers "1105" for the base before the line below tries it again. With the order
        // turned round, the derived handler would be the one kept.
        BaseScreen::registerGMEvent();
        // Loses against the handler BaseScreen has already put in the map, so "derived:1105" must
        // not show up in handled.
        addGMEvent(CMD_TABLE_INFO, [this](GMJsonMessage m) { handled.push_back("derived:" + m.getCMD()); });
        addGMEvent(CMD_CHAT, [this](GMJsonMessage m) {
            handled.push_back("chat:" + m.readDataReceiver());
            // A handler that raises a local event: it waits behind what is already queued.
            if (m.readDataReceiver() == "raise") {
                // Built from a command alone, with no server text, and passed to the same
                // singleton queue that the server replies go through. That shared queue is what
                // gives local and server messages one common order.
                GMJsonMessage money(EVENT_UPDATE_MY_MONEY);
                GMExtensionResponse::getInstance()->onExtensionResponse(money);
            }
        });
        addGMEvent("1106", [this](GMJsonMessage) {
            handled.push_back("self-removing");
            // Takes out the map entry whose function is running at this moment. It is the last
            // statement, so nothing captured by the lambda is used after the removal.
            removeGMEvent("1106");
        });
    }
};

// Fills the message queue without a socket. The texts of one call travel in a single envelope, and
// the running screen still takes them one per frame.
void queueFromServer(const std::vector<std::string>& texts)
{
    GMExtensionResponse::getInstance()->onExtensionResponse(GameFrame::envelope(texts), "base");
}

class BaseSceneTest : public ::testing::Test
{
protected:
    // The queue is a singleton that outlives each test; a message left in it would be handled by
    // the next test's first screen and shift its frame counts.
    void SetUp() override { GMExtensionResponse::getInstance()->clear(); }
    void TearDown() override
    {
        // The registry and the connection are process-wide as well.
        // RegistrySlotsYieldNullUntilFilled counts on empty slots at its start, and a connection
        // left open could feed messages into a later test.
        GMExtensionResponse::getInstance()->clear();
        GMRegistry::getInstance()->clear();
        SFSConnection::getInstance()->disconnectToServer();
    }
    // As a fixture member it is built before SetUp and destroyed after TearDown, so the singletons
    // are cleared while the engine environment still exists.
    eng::TestHarness harness;
};

TEST_F(BaseSceneTest, ADerivedScreenCannotReplaceABaseHandler)
{
    DerivedScreen* screen = DerivedScreen::create();
    harness.enterScene(screen);
    queueFromServer({GameFrame::reply(CMD_TABLE_INFO, 1, {"x"})});
    harness.runFrames(1);
    EXPECT_EQ(screen->handled, (std::vector<std::string>{"base:1105"}));
    // The four of its own are "1105" and UPDATE_MY_MONEY from BaseScreen plus the chat command and
    // "1106" from DerivedScreen. The second "1105" adds no entry, so the sum is 16 and not 17.
    EXPECT_EQ(screen->getGMEventCount(), 12u + 4u);  // the handlers every screen has, then its own
}

TEST_F(BaseSceneTest, OneMessagePerFrameInQueueOrderWithLocalEventsBehind)
{
    DerivedScreen* screen = DerivedScreen::create();
    harness.enterScene(screen);
    // The queue starts as raise, 4242, second, and the next call adds third. Handling raise in
    // frame 1 appends the money event as the fifth message, so five frames are needed to empty it.
    queueFromServer({GameFrame::reply(CMD_CHAT, 1, {"raise"}), GameFrame::reply("4242", 1, {}),
                     GameFrame::reply(CMD_CHAT, 1, {"second"})});
    queueFromServer({GameFrame::reply(CMD_CHAT, 1, {"third"})});

    harness.runFrames(1);
    EXPECT_EQ(screen->handled, (std::vector<std::string>{"chat:raise"}));
    harness.runFrames(1);  // "4242" has no handler: dropped, nothing else handled this frame
    EXPECT_EQ(screen->handled.size(), 1u);
    // Frames 3, 4 and 5 take second, third and the money event. The local event gets no priority
    // although it was raised back in frame 1.
    harness.runFrames(3);
    EXPECT_EQ(screen->handled,
              (std::vector<std::string>{"chat:raise", "chat:second", "chat:third", "local:UPDATE_MY_MONEY"}));
    harness.runFrames(2);  // an empty queue hands out nothing
    EXPECT_EQ(screen->handled.size(), 4u);
}

TEST_F(BaseSceneTest, AHandlerMayRemoveItselfWhileItRuns)
{
    DerivedScreen* screen = DerivedScreen::create();
    harness.enterScene(screen);
    // Two equal messages are needed: the first runs the handler and removes it, the second then
    // has to find no entry and be dropped.
    queueFromServer({GameFrame::reply("1106", 1, {}), GameFrame::reply("1106", 1, {})});
    harness.runFrames(2);
    EXPECT_EQ(screen->handled, (std::vector<std::string>{"self-removing"}));
    EXPECT_FALSE(screen->hasGMEvent("1106"));
}

TEST_F(BaseSceneTest, NoHandlerIsLeftAfterExitAndMessagesBetweenScreensAreDropped)
{
    DerivedScreen* first = DerivedScreen::create();
    // Keeps the first screen alive after the second replaces it, so its handler count and its
    // record can still be read.
    eng::RefPtr<DerivedScreen> keep(first);
    harness.enterScene(first);
    EXPECT_GT(first->getGMEventCount(), 0u);

    BaseScreen* second = BaseScreen::create();
    harness.enterScene(second);
    EXPECT_EQ(first->getGMEventCount(), 0u);
    // Handled by whichever screen runs when its turn comes: the new one has no chat handler.
    queueFromServer({GameFrame::reply(CMD_CHAT, 1, {"late"}), GameFrame::reply(CMD_TABLE_INFO, 1, {})});
    // One frame drops the chat reply and the next handles "1105". Dropping a message uses up a
    // frame just as handling one does.
    harness.runFrames(2);
    EXPECT_TRUE(first->handled.empty());
    EXPECT_EQ(second->handled, (std::vector<std::string>{"base:1105"}));
}

TEST_F(BaseSceneTest, TheDimLayerHidesMasterViewsWhileADialogShows)
{
    BaseScreen* screen = BaseScreen::create();
    harness.enterScene(screen);
    eng::Node* view = eng::Node::create();
    eng::Node* other = eng::Node::create();
    screen->addChild(view);
    screen->push_backMasterView(view);
    // The same view is pushed twice on purpose. The list does not filter duplicates, so with other
    // it holds the three entries the log line reports.
    screen->push_backMasterView(view);
    screen->push_backMasterView(other);
    EXPECT_TRUE(harness.logContains("GMBaseScene::push_backMasterView::3"));
    // other was never added to the screen, which shows that the list works on pointers and not on
    // the node tree. Two entries, both view, remain.
    screen->pop_backMasterView(other);
    EXPECT_EQ(screen->getMasterViews().size(), 2u);

    eng::RefPtr<GMDialog> dialog(GMDialog::create(screen));  // kept to look at it once closed
    screen->addChild(dialog.get(), kZoderShadow + 1);
    screen->callBackDialogOnOpen(dialog.get());
    EXPECT_TRUE(screen->IsDisPlayingDialog());
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(screen->getShadowLayer()->getLocalZOrder(), kZoderShadow);
    // A quarter of a second is enough for the fade-in to end at opacity 200 of 255, so the scene
    // behind stays faintly visible.
    harness.advance(0.25);
    EXPECT_EQ(screen->getShadowLayer()->getOpacity(), 200);

    // A second dialog closes the first.
    GMDialog* next = GMDialog::create(screen);
    screen->addChild(next, kZoderShadow + 1);
    screen->callBackDialogOnOpen(next);
    // The first dialog has left the node tree, and the RefPtr above is what still allows this look
    // at it.
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(screen->getOpenDialogs().size(), 1u);

    screen->callBackDialogOnClose();
    EXPECT_TRUE(screen->getOpenDialogs().empty());
    // The fade-out is sampled twice: after 0.1 s the views are still hidden, after 0.3 s in total
    // they are back. Restoring them at the moment of closing would fail the first check.
    harness.advance(0.1);
    EXPECT_FALSE(view->isVisible());  // still fading out
    harness.advance(0.2);
    EXPECT_FALSE(screen->IsDisPlayingDialog());
    EXPECT_TRUE(view->isVisible());

    // Both pushes of the same view go with one pop.
    screen->pop_backMasterView(view);
    // view was in the list twice, so an empty list shows that pop removes all matching entries and
    // not just the last one.
    EXPECT_TRUE(screen->getMasterViews().empty());
    EXPECT_TRUE(harness.logContains("GMBaseScene::pop_backMasterView::0"));
}

TEST_F(BaseSceneTest, TheExtendedDimLayerLeavesMasterViewsAlone)
{
    BaseScreen* screen = BaseScreen::create();
    harness.enterScene(screen);
    eng::Node* view = eng::Node::create();
    screen->addChild(view);
    screen->push_backMasterView(view);
    // Opens the second, separate dim layer. It counts as a displayed dialog like the first, but
    // view has to stay visible although it is a registered master view.
    screen->callBackDialogExtendOnOpen();
    EXPECT_TRUE(screen->IsDisPlayingDialog());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(screen->getShadowLayerExtend()->getLocalZOrder(), kZoderShadowExtend);
    screen->callBackDialogExtendOnClose();
    harness.advance(0.3);
    EXPECT_FALSE(screen->IsDisPlayingDialog());
}

TEST_F(BaseSceneTest, TheRunningScreenPumpsTheConnectionAndHandlesOneMessagePerFrame)
{
    localserver::GameServer server("main");
    ASSERT_TRUE(server.start());
    DerivedScreen* screen = DerivedScreen::create();
    harness.enterScene(screen);
    // The port is read from the running server, so start() has to succeed before this line.
    SFSConnection::getInstance()->connectToServer("127.0.0.1", server.getPort());
    // Connecting takes time on the server's side. Without a session there, the raw frame sent next
    // would have nobody to go to.
    ASSERT_TRUE(server.waitForSessions(1, std::chrono::seconds(5)));
    // Three messages in one frame on the wire.
    server.sendRaw(GameFrame::frameOf({GameFrame::reply(CMD_CHAT, 1, {"a"}), GameFrame::reply(CMD_CHAT, 1, {"b"}),
                                       GameFrame::reply(CMD_CHAT, 1, {"c"})}));
    // Stops at the first frame that handled something. Exactly one entry at that point shows that
    // the other two messages, though they came in the same wire frame, were left for later frames.
    ASSERT_TRUE(harness.runUntil([&] { return !screen->handled.empty(); }));
    EXPECT_EQ(screen->handled, (std::vector<std::string>{"chat:a"}));
    harness.runFrames(1);
    EXPECT_EQ(screen->handled.size(), 2u);
    harness.runFrames(1);
    EXPECT_EQ(screen->handled, (std::vector<std::string>{"chat:a", "chat:b", "chat:c"}));
    server.stop();
}

TEST_F(BaseSceneTest, RegistrySlotsYieldNullUntilFilled)
{
    GMRegistry* registry = GMRegistry::getInstance();
    // Each kind of slot is asked while empty: screen, zone, panel and mini game. Callers get null
    // rather than a failure, so they have to check the result.
    EXPECT_EQ(registry->createScreen(GMRegistry::Screen::Lobby), nullptr);
    EXPECT_EQ(registry->createZoneScene(5), nullptr);
    EXPECT_EQ(registry->createPanel("GMDialogProfile"), nullptr);
    EXPECT_EQ(registry->createMiniGame(kNameMiniTaiXiu), nullptr);

    // The cast gives the lambda the base pointer type as its return type; the object stays a
    // BaseScreen, which the dynamic_cast below confirms.
    registry->setScreenFactory(GMRegistry::Screen::Lobby, [] { return static_cast<GMBaseScene*>(BaseScreen::create()); });
    registry->setZoneSceneFactory(5, [] { return static_cast<GMBaseScene*>(DerivedScreen::create()); });
    registry->setMiniGameFactory(kNameMiniTaiXiu, [] { return eng::Node::create(); });
    GMBaseScene* lobby = registry->createScreen(GMRegistry::Screen::Lobby);
    ASSERT_NE(lobby, nullptr);
    EXPECT_NE(dynamic_cast<BaseScreen*>(lobby), nullptr);
    EXPECT_NE(dynamic_cast<DerivedScreen*>(registry->createZoneScene(5)), nullptr);
    EXPECT_TRUE(registry->hasZoneScene(5));
    // Filling zone 5 and the lobby must not answer for their neighbours, so zone 4 and the login
    // screen still yield null.
    EXPECT_EQ(registry->createZoneScene(4), nullptr);
    EXPECT_EQ(registry->createScreen(GMRegistry::Screen::Login), nullptr);
    EXPECT_NE(registry->createMiniGame(kNameMiniTaiXiu), nullptr);
}

}  // namespace
