// The table's time-in-game count and jackpot against the local server over real TCP, at a Sam
// table of the player's own: the count's state asked on entry ("106"), a deal counted and
// committed at its end, a second deal that reaches the step and confirms it once ("107"), the
// zone's jackpot rising with every poll ("111") and a jackpot won pushed to the player ("112").
// The server's clock is a manual one moved with the game time, so the seconds the client counts
// never run ahead of those the server saw.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/tables/GMHukVangInGame2.h"
#include "Classes/tables/GMSamScene.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMToast.h"
#include "engine/base/Clock.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "support/DialogTestSupport.h"
#include "support/LocalServerHarness.h"
#include "support/TableHarness.h"
#include "tools/localserver/RoundDriver.h"
#include "tools/localserver/SamTables.h"
#include "tools/localserver/TableReplies.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

using localserver::RoundDriver;
using localserver::SamTables;
using localserver::TableReplies;
using testsupport::LocalServerHarness;

// Card index of a value (1 ace .. 13 king) and a suit (1 spades .. 4 hearts).
int card(int value, int suit) { return (suit - 1) * 13 + value; }

class TableExtrasLoopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock = std::make_shared<eng::ManualClock>();
        eng::Clock::setSource(clock);
        ASSERT_TRUE(server.started());
        tables = server.server().tables();
        ASSERT_TRUE(tables);
        const std::pair<const char*, const char*> sheets[] = {
            {kPathCards, kKeyCards}, {kPathPhom, kKeyPhom},   {kPathRes, kKeyRes},           {kPathChat, kKeyChat},
            {kPathSam, kKeySam},     {kPathBinh, kKeyBinh},   {kPathPoker, kKeyPoker},       {kPathSysDialog, kKeySysDialog},
            {kPathGameData, kKeyGameData}};
        for (const auto& [path, key] : sheets) ASSERT_TRUE(testsupport::loadSheet(harness, path, key)) << path;
        ASSERT_TRUE(server.connectMain());
        me = server.loginMain("demo01", "demo123");
        ASSERT_GT(me, 0);
        GMCommon* common = GMCommon::getInstance();
        GM_ME_Data& data = common->mMe;
        data.mUserID = me;
        data.mDisplayName = "demo01";
        data.mZoneID = SamTables::kZone;
        data.mMoneyType = 1;
        common->setEnableChangeRevedoz(true);
        // No Tai Xiu window opening by itself: its wait for the (absent) mini-game server would
        // cover the table and take a tap meant for it.
        common->mTaiXiuAuto = false;
        common->mZoneJackpot[SamTables::kZone] = true;
        eng::UserDefault::getInstance()->setBoolForKey(kAutoReady, false);
        GMRegistry::getInstance()->setScreenFactory(GMRegistry::Screen::Lobby,
                                                    [] { return testsupport::PlainScreen::create(); });
    }
    void TearDown() override
    {
        SFSConnection::getInstance()->disconnectToServer();
        harness.director()->reset();
        GMCommon::getInstance()->setEnableChangeRevedoz(false);
        GMCommon::getInstance()->mZoneJackpot.erase(SamTables::kZone);
        eng::Clock::setSource(nullptr);
    }

    GMSamScene* table() const { return dynamic_cast<GMSamScene*>(harness.runningScene()); }
    // Frames without game time until the condition holds (the loopback replies take real time).
    bool until(const std::function<bool()>& condition) { return harness.runUntil(condition, 15.0); }
    // Game time and the server's clock move together.
    void both(double seconds)
    {
        clock->advanceMillis(int64_t(seconds * 1000));
        harness.advance(seconds);
    }
    // The scripted opponent's move after its thought (the server's clock only).
    bool opponentMoves()
    {
        clock->advanceMillis(RoundDriver::kScriptedThinkMillis);
        return until([&] { return table()->getCurrentTurnId() == me; });
    }
    void playCard(int index)
    {
        GMSendData::getInstance()->danhBai(SamTables::kZone, tableId, std::to_string(index), false);
        ASSERT_TRUE(until([&] { return table()->getCurrentTurnId() == opponent || table()->getGameEnded(); }));
    }
    // The requests of a code the server received so far, as their field texts.
    std::vector<std::string> received(const std::string& code)
    {
        std::vector<std::string> out;
        for (const auto& packet : server.server().mainServer().received())
            if (packet.command == code) out.push_back(packet.fields);
        return out;
    }
    std::string toast() const
    {
        auto* t = dynamic_cast<GMToast*>(harness.findByName(GMBaseScene::kToastName));
        return t && t->getLabel() ? t->getLabel()->getString() : "";
    }
    // A deal of three cards each that the player leads, declined announcement and all.
    void deal()
    {
        tables->setNextHands(tableId, {{card(3, 1), card(7, 1), card(11, 1)}, {card(5, 1), card(9, 1), card(13, 1)}});
        ASSERT_TRUE(tables->setOpponentReady(tableId, opponent));
        auto* start = table()->getBtnReady();
        ASSERT_TRUE(until([&] { return start->isVisible() && start->getName() == GMBaseGameScene::kNameReadyStart; }));
        testsupport::tapNode(harness, start);
        ASSERT_TRUE(until([&] { return table()->mIsPlaying; })) << "no deal";
        both(GMSamScene::kSamDealSeconds + 0.1);
        ASSERT_TRUE(until([&] { return table()->getBtnHuySam()->isVisible(); })) << "no announcement";
        testsupport::tapNode(harness, table()->getBtnHuySam());
        ASSERT_TRUE(until([&] { return table()->getCurrentTurnId() == me; })) << "the announcement did not end";
    }
    std::string shownCount() const { return table()->getLbTimeInGame()->getString(); }
    static std::string clockText(int seconds)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
        return text;
    }

    std::shared_ptr<eng::ManualClock> clock;
    eng::TestHarness harness;
    LocalServerHarness server;
    TableReplies* tables = nullptr;
    double me = 0, tableId = 0, opponent = 0;
};

TEST_F(TableExtrasLoopback, DealsCountToAStepConfirmedOnceAndTheJackpotRisesAndPaysOut)
{
    harness.enterScene(GMSamScene::create());
    GMSendData::getInstance()->enterZone(SamTables::kZone, 0);
    GMSendData::getInstance()->enterNewTable(1, 0, 100, 0);
    // Before the deal the game time may run while the replies come (nothing counts yet).
    ASSERT_TRUE(testsupport::playUntil(harness, [&] { return table() && table()->getUserMe() && !table()->IsDisPlayingDialog(); }))
        << "no table";
    tableId = table()->mMatchId;
    ASSERT_TRUE(until([&] { return !received(CMD_COMMIT_TIME_IN_GAME).empty(); }));
    EXPECT_EQ(received(CMD_COMMIT_TIME_IN_GAME).front(), std::to_string(SamTables::kZone) + SEPERATOR_ELEMENT + "0")
        << "the count's state asked on entry";

    // The zone's jackpot shows and rises at the next poll, 6 s later.
    GMHukVangInGame2* badge = table()->getHukVang();
    ASSERT_TRUE(badge);
    ASSERT_TRUE(until([&] { return badge->isVisible() && badge->getValue() > 0; })) << "no jackpot";
    const double pot = badge->getValue();
    harness.advance(6.1);
    ASSERT_TRUE(until([&] { return badge->getValue() == pot + TableReplies::kPotRise; })) << "the jackpot did not rise";

    opponent = tables->seatOpponent(tableId, "an_choi", 50000);
    ASSERT_GT(opponent, 0);
    ASSERT_TRUE(until([&] { return table()->getNumberUser() == 2; }));

    // A deal of some ten seconds, committed at its end and accepted.
    deal();
    both(10);
    playCard(card(3, 1));
    ASSERT_TRUE(opponentMoves());
    playCard(card(7, 1));
    ASSERT_TRUE(opponentMoves());
    playCard(card(11, 1));
    ASSERT_TRUE(until([&] { return table()->getGameEnded(); })) << "no end of the game";
    ASSERT_TRUE(until([&] { return received(CMD_COMMIT_TIME_IN_GAME).size() == 2; })) << "no commit at the end";
    const std::string committed = received(CMD_COMMIT_TIME_IN_GAME).back();
    const int counted = std::stoi(committed.substr(committed.find(SEPERATOR_ELEMENT) + 1));
    EXPECT_GE(counted, 10);
    EXPECT_LE(counted, 12);
    harness.runUntil([] { return false; }, 0.3);
    EXPECT_NE(toast(), TableReplies::kTimeTooLong) << "the server refused the count";
    EXPECT_EQ(shownCount(), clockText(counted));
    harness.advance(GMShedTableScene::kResetDelay + 0.1);
    ASSERT_TRUE(until([&] { return !table()->getGameEnded(); })) << "no reset";
    EXPECT_EQ(shownCount(), clockText(counted)) << "no count between deals";

    // The next deal reaches the 30 s step: confirmed once, and the count stops there.
    deal();
    both(17);
    playCard(card(3, 1));
    ASSERT_TRUE(opponentMoves());
    both(6);
    ASSERT_TRUE(until([&] { return !received(CMD_CONFIRM_TIME_IN_GAME).empty(); })) << "no claim";
    EXPECT_EQ(received(CMD_CONFIRM_TIME_IN_GAME).size(), 1u);
    EXPECT_EQ(received(CMD_CONFIRM_TIME_IN_GAME).front().substr(0, 6),
              std::to_string(SamTables::kZone) + SEPERATOR_ELEMENT + "30" + SEPERATOR_ELEMENT);
    EXPECT_EQ(shownCount(), "00:30");
    both(3);
    EXPECT_EQ(shownCount(), "00:30");

    // A jackpot won: the toasts, and the balance asked again shows the win.
    ASSERT_TRUE(tables->pushJackpotWin(me, 50000));
    ASSERT_TRUE(until([&] { return !toast().empty(); })) << "no toast";
    const double balance = server.server().accounts().findById(int64_t(me))->money1;
    EXPECT_TRUE(until([&] { return GMCommon::getInstance()->mMe.mMoney1 == balance; })) << "the balance was not asked again";
}

}  // namespace
