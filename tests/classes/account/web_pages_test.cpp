// The panels of the game's web pages and texts: the promotion page with its call-back bridge (each
// command, the site check, the master view while shown), the rules, help and jackpot pages with
// their tabs, the terms rebuilt on entry, and the settings column with its hotline check.
#include "AccountFixture.h"
#include "Classes/account/GMEmailUI.h"
#include "Classes/account/GMHelpUI.h"
#include "Classes/account/GMHelpUI2.h"
#include "Classes/account/GMHukVangHelp.h"
#include "Classes/account/GMPolicyUI.h"
#include "Classes/account/GMSettingUI3.h"
#include "Classes/account/GMSukienKMai.h"
#include "Classes/account/GMTabUser3Vostral.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMWebLink.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/screens/GMSelectGame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/platform/HostBridgeDouble.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WebView.h"
#include "support/LoopbackHttpServer.h"
#include "support/MainThreadPump.h"
#include "tools/localserver/GameServer.h"

namespace {

using GMWebLink::callbackLink;
using testsupport::LoopbackHttpServer;
using TouchType = eng::ui::Widget::TouchEventType;

// Looks up one of the long help texts. Tests that compare a page with it also check that it is not
// empty, since two empty texts would match and prove nothing.
std::string help(const char* key) { return GMCommon::getInstance()->GetStringHelpByKey(key); }

// Wraps a body as a small page. The status is left as the reply type sets it.
LoopbackHttpServer::Reply html(const std::string& body)
{
    LoopbackHttpServer::Reply reply;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = "<html><body>" + body + "</body></html>";
    return reply;
}

// Both parts go in unescaped, so an address with a double quote would end the attribute early.
std::string anchor(const std::string& href, const std::string& text) { return "<a href=\"" + href + "\">" + text + "</a>"; }

// The one label a text row of a page carries.
std::string rowText(eng::ui::ListView* list)
{
    // A wrong number of rows gives a marker in angle brackets instead of a failure here. It
    // matches no real text, and the caller's comparison then prints it as the reason.
    if (!list || list->getItems().size() != 1) return "<no single row>";
    for (eng::Node* child : list->getItems().at(0)->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child)) return label->getString();
    return "<no label>";
}

// The first list directly under a page, or null, which rowText accepts. Lists deeper in the tree
// are not looked for.
eng::ui::ListView* pageList(eng::Node* page)
{
    for (eng::Node* child : page->getChildren())
        if (auto* list = dynamic_cast<eng::ui::ListView*>(child)) return list;
    return nullptr;
}

// Fixture for the web and text panels, with two local servers: "site" is the configured host and
// "other" a stranger to it. Members are built in order, so "other" exists before "site", whose
// promotion page links to it. Addresses given to the device are recorded instead of opened.
struct WebPanels : accounttest::AccountFixture
{
    // Another site: same machine, another port.
    LoopbackHttpServer other{[](const LoopbackHttpServer::Request&) {
        // Every path gets the same two bridge links. Their effects are easy to see if they wrongly
        // run: command 6 empties the kept mails and command 2 counts a top-up.
        return html(anchor(callbackLink(6, ""), "Partner gift") + anchor(callbackLink(2, ""), "Partner top-up"));
    }};
    // The promotion page has three links whose order matters, because the tests pick rows by
    // index: top-up 0, mail 1, partner 2. The jackpot pages answer with their own path, and any
    // other path gets a 404.
    LoopbackHttpServer site{[this](const LoopbackHttpServer::Request& request) {
        if (request.target == "/hw/promotion")
            return html(anchor(callbackLink(2, ""), "Top up") + anchor(callbackLink(6, ""), "Mail") +
                        anchor(other.baseUrl() + "/hw/elsewhere", "Partner"));
        // Matched by its start, so "/hw/jackpot?id=4" and "/hw/jackpothistory?id=4" are both
        // answered.
        if (request.target.starts_with("/hw/jackpot")) return html("<p>" + request.target + "</p>");
        LoopbackHttpServer::Reply missing;
        missing.status = 404;
        return missing;
    }};
    std::vector<std::string> opened;

    void SetUp() override
    {
        AccountFixture::SetUp();
        // The host value ends in '/', since the panels put page names such as "promotion" directly
        // behind it.
        GMCommon::getInstance()->mWebHost = site.baseUrl() + "/hw/";
        eng::Device::setUrlLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override
    {
        // The launcher holds a pointer to this fixture and must be gone before the fixture is.
        eng::Device::setUrlLauncher(nullptr);
        // The servers are members and still run here, so the client is closed while its peers
        // exist.
        eng::network::HttpClient::destroyInstance();
        GMCommon::getInstance()->mWebHost.clear();
        GMCommon::getInstance()->mHotline.clear();
        GMEmailUI::mVecData.clear();
        GMRegistry::getInstance()->clear();
        AccountFixture::TearDown();
    }
    // Both conditions are needed: a view that has not begun is not loading either, but it has no
    // address yet. For a second page in the same view this can be true of the old page, so such a
    // test waits for the address instead.
    bool loaded(eng::ui::WebView* view)
    {
        return testsupport::playUntil(harness, [view] { return !view->isLoading() && !view->getUrl().empty(); }, 30);
    }
    // Makes the panel and waits for its page, but does not show it, so a test can look at the
    // state before show(). Returns null if the panel could not be made.
    GMSukienKMai* promotion()
    {
        GMSukienKMai* panel = GMSukienKMai::create(screen);
        EXPECT_TRUE(panel);
        if (!panel) return nullptr;
        screen->addChild(panel, kZoderShadowExtend + 1);
        EXPECT_TRUE(loaded(panel->getWebView()));
        return panel;
    }
    bool registered(eng::Node* view) const { return screen->getMasterViews().contains(view); }
    // The mini-game numbers of the "OPEN_MINI_GAME" events queued since the last look.
    static std::vector<int> miniGamesAsked()
    {
        // Takes messages until the queue is empty and drops those of other kinds, so a second call
        // reports only newer events. A test that needs another message must read it before calling
        // this.
        std::vector<int> out;
        GMJsonMessage message;
        while (GMExtensionResponse::getInstance()->takeNext(message))
            if (message.getCMD() == EVENT_OPEN_MINI_GAME && message.getSuccess())
                out.push_back(GMJsonMessageData(message.readDataReceiver()).readInt());
        return out;
    }
};

// While the panel is shown its web view is visible and listed among the screen's master views, and
// closing undoes both. A view left in that list would still count as active behind a closed panel.
TEST_F(WebPanels, PromotionLoadsItsPageAndIsAMasterViewOnlyWhileShown)
{
    GMSukienKMai* panel = promotion();
    ASSERT_TRUE(panel);
    eng::ui::WebView* view = panel->getWebView();
    EXPECT_EQ(view->getUrl(), site.baseUrl() + "/hw/promotion");
    EXPECT_EQ(view->getContentSize(), eng::Size(1110, 500));
    EXPECT_EQ(view->getPosition(), eng::Vec2(570, 280));
    EXPECT_EQ(view->getLinkRows().size(), 3u);
    EXPECT_FALSE(registered(view)) << "built, not shown";

    panel->show();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(registered(view));
    EXPECT_TRUE(screen->getShadowLayerExtend()->isVisible());
    // Showing an open panel again must not add a second entry, or one close would leave the other
    // behind.
    panel->show();
    EXPECT_EQ(screen->getMasterViews().size(), 1u) << "registered once however often shown";

    testsupport::tapNode(harness, panel->getBtnClose());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(registered(view));
}

// The links go straight to the call-back handler, so no tap or page change comes between. For each
// link the test looks at all the effects at once: addresses opened, the two call-backs, zones
// entered and mini-games asked for. A command that does something extra therefore fails as well.
TEST_F(WebPanels, TheBridgeRunsEachCommandOfTheSitesOwnPage)
{
    GMSukienKMai* panel = promotion();
    ASSERT_TRUE(panel);
    eng::ui::WebView* view = panel->getWebView();
    int topUps = 0, cashPanels = 0;
    panel->setCbDidizi([&topUps] { ++topUps; });
    panel->setCbRevedoz([&cashPanels] { ++cashPanels; });
    std::vector<int> zonesAsked;
    for (int zone : {5, 37, 4, 14, 11, 9, 15, 10})
        GMRegistry::getInstance()->setZoneSceneFactory(zone, [&zonesAsked, zone]() -> GMBaseScene* {
            // Noting the zone and returning null shows which game was asked for without building
            // its screen.
            zonesAsked.push_back(zone);
            return nullptr;
        });
    // The game server of every table game is the connected one, so a game is entered at once.
    localserver::GameServer game{"game"};
    // Port 0 lets the system pick a free one, which getPort then tells.
    ASSERT_TRUE(game.start("127.0.0.1", 0, true));
    GMCommon* common = GMCommon::getInstance();
    common->mServerGameHost = "localhost";
    common->mServerGamePort = game.getPort();
    GMSelectGame::VecIDZone.clear();
    for (int zone : {5, 37, 4, 14, 11, 9, 15, 10}) GMSelectGame::VecIDZone.push_back({"localhost", game.getPort(), zone});
    SFSConnection::getInstance()->connectToServer("localhost", game.getPort());
    ASSERT_TRUE(harness.runUntil([] {
        // The connection moves on only when its events are handled, so the wait must do that in
        // each round.
        SFSConnection::getInstance()->updateEvent();
        return SFSConnection::getInstance()->isConnected();
    }));
    // Messages left from connecting are dropped before the commands are tried.
    GMExtensionResponse::getInstance()->clear();

    struct Case
    {
        std::string link;
        std::vector<std::string> opened;
        int topUps, cashPanels;
        std::vector<int> zones, miniGames;
    };
    const std::string outside = "https://www.example.com/a?b=1";
    // A link is the scheme word, a command number, the word "zumpaz" and an argument. Command 1
    // opens web addresses but not "file:" or "javascript:" ones. Command 4 takes a game number: 1
    // to 8 lead to a zone, so 3 gives zone 4 and 8 gives zone 10, while 9 to 11 are passed on as
    // mini-games. 0 and 12 are outside and do nothing, and "11abc" is read as 11.
    const Case cases[] = {
        {callbackLink(1, outside), {outside}, 0, 0, {}, {}},
        {callbackLink(1, "file:///etc/passwd"), {}, 0, 0, {}, {}},
        {callbackLink(1, "javascript:alert(1)"), {}, 0, 0, {}, {}},
        {callbackLink(2, ""), {}, 1, 0, {}, {}},
        {callbackLink(3, "x"), {}, 0, 1, {}, {}},
        {callbackLink(4, "12"), {}, 0, 0, {}, {}},
        {callbackLink(4, "3"), {}, 0, 0, {4}, {}},
        {callbackLink(4, "8"), {}, 0, 0, {10}, {}},
        {callbackLink(4, "9"), {}, 0, 0, {}, {9}},
        {callbackLink(4, "10"), {}, 0, 0, {}, {10}},
        {callbackLink(4, "11abc"), {}, 0, 0, {}, {11}},
        {callbackLink(4, "0"), {}, 0, 0, {}, {}},
        {callbackLink(5, ""), {}, 0, 0, {}, {}},
        // Every scheme word is removed before the split, in the middle too.
        {"gmcallback:2zumpaz" + std::string("gmcallback:"), {}, 1, 0, {}, {}},
        {"gmcallback:2", {}, 0, 0, {}, {}},           // no separator
        {"gmcallback:x2zumpaz", {}, 0, 0, {}, {}},    // not a number
        {"gmcallback: 3zumpaz", {}, 0, 1, {}, {}},    // read like atoi
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // The records are shared by all cases, so they are emptied first; the queued events are
        // emptied by the reading below.
        opened.clear();
        zonesAsked.clear();
        topUps = cashPanels = 0;
        panel->onOnJSCallback(view, c.link);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(topUps, c.topUps);
        EXPECT_EQ(cashPanels, c.cashPanels);
        EXPECT_EQ(zonesAsked, c.zones);
        EXPECT_EQ(miniGamesAsked(), c.miniGames);
    }
    // Numbers 1 to 8 in order.
    zonesAsked.clear();
    for (int n = 1; n <= 8; ++n) panel->onOnJSCallback(view, callbackLink(4, std::to_string(n)));
    // The eight numbers map to zones in this fixed order, which is not the order of the zone
    // numbers. Pages on the server rely on it.
    EXPECT_EQ(zonesAsked, std::vector<int>({5, 37, 4, 14, 11, 9, 15, 10}));

    // Without call-backs, commands 2 and 3 do nothing.
    panel->setCbDidizi(nullptr);
    // The handler must check for an unset call-back, since calling an empty function would throw.
    panel->setCbRevedoz(nullptr);
    topUps = cashPanels = 0;
    panel->onOnJSCallback(view, callbackLink(2, ""));
    panel->onOnJSCallback(view, callbackLink(3, ""));
    EXPECT_EQ(topUps + cashPanels, 0);
    // The client leaves before the server stops, so the test does not end with a lost connection.
    SFSConnection::getInstance()->disconnectToServer();
    game.stop();
}

// The handler runs commands only while the view's address belongs to the configured site. The same
// links are tried from the site itself, from another port of the same machine and with no site
// configured, and only the first may have an effect.
TEST_F(WebPanels, APageOfAnotherSiteDrivesNothing)
{
    GMSukienKMai* panel = promotion();
    ASSERT_TRUE(panel);
    eng::ui::WebView* view = panel->getWebView();
    panel->show();
    int topUps = 0;
    panel->setCbDidizi([&topUps] { ++topUps; });
    // Two mails serve as a marker. Command 6 would empty the list, so a size still at 2 proves
    // that it did not run.
    GMEmailUI::mVecData.resize(2);

    // A tap on the site's own bridge row runs its command.
    testsupport::tapNode(harness, view->getLinkRows().at(0));
    EXPECT_EQ(topUps, 1);

    // The partner link loads the other site in place; its bridge links do nothing there.
    testsupport::tapNode(harness, view->getLinkRows().at(2));
    // Waits for the new address, because the old page is already loaded and would satisfy a plain
    // wait for loading.
    ASSERT_TRUE(testsupport::playUntil(harness, [&] { return view->getUrl() == other.baseUrl() + "/hw/elsewhere"; }, 30));
    ASSERT_EQ(view->getLinkRows().size(), 2u);
    testsupport::tapNode(harness, view->getLinkRows().at(0));
    // Row 0 on this page is the mail command and row 1 the top-up, the reverse of the site's own
    // page.
    testsupport::tapNode(harness, view->getLinkRows().at(1));
    EXPECT_EQ(GMEmailUI::mVecData.size(), 2u);
    EXPECT_EQ(topUps, 1);

    // Nor does anything run without a configured site.
    GMCommon::getInstance()->mWebHost.clear();
    // The page and its link are the ones that worked above, and only the configured host is gone.
    // An empty host must match no address; as a plain prefix it would match them all.
    view->loadURL(site.baseUrl() + "/hw/promotion");
    ASSERT_TRUE(loaded(view));
    panel->onOnJSCallback(view, callbackLink(2, ""));
    EXPECT_EQ(topUps, 1);
}

// The mails are kept in a static list, and a mailbox asks the server only if that list is empty
// when it is made. Command 6 works by emptying it. An open mailbox has its own rows and does not
// change, and the next one asks.
TEST_F(WebPanels, CommandSixMakesTheNextMailboxAskAgain)
{
    connect();
    GMSukienKMai* panel = promotion();
    ASSERT_TRUE(panel);
    GM_EMAIL_DATA mail;
    mail.title = "kept";
    GMEmailUI::mVecData = {mail};
    GMEmailUI* open = GMEmailUI::create(screen, {});
    screen->addChild(open);
    // Gives a wrong request time to go out before the check that there is none.
    harness.advance(0.1f);
    EXPECT_TRUE(sent(CMD_MAIL_LIST).empty()) << "a kept list is shown as it is";

    panel->onOnJSCallback(panel->getWebView(), callbackLink(6, ""));
    EXPECT_TRUE(GMEmailUI::mVecData.empty());
    EXPECT_EQ(open->getMailCount(), 1u) << "the open mailbox keeps its rows";
    // Made after the command, so it finds no kept mails and has to ask.
    screen->addChild(GMEmailUI::create(screen, {}));
    ASSERT_TRUE(testsupport::playUntil(harness, [&] { return !sent(CMD_MAIL_LIST).empty(); }, 30));
}

// Checks that tab, title and rules text belong to the same game at each position, that one page is
// visible at a time, and that a tap on the open tab is ignored.
TEST_F(WebPanels, RulesHaveATabPerGame)
{
    GMHelpUI* rules = GMHelpUI::create(screen);
    ASSERT_TRUE(rules);
    screen->addChild(rules);
    ASSERT_EQ(rules->getTabs().size(), 8u);
    ASSERT_EQ(rules->getPages().size(), 8u);
    EXPECT_EQ(rules->getTabStrip()->getItems().size(), 8u);
    const char* rulesKeys[] = {"luatchoi_lieng", "luatchoi_binh",      "luatchoi_phom",  "luatchoi_poker",
                               "luatchoi_sam",   "luatchoi_tienlenmn", "luatchoi_xodia", "luatchoi_bacay"};
    // Runs parallel to the keys above: position 0 pairs "luatchoi_lieng" with "name_zone_9",
    // position 5 "luatchoi_tienlenmn" with "name_zone_5". A game moved in one table must move in
    // the other.
    const char* titleKeys[] = {"name_zone_9", "name_zone_14", "name_zone_4", "name_zone_15",
                               "name_zone_37", "name_zone_5", "name_zone_10", "name_zone_11"};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(help(rulesKeys[i]).empty());
        EXPECT_EQ(rowText(pageList(rules->getPages().at(i))), help(rulesKeys[i]));
        EXPECT_EQ(rules->getTabs().at(i)->getTitle()->getString(), accounttest::text(titleKeys[i]));
        EXPECT_EQ(rules->getTabs().at(i)->IsOpen(), i == 0);
        EXPECT_EQ(rules->getPages().at(i)->isVisible(), i == 0);
    }

    rules->onClickTab(rules->getTabs().at(5));
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(rules->getTabs().at(i)->IsOpen(), i == 5) << i;
        EXPECT_EQ(rules->getPages().at(i)->isVisible(), i == 5) << i;
    }
    // The open tab again: nothing runs (the page hidden by hand stays hidden).
    rules->getPages().at(5)->setVisible(false);
    // The page was hidden behind the panel's back. If the handler did its work for the open tab
    // too, it would make the page visible again.
    rules->onClickTab(rules->getTabs().at(5));
    EXPECT_FALSE(rules->getPages().at(5)->isVisible());
}

TEST_F(WebPanels, TheHelpShowsTheZoneOfItsBuilding)
{
    GMCommon::getInstance()->mMe.mZoneID = 4;
    GMHelpUI2* helpPanel = GMHelpUI2::create(screen);
    ASSERT_TRUE(helpPanel);
    screen->addChild(helpPanel, kZoderShadowExtend + 1);
    // The zone changes after the panel was made but before it is shown. The text must still be
    // that of zone 4, so it is chosen while building and not in show().
    GMCommon::getInstance()->mMe.mZoneID = 5;
    EXPECT_FALSE(help("huongdan_4").empty());
    EXPECT_EQ(rowText(helpPanel->getListView()), help("huongdan_4"));
    helpPanel->show();
    EXPECT_TRUE(helpPanel->isVisible());
    EXPECT_TRUE(screen->getShadowLayerExtend()->isVisible());
    testsupport::tapNode(harness, helpPanel->getBtnClose());
    EXPECT_FALSE(helpPanel->isVisible());
}

// The zone id goes into both addresses, and both pages load while the panel is still hidden.
// Afterwards visibility and registration have to move together from tab to tab and on closing.
TEST_F(WebPanels, JackpotPagesShowOnlyTheOpenTabsView)
{
    GMCommon::getInstance()->mMe.mZoneID = 4;
    GMHukVangHelp* jackpot = GMHukVangHelp::create(screen);
    ASSERT_TRUE(jackpot);
    screen->addChild(jackpot, kZoderShadowExtend + 1);
    const auto& views = jackpot->getWebViews();
    ASSERT_EQ(views.size(), 2u);
    ASSERT_TRUE(loaded(views.at(0)));
    ASSERT_TRUE(loaded(views.at(1)));
    EXPECT_EQ(views.at(0)->getUrl(), site.baseUrl() + "/hw/jackpot?id=4");
    EXPECT_EQ(views.at(1)->getUrl(), site.baseUrl() + "/hw/jackpothistory?id=4");
    EXPECT_EQ(jackpot->getTabs().at(1)->getTitle()->getString(), accounttest::cash("k9x_hukvang_t2"));
    EXPECT_TRUE(screen->getMasterViews().empty()) << "built, not shown";

    // Visible and registered: exactly the open tab's view.
    auto expectShown = [&](int open) {
        // With -1 for "open" neither index matches, so both views must be hidden and unregistered.
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(views.at(i)->isVisible(), i == open);
            EXPECT_EQ(registered(views.at(i)), i == open);
        }
        // The size catches what the loop cannot: a view registered twice or a strange one in the
        // list.
        EXPECT_EQ(screen->getMasterViews().size(), open < 0 ? 0u : 1u);
    };
    jackpot->show();
    expectShown(0);
    jackpot->onClickTab(jackpot->getTabs().at(1));
    expectShown(1);
    // The open tab again must leave its view registered, neither removed nor added once more.
    jackpot->onClickTab(jackpot->getTabs().at(1));
    expectShown(1);
    jackpot->forceCloseWithCallBack();
    EXPECT_FALSE(jackpot->isVisible());
    expectShown(-1);
    // Opening again returns to the tab that was open at closing, here the second, and not to the
    // first.
    jackpot->show();
    expectShown(1);
}

// The list is made when the panel enters the scene and not when the panel is created. Each new
// entry has to remove the old list, or the texts would pile up on each other.
TEST_F(WebPanels, TermsAreBuiltAfreshOnEachEntry)
{
    // The login screen makes it without a screen.
    GMPolicyUI::registerInRegistry();
    auto* terms = dynamic_cast<GMPolicyUI*>(GMRegistry::getInstance()->createPanel(GMPolicyUI::kPanelName));
    ASSERT_TRUE(terms);
    // Holds the panel through the time it has no parent; without this reference removeFromParent
    // could free it.
    eng::RefPtr<GMPolicyUI> keep(terms);
    EXPECT_EQ(terms->getListView(), nullptr);
    screen->addChild(terms);
    eng::ui::ListView* first = terms->getListView();
    ASSERT_TRUE(first);
    EXPECT_FALSE(help(GMPolicyUI::kTextKey).empty());
    EXPECT_EQ(rowText(first), help(GMPolicyUI::kTextKey));
    EXPECT_EQ(first->getContentSize(), eng::Size(1050, 507));

    terms->removeFromParent();
    screen->addChild(terms);
    ASSERT_TRUE(terms->getListView());
    EXPECT_EQ(rowText(terms->getListView()), help(GMPolicyUI::kTextKey));
    // The cast yields a pointer for list views and null for other children, so the sum is the
    // number of lists. Addresses are not compared with the first list, because that one may be
    // freed and its memory used again.
    int lists = 0;
    for (eng::Node* child : terms->getChildren()) lists += dynamic_cast<eng::ui::ListView*>(child) != nullptr;
    EXPECT_EQ(lists, 1) << "the list before was replaced";
}

// A screen that counts its back-key actions.
class BackCountingScreen : public GMBaseScene
{
public:
    static BackCountingScreen* create()
    {
        auto* scene = new BackCountingScreen();
        return eng::autoreleaseIfInitialized(scene, scene->init());
    }
    // Replaces the base behaviour entirely, so the back key is counted and nothing else happens.
    void onBackButtonKey() override { ++backs; }
    int backs = 0;
};

// Adds the phone side to the web fixture: "openNum" is answered here and the number it was given
// is noted in "dialled". An empty vector thus means that no call was made.
struct SettingsColumn : WebPanels
{
    eng::HostBridgeDouble host;
    std::vector<std::string> dialled;
    void SetUp() override
    {
        WebPanels::SetUp();
        GMEngine::getInstance()->setHostClassName(eng::DesktopHostSupport::kClassName);
        // A call without arguments, or with a first one that is not a string, leaves no entry.
        host.setMethod("openNum", "(Ljava/lang/String;)V", [this](const eng::HostArgs& args) -> eng::HostValue {
            if (!args.empty())
                if (auto* number = std::get_if<std::string>(&args[0])) dialled.push_back(*number);
            return eng::HostValue();
        });
    }
    void TearDown() override
    {
        GMEngine::getInstance()->setHostClassName("");
        WebPanels::TearDown();
    }
    // Finds a row's button by way of the row, since the buttons share one name. Null means that
    // the row is missing or offers no button, and the hotline test uses that as its answer.
    static GMButtonFrame* button(eng::Node* column, const char* row)
    {
        eng::Node* r = column->getChildByName(row);
        return r ? dynamic_cast<GMButtonFrame*>(r->getChildByName(GMSettingUI3::kButtonName)) : nullptr;
    }
};

// The hotline gets a button only if the cash switch is on and the number is fit to dial: digits,
// '+', '*' and '#' pass, a space or letters do not. "123" is long enough and "12" is not, and 16
// digits are too many. With the switch off a good number gives no button either.
TEST_F(SettingsColumn, RowsFollowTheCashSwitchAndTheHotlineMustBeANumber)
{
    struct Case
    {
        bool cash;
        const char* hotline;
        bool offered;
    };
    for (const Case& c : {Case{true, "19000000", true}, Case{true, "+84*1#", true}, Case{true, "123", true},
                          Case{true, "", false}, Case{true, "12", false}, Case{true, "1234567890123456", false},
                          Case{true, "1900 0000", false}, Case{true, "tel:1900", false}, Case{false, "19000000", false}}) {
        SCOPED_TRACE(std::string(c.hotline) + (c.cash ? " cash" : " no cash"));
        // Switch and number are set before the column is made, because it lays out its rows while
        // building.
        GMCommon::getInstance()->setEnableChangeRevedoz(c.cash);
        GMCommon::getInstance()->mHotline = c.hotline;
        GMSettingUI3* column = GMSettingUI3::create(screen);
        ASSERT_TRUE(column);
        screen->addChild(column);
        eng::Node* hotline = column->getChildByName(GMSettingUI3::kRowHotline);
        ASSERT_TRUE(hotline);
        EXPECT_EQ(hotline->isVisible(), c.cash);
        // Without the hotline row the other two move up, from 350 to 400 and from 200 to 230, to
        // share the space.
        const float y1 = c.cash ? 350 : 400, y2 = c.cash ? 200 : 230;
        EXPECT_EQ(column->getChildByName(GMSettingUI3::kRowFeedback)->getPosition(), eng::Vec2(274, y1));
        EXPECT_EQ(column->getChildByName(GMSettingUI3::kRowAccount)->getPosition(), eng::Vec2(274, y2));
        GMButtonFrame* dial = button(column, GMSettingUI3::kRowHotline);
        EXPECT_EQ(dial != nullptr, c.offered);
        dialled.clear();
        if (dial) {
            // The handler is called directly with the end of a touch, the moment at which the
            // number is dialled, and must pass it on unchanged, signs included.
            column->cbItem(dial, TouchType::ENDED);
            EXPECT_EQ(dialled, std::vector<std::string>({c.hotline}));
        }
        column->removeFromParent();
    }
}

// Two columns are made with the account's flag at 0 and at 1, to compare the second line of the
// account row. The test then follows what its buttons do on a screen of its own, which counts
// back-key actions.
TEST_F(SettingsColumn, TheAccountRowTellsTheVerificationAndRunsTheBackKey)
{
    BackCountingScreen* own = BackCountingScreen::create();
    harness.enterScene(own);
    GMCommon::getInstance()->mHotline = "19000000";
    GMCommon::getInstance()->mMe.mActivated = 0;
    GMSettingUI3* before = GMSettingUI3::create(own);
    // Changed between the two builds and before any check, so each column must have taken the flag
    // when it was made.
    GMCommon::getInstance()->mMe.mActivated = 1;
    GMSettingUI3* after = GMSettingUI3::create(own);
    ASSERT_TRUE(before && after);
    own->addChild(before);
    own->addChild(after);
    // Collects the labels directly under the account row in child order. A caption inside the
    // button is one level deeper and does not appear.
    auto texts = [](GMSettingUI3* column) {
        std::vector<std::string> out;
        for (eng::Node* child : column->getChildByName(GMSettingUI3::kRowAccount)->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child)) out.push_back(label->getString());
        return out;
    };
    EXPECT_EQ(texts(before), std::vector<std::string>({accounttest::text("k9xsetting3_1"), accounttest::text("k9xsetting3_2")}));
    EXPECT_EQ(texts(after), std::vector<std::string>({accounttest::text("k9xsetting3_1"), accounttest::text("k9xsetting3_3")}));

    GMButtonFrame* account = button(after, GMSettingUI3::kRowAccount);
    ASSERT_TRUE(account);
    // Goes through a real tap. This column was added last and lies over the other one in the same
    // place, so it gets the touch.
    testsupport::tapNode(harness, account);
    EXPECT_EQ(own->backs, 1);
    EXPECT_TRUE(dialled.empty());

    // The feedback button only presses.
    GMButtonFrame* feedback = button(after, GMSettingUI3::kRowFeedback);
    ASSERT_TRUE(feedback);
    after->cbItem(feedback, TouchType::BEGAN);
    EXPECT_FLOAT_EQ(feedback->getScale(), 1.05f);
    // A cancelled touch must undo the growth as well, or the button would stay enlarged after a
    // finger slides off.
    after->cbItem(feedback, TouchType::CANCELED);
    EXPECT_FLOAT_EQ(feedback->getScale(), 1.0f);
    after->cbItem(feedback, TouchType::BEGAN);
    after->cbItem(feedback, TouchType::ENDED);
    EXPECT_FLOAT_EQ(feedback->getScale(), 1.0f);
    // The count is still the one from the account button, so a full press on the feedback button
    // neither went back nor dialled.
    EXPECT_EQ(own->backs, 1);
    EXPECT_TRUE(dialled.empty());
}

}  // namespace
