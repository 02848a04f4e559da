// The Tien Len table against the local server over real TCP, as a player walks it: logged in,
// quick play into a table whose host is a scripted opponent, three scripted opponents sitting and
// ready, chat coming back, the settings refused to a player who is not the host, a scripted round
// from the deal through a cut to the results and the reset, and back to the lobby.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/tables/GMCardInGameTLMN.h"
#include "Classes/tables/GMChatToast.h"
#include "Classes/tables/GMSamCard.h"
#include "Classes/tables/GMTLUser.h"
#include "Classes/tables/GMTienLenScene.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMToast.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "support/DialogTestSupport.h"
#include "support/GameClient.h"
#include "support/LocalServerHarness.h"
#include "support/TableHarness.h"
#include "tools/localserver/TableReplies.h"
#include "tools/localserver/TienLenTables.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using localserver::TableReplies;
using localserver::TienLenTables;
using testsupport::GameClient;
using testsupport::LocalServerHarness;
using testsupport::requestOf;

class TienLenLoopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.started());
        tables = server.server().tables();
        ASSERT_TRUE(tables);
        const std::pair<const char*, const char*> sheets[] = {
            {kPathCards, kKeyCards}, {kPathPhom, kKeyPhom}, {kPathRes, kKeyRes},         {kPathChat, kKeyChat},
            {kPathSam, kKeySam},     {kPathBinh, kKeyBinh}, {kPathPoker, kKeyPoker}, {kPathSysDialog, kKeySysDialog}};
        for (const auto& [path, key] : sheets) ASSERT_TRUE(testsupport::loadSheet(harness, path, key)) << path;
        // The other account's token first: the main connection's login changes the client's keys.
        otherToken = server.tokenOf("newbie01", "newbie123");
        ASSERT_FALSE(otherToken.empty());
        ASSERT_TRUE(server.connectMain());
        me = server.loginMain("demo01", "demo123");
        ASSERT_GT(me, 0);
        GM_ME_Data& data = GMCommon::getInstance()->mMe;
        data.mUserID = me;
        data.mDisplayName = "demo01";
        data.mZoneID = GMTienLenScene::kZone;
        data.mMoneyType = 1;
        eng::UserDefault::getInstance()->setBoolForKey(kAutoReady, false);
        GMRegistry::getInstance()->setScreenFactory(GMRegistry::Screen::Lobby,
                                                    [] { return testsupport::PlainScreen::create(); });
        GMTienLenScene::registerInRegistry();
    }
    void TearDown() override
    {
        SFSConnection::getInstance()->disconnectToServer();
        harness.director()->reset();
    }

    bool play(const std::function<bool()>& condition, double realSeconds = 10)
    {
        return testsupport::playUntil(harness, condition, realSeconds);
    }
    GMTienLenScene* table() const { return dynamic_cast<GMTienLenScene*>(harness.runningScene()); }
    GMTLUser* seatOf(double id) const { return table()->findUserbyID(table()->getSeats(), id); }
    std::string toast() const
    {
        auto* t = dynamic_cast<GMToast*>(harness.findByName(GMBaseScene::kToastName));
        return t && t->getLabel() ? t->getLabel()->getString() : "";
    }
    bool pictureShown(const std::string& name) const
    {
        return table() && harness.findByName(name, table()->getEffectLayer()) != nullptr;
    }

    eng::TestHarness harness;
    LocalServerHarness server;
    TableReplies* tables = nullptr;
    double me = 0;
    std::string otherToken;
};

TEST_F(TienLenLoopback, QuickPlayOpponentsChatSettingsARoundWithACutAndBackToTheLobby)
{
    // Room 1's listed tables are all full once a scripted player fills the free seat of 5002;
    // another account then opens the next table, seats three scripted opponents and leaves, so
    // the first of them hosts it.
    ASSERT_GT(tables->seatOpponent(5002, "lap_day", 5000), 0);
    GameClient other;
    ASSERT_TRUE(other.connect(server.server().mainServer().getPort()));
    auto loggedIn = other.ask(LocalServerHarness::mainTokenLogin("newbie01", otherToken));
    ASSERT_TRUE(loggedIn) << "no reply";
    ASSERT_TRUE(loggedIn->getSuccess()) << loggedIn->readDataReceiver();
    {
        GMJsonMessage zone(CMD_ENTER_ZONE);
        zone.writeInt(5);
        zone.writeInt(1);
        zone.writeDouble(0);
        other.ask(zone);
    }
    GMJsonMessage create(CMD_ENTER_NEW_TABLE);
    create.writeInt(0);
    create.writeInt(0);
    create.writeDouble(100);
    create.writeInt(1);
    auto created = other.ask(create);
    ASSERT_TRUE(created && created->getSuccess());
    const double tableId = GMJsonMessageData(created->readDataReceiver()).readDouble();
    std::vector<double> opponents;
    for (const char* name : {"an_choi", "binh_minh", "cao_thu"}) opponents.push_back(tables->seatOpponent(tableId, name, 50000));
    ASSERT_TRUE(other.ask(requestOf(CMD_LEAVE_TABLE, {tableId})));

    // Quick play from the table scene, as the lobby does: the snapshot seats the player.
    harness.enterScene(GMTienLenScene::create());
    GMSendData::getInstance()->quickPlay(GMTienLenScene::kZone);
    ASSERT_TRUE(play([&] { return table() && table()->getUserMe(); })) << "no snapshot";
    ASSERT_TRUE(play([&] { return !table()->IsDisPlayingDialog(); })) << "the waiting box stays";
    EXPECT_EQ(table()->mMatchId, tableId);
    EXPECT_EQ(table()->mOwnerId, opponents[0]);
    EXPECT_EQ(table()->getUserMe()->getIndex(), 0);
    for (double id : opponents) EXPECT_TRUE(seatOf(id)) << id;
    auto* ready = table()->getBtnReady();
    ASSERT_TRUE(ready);
    EXPECT_TRUE(ready->isVisible());

    // The opponents who are not the host get ready; chat comes back to every seat it names.
    for (double id : {opponents[1], opponents[2]}) ASSERT_TRUE(tables->setOpponentReady(tableId, id));
    EXPECT_TRUE(play([&] { return seatOf(opponents[1])->getGMUserData().ready && seatOf(opponents[2])->getGMUserData().ready; }));
    auto bubbleAt = [&](GMTLUser* seat) {
        for (GMChatToast* bubble : harness.findAllByType<GMChatToast>(table()))
            if (bubble->getPosition() == seat->getPosition()) return true;
        return false;
    };
    GMSendData::getInstance()->chat(tableId, "xin chao");
    EXPECT_TRUE(play([&] { return bubbleAt(table()->getUserMe()); })) << "the own line comes back";
    ASSERT_TRUE(tables->opponentChat(tableId, opponents[2], "chao ban"));
    EXPECT_TRUE(play([&] { return bubbleAt(seatOf(opponents[2])); })) << "the opponent's line";

    // Ready: the scripted host starts the deal of the cut deck, in which the player leads.
    std::optional<TableReplies::Table> view = tables->table(tableId);
    ASSERT_TRUE(view);
    size_t mine = 0;
    for (size_t i = 0; i < view->seats.size(); ++i)
        if (view->seats[i].userId == me) mine = i;
    tables->setNextHands(tableId, TienLenTables::cutDeck(view->seats.size(), mine));
    testsupport::tapNode(harness, ready);
    ASSERT_TRUE(play([&] { return table()->getUserMe()->getGMUserData().ready; })) << "the ready did not come back";
    ASSERT_TRUE(play([&] { return table()->mIsPlaying; })) << "no deal";
    GMCardInGameTLMN* hand = table()->getCardHand();
    EXPECT_EQ(hand->getHandCards().size(), 3u);
    ASSERT_TRUE(play([&] { return table()->getCurrentTurnId() == me && table()->getBtnFire()->isVisible(); }));

    // The player leads the two of hearts; the next player cuts it with four fives.
    const double cutter = view->seats[(mine + 1) % view->seats.size()].userId;
    ASSERT_TRUE(play([&] { return hand->getMTouchEnabled(); }));
    hand->cardPressed(hand->getCardByID(41));
    ASSERT_EQ(hand->checkCardFire().size(), 1u);
    testsupport::tapNode(harness, table()->getBtnFire());
    ASSERT_TRUE(play([&] { return table()->getCurrentTurnId() == cutter; }));
    ASSERT_TRUE(play([&] { return pictureShown("sam_tuquy.png"); })) << "no cut";
    EXPECT_EQ(table()->getRoundGroups().back().size(), 4u);

    // The others pass; on the player's turn nothing beats four of a kind: pass.
    ASSERT_TRUE(play([&] { return table()->getCurrentTurnId() == me; }, 20));
    EXPECT_TRUE(table()->getCannotFight());
    EXPECT_TRUE(table()->getArrowBoLuot()->isVisible());
    testsupport::tapNode(harness, table()->getBtnBoLuot());

    // The cutter leads its last card and wins; the money shows and reaches the seats.
    ASSERT_TRUE(play([&] { return table()->getGameEnded(); }, 20)) << "no end of the game";
    EXPECT_TRUE(pictureShown("sam_win.png"));
    const double expected = 5000000 - 100 * 2 - 100 * TienLenTables::kCutBets;
    EXPECT_EQ(table()->getUserMe()->getGMUserData().money, expected);
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, expected);
    ASSERT_TRUE(play([&] { return !table()->getGameEnded(); }, 15)) << "no reset";
    EXPECT_TRUE(ready->isVisible()) << "ready for the next deal";

    // Only the host changes the settings: the server's refusal shows as a toast.
    table()->onSettingConfirmed(true, true, false, true);
    EXPECT_TRUE(play([&] { return toast() == TableReplies::kNotHost; }));

    // Back: the lobby, and the server takes the player off the table.
    harness.pressBack();
    ASSERT_TRUE(play([&] { return !table(); })) << "back did not leave the table";
    EXPECT_TRUE(play([&] { return tables->tableOf(me) == 0; }));
}

}  // namespace
