// The lucky wheel's replies on the local mini-game server, over real TCP with the client's own
// mini-game connection logged in as the demo account: the information with its pictures served
// over HTTP, purchases against the first balance, spins that pay the scripted prizes into the
// account (or give a spin back), the refusals, the history and the pot push.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "engine/base/Clock.h"
#include "support/LocalServerHarness.h"
#include "support/MainThreadPump.h"
#include "tools/localserver/WheelReplies.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using localserver::WheelReplies;
using testsupport::LocalServerHarness;

// The separator constants are strings, while the split takes one character, so the first one is
// passed on.
std::vector<std::string> split(const std::string& text, const char* separator)
{
    return GMJsonMessageData::split(text, separator[0]);
}

// Logs the client's own mini-game connection in with a token and keeps the user id for requests
// and account checks. The connection and the response queue are singletons, so both have to be put
// back after each test.
class WheelRepliesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.started());
        // The queue outlives a test, and a message left in it could be mistaken for a reply here.
        GMExtensionResponse::getInstance()->clear();
        SFSConnectionMiniGame* mini = SFSConnectionMiniGame::getInstance();
        mini->connectToServer("localhost", h.server().miniServer().getPort());
        // The connection moves on through updateEvent, so it is called on each pass of the wait;
        // sleeping alone would not show the connection as made.
        ASSERT_TRUE(testsupport::pumpUntil([&] {
            mini->updateEvent();
            return mini->isConnected();
        }));
        const std::string token = h.tokenOf("demo01", "demo123");
        ASSERT_FALSE(token.empty());
        GMJsonMessage login(CMD_MINI_LOGIN_TOKEN);
        for (const char* text : {"demo01", token.c_str(), "1", "test-device-1"}) login.writeUTF(text);
        auto reply = ask(login, CMD_MINI_LOGIN_TOKEN);
        ASSERT_TRUE(reply && reply->getSuccess());
        userId = h.server().accounts().findByName("demo01")->userId;
    }
    void TearDown() override
    {
        // Disconnects first and clears afterwards, so that messages queued up to the disconnect
        // are removed as well.
        SFSConnectionMiniGame::getInstance()->disconnectToServer();
        GMExtensionResponse::getInstance()->clear();
    }
    // Sends the request and waits for a message of the code.
    std::optional<GMJsonMessage> ask(const GMJsonMessage& request, const std::string& code)
    {
        SFSConnectionMiniGame* mini = SFSConnectionMiniGame::getInstance();
        if (!request.getCMD().empty()) mini->sendGMMessage(request.getDataSender(mini->getLabel()));
        std::optional<GMJsonMessage> reply;
        testsupport::pumpUntil([&] {
            mini->updateEvent();
            GMJsonMessage message;
            while (GMExtensionResponse::getInstance()->takeNext(message))
                if (message.getCMD() == code) reply = message;
            return reply.has_value();
        });
        return reply;
    }
    // Writes the texts as they are, or converts each to a double first, which is how the user ids
    // in the spin and history requests are sent.
    GMJsonMessage request(const char* code, std::initializer_list<std::string> texts, bool asDouble = false)
    {
        GMJsonMessage m(code);
        for (const std::string& text : texts) asDouble ? m.writeDouble(std::stod(text)) : m.writeUTF(text);
        return m;
    }
    GMJsonMessage spin() { return request(CMD_WHEEL_SPIN, {std::to_string(userId)}, true); }
    GMJsonMessage buy(int spins)
    {
        GMJsonMessage m(CMD_WHEEL_SPIN_COUNT);
        m.writeInt(spins);
        return m;
    }
    // Returns a copy read from the store at that moment. A saved result therefore stays as it was
    // and can serve as the "before" value.
    localserver::AccountStore::Account account() { return *h.server().accounts().findById(userId); }

    LocalServerHarness h;
    int64_t userId = 0;
};

TEST_F(WheelRepliesTest, TheInformationNamesTwelvePrizesWhosePicturesAreServedAndFivePackages)
{
    // Subscribing to the game is what brings the wheel's information, so the reply is awaited
    // under a different code than the request. The same subscription lets the pot push arrive at
    // the end of the test.
    GMJsonMessage subscribe(CMD_MINI_SUBSCRIBE);
    subscribe.writeUTF(WheelReplies::kGame);
    subscribe.writeInt(0);
    auto info = ask(subscribe, CMD_WHEEL_INFO);
    ASSERT_TRUE(info && info->getSuccess());
    // The three parts are the head, the prizes and the packages. The records inside the last two
    // are split again with the inner separator.
    const std::vector<std::string> parts = split(info->readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    ASSERT_EQ(parts.size(), 3u);
    GMJsonMessageData head(parts[0]);
    EXPECT_EQ(head.readInt(), 0) << "no spins yet";
    head.readDouble();
    const double shownPot = head.readDouble();
    EXPECT_GE(shownPot, WheelReplies::kStartPot);
    const std::vector<std::string> prizes = split(parts[1], SEPERATOR_ARRAY);
    ASSERT_EQ(prizes.size(), 12u);
    for (const std::string& record : prizes) {
        GMJsonMessageData prize(record);
        prize.readInt();
        prize.readUTF();
        const std::string url = prize.readUTF();
        // Stops the test if the address does not begin with this server's, because the next line
        // cuts that beginning off to get a path for the harness.
        ASSERT_EQ(url.rfind(h.baseUrl() + WheelReplies::kPicturePath, 0), 0u) << url;
        const LocalServerHarness::Reply picture = h.get(url.substr(h.baseUrl().size()));
        EXPECT_EQ(picture.status, 200) << url;
        // A PNG file starts with one non-text byte followed by these three letters, so the check
        // looks at the content and not just the status.
        EXPECT_EQ(picture.body.substr(1, 3), "PNG") << url;
    }
    EXPECT_EQ(h.get("/wheel/vqmm_prize_13.png").status, 404);
    EXPECT_EQ(h.get("/pictures/banner1.png").status, 200) << "the banners are served as before";
    EXPECT_EQ(split(parts[2], SEPERATOR_ARRAY).size(), 5u);

    // The pot grows and is pushed to the subscriber when due.
    h.server().miniGames().wheel().advance(eng::Clock::wallMillis() + WheelReplies::kPotSeconds * 2000);
    auto pot = ask(GMJsonMessage(), CMD_WHEEL_POT_UPDATE);
    ASSERT_TRUE(pot);
    // Strictly more than the pot shown at the subscription, so pushing the old value again would
    // fail.
    EXPECT_GT(GMJsonMessageData(pot->readDataReceiver()).readDouble(), shownPot);
}

TEST_F(WheelRepliesTest, PurchasesChargeTheFirstBalanceAndSpinsPayTheScriptedPrizes)
{
    // Nothing has been bought yet, so the spin must be refused with the matching text. The
    // purchase of 7 fails next because there is no package of that size.
    auto refused = ask(spin(), CMD_WHEEL_SPIN);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->getSuccess());
    EXPECT_EQ(GMJsonMessageData(refused->readDataReceiver()).readUTF(), WheelReplies::kNoSpins);
    auto unknown = ask(buy(7), CMD_WHEEL_SPIN_COUNT);
    ASSERT_TRUE(unknown);
    EXPECT_FALSE(unknown->getSuccess());

    // Taken before the purchase, so the cost of 45000 for five spins can be measured. It has to
    // come off the first balance alone, in the reply as well as in the store.
    const auto before = account();
    auto bought = ask(buy(5), CMD_WHEEL_SPIN_COUNT);
    ASSERT_TRUE(bought && bought->getSuccess());
    GMJsonMessageData fields(bought->readDataReceiver());
    EXPECT_EQ(fields.readInt(), 5);
    EXPECT_EQ(fields.readDouble(), before.money1 - 45000);
    EXPECT_EQ(fields.readDouble(), before.money2);
    EXPECT_EQ(account().money1, before.money1 - 45000);

    // The cycle's first prizes: 20.000 (money 1), an extra spin, 1.000, 100.000, 10.000 Xu (money 2).
    struct Step
    {
        int spinsLeft;
        int prizeId;
        double money1;
        double money2;
    } steps[] = {{4, 5, 20000, 0}, {4, 4, 0, 0}, {3, 1, 1000, 0}, {2, 8, 100000, 0}, {1, 3, 0, 10000}};
    // Starts from the balances after the purchase and is carried along, so each spin is checked
    // against the sum of the prizes so far. After five spins that is 121000 more on the first
    // balance and 10000 on the second.
    double money1 = account().money1, money2 = account().money2;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.prizeId);
        auto reply = ask(spin(), CMD_WHEEL_SPIN);
        ASSERT_TRUE(reply && reply->getSuccess());
        GMJsonMessageData spun(reply->readDataReceiver());
        EXPECT_EQ(spun.readInt(), step.spinsLeft);
        EXPECT_EQ(spun.readInt(), step.prizeId);
        money1 += step.money1;
        money2 += step.money2;
        EXPECT_EQ(account().money1, money1);
        EXPECT_EQ(account().money2, money2);
    }

    auto history = ask(request(CMD_WHEEL_HISTORY, {std::to_string(userId)}, true), CMD_WHEEL_HISTORY);
    ASSERT_TRUE(history && history->getSuccess());
    const std::vector<std::string> rows = split(history->readDataReceiver(), SEPERATOR_ARRAY);
    // One row for each spin, including the one that paid no money, and none for the purchase.
    ASSERT_EQ(rows.size(), 5u);
    // The newest row comes first, so it belongs to the fifth spin with its 10000 on the second
    // balance.
    GMJsonMessageData newest(rows[0]);
    newest.readUTF();
    EXPECT_EQ(newest.readUTF(), "Trúng 10.000 Xu");
    EXPECT_EQ(newest.readDouble(), 10000);
    newest.readUTF();
    newest.readDouble();
    newest.readDouble();
    EXPECT_EQ(newest.readDouble(), money2) << "the balance the prize went to";
    EXPECT_FALSE(newest.readUTF().empty());

    // Someone else's id is not this player's.
    auto other = ask(request(CMD_WHEEL_SPIN, {std::to_string(userId + 1)}, true), CMD_WHEEL_SPIN);
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->getSuccess());
}

}  // namespace
