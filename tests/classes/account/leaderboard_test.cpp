// The leaderboards: the tabs with the exchange features on and off, a board asked for when its
// tab opens without rows, rows ranked by value with the first ten drawn, and each reply taking the
// place of its board's rows.
#include "AccountFixture.h"
#include "Classes/account/GMRank3UI.h"
#include "Classes/account/GMRankLayer3.h"
#include "Classes/account/GMTabUser3Vostral.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRegistry.h"
#include "engine/scene/Sprite.h"

namespace {

using accounttest::fields;
using accounttest::records;

// Builds a leaderboard reply: the board's index, SEPERATOR_DIFF_ARRAY, then the rows joined by
// SEPERATOR_ARRAY. With no rows the text ends right after the first separator, which is how the
// tests send an empty board.
std::string board(int index, std::initializer_list<std::pair<const char*, double>> rows)
{
    std::string list;
    for (const auto& [name, value] : rows) {
        if (!list.empty()) list += SEPERATOR_ARRAY;
        // The cast drops the decimals that std::to_string would write for a double: 5 goes out as
        // "5", not "5.000000".
        list += fields({name, std::to_string(static_cast<long long>(value))});
    }
    return std::to_string(index) + SEPERATOR_DIFF_ARRAY + list;
}

// Opens the real panel on the fixture's screen, feeds it replies with deliver() and reads the
// result back from the row widgets. Requests and replies are independent here: a test may deliver
// a board that was not asked for, or leave a request unanswered.
struct Leaderboards : accounttest::AccountFixture
{
    void SetUp() override
    {
        AccountFixture::SetUp();
        connect();
        // The tests compare sprite frames from these two sheets, so a sheet that fails to load
        // stops the test here, before its body runs.
        ASSERT_TRUE(testsupport::loadSheet(harness, kPathLobby, kKeyLobby));
        ASSERT_TRUE(testsupport::loadSheet(harness, kPathSelectGame, kKeySelectGame));
        // open() asks for the panel by the string "GMRank3UI", so the class has to be registered
        // before that.
        GMRank3UI::registerInRegistry();
    }
    void TearDown() override
    {
        // The registry is a singleton that outlives the fixture; clearing it keeps this
        // registration out of later tests.
        GMRegistry::getInstance()->clear();
        AccountFixture::TearDown();
    }
    // Made the way the lobby's rank button makes it.
    GMRank3UI* open()
    {
        auto* panel = dynamic_cast<GMRank3UI*>(screen->keptPanel(kept, "GMRank3UI", kZoderShadowExtend + 1, true));
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void and this one
        // returns the panel.
        EXPECT_NE(panel, nullptr);
        if (panel) panel->show();
        harness.advance(0.3);
        return panel;
    }
    std::vector<int> boardsAsked() const
    {
        // Each request's payload is a bare board index. The indexes come back in the order sent,
        // so a test can check which tab asked and when.
        std::vector<int> out;
        for (const std::string& f : sent(CMD_LEADERBOARD)) out.push_back(GMJsonMessageData::parseInt(f));
        return out;
    }
    static std::string nameAt(GMRankLayer3* b, int i)
    {
        auto* label = dynamic_cast<eng::Label*>(b->getRowWidget(size_t(i))->getChildByName(GMRankLayer3::kName));
        return label ? label->getString() : "<none>";
    }
    static eng::SpriteFrame* medalAt(GMRankLayer3* b, int i)
    {
        // Returns the frame itself, so tests compare it by pointer with what frame() gets from the
        // image manager.
        auto* medal = dynamic_cast<eng::Sprite*>(b->getRowWidget(size_t(i))->getChildByName(GMRankLayer3::kMedal));
        return medal ? medal->getSpriteFrame() : nullptr;
    }
    static eng::SpriteFrame* frame(const char* key, const std::string& name)
    {
        return GMImageManager::getInstance()->spriteFrame(key, name);
    }
    // Handed to keptPanel() by open(). The fixture is new for each test, so it starts out null.
    eng::RefPtr<eng::Node> kept;
};

TEST_F(Leaderboards, OpensOnTheFirstBoardAndRanksItsRowsByValue)
{
    GMRank3UI* panel = open();
    ASSERT_EQ(panel->getTabs().size(), 3u);
    // Three tabs stand 225 apart around 567: 567 - 225 = 342 and 567 + 225 = 792.
    const float xs[] = {342, 567, 792};
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(panel->getTabs().at(i)->getPositionX(), xs[i]) << i;
    EXPECT_TRUE(panel->getTabs().at(0)->IsOpen());
    ASSERT_TRUE(waitSent(CMD_LEADERBOARD, 1));
    EXPECT_EQ(boardsAsked(), std::vector<int>{0});

    // The values arrive as 5, 9, 7, neither rising nor falling, so the expected order B, C, A can
    // only come from sorting.
    deliver(CMD_LEADERBOARD, board(0, {{"A", 5}, {"B", 9}, {"C", 7}}));
    GMRankLayer3* first = panel->getBoard(0);
    ASSERT_EQ(first->getRowCount(), 3u);
    const char* order[] = {"B", "C", "A"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(nameAt(first, i), order[i]);
        // Medal pictures are numbered from 1 and rows from 0, hence i + 1.
        EXPECT_EQ(medalAt(first, i), frame(kKeyLobby, "popup_xephang_" + std::to_string(i + 1) + ".png"));
    }
    auto* value = dynamic_cast<eng::Label*>(first->getRowWidget(0)->getChildByName(GMRankLayer3::kValue));
    EXPECT_EQ(value->getString(), "9");
    auto* coin = dynamic_cast<eng::Sprite*>(first->getRowWidget(0)->getChildByName(GMRankLayer3::kCoin));
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->getSpriteFrame(), frame(kKeyGameData, "data_icon_gold.png"));
    // Ranking leaves the stored data alone: A is still entry 0 here although it is drawn third.
    EXPECT_EQ(first->getRankData()[0].name, "A") << "kept as received";
}

TEST_F(Leaderboards, OnlyTheFirstTenRanksAreDrawnAndLongNamesAreCut)
{
    GMRank3UI* panel = open();
    // The reply is filed by the index it carries, not by the open tab. Values fall from 12 to 1,
    // so each row's rank is its place in this list.
    deliver(CMD_LEADERBOARD,
          board(1, {{"p1", 12}, {"p2", 11}, {"p3", 10}, {"p4", 9}, {"p5", 8}, {"p6", 7}, {"p7", 6}, {"p8", 5},
                    {"p9", 4}, {"p10", 3}, {"p11", 2}, {"Abcdefghijklmnopqrstuvwxy", 1}}));
    GMRankLayer3* second = panel->getBoard(1);
    ASSERT_EQ(second->getRowCount(), 12u);
    EXPECT_FALSE(second->isVisible()) << "filled unseen while tab 0 shows";
    second->jumpToBottom();  // the rows have items while in view
    EXPECT_EQ(second->getRowWidget(9)->getChildByName(GMRankLayer3::kCoin), nullptr) << "only the first board has coins";
    EXPECT_NE(second->getRowWidget(9)->getChildByName(GMRankLayer3::kMedal), nullptr);
    // Ranks 11 and 12 keep their rows, which is why the count above is 12, but the rows stay
    // without children even when scrolled into view.
    for (int rank : {11, 12}) EXPECT_TRUE(second->getRowWidget(size_t(rank - 1))->getChildren().empty()) << rank;

    // As the sole row the long name ranks first and is drawn; on board 1 the same name ranked 12th
    // and was not. Its 25 letters are cut to 20, ending at "t".
    deliver(CMD_LEADERBOARD, board(2, {{"Abcdefghijklmnopqrstuvwxy", 1}}));
    EXPECT_EQ(nameAt(panel->getBoard(2), 0), "Abcdefghijklmnopqrst");
    second->jumpToTop();

    // Opening a board that holds rows asks nothing.
    ASSERT_TRUE(waitSent(CMD_LEADERBOARD, 1));
    tap(panel->getTabs().at(1));
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(panel->getBoard(0)->isVisible());
    // The one request is the one open() caused for board 0; the tap on tab 1 added none.
    EXPECT_EQ(settleSent(CMD_LEADERBOARD), 1u);
}

TEST_F(Leaderboards, EachReplyReplacesItsBoardAndBadRepliesChangeNothing)
{
    GMRank3UI* panel = open();
    // The replies are held back on purpose: with no rows on either board, open() and the two taps
    // ask for 0, 1 and 0.
    ASSERT_TRUE(waitSent(CMD_LEADERBOARD, 1));
    tap(panel->getTabs().at(1));
    tap(panel->getTabs().at(0));
    ASSERT_TRUE(waitSent(CMD_LEADERBOARD, 3));
    EXPECT_EQ(boardsAsked(), (std::vector<int>{0, 1, 0})) << "a board without rows is asked again";

    // Both requests for board 0 are answered: the rows show once.
    deliver(CMD_LEADERBOARD, board(0, {{"A", 5}, {"B", 9}}));
    // Appending instead of replacing would show four rows here.
    deliver(CMD_LEADERBOARD, board(0, {{"A", 5}, {"B", 9}}));
    EXPECT_EQ(panel->getBoard(0)->getRowCount(), 2u);

    // In order: an index with no rows part, a third part, an index past the last board, and a
    // negative index. An accepted one would put X in place of A and B or change the row count.
    const std::string bad[] = {"0", board(0, {{"X", 1}}) + SEPERATOR_DIFF_ARRAY + "more", board(5, {{"X", 1}}),
                               board(-1, {{"X", 1}})};
    for (const std::string& payload : bad) deliver(CMD_LEADERBOARD, payload);
    EXPECT_EQ(panel->getBoard(0)->getRowCount(), 2u);
    EXPECT_EQ(nameAt(panel->getBoard(0), 0), "B");

    // A refusal toasts its reason; an empty board is asked again at its next opening.
    deliver(CMD_LEADERBOARD, "later", false);
    EXPECT_NE(screen->getChildByName(GMBaseScene::kToastName), nullptr);
    // Unlike the bare "0" above, this has both parts and is a valid reply with no rows. The board
    // then still counts as not set, so the tap below sends the fourth request.
    deliver(CMD_LEADERBOARD, board(1, {}));
    EXPECT_FALSE(panel->getBoard(1)->isSetedRankData());
    tap(panel->getTabs().at(1));
    ASSERT_TRUE(waitSent(CMD_LEADERBOARD, 4));
    EXPECT_EQ(boardsAsked().back(), 1);
}

TEST_F(Leaderboards, WithTheExchangeFeaturesOffTwoTabsAndTheFirstBoardShowsTheSecondCoin)
{
    // Switched off before open(), since the panel's tabs are checked as soon as it is made.
    GMCommon::getInstance()->setEnableChangeRevedoz(false);
    GMRank3UI* panel = open();
    ASSERT_EQ(panel->getTabs().size(), 2u);
    // Two tabs keep the 225 spacing and the centre at 567: 567 - 112.5 = 454.5 and 567 + 112.5 =
    // 679.5.
    EXPECT_FLOAT_EQ(panel->getTabs().at(0)->getPositionX(), 454.5f);
    EXPECT_FLOAT_EQ(panel->getTabs().at(1)->getPositionX(), 679.5f);
    deliver(CMD_LEADERBOARD, board(0, {{"A", 5}}));
    auto* coin = dynamic_cast<eng::Sprite*>(panel->getBoard(0)->getRowWidget(0)->getChildByName(GMRankLayer3::kCoin));
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->getSpriteFrame(), frame(kKeySelectGame, "sg_icon_xu.png"));
}

}  // namespace
