// The Tai Xiu window against the local mini-game server over real TCP, on the test clock: the
// launcher logs in and opens it, the server's sessions drive its clock and pots from one session
// to the next, and with the updates switched off the watchdog drops the connection, the launcher
// reconnects and the window subscribes again.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/minigames/Baucua.h"
#include "Classes/minigames/GMMiniChat.h"
#include "Classes/minigames/Poker.h"
#include "Classes/minigames/PopupHistoryBaucua.h"
#include "Classes/ui/GMCheckBoxFrame.h"
#include "Classes/minigames/TaiXiu.h"
#include "Classes/minigames/TaiXiuPopupHistory.h"
#include "Classes/minigames/TaiXiuPopupRank.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RecyclingListView.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/screens/GMMenuMiniLayer.h"
#include "Classes/ui/GMButtonFrame.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "support/LauncherTestScreen.h"
#include "support/LocalServerHarness.h"
#include "support/LoopbackTicks.h"
#include "tools/localserver/MiniGameReplies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using testsupport::LocalServerHarness;

// A command nothing else sends: what the client sent before it has arrived once it has.
constexpr char kMarker[] = "999001";

class TaiXiuLoopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.started());
        localserver::MiniGameReplies::Settings rounds;
        rounds.bettingSeconds = 10;
        rounds.closedSeconds = 2;
        rounds.waitingSeconds = 4;
        rounds.bauCuaBettingSeconds = 8;
        rounds.bauCuaWaitingSeconds = 4;
        h.server().miniGames().setSettings(rounds);
        GMCommon* common = GMCommon::getInstance();
        common->loadTextTables();
        common->setEnableChangeRevedoz(true);
        common->mTaiXiuOnTop = false;
        common->mTaiXiuAuto = false;
        GMSupport::setKeySuffix(LocalServerHarness::kKeySuffix);
        GMSupport::setOtpKey(LocalServerHarness::kOtpKey);
        GMSupport::setReceiptKey(LocalServerHarness::kReceiptKey);
        auto reply = h.post("login", h.freshKey(), LocalServerHarness::loginBody("demo01", "demo123"));
        auto login = LocalServerHarness::parse(reply.decoded);
        ASSERT_TRUE(login.IsObject() && login.HasMember("token") && login["token"].IsString()) << reply.decoded;
        common->mMe.mUserName = "demo01";
        common->mMe.mUserID = double(h.server().accounts().findByName("demo01")->userId);
        common->mMe.mAccessToken = login["token"].GetString();
        common->mServerMiniHost = "127.0.0.1";
        common->mServerMiniPort = h.server().miniServer().getPort();
        GMExtensionResponse::getInstance()->clear();
        TaiXiu::registerInRegistry();
        Baucua::registerInRegistry();
        Poker::registerInRegistry();
        MiniGameManager::getInstance()->setNeedSubscribeTaiXiu(true);
    }
    void TearDown() override
    {
        MiniGameManager::getInstance()->ClearAllMini();
        SFSConnectionMiniGame::getInstance()->disconnectToServer();
        SFSConnection::getInstance()->disconnectToServer();
        GMRegistry::getInstance()->clear();
        GMCommon::getInstance()->setEnableChangeRevedoz(false);
        GMCommon::getInstance()->mTaiXiuOnTop = true;
        GMExtensionResponse::getInstance()->clear();
    }
    // Game time in frames, pausing a little in real time so that the server's messages come in;
    // once the game time is spent, a last wait in real time (the clock standing) for a reply of
    // the server that a loaded machine has not delivered yet.
    bool playUntil(const std::function<bool()>& condition, double gameSeconds)
    {
        for (int frame = 0; frame < int(gameSeconds * 60); ++frame) {
            if (condition()) return true;
            harness.advance(eng::TestHarness::kFrameSeconds);
            testsupport::tickServers();
            harness.runUntil([] { return false; }, 0.002);
        }
        return harness.runUntil(condition);
    }
    // A launcher screen entered, the window opened from it and shown (null when it does not show).
    template <class Window>
    Window* openWindow(void (GMMenuMiniLayer::*opener)(), const char* name)
    {
        testsupport::LauncherTestScreen* screen = testsupport::LauncherTestScreen::create();
        harness.enterScene(screen);
        (screen->getGMMenuMiniLayer()->*opener)();
        Window* w = nullptr;
        harness.runUntil([&] {
            w = dynamic_cast<Window*>(screen->getChildByName(name));
            return w && w->isVisible();
        }, 10.0);
        return w && w->isVisible() ? w : nullptr;
    }
    // How many requests of `code` the mini-game server received from its `from`th on.
    size_t receivedSince(const char* code, size_t from)
    {
        const auto packets = h.server().miniServer().received();
        return size_t(std::count_if(packets.begin() + std::ptrdiff_t(std::min(from, packets.size())), packets.end(),
                                    [code](const auto& p) { return p.command == code; }));
    }
    // Closes the player's mini-game connection from the server, the clock held, and waits for the
    // way back the client takes by itself: one token login, the window's subscription and its
    // handling of the answer (`answered`, a line it logs).
    // Returns the count of requests the server had received before the drop.
    size_t dropAndReturn(const char* answered)
    {
        const size_t sent = h.server().miniServer().received().size();
        harness.clearLog();
        h.server().miniServer().closeSessions();
        const bool back = harness.runUntil([&] {
            return receivedSince(CMD_MINI_LOGIN_TOKEN, sent) >= 1 && receivedSince(CMD_MINI_SUBSCRIBE, sent) >= 1 &&
                   harness.logContains(answered);
        });
        EXPECT_TRUE(back) << "not back after the drop";
        EXPECT_TRUE(harness.logContains("GMMenuMiniLayer::onGMEventConnectionLost"));
        EXPECT_EQ(receivedSince(CMD_MINI_LOGIN_TOKEN, sent), 1u);
        return sent;
    }
    // GC_MINI_DROPS: how many drops the drop tests make (one by default).
    static int drops()
    {
        const char* asked = std::getenv("GC_MINI_DROPS");
        return std::max(1, asked ? std::atoi(asked) : 1);
    }
    double heldMoney() { return h.server().accounts().findByName("demo01")->money1; }

    void playFor(double gameSeconds)
    {
        for (int frame = 0; frame < int(gameSeconds * 60); ++frame) {
            harness.advance(eng::TestHarness::kFrameSeconds);
            testsupport::tickServers();
            harness.runUntil([] { return false; }, 0.002);
        }
    }

    eng::TestHarness harness;
    LocalServerHarness h;
};

TEST_F(TaiXiuLoopback, SessionsDriveTheWindowAndTheWatchdogReconnects)
{
    testsupport::LauncherTestScreen* screen = testsupport::LauncherTestScreen::create();
    harness.enterScene(screen);
    screen->getGMMenuMiniLayer()->cbTaiXiu();
    TaiXiu* w = nullptr;
    ASSERT_TRUE(harness.runUntil([&] {
        w = dynamic_cast<TaiXiu*>(screen->getChildByName(kNameMiniTaiXiu));
        return w && w->isVisible();
    }, 10.0));
    EXPECT_FALSE(screen->IsShowDialogWaitingMiniGame());
    // The history brings the scripted players' lines; a typed line comes back from the server.
    ASSERT_TRUE(harness.runUntil([&] { return w->getChat()->lineCount() >= 1; }));
    w->getChat()->getEditBox()->setText("Xin chào DKM");
    w->getChat()->onSend();
    ASSERT_TRUE(harness.runUntil([&] { return w->getChat()->lineLabel(0)->getString() == "Demo :  xin chào ***"; }))
        << w->getChat()->lineLabel(0)->getString();
    const double first = w->getCurrentSession();
    EXPECT_EQ(first, h.server().miniGames().taiXiuSession(0));

    // Betting: the pots grow and the clock follows the server within a second.
    ASSERT_TRUE(playUntil([&] { return w->getPotLabel(true)->getString() != "0" || w->getPotLabel(false)->getString() != "0"; }, 12));
    EXPECT_NEAR(w->getCountdown(), w->getServerSeconds(), 1);
    // A bet of 10.000 on Tai: the server takes it from the account and answers the new balance;
    // a win pays twice the stake with "2120", which the launcher hands to the window.
    const double balance = h.server().accounts().findByName("demo01")->money1;
    w->showBgKey(w->getSideButton(true));
    w->getKeypad()->applyKey(10000, true);
    w->cbBtnOK();
    ASSERT_TRUE(harness.runUntil([&] { return w->getOwnBetLabel(true)->getString() == "10.000"; }));
    EXPECT_EQ(h.server().accounts().findByName("demo01")->money1, balance - 10000);
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, balance - 10000);
    EXPECT_FALSE(w->getSideButton(false)->isEnabled());
    // The result, the pause with its waiting time, then the next session.
    ASSERT_TRUE(playUntil([&] { return w->getWaitLabel()->isVisible(); }, 14));
    ASSERT_TRUE(playUntil([&] { return w->getCurrentSession() == first + 1; }, 10));
    EXPECT_EQ(w->getSessionLabel()->getString(), TaiXiu::sessionText(first + 1));
    EXPECT_EQ(h.server().miniGames().taiXiuHistorySize(0), 1u);
    const bool won = w->getHistory().totals().back() >= 11;
    EXPECT_EQ(h.server().accounts().findByName("demo01")->money1, balance - 10000 + (won ? 20000 : 0));
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, balance - 10000 + (won ? 20000 : 0));
    EXPECT_FALSE(harness.logContains("GMMenuMiniLayer::onGMEventConnectionLost"));

    // The popups get their rows from the server: the bet just played, the scripted ranking; then
    // 200 rows when asked, and nothing from a refusal.
    w->openPopupOfButton(2);
    auto* history = dynamic_cast<TaiXiuPopupHistory*>(screen->getChildByName(TaiXiuPopupHistory::kName));
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(harness.runUntil([&] { return history->recyclingListOf(true)->getRowCount() == 1; }));
    EXPECT_EQ(history->recyclingListOf(false)->getRowCount(), 0u);
    w->openPopupOfButton(3);
    auto* rank = dynamic_cast<TaiXiuPopupRank*>(screen->getChildByName(TaiXiuPopupRank::kName));
    ASSERT_NE(rank, nullptr);
    ASSERT_TRUE(harness.runUntil([&] { return rank->recyclingListOf(false)->getRowCount() == 10; }));
    rank->Close();
    history->Close();
    auto popups = h.server().miniGames().settings();
    popups.popupRows = 200;
    h.server().miniGames().setSettings(popups);
    w->openPopupOfButton(2);
    history = dynamic_cast<TaiXiuPopupHistory*>(screen->getChildByName(TaiXiuPopupHistory::kName));
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(harness.runUntil([&] { return history->recyclingListOf(false)->getRowCount() == 200; }));
    history->Close();
    popups.popupReply = localserver::MiniGameReplies::PopupReply::Refused;
    h.server().miniGames().setSettings(popups);
    w->openPopupOfButton(2);
    history = dynamic_cast<TaiXiuPopupHistory*>(screen->getChildByName(TaiXiuPopupHistory::kName));
    ASSERT_NE(history, nullptr);
    playFor(0.5);
    EXPECT_EQ(history->recyclingListOf(true)->getRowCount(), 0u);
    history->Close();
    popups.popupReply = localserver::MiniGameReplies::PopupReply::Normal;
    popups.popupRows = 0;
    h.server().miniGames().setSettings(popups);

    // No more updates: the watchdog fires, the launcher reconnects and logs in, the window
    // subscribes again and the next information restarts its clock.
    auto rounds = h.server().miniGames().settings();
    rounds.sendUpdates = false;
    h.server().miniGames().setSettings(rounds);
    ASSERT_TRUE(playUntil([&] { return harness.logContains("GMMenuMiniLayer::onGMEventConnectionLost"); }, 12));
    rounds.sendUpdates = true;
    h.server().miniGames().setSettings(rounds);
    ASSERT_TRUE(playUntil([&] { return SFSConnectionMiniGame::getInstance()->getIsLogin(); }, 10));
    ASSERT_TRUE(playUntil([&] { return !MiniGameManager::getInstance()->getNeedSubscribeTaiXiu(); }, 5));
    const int before = w->getCountdown();
    ASSERT_TRUE(playUntil([&] { return w->getCountdown() != before; }, 20));
    EXPECT_EQ(screen->getChildByName(kNameMiniTaiXiu), w);
}

// Drops of the mini-game connection mid-round with a bet standing, the clock held while the
// client finds its way back: the launcher logs in again by itself, the window subscribes again and
// is back in the same session with the bet shown, and once the round is settled (won and lost in
// turn) the window, the player's record and the server's account hold the same balance.
TEST_F(TaiXiuLoopback, DropsMidRoundComeBackInTheRoundWithTheServersBalance)
{
    GMCommon* common = GMCommon::getInstance();
    common->mTaiXiuOnTop = true;  // as players have it: a shown window subscribes again only after a loss
    TaiXiu* w = openWindow<TaiXiu>(&GMMenuMiniLayer::cbTaiXiu, kNameMiniTaiXiu);
    ASSERT_TRUE(w);
    const int drops = this->drops();
    int survived = 0;
    for (int drop = 0; drop < drops; ++drop) {
        SCOPED_TRACE("drop " + std::to_string(drop + 1));
        const bool win = drop % 2 == 0;
        auto rounds = h.server().miniGames().settings();
        for (int& die : rounds.taiXiuDice) die = win ? 6 : 1;
        h.server().miniGames().setSettings(rounds);
        // A session with time to bet and no bet of the player's yet.
        ASSERT_TRUE(playUntil([&] {
            return w->getSideButton(true)->isEnabled() && w->getCountdown() >= 5 && w->getOwnBetLabel(true)->getString() == "0";
        }, 30)) << "no session open for bets";
        const double before = heldMoney();
        w->showBgKey(w->getSideButton(true));
        w->getKeypad()->applyKey(10000, true);
        w->cbBtnOK();
        ASSERT_TRUE(harness.runUntil([&] { return w->getOwnBetLabel(true)->getString() == "10.000"; })) << "the bet came not back";
        ASSERT_EQ(heldMoney(), before - 10000);
        const double session = w->getCurrentSession();

        const size_t sent = dropAndReturn("ResponseTaiXuINfo");
        if (HasFailure()) break;
        EXPECT_EQ(w->getCurrentSession(), session) << "not back in the round";
        EXPECT_EQ(h.server().miniGames().taiXiuSession(0), session);
        EXPECT_EQ(w->getOwnBetLabel(true)->getString(), "10.000") << "the standing bet is not shown";
        EXPECT_EQ(common->mMe.mMoney1, heldMoney());

        // The round ends: the prize of a win reaches the player on his new connection.
        ASSERT_TRUE(playUntil([&] { return w->getCurrentSession() != session; }, 30)) << "no next session";
        const double settled = before - 10000 + (win ? 20000 : 0);
        EXPECT_TRUE(playUntil([&] { return common->mMe.mMoney1 == heldMoney() && w->getShownBalance() == heldMoney(); }, 10))
            << "the window shows " << w->getShownBalance() << ", the record " << common->mMe.mMoney1 << ", the server "
            << heldMoney();
        EXPECT_EQ(heldMoney(), settled);
        EXPECT_EQ(w->getBalanceLabel()->getString(), GMCommon::addDot(heldMoney()));
        EXPECT_EQ(receivedSince(CMD_MINI_LOGIN_TOKEN, sent), 1u) << "the connection dropped again by itself";
        if (HasFailure()) break;
        ++survived;
    }
    std::fprintf(stderr, "Tai Xiu: %d of %d drops mid-round survived with equal balances\n", survived, drops);
}

TEST_F(TaiXiuLoopback, BauCuaRoundsTakeAStakeAndShowTheResult)
{
    testsupport::LauncherTestScreen* screen = testsupport::LauncherTestScreen::create();
    harness.enterScene(screen);
    screen->getGMMenuMiniLayer()->cbBauCua();
    Baucua* w = nullptr;
    ASSERT_TRUE(harness.runUntil([&] {
        w = dynamic_cast<Baucua*>(screen->getChildByName(kNameMiniBauCua));
        return w && w->isVisible();
    }, 10.0));
    EXPECT_GE(w->getDiceHistory().size(), 60u);
    EXPECT_EQ(w->getHistoryList()->getItems().size(), 20u);
    ASSERT_TRUE(playUntil([&] { return w->isBetting() && w->getCountDown() > 6; }, 14));
    const double balance = h.server().accounts().findByName("demo01")->money1;
    w->tapSymbol(2);
    w->tapSymbol(2);
    w->xacNhan();
    // The clock held: the reply is waited for in real time, so the round stays where it is.
    ASSERT_TRUE(harness.runUntil([&] { return w->getConfirmButton()->getOpacity() == 255; }));
    EXPECT_EQ(h.server().accounts().findByName("demo01")->money1, balance - 2000);
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, balance - 2000);
    const size_t before = w->getDiceHistory().size();
    ASSERT_TRUE(playUntil([&] { return w->getDiceHistory().size() != before || before == 150; }, 14));
    EXPECT_TRUE(w->getDie(0)->isVisible());
    // The round's stake comes back in the history popup.
    w->openPopupOfButton(2);
    auto* history = dynamic_cast<PopupHistoryBaucua*>(screen->getChildByName(PopupHistoryBaucua::kName));
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(harness.runUntil([&] { return history->recyclingListOf(true)->getRowCount() == 1; }));
}

// Bau Cua the same way: a stake on every symbol (so that every round pays a prize) stands through
// the drop, shows again, and the prize comes to the new connection.
TEST_F(TaiXiuLoopback, BauCuaDropsMidRoundComeBackWithTheStakesAndTheServersBalance)
{
    GMCommon* common = GMCommon::getInstance();
    // A pause long enough for the reveal (about 3 s), at whose end the window asks the main server
    // for the balance of a round that paid; a shorter one would clear the prize before that.
    auto rounds = h.server().miniGames().settings();
    rounds.bauCuaWaitingSeconds = 8;
    h.server().miniGames().setSettings(rounds);
    ASSERT_TRUE(h.connectMain());
    ASSERT_GT(h.loginMain("demo01", "demo123"), 0);
    Baucua* w = openWindow<Baucua>(&GMMenuMiniLayer::cbBauCua, kNameMiniBauCua);
    ASSERT_TRUE(w);
    const int drops = this->drops();
    int survived = 0;
    for (int drop = 0; drop < drops; ++drop) {
        SCOPED_TRACE("drop " + std::to_string(drop + 1));
        const double previous = w->getSession();
        ASSERT_TRUE(playUntil([&] { return w->isBetting() && w->getCountDown() > 5 && (drop == 0 || w->getSession() != previous); }, 30))
            << "no round open for stakes";
        const double before = heldMoney();
        for (int symbol = 1; symbol <= 6; ++symbol) w->tapSymbol(symbol);
        w->xacNhan();
        ASSERT_TRUE(harness.runUntil([&] { return heldMoney() == before - 6000 && w->getConfirmButton()->getOpacity() == 255; }))
            << "the stakes came not back";
        const double round = w->getSession();

        const size_t sent = dropAndReturn("isUpdateTime");
        if (HasFailure()) break;
        EXPECT_EQ(w->getSession(), round) << "not back in the round";
        for (int symbol = 1; symbol <= 6; ++symbol) EXPECT_EQ(w->shownStake(symbol), 1000) << "symbol " << symbol;
        EXPECT_EQ(common->mMe.mMoney1, heldMoney());

        ASSERT_TRUE(playUntil([&] { return w->getSession() != round; }, 30)) << "no next round";
        EXPECT_GT(heldMoney(), before - 6000) << "no prize paid";
        EXPECT_TRUE(playUntil([&] { return common->mMe.mMoney1 == heldMoney() && w->getMoneyLabel()->getString() == GMCommon::addDot(heldMoney()); }, 10))
            << "the window shows " << w->getMoneyLabel()->getString() << ", the record " << common->mMe.mMoney1
            << ", the server " << heldMoney();
        EXPECT_EQ(receivedSince(CMD_MINI_LOGIN_TOKEN, sent), 1u) << "the connection dropped again by itself";
        if (HasFailure()) break;
        ++survived;
    }
    std::fprintf(stderr, "Bau Cua: %d of %d drops mid-round survived with equal balances\n", survived, drops);
}

TEST_F(TaiXiuLoopback, TwoHundredSuperFastAutomaticSpinsEndWithTheServersBalance)
{
    testsupport::LauncherTestScreen* screen = testsupport::LauncherTestScreen::create();
    harness.enterScene(screen);
    screen->getGMMenuMiniLayer()->cbMiniPoker();
    Poker* w = nullptr;
    ASSERT_TRUE(harness.runUntil([&] {
        w = dynamic_cast<Poker*>(screen->getChildByName(kNameMiniPoker));
        return w && w->isVisible();
    }, 10.0));
    w->FunAutoRotate();
    ASSERT_TRUE(w->isAuto());
    w->getFastCheckBox()->setSelected(true);
    auto spins = [&] {
        size_t n = 0;
        for (const auto& packet : h.server().miniServer().received()) n += packet.command == "2400";
        return n;
    };
    // A spin is sent, its reply awaited, then the reels turn and the next step falls due. While
    // the reply is on its way nothing of the window is due, so the clock stands until it comes;
    // otherwise game time runs with no pause, as the reels need nothing from the server, in
    // frames of the super-fast mode's shortest interval (the delay between two columns).
    const int stepMillis = int(std::lround(1000 * Poker::kColumnDelay / Poker::kFastFactor));
    const auto awaitingReply = [&] {
        return w->isAuto() && !w->isSpinning() && w->pendingResults() == 0 &&
               w->getActionByTag(Poker::kTagNextStep) == nullptr;
    };
    for (int ms = 0; spins() < 200 && ms < 600 * 1000; ms += stepMillis) {
        if (awaitingReply()) {
            ASSERT_TRUE(harness.runUntil([&] { return !awaitingReply(); })) << "no reply to spin " << spins();
        }
        harness.runFrameOf(stepMillis);
        testsupport::tickServers();
    }
    ASSERT_GE(spins(), 200u);
    w->FunAutoRotate();
    EXPECT_FALSE(w->isAuto());
    // Every spin sent so far has reached the server once a marker sent now has (one connection
    // keeps its order); after that nothing more is sent.
    SFSConnectionMiniGame* mini = SFSConnectionMiniGame::getInstance();
    mini->sendGMMessage(GMJsonMessage(kMarker).getDataSender(mini->getLabel()));
    ASSERT_TRUE(harness.runUntil([&] {
        const auto packets = h.server().miniServer().received();
        return std::any_of(packets.begin(), packets.end(), [](const auto& p) { return p.command == kMarker; });
    }));
    const size_t sent = spins();
    ASSERT_TRUE(playUntil([&] { return !w->isSpinning() && w->pendingResults() == 0; }, 20));
    playFor(5.0);  // the last announcement (1.2 s) and its effect (2.75 s) run out
    EXPECT_EQ(w->getBody()->getChildByName(Poker::kNameBanner), nullptr);
    EXPECT_EQ(w->getBody()->getChildByName(Poker::kNameAmount), nullptr);
    EXPECT_EQ(spins(), sent) << "a step after the mode went off spun";
    const double held = h.server().accounts().findByName("demo01")->money1;
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, held);
    EXPECT_EQ(w->getShownMoney(), held);
}

}  // namespace
