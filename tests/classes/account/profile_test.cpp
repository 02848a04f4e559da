// The own profile: its layout by cash feature and login method, the once-only requests of its
// tabs, the avatar choice, the logout, stepping back one layer at a time, the personal-info
// reply, login security and the activation with the number the code went to.
#include "AccountFixture.h"

#include "Classes/account/GMTabUser3Vostral.h"
#include "Classes/account/GMUserInfo_HisTab.h"
#include "Classes/account/GMUserMeInfoUI.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/screens/GMHeaderBarLayer.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "engine/plugins/FakeFacebookPlugin.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RecyclingListView.h"
#include "support/LocalServerHarness.h"
#include "tools/localserver/AccountStore.h"

namespace {

using namespace accounttest;

// Opens the own profile from the record the header bar would pass. Tests change the settings or
// the own player's data first, then call open() and drive the panel through its callbacks; replies
// are handed in with deliver().
struct Profile : AccountFixture
{
    // Starts from the header bar's own record, so the name, id and balances are the real ones of
    // the fixture's player and just the phone and avatar vary.
    GMUserInfoData record(const std::string& phone = "0912345678", const std::string& avatar = "3")
    {
        GMUserInfoData info = GMHeaderBarLayer::profileRecord();
        info.phone = phone;
        info.avatar = avatar;
        return info;
    }
    // Hands the panel back after 0.3 seconds of frames. It stays on the screen until the test
    // removes or closes it.
    GMUserMeInfoUI* open(const GMUserInfoData& info)
    {
        GMUserMeInfoUI* panel = GMUserMeInfoUI::create(screen, info);
        EXPECT_NE(panel, nullptr);
        screen->addChild(panel, kZoderShadowExtend + 1);
        panel->show();
        harness.advance(0.3);
        return panel;
    }
    GMUserMeInfoUI* open() { return open(record()); }
    // Also clears the two conditions on exchanging, so the flag alone decides. Call it before
    // open(), because the layout is chosen as the panel is made.
    void cashShown(bool on)
    {
        GMCommon* common = GMCommon::getInstance();
        common->setEnableChangeRevedoz(on);
        common->mExchangeNeedsActivation = false;
        common->mExchangeGamesRequired = 0;
    }
};

TEST_F(Profile, LayoutByCashFeatureAndLoginMethod)
{
    // The security row needs the cash feature and a login type other than 1. The password button
    // belongs to type 0, and the quit button moves down from 144 to 100.74 when it is there. Type
    // 2 may not touch the avatar.
    struct Case
    {
        bool cash;
        int login;
        size_t tabs;
        bool security, password;
        float quitY;
        bool avatarTouch;
    };
    const Case cases[] = {
        {true, 0, 5, true, true, 100.74f, true},   {true, 1, 5, false, false, 144, true},
        {true, 2, 5, true, false, 144, false},     {false, 0, 2, false, true, 100.74f, true},
        {false, 1, 2, false, false, 144, true},    {false, 2, 2, false, false, 144, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cash) + " login " + std::to_string(c.login));
        cashShown(c.cash);
        GMCommon::getInstance()->mMe.mLoginType = c.login;
        GMUserMeInfoUI* panel = open();
        EXPECT_EQ(panel->getTabs().size(), c.tabs);
        EXPECT_EQ(panel->getMoney1Label() != nullptr, c.cash);
        EXPECT_EQ(panel->getRow("k9x_profile_info") != nullptr, c.cash);
        EXPECT_EQ(panel->getRow("k9x_profile_xacthuc") != nullptr, c.cash);
        EXPECT_EQ(panel->getRow("vostralodp") != nullptr, c.security);
        EXPECT_EQ(panel->getBtnChangePassword()->isVisible(), c.password);
        EXPECT_FLOAT_EQ(panel->getBtnQuit()->getPositionY(), c.quitY);
        EXPECT_EQ(panel->getAvatarButton()->isTouchEnabled(), c.avatarTouch);
        // Money 2 sits one row lower with the money-1 row above it.
        eng::Node* row2 = panel->getMoney2Label()->getParent();
        // Rows are 66 apart, counted down from 437: 239 with the cash feature, 305 without.
        EXPECT_FLOAT_EQ(row2->getPositionY(), c.cash ? 437 - 3 * 66 : 437 - 2 * 66);
        EXPECT_EQ(screen->hasGMEvent(CMD_MONEY_HISTORY), c.cash) << "the history handler only with the cash feature";
        panel->removeFromParent();
        // The handler sits on the screen and not on the panel. Left there, it would make the next
        // case without cash fail.
        screen->removeGMEvent(CMD_MONEY_HISTORY);
    }
}

TEST_F(Profile, TheHeaderBarsAvatarOpensItWithTheOwnRecord)
{
    loadSheet(kPathChat, kKeyChat);
    // The bar gets its profile panel through the registry, so the panel has to be registered
    // before the tap.
    GMUserMeInfoUI::registerInRegistry();
    GMHeaderBarLayer* bar = GMHeaderBarLayer::create(screen);
    ASSERT_TRUE(bar);
    bar->initUISelectGame();
    screen->addChild(bar);
    harness.advance(0.1);
    tap(bar->getAvatarButton());
    harness.advance(0.3);
    auto* panel = dynamic_cast<GMUserMeInfoUI*>(bar->getProfilePanel());
    ASSERT_TRUE(panel) << "the avatar opened no profile";
    EXPECT_TRUE(panel->isVisible());
    // The bar keeps the panel, but the panel hangs on the screen and not inside the bar.
    EXPECT_EQ(panel->getParent(), screen);
    EXPECT_EQ(panel->getNameLabel()->getString(), "Player One");
    EXPECT_EQ(panel->getMoney2Label()->getString(), "890");
    // The "coming soon" toast would mean that the bar had found no profile to open.
    EXPECT_NE(toastText(), text("func_comingsoon"));
    // The registration outlives the test unless it is cleared.
    GMRegistry::getInstance()->clear();
}

TEST_F(Profile, PhoneMasksAndTheCutName)
{
    // The same masks as on the card of the tables.
    const std::pair<const char*, const char*> phones[] = {{"0912", "0***"}, {"091", "091"}, {"", "******"}};
    for (const auto& [phone, shown] : phones) {
        GMUserMeInfoUI* panel = open(record(phone));
        EXPECT_EQ(panel->getPhoneLabel()->getString(), shown);
        panel->removeFromParent();
    }
    GMUserInfoData info = record();
    info.name = "Nguyễn Văn Thành12";  // 20 bytes, a three-byte letter across byte 15
    GMUserMeInfoUI* panel = open(info);
    EXPECT_LE(panel->getNameLabel()->getString().size(), 15u);
    // These twelve characters fill the 15 bytes exactly, as "ễ" takes three bytes and "ă" two. The
    // limit counts bytes, not letters.
    EXPECT_EQ(panel->getNameLabel()->getString(), "Nguyễn Văn T");
}

// Visits the history tab three times and the mission tab once. The first visit to each sends its
// request, and later visits use what is there.
TEST_F(Profile, EachTabAsksOnceAndTheMissionTabShowsFourColumns)
{
    connect();
    GMUserMeInfoUI* panel = open();
    GMTabUser3Vostral* history = panel->getTabs()[2];
    panel->onClickTab(history);
    panel->onClickTab(panel->getTabs()[0]);
    panel->onClickTab(history);
    panel->onClickTab(history);
    panel->onClickTab(panel->getTabs()[1]);
    ASSERT_TRUE(waitSent(CMD_MONEY_HISTORY));
    ASSERT_TRUE(waitSent(CMD_MISSION_TAB_STATE));
    // Time for a repeated request to show up before the counts are checked.
    harness.advance(0.3);
    // One message in all; its middle field is the own user id.
    EXPECT_EQ(sent(CMD_MONEY_HISTORY), std::vector<std::string>{fields({"1", "4242", "0"})});
    EXPECT_EQ(sent(CMD_MISSION_TAB_STATE).size(), 1u);
    // The page of the tab clicked last is the visible one, and the history page has been hidden
    // again.
    EXPECT_TRUE(panel->getPages()[1]->isVisible());
    EXPECT_FALSE(panel->getPages()[2]->isVisible());

    const std::string rows = fields({"GD1", "28/12", "Nạp thẻ", "Chi tiết dài", "50000", "1050000"});
    // The reply is a leading part, "0" here, then the rows behind a separator. The six fields form
    // a single row, and the leading part is not counted as one.
    deliver(CMD_MONEY_HISTORY, std::string("0") + SEPERATOR_DIFF_ARRAY + rows);
    EXPECT_EQ(panel->getHistory(0)->getList()->getRowCount(), 1u) << "the reply fills the first history";

    // Records of zones 5 and 4 both become rows: this tab does not limit itself to the current
    // zone as the lobby's table does.
    panel->setEventMissionTabData({{5, "Thắng 3 ván", 2, -1}, {4, "Ù", 3, 1}});
    ASSERT_EQ(panel->getMissionList()->getItems().size(), 2u);
    EXPECT_NE(harness.findByText("2 x Mức cược", panel->getMissionList()->getItems().at(0)), nullptr);
    EXPECT_NE(harness.findByText("Đã hoàn thành", panel->getMissionList()->getItems().at(1)), nullptr);
}

TEST_F(Profile, AvatarsMarkTheOwnBuiltInOneAndConfirmingSendsTheChoice)
{
    // Built-in avatars are numbered from 1 and marked by an index from 0, so "10" gives 9 and "3"
    // gives 2. Anything else, such as "0", "11" or a social id, falls to index 10.
    const std::pair<const char*, int> owns[] = {{"10", 9}, {"0", 10}, {"11", 10}, {"fb123456", 10}, {"3", 2}};
    for (const auto& [avatar, marked] : owns) {
        GMUserMeInfoUI* panel = open(record("", avatar));
        EXPECT_EQ(panel->getIDAvartarSelected(), marked) << avatar;
        panel->removeFromParent();
    }
    connect();
    std::string posted;
    // The event may come some frames after the confirmation, so the test waits for this flag.
    screen->addGMEvent(EVENT_UPDATE_MY_AVARTAR, [&](GMJsonMessage) { posted = "yes"; });
    GMUserMeInfoUI* panel = open(record("", "0"));
    panel->cbOpenTab2();
    EXPECT_TRUE(panel->getAvatarLayer()->isVisible());
    EXPECT_FALSE(panel->getTabPages()->isVisible());
    // Nothing was picked, so the choice is still index 10, which is sent as "0".
    panel->callBackYesAvatar();
    ASSERT_TRUE(waitSent(CMD_CHANGE_AVATAR));
    EXPECT_EQ(sent(CMD_CHANGE_AVATAR)[0], "0");
    ASSERT_TRUE(harness.runUntil([&] { return posted == "yes"; }));
    EXPECT_TRUE(panel->getTabPages()->isVisible());

    panel->cbOpenTab2();
    // Index 6 is avatar 7, and the own record must take the same number as the message.
    panel->cbSelectedAvartar(6);
    panel->callBackYesAvatar();
    ASSERT_TRUE(waitSent(CMD_CHANGE_AVATAR, 2));
    EXPECT_EQ(sent(CMD_CHANGE_AVATAR)[1], "7");
    EXPECT_EQ(GMCommon::getInstance()->mMe.mAvatar, "7");

    // Changed while the panel is already open: the login type is looked at when the avatar is
    // tapped, not just when the layout is made.
    GMCommon::getInstance()->mMe.mLoginType = 2;
    panel->cbOpenTab2();
    EXPECT_FALSE(panel->getAvatarLayer()->isVisible()) << "a social login keeps its picture";
}

// The security and avatar layers each cover the tab pages, and closing brings the pages back. The
// panel itself closes only when neither layer is open, which is the third call here.
TEST_F(Profile, TheCloseButtonStepsBackOneLayerAtATime)
{
    GMUserMeInfoUI* panel = open();
    panel->openLoginSecurity();
    EXPECT_TRUE(panel->getSecurityLayer()->isVisible());
    panel->forceCloseWithCallBack();
    EXPECT_FALSE(panel->getSecurityLayer()->isVisible());
    EXPECT_TRUE(panel->getTabPages()->isVisible());
    EXPECT_FALSE(panel->isClosing());
    panel->cbOpenTab2();
    panel->forceCloseWithCallBack();
    EXPECT_TRUE(panel->getTabPages()->isVisible());
    EXPECT_FALSE(panel->isClosing());
    panel->forceCloseWithCallBack();
    EXPECT_TRUE(panel->isClosing());
}

TEST_F(Profile, LogoutClosesTheMiniGamesMakesTheLoginScreenThenDropsBothConnectionsAndTheSocialLogin)
{
    connect();
    // Held here as well as by the plugin slot, so its login state can be read after the logout.
    auto facebook = std::make_shared<eng::plugins::FakeFacebookPlugin>();
    facebook->setLoggedIn(true);
    eng::plugins::FacebookPlugin::setInstance(facebook);
    SFSConnectionMiniGame::getInstance()->setIsLogin(true);
    // What had happened when the login screen was made.
    struct Seen
    {
        bool miniLoggedIn, mainUp, miniUp, social;
    };
    std::vector<Seen> made;
    // This factory refers to local variables of the test, so it must not outlive it.
    GMRegistry::getInstance()->setScreenFactory(GMRegistry::Screen::Login, [&]() -> GMBaseScene* {
        made.push_back({SFSConnectionMiniGame::getInstance()->getIsLogin(), SFSConnection::getInstance()->isConnected(),
                        SFSConnectionMiniGame::getInstance()->isConnected(), facebook->isLoggedIn()});
        return testsupport::PlainScreen::create();
    });
    GMUserMeInfoUI* panel = open();
    panel->onLogoutButton();
    // Made once and within the call itself. Stopping here on failure also keeps made[0] from being
    // read when the list is empty.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_FALSE(made[0].miniLoggedIn) << "the mini games are closed first";
    EXPECT_TRUE(made[0].mainUp && made[0].miniUp && made[0].social) << "the connections and the social login go after";
    // No frame has run since the call: both connections are dropped before it returns.
    EXPECT_FALSE(SFSConnection::getInstance()->isConnected());
    EXPECT_FALSE(SFSConnectionMiniGame::getInstance()->isConnected());
    EXPECT_FALSE(facebook->isLoggedIn());
    // The scene itself changes on a later frame.
    ASSERT_TRUE(harness.runUntil([&] { return harness.runningScene() != screen; }));
    // Drops the factory while the variables it refers to still exist.
    GMRegistry::getInstance()->clear();
    // Takes the fake out of the shared slot, so that later tests do not meet it.
    eng::plugins::FacebookPlugin::setInstance(nullptr);
}

TEST_F(Profile, ThePersonalInfoReplyFillsTheRecord)
{
    // Opened for its reply handler; the panel itself is not looked at.
    GMUserMeInfoUI* panel = open();
    (void)panel;
    // The order of the fields is fixed: full name, e-mail, birthday, identity card.
    deliver(CMD_UPDATE_PERSONAL_DATA, fields({"Tran B", "b@x.vn", "02/03/1991", "123456789"}));
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    EXPECT_EQ(me.mFullName, "Tran B");
    EXPECT_EQ(me.mEmail, "b@x.vn");
    EXPECT_EQ(me.mBirthday, "02/03/1991");
    EXPECT_EQ(me.mIdentityCard, "123456789");
    EXPECT_EQ(toastText(), text("k9x_update_info_ser_ok"));
    // The last argument marks the reply as failed, and then the text of the failure is shown.
    deliver(CMD_UPDATE_PERSONAL_DATA, "x", false);
    EXPECT_EQ(toastText(), text("k9x_update_info_ser_fail"));
}

TEST_F(Profile, LoginSecurityFollowsTheSwitchAndItsReplies)
{
    connect();
    // Set before opening, so the layer starts in the "on" state: green status text, and a button
    // that offers to switch it off.
    GMSupport::getInstance()->setSudungBaoMatDangNhap(true);
    GMUserMeInfoUI* panel = open();
    panel->openLoginSecurity();
    EXPECT_EQ(panel->getSecurityStatus()->getString(), cash("vostral_baomat_lb_trangthai02"));
    EXPECT_EQ(panel->getSecurityStatus()->getTextColor(), eng::Color4B(33, 236, 33, 255));
    EXPECT_EQ(panel->getSecurityAction()->getTitleText(), text("vostral_baomat_huydk"));
    // With no code typed there is just a toast. The first message found below is "123456", so the
    // empty attempt sent nothing.
    panel->onLoginSecuritySubmit();
    EXPECT_EQ(toastText(), text("k9x_update_info_err1"));
    panel->getSecurityCode()->setText("123456");
    panel->onLoginSecuritySubmit();
    // The switch is on, so submitting asks to turn it off.
    ASSERT_TRUE(waitSent(CMD_LOGIN_SECURITY_OFF));
    EXPECT_EQ(sent(CMD_LOGIN_SECURITY_OFF)[0], "123456");
    // The code leaves the box once it is sent, and it must not appear in the log either.
    EXPECT_EQ(panel->getSecurityCode()->getText(), "");
    EXPECT_FALSE(harness.logContains("123456"));

    // The reply, and not the click, changes the switch. The open layer follows at once with new
    // text, colour and button title.
    deliver(CMD_LOGIN_SECURITY_OFF, "ok");
    EXPECT_FALSE(GMSupport::getInstance()->getSudungBaoMatDangNhap());
    EXPECT_EQ(panel->getSecurityStatus()->getString(), cash("vostral_baomat_lb_trangthai01"));
    EXPECT_EQ(panel->getSecurityStatus()->getTextColor(), eng::Color4B::WHITE);
    EXPECT_EQ(panel->getSecurityAction()->getTitleText(), text("register"));
    // The refusal shows the server's own words and leaves the switch off.
    deliver(CMD_LOGIN_SECURITY_ON, "Sai mã", false);
    EXPECT_FALSE(GMSupport::getInstance()->getSudungBaoMatDangNhap()) << "a refusal changes nothing";
    EXPECT_EQ(toastText(), "Sai mã");
}

// Goes the whole way against the local server: a new account logs in on the main connection, asks
// for a code over HTTP and sends it back with the activation. Both the own record and the server's
// account must end up with the phone that received the code.
TEST_F(Profile, ActivationStoresTheNumberTheCodeWentTo)
{
    testsupport::LocalServerHarness h;
    ASSERT_TRUE(h.started());
    GMSupport::setKeySuffix(testsupport::LocalServerHarness::kKeySuffix);
    GMSupport::setOtpKey(testsupport::LocalServerHarness::kOtpKey);
    // No phone is set, so the account still has something to activate.
    localserver::AccountStore::Account fresh;
    fresh.username = "fresh01";
    fresh.displayName = "Fresh One";
    ASSERT_EQ(h.server().accounts().create(fresh, "fresh123"), localserver::AccountStore::CreateResult::Created);
    const double id = double(h.server().accounts().findByName("fresh01")->userId);
    const std::string token = h.tokenOf("fresh01", "fresh123");
    ASSERT_FALSE(token.empty());
    // The token login on the main connection; the screen's login handler fills the own record.
    ASSERT_TRUE(h.connectMain());
    GMCommon* common = GMCommon::getInstance();
    // Cleared so that the wait below ends only when the login reply has filled in the id.
    common->mMe.mUserID = 0;
    SFSConnection* main = SFSConnection::getInstance();
    main->sendGMMessage(h.mainTokenLogin("fresh01", token).getDataSender(main->getLabel()));
    ASSERT_TRUE(harness.runUntil([&] { return common->mMe.mUserID == id; }));
    const std::string savedHost = common->mHttpHost;
    const int savedPort = common->mHttpPort;
    common->mHttpHost = "http://127.0.0.1";
    // The code request goes over HTTP to this server, while the login and the activation use the
    // main connection.
    common->mHttpPort = h.server().httpPort();
    common->mMe.mUserID = id;
    common->mMe.mAccessToken = token;
    GMUserMeInfoUI* panel = open();
    panel->cbKHoatAccount();
    ASSERT_TRUE(panel->getActivationLayer()->isVisible());
    // Without a phone the button answers with a toast and stays usable.
    panel->onActivationCodeButton();
    EXPECT_EQ(toastText(), cash("khoat_user_desc1"));
    // Typed text is filtered down to digits: "&", "x" and "=" are dropped, so nothing typed here
    // can add a field to the request body.
    panel->getActivationPhoneBox()->insertText("09&x=1");
    EXPECT_EQ(panel->getActivationPhoneBox()->getText(), "091");
    panel->getActivationPhoneBox()->setText("0987654321");
    panel->onActivationCodeButton();
    // The button going off is the sign that the reply has arrived and was a success.
    ASSERT_TRUE(harness.runUntil([&] { return !panel->getActivationCodeButton()->isEnabled(); }));
    EXPECT_EQ(panel->getActivationCaption()->getString(), cash("revedoz_040") + "\n(59)");

    // The box is changed after the code went out: the number the code went to is stored.
    panel->getActivationPhoneBox()->setText("0900000000");
    std::string code;
    // Runs to the end without stopping, so the latest activation code is taken if there are
    // several.
    for (const auto& sentCode : h.server().sessions().outbox())
        if (sentCode.purpose == "activate") code = sentCode.code;
    ASSERT_FALSE(code.empty());
    panel->getActivationCodeBox()->setText(code);
    panel->onActivationOtpSubmit();
    // The server has to answer first; then the panel either closes or is hidden.
    ASSERT_TRUE(harness.runUntil([&] { return panel->isClosing() || !panel->isVisible(); }));
    EXPECT_EQ(GMCommon::getInstance()->mMe.mPhone, "0987654321");
    EXPECT_EQ(GMCommon::getInstance()->mMe.mActivated, 1);
    // The server agrees with the client: neither took the number typed later.
    EXPECT_EQ(h.server().accounts().findById(int64_t(id))->phone, "0987654321");

    // With the account activated, the same call just says so.
    panel->cbKHoatAccount();
    EXPECT_EQ(toastText(), cash("khoat_user_kichhoat_ok"));

    // With a phone bound, a login-security code is sent to it and its button stays off.
    panel->openLoginSecurity();
    // This request is sent for the security button, whose reaction has no countdown.
    panel->khoatGetOTP(panel->getSecuritySmsButton());
    ASSERT_TRUE(harness.runUntil([&] { return !panel->getSecuritySmsButton()->isEnabled(); }));
    // Longer than the countdown of the other button, so one running here would have switched it on
    // again.
    harness.advance(61);
    EXPECT_FALSE(panel->getSecuritySmsButton()->isEnabled());
    // The client lets go of the connection before the local server is destroyed at the end of the
    // test.
    SFSConnection::getInstance()->disconnectToServer();
    common->mHttpHost = savedHost;
    common->mHttpPort = savedPort;
}

}  // namespace
