// The exchange panel's replies on the local main game server, over real TCP with the client's own
// connection: the item lists with the reserve and picture links the HTTP server serves, an order
// that debits the first balance and shows up pending, its cancel refunding it once, the activation
// answer for an account not activated, and the refusals.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/SFSConnection.h"
#include "support/LocalServerHarness.h"
#include "support/MainThreadPump.h"
#include "tools/localserver/AccountStore.h"
#include "tools/localserver/ExchangeReplies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using localserver::ExchangeReplies;
using testsupport::LocalServerHarness;

// Each test gets its own harness and so its own local server, while the client's connection and
// its reply queue are singletons that outlive the test. SetUp and TearDown therefore empty the
// queue, and TearDown drops the connection, or a late reply from one test could be read as an
// answer in the next.
class ExchangeRepliesTest : public ::testing::Test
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
    std::optional<GMJsonMessage> ask(const std::string& command, const std::vector<std::string>& texts)
    {
        return h.askMain(command, texts);
    }
    // Reads the balance from the server's account store instead of from a reply, so the checks see
    // what was really stored. The name has to be an existing account, as the result of the lookup
    // is dereferenced straight away.
    double money1(const std::string& user) { return h.server().accounts().findByName(user)->money1; }
    // Asks for the order history and cuts it into one text per order. A missing or refused reply
    // marks the test as failed but still returns, so a caller that indexes into the list has to
    // check its size first.
    std::vector<std::string> orders()
    {
        auto reply = ask(CMD_EXCHANGE_ORDER_HISTORY, {});
        EXPECT_TRUE(reply && reply->getSuccess());
        return reply ? GMJsonMessageData::split(reply->readDataReceiver(), SEPERATOR_ARRAY[0]) : std::vector<std::string>{};
    }

    LocalServerHarness h;
};

TEST_F(ExchangeRepliesTest, ListsOrdersAndCancels)
{
    auto refused = ask(CMD_EXCHANGE_ITEMS, {"1"});
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->getSuccess()) << "not logged in";
    ASSERT_GT(h.loginMain("demo01", "demo123"), 0);

    auto goods = ask(CMD_EXCHANGE_ITEMS, {"2"});
    ASSERT_TRUE(goods && goods->getSuccess());
    // The payload has two parts: a head with the requested kind and the reserve, then the item
    // records, which have a separator of their own.
    const auto pieces = GMJsonMessageData::split(goods->readDataReceiver(), SEPERATOR_DIFF_ARRAY[0]);
    ASSERT_EQ(pieces.size(), 2u);
    GMJsonMessageData head(pieces[0]);
    EXPECT_EQ(head.readInt(), 2);
    EXPECT_EQ(head.readInt(), ExchangeReplies::kReserve);
    const auto records = GMJsonMessageData::split(pieces[1], SEPERATOR_ARRAY[0]);
    ASSERT_EQ(records.size(), ExchangeReplies::items(2).size());
    GMJsonMessageData first(records[0]);
    // Each read takes the next field, so five are read and dropped to reach the sixth, the picture
    // link.
    for (int i = 0; i < 5; ++i) first.readUTF();
    const std::string link = first.readUTF();
    ASSERT_EQ(link.rfind("http://localhost:", 0), 0u) << link;
    // The harness takes a path and not a full address, so the link is cut at the picture path and
    // its host and port fall away.
    const auto picture = h.get(link.substr(link.find(ExchangeReplies::kPicturePath)));
    EXPECT_TRUE(picture.succeed) << "the HTTP server serves the goods picture";
    // "%2F" is an encoded slash, so the decoded path names a file one folder above the pictures.
    // It must not be served.
    EXPECT_FALSE(h.get(std::string(ExchangeReplies::kPicturePath) + "..%2Fseed_accounts.json").succeed);
    for (const char* kind : {"1", "3", "4"}) {
        auto list = ask(CMD_EXCHANGE_ITEMS, {kind});
        EXPECT_TRUE(list && list->getSuccess()) << kind;
    }
    auto unknown = ask(CMD_EXCHANGE_ITEMS, {"9"});
    EXPECT_TRUE(unknown && !unknown->getSuccess());

    // Earlier orders in every handled state.
    ASSERT_EQ(orders().size(), 3u);
    const double before = money1("demo01");
    const ExchangeReplies::Item card = ExchangeReplies::items(1).front();
    auto ordered = ask(CMD_EXCHANGE_ORDER, {"1", std::to_string(card.id), "", ""});
    ASSERT_TRUE(ordered && ordered->getSuccess());
    GMJsonMessageData result(ordered->readDataReceiver());
    EXPECT_EQ(result.readInt(), 1);
    // The price leaves the balance when the order is placed, while the order itself is still
    // pending.
    EXPECT_DOUBLE_EQ(money1("demo01"), before - card.price);
    const auto listed = orders();
    ASSERT_EQ(listed.size(), 4u);
    // The new order has to be record 0 of the four (three earlier ones plus this one). The reads
    // follow the record: order id, two texts, the amount as a negative number, a number and a text
    // that are skipped, then the state.
    GMJsonMessageData pending(listed[0]);
    const std::string orderId = pending.readUTF();
    pending.readUTF();
    pending.readUTF();
    EXPECT_DOUBLE_EQ(pending.readDouble(), -card.price);
    pending.readDouble();
    pending.readUTF();
    EXPECT_EQ(pending.readInt(), 0) << "the newest first, pending";
    EXPECT_EQ(pending.readInt(), 1);

    // An item id that is not in the list gives a failed reply. An order the account may not or
    // cannot pay for is answered differently: the reply succeeds and carries a result code, as the
    // next test shows.
    auto missing = ask(CMD_EXCHANGE_ORDER, {"2", "99999", "", ""});
    EXPECT_TRUE(missing && !missing->getSuccess());

    auto cancelled = ask(CMD_EXCHANGE_ORDER_CANCEL, {orderId, "1"});
    ASSERT_TRUE(cancelled && cancelled->getSuccess());
    EXPECT_DOUBLE_EQ(money1("demo01"), before);
    // The same order id again: a second refund would lift the balance above its starting value,
    // which the last check would show.
    auto again = ask(CMD_EXCHANGE_ORDER_CANCEL, {orderId, "1"});
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->getSuccess()) << "refunded once";
    EXPECT_DOUBLE_EQ(money1("demo01"), before);
}

TEST_F(ExchangeRepliesTest, AnAccountNotActivatedOrShortOfMoneyOrdersNothing)
{
    ASSERT_GT(h.loginMain("newbie01", "newbie123"), 0);
    const double before = money1("newbie01");
    auto activation = ask(CMD_EXCHANGE_ORDER, {"1", std::to_string(ExchangeReplies::items(1).front().id), "", ""});
    ASSERT_TRUE(activation && activation->getSuccess());
    GMJsonMessageData answer(activation->readDataReceiver());
    // The reply succeeds as a message, and the refusal is in its first field: -3, followed by the
    // text for the player. A placed order has 1 there.
    EXPECT_EQ(answer.readInt(), -3);
    EXPECT_EQ(answer.readUTF(), ExchangeReplies::kNotActivated);
    EXPECT_DOUBLE_EQ(money1("newbie01"), before);

    // The second account logs in over a new connection, not over the one newbie01 is logged in on.
    SFSConnection::getInstance()->disconnectToServer();
    ASSERT_TRUE(h.connectMain());
    ASSERT_GT(h.loginMain("demo01", "demo123"), 0);
    const ExchangeReplies::Item bike = ExchangeReplies::items(2)[3];
    // Checks the premise of the case: price plus reserve must be above the balance. If the
    // fixture's money or prices changed so that the order could be paid, this line would say so
    // instead of the result code below.
    ASSERT_GT(bike.price + ExchangeReplies::kReserve, money1("demo01")) << "the fixture's dearest goods";
    auto short_ = ask(CMD_EXCHANGE_ORDER, {"2", std::to_string(bike.id), "", ""});
    ASSERT_TRUE(short_ && short_->getSuccess());
    EXPECT_EQ(GMJsonMessageData(short_->readDataReceiver()).readInt(), 0);
}

TEST_F(ExchangeRepliesTest, CatalogueOrdersAndTheTextsOfTheSecondCatalogue)
{
    ASSERT_GT(h.loginMain("demo01", "demo123"), 0);
    const double before = money1("demo01");
    const ExchangeReplies::Item gift = ExchangeReplies::items(3).front();
    auto three = ask(CMD_EXCHANGE_ORDER, {"3", std::to_string(gift.id), "", ""});
    ASSERT_TRUE(three && three->getSuccess());
    EXPECT_EQ(GMJsonMessageData(three->readDataReceiver()).readInt(), 1) << "the first catalogue needs no texts";
    EXPECT_DOUBLE_EQ(money1("demo01"), before - gift.price);

    const ExchangeReplies::Item wallet = ExchangeReplies::items(4).front();
    // The third text, the number, is left empty and the fourth is filled in. Here the reply itself
    // fails, and the balance must still show just the first order's debit.
    auto bare = ask(CMD_EXCHANGE_ORDER, {"4", std::to_string(wallet.id), "", "vi.cua.toi"});
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->getSuccess()) << "the second catalogue goes nowhere without a number";
    EXPECT_DOUBLE_EQ(money1("demo01"), before - gift.price);
    auto four = ask(CMD_EXCHANGE_ORDER, {"4", std::to_string(wallet.id), "0912345678", "vi.cua.toi"});
    ASSERT_TRUE(four && four->getSuccess());
    EXPECT_EQ(GMJsonMessageData(four->readDataReceiver()).readInt(), 1);
    EXPECT_DOUBLE_EQ(money1("demo01"), before - gift.price - wallet.price);
    const auto listed = orders();
    // The row joins the two texts in the opposite order to the request, the fourth before the
    // third. Searching the rows for the joined text keeps the check free of the order's position
    // and of the column it stands in.
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [](const std::string& row) {
        return row.find("vi.cua.toi - 0912345678") != std::string::npos;
    })) << "the order keeps where it goes";
}

}  // namespace
