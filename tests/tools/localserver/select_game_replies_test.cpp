// Game selection's replies on the local main game server, over real TCP with the client's own
// connection: the daily offer after a token login and its one claim, the pot hours, and the banner
// list whose pictures the local HTTP server serves.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/SFSConnection.h"
#include "engine/scene/Image.h"
#include "support/LocalServerHarness.h"
#include "support/MainThreadPump.h"
#include "tools/localserver/SelectGameReplies.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace {

using localserver::SelectGameReplies;
using testsupport::LocalServerHarness;

// This fixture keeps messages that no request asked for: exchange() returns what came up to the
// reply, more() what follows within a given time, and replyOf() picks one by its code. Both
// collectors take from the shared response queue, which SetUp and TearDown empty so that messages
// do not pass from one test to the next.
class SelectGameReplyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.started());
        GMExtensionResponse::getInstance()->clear();
        ASSERT_TRUE(h.connectMain());
    }
    void TearDown() override
    {
        SFSConnection::getInstance()->disconnectToServer();
        GMExtensionResponse::getInstance()->clear();
    }

    // Sends the request and gathers what the server sends on this connection until the reply of
    // the request's own code has come; empty when it never does.
    std::vector<GMJsonMessage> exchange(const GMJsonMessage& request)
    {
        SFSConnection* c = SFSConnection::getInstance();
        c->sendGMMessage(request.getDataSender(c->getLabel()));
        std::vector<GMJsonMessage> got;
        bool answered = testsupport::pumpUntil([&] {
            // A poll first lets the connection deliver and then drains the queue into the list, so
            // pushes that arrive ahead of the reply are kept too.
            c->updateEvent();
            GMJsonMessage message;
            while (GMExtensionResponse::getInstance()->takeNext(message)) got.push_back(message);
            for (const GMJsonMessage& m : got)
                if (m.getCMD() == request.getCMD()) return true;
            return false;
        });
        // A timeout gives an empty list even if pushes came in, so replyOf() then finds nothing
        // rather than part of an exchange.
        return answered ? got : std::vector<GMJsonMessage>{};
    }
    // The reply of the request's code among what came back.
    static const GMJsonMessage* replyOf(const std::vector<GMJsonMessage>& got, const std::string& command)
    {
        // The first match wins. The pointer leads into the caller's list, so it is good until that
        // list grows or is replaced.
        for (const GMJsonMessage& m : got)
            if (m.getCMD() == command) return &m;
        return nullptr;
    }
    // Waits a little longer for a pushed message after the last reply.
    std::vector<GMJsonMessage> more(int ms)
    {
        SFSConnection* c = SFSConnection::getInstance();
        std::vector<GMJsonMessage> got;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        testsupport::pumpUntil([&] {
            c->updateEvent();
            GMJsonMessage message;
            while (GMExtensionResponse::getInstance()->takeNext(message)) got.push_back(message);
            // Becomes true once the time is up, so an early message does not cut the wait short;
            // the queue has been drained by then in the same poll.
            return std::chrono::steady_clock::now() > until;
        });
        return got;
    }

    LocalServerHarness h;
};

TEST_F(SelectGameReplyTest, ALoginIsOfferedTheDailyRewardWhichCanBeClaimedOnce)
{
    auto claim = exchange(GMJsonMessage(CMD_DAILY_BONUS_CLAIM));
    ASSERT_TRUE(replyOf(claim, CMD_DAILY_BONUS_CLAIM));
    EXPECT_FALSE(replyOf(claim, CMD_DAILY_BONUS_CLAIM)->getSuccess()) << "no login on this connection";

    const std::string token = h.tokenOf("demo01", "demo123");
    ASSERT_FALSE(token.empty());
    auto got = exchange(LocalServerHarness::mainTokenLogin("demo01", token));
    // exchange() stops at the login reply, and the offer may come after it, hence the extra wait.
    auto pushed = more(300);
    // Merged before replyOf() is called, as the insert can move the elements and leave earlier
    // pointers dangling.
    got.insert(got.end(), pushed.begin(), pushed.end());
    ASSERT_TRUE(replyOf(got, CMD_LOGIN_TOKEN) && replyOf(got, CMD_LOGIN_TOKEN)->getSuccess());
    const GMJsonMessage* offer = replyOf(got, CMD_DAILY_BONUS);
    ASSERT_TRUE(offer);
    EXPECT_TRUE(offer->getSuccess());
    std::vector<std::string> parts = GMJsonMessageData::split(offer->readDataReceiver(), SEPERATOR_DIFF_ARRAY[0]);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(GMJsonMessageData(parts[0]).readInt(), SelectGameReplies::kBonusDay);
    std::vector<std::string> records = GMJsonMessageData::split(parts[1], SEPERATOR_ARRAY[0]);
    ASSERT_EQ(records.size(), 8u);
    // The third record is day 3 with 2000 and 5000, the same two amounts that the claim then pays
    // out.
    GMJsonMessageData third(records[2]);
    EXPECT_EQ(third.readInt(), 3);
    EXPECT_EQ(third.readDouble(), 2000.0);
    EXPECT_EQ(third.readDouble(), 5000.0);

    const auto before = h.server().accounts().findByName("demo01");
    claim = exchange(GMJsonMessage(CMD_DAILY_BONUS_CLAIM));
    const GMJsonMessage* credited = replyOf(claim, CMD_DAILY_BONUS_CLAIM);
    ASSERT_TRUE(credited);
    ASSERT_TRUE(credited->getSuccess());
    GMJsonMessageData amounts(credited->readDataReceiver());
    // Steps over the leading number to reach the two amounts.
    amounts.readInt();
    EXPECT_EQ(amounts.readDouble(), 2000.0);
    EXPECT_EQ(amounts.readDouble(), 5000.0);
    auto after = h.server().accounts().findByName("demo01");
    EXPECT_EQ(after->money1, before->money1 + 2000);
    EXPECT_EQ(after->money2, before->money2 + 5000);

    claim = exchange(GMJsonMessage(CMD_DAILY_BONUS_CLAIM));
    ASSERT_TRUE(replyOf(claim, CMD_DAILY_BONUS_CLAIM));
    EXPECT_FALSE(replyOf(claim, CMD_DAILY_BONUS_CLAIM)->getSuccess());
    EXPECT_EQ(h.server().accounts().findByName("demo01")->money2, after->money2);

    // Claimed today: the next login is offered nothing.
    got = exchange(LocalServerHarness::mainTokenLogin("demo01", token));
    // The same wait as after the first login, so an offer would have had as long to show up. The
    // check for the login reply matters too, since a failed exchange would also hold no offer.
    pushed = more(300);
    got.insert(got.end(), pushed.begin(), pushed.end());
    EXPECT_TRUE(replyOf(got, CMD_LOGIN_TOKEN));
    EXPECT_FALSE(replyOf(got, CMD_DAILY_BONUS));
}

TEST_F(SelectGameReplyTest, BannerListNamesPicturesTheHttpServerServes)
{
    auto got = exchange(GMJsonMessage(CMD_BANNER_LIST));
    const GMJsonMessage* reply = replyOf(got, CMD_BANNER_LIST);
    ASSERT_TRUE(reply && reply->getSuccess());
    GMJsonMessageData d(reply->readDataReceiver());
    const std::string base = "http://localhost:" + std::to_string(h.server().httpPort());
    for (int i = 0; i < 3; ++i) {
        const std::string url = d.readUTF(), link = d.readUTF();
        SCOPED_TRACE(url);
        // rfind at position 0 tests for a prefix. It has to hold before the base is cut off below,
        // which leaves the path that the harness's get() takes.
        ASSERT_EQ(url.rfind(base + SelectGameReplies::kPicturePath, 0), 0u);
        // The first two banners link to their own picture; the third has no link.
        EXPECT_EQ(link, i < 2 ? url : "");
        auto picture = h.get(url.substr(base.size()));
        ASSERT_TRUE(picture.answered);
        EXPECT_EQ(picture.status, 200);
        eng::Image image;
        // Decoding the body shows that a real picture came back, which the status 200 alone would
        // not.
        ASSERT_TRUE(image.initWithImageData(reinterpret_cast<const uint8_t*>(picture.body.data()), picture.body.size()));
        EXPECT_EQ(image.getWidth(), 255);
        EXPECT_EQ(image.getHeight(), 411);
    }
    // Only the listed files: nothing else of the data folder is reachable.
    for (const char* path : {"/pictures/banner4.png", "/pictures/../seed_accounts.json", "/pictures/"})
        EXPECT_EQ(h.get(path).status, 404) << path;
}

}  // namespace
