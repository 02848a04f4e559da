// The Tai Xiu and Bau Cua popups on the window harness: opening by the window's buttons (once, a
// second tap only brings the popup forward), the two-tab list frame filled by the replies in either
// order, the history and ranking rows, the guides' paging and the Bau Cua trend.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/minigames/BAUCUAPopupGuide.h"
#include "Classes/minigames/BAUCUAPopupRank.h"
#include "Classes/minigames/BAUCUAPopupSoiCau.h"
#include "Classes/minigames/Baucua.h"
#include "Classes/minigames/PopupHistoryBaucua.h"
#include "Classes/minigames/TaiXiuPopupGuide.h"
#include "Classes/minigames/TaiXiuPopupHistory.h"
#include "Classes/minigames/TaiXiuPopupRank.h"
#include "Classes/minigames/TaiXiuPopupRound.h"
#include "Classes/minigames/TaiXiuPopupSoiCau.h"
#include "Classes/minigames/PopupHistoryMiniPoker.h"
#include "Classes/core/GMRowCap.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMCheckBoxFrame.h"
#include "engine/scene/DrawNode.h"
#include "Classes/screens/GMMenuMiniLayer.h"
#include "Classes/ui/GMButtonFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/platform/UserDefault.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RecyclingListView.h"
#include "TaiXiuFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

using taixiutest::Strings;

// Payloads below are nested with three separators: E between the fields of a record, A between
// records and D between the top-level parts. In a list reply the part before the first D is the
// money flag, "1" or "0", and the part after it holds the records.
const std::string E = SEPERATOR_ELEMENT, A = SEPERATOR_ARRAY, D = SEPERATOR_DIFF_ARRAY;

// The texts of a row's shown labels, left to right.
Strings cells(eng::Node* row)
{
    // A row's labels are not guaranteed to be added in column order, so they are sorted by x
    // before being compared. Hidden labels are left out, so a column that a row does not show
    // shortens the result rather than leaving an empty text in it. Sprites are skipped too, which
    // is why a medal row has one text fewer than a numbered one.
    std::vector<eng::Label*> labels;
    for (eng::Node* child : row->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child); label && label->isVisible()) labels.push_back(label);
    std::sort(labels.begin(), labels.end(), [](eng::Label* a, eng::Label* b) { return a->getPositionX() < b->getPositionX(); });
    Strings out;
    for (eng::Label* label : labels) out.push_back(label->getString());
    return out;
}

// Null past the end, so a missing row fails a check on the pointer instead of indexing outside the
// list. The overload below lets the tests read both kinds of list in the same way; there a row has
// a widget while it is bound, so scroll to it first in a long list.
eng::Node* rowOf(eng::ui::ListView* list, size_t i) { return i < list->getItems().size() ? list->getItems().at(long(i)) : nullptr; }
eng::Node* rowOf(eng::ui::RecyclingListView* list, size_t i) { return list->getRowWidget(i); }

// Expected words come from the same lookup as the popup's text, so these tests check which key a
// row uses and not how the word is spelled.
std::string revedoz(const char* key) { return GMCommon::getInstance()->getRevedozForKey(key); }

// Fixture with an open Tai Xiu window and 30 given to info(), the state from which the buttons are
// tapped. Popups are looked up among the direct children of the screen, beside the window and not
// inside it, so z-orders of window and popup can be compared.
class TaiXiuPopups : public taixiutest::TaiXiuWindowTest
{
protected:
    void SetUp() override
    {
        TaiXiuWindowTest::SetUp();
        w = open();
        ASSERT_NE(w, nullptr);
        info(30);
        // sentMini() hands over the requests sent since its last call and empties the list.
        // Calling it here discards those of the opening, so a test's first check sees just what
        // its own taps sent.
        bench.sentMini();
    }
    // Searches below the window, so a node of the same name elsewhere on the screen is not picked
    // up.
    eng::Node* button(int i) { return bench.harness().findByName("tx_btn" + std::to_string(i), w); }
    // Null both when no popup of that name is on the screen and when the node found has another
    // type. Tests use the first case to check that a popup has closed.
    template <class Popup>
    Popup* popup()
    {
        return dynamic_cast<Popup*>(bench.screen()->getChildByName(Popup::kName));
    }
    int countNamed(const std::string& name)
    {
        // Counts by name rather than by type, since a lookup by name would stop at the first match
        // and hide a duplicate. Each comparison adds 0 or 1.
        int n = 0;
        for (eng::Node* child : bench.screen()->getChildren()) n += child->getName() == name;
        return n;
    }
    // A history record: session, time, side, total, bet, refund, received.
    static std::string historyRow(int session, const std::string& time, int side, int total, double bet)
    {
        // Refund and received are fixed at 500 and 7000, which is why the expected rows end in
        // "500" and "7.000". An empty time or a total of -1 is passed on as it is, to build the
        // incomplete records some tests need.
        return std::to_string(session) + E + time + E + std::to_string(side) + E + std::to_string(total) + E +
               GMCommon::doubleToStr(bet) + E + "500" + E + "7000";
    }

    TaiXiu* w = nullptr;
};

TEST_F(TaiXiuPopups, HistoryOpensOnceAndTheTwoRepliesFillTheirTabsInEitherOrder)
{
    // One tap asks for both money types at once, "|1" for the first tab and "|0" for the second.
    // The second tap must send nothing, as the open popup already has its requests under way.
    tap(button(2));
    EXPECT_EQ(bench.sentMini(), (Strings{"2202 100001|1", "2202 100001|0"}));
    auto* history = popup<TaiXiuPopupHistory>();
    ASSERT_NE(history, nullptr);
    tap(button(2));
    EXPECT_EQ(bench.sentMini(), Strings{});
    EXPECT_EQ(countNamed(TaiXiuPopupHistory::kName), 1);

    // Money 2 first, while the money-1 tab is in front: the hidden list fills.
    bench.deliver(bench.messageText(CMD_TAIXIU_HISTORY, true, "0" + D + historyRow(9, "10:00", 0, 5, 100)));
    bench.deliver(bench.messageText(CMD_TAIXIU_HISTORY, true,
                                    "1" + D + historyRow(1, "12:00", 1, 11, 2000) + A + historyRow(2, "", 1, 11, 3000)));
    // This reply carries a complete record but is marked as failed. If the flag were ignored, the
    // count of the first list would rise or its content would be replaced by session 3.
    bench.deliver(bench.messageText(CMD_TAIXIU_HISTORY, false, "1" + D + historyRow(3, "13:00", 1, 11, 1)));  // refused
    EXPECT_EQ(history->recyclingListOf(true)->getRowCount(), 1u);  // the row without a time left out
    EXPECT_EQ(history->recyclingListOf(false)->getRowCount(), 1u);
    EXPECT_TRUE(history->viewOf(true)->isVisible());
    EXPECT_FALSE(history->viewOf(false)->isVisible());
    // The tab in front takes no touches and the other one does, so the touch state and the icon's
    // opacity have to swap together when the tab changes.
    EXPECT_FALSE(history->tabOf(true)->isTouchEnabled());
    EXPECT_EQ(history->tabIconOf(false)->getOpacity(), MiniListPopup::kDimmedIcon);

    tap(history->tabOf(false));
    EXPECT_TRUE(history->viewOf(false)->isVisible());
    EXPECT_FALSE(history->viewOf(true)->isVisible());
    EXPECT_FALSE(history->tabOf(false)->isTouchEnabled());
    EXPECT_TRUE(history->tabOf(true)->isTouchEnabled());
    EXPECT_EQ(history->tabIconOf(false)->getOpacity(), 255);
    EXPECT_EQ(history->tabIconOf(true)->getOpacity(), MiniListPopup::kDimmedIcon);

    tap(bench.harness().findByName("mini_popup_close", history));
    EXPECT_EQ(popup<TaiXiuPopupHistory>(), nullptr);
    // A reply can arrive after its popup has closed. There is nothing left to fill, so the
    // delivery has to pass without reaching for the removed popup.
    bench.deliver(bench.messageText(CMD_TAIXIU_HISTORY, true, "1" + D + historyRow(1, "12:00", 1, 11, 2000)));  // dropped
}

TEST_F(TaiXiuPopups, ListRepliesKeepTheirFirstFiveHundredRecordsAndLogTheRestOnce)
{
    // Each reader over 600 records numbered from 1: how many rows it kept, and the first and
    // last record's number.
    struct Reader
    {
        // One entry per reply reader, so that the cap is checked by the same loop although the
        // record formats differ. `record` builds record i and `read` parses a whole payload into
        // the count kept and the first and last marks, "t1" and so on.
        const char* name;
        std::function<std::string(int)> record;
        std::function<std::tuple<size_t, std::string, std::string>(const std::string&)> read;
    };
    const auto n = [](int i) { return std::to_string(i); };
    // The formats put the mark in different places: Tai Xiu and Bau Cua carry it as the time in
    // the second field, Mini Poker as the time in the first, and the ranking as the player's name.
    // The ends are read with front() and back(), so a reader must keep at least one row.
    const Reader readers[] = {
        {"TaiXiuPopupHistory", [&](int i) { return historyRow(i, "t" + n(i), 1, 11, 100); },
         [](const std::string& payload) {
             bool money1 = false;
             std::vector<TaiXiuPopupHistoryData> rows;
             TaiXiuPopupHistory::readReply(payload, money1, rows);
             return std::make_tuple(rows.size(), rows.front().time, rows.back().time);
         }},
        {"PopupHistoryBaucua", [&](int i) { return n(i) + E + "t" + n(i) + E + "0" + E + "1,100" + E + "1,2,3" + E + ""; },
         [](const std::string& payload) {
             bool money1 = false;
             std::vector<BauCuaHistoryData> rows;
             PopupHistoryBaucua::readReply(payload, money1, rows);
             return std::make_tuple(rows.size(), rows.front().time, rows.back().time);
         }},
        {"PopupHistoryMiniPoker", [&](int i) { return "t" + n(i) + E + "100" + E + "1,2,3,4,5" + E + "0"; },
         [](const std::string& payload) {
             bool money1 = false;
             std::vector<MiniPokerHistoryData> rows;
             PopupHistoryMiniPoker::readReply(payload, money1, rows);
             return std::make_tuple(rows.size(), rows.front().time, rows.back().time);
         }},
        {"TaiXiuPopupRank", [&](int i) { return "t" + n(i) + E + "100"; },
         [](const std::string& payload) {
             bool money1 = false;
             std::vector<std::string> rows;
             TaiXiuPopupRank::readReply(payload, money1, rows);
             // The ranking reader leaves each row as unsplit text, so the mark is cut out here up
             // to the first E: the first row gives "t1" out of name and amount.
             return std::make_tuple(rows.size(), rows.front().substr(0, rows.front().find(E)), rows.back().substr(0, rows.back().find(E)));
         }},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        std::string payload = "1" + D;
        // The separator goes before each record except the first. A trailing or leading A would
        // add an empty record and change how many are dropped.
        for (int i = 1; i <= 600; ++i) payload += (i > 1 ? A : "") + reader.record(i);
        // The log is emptied for each reader; otherwise the "dropped 100" of the one before would
        // be counted again. With 600 records and 500 kept, a single line must report the other
        // 100, not one line per record.
        bench.harness().clearLog();
        const auto [kept, first, last] = reader.read(payload);
        EXPECT_EQ(kept, GMRowCap::kRows);
        EXPECT_EQ(first, "t1");
        EXPECT_EQ(last, "t500");
        EXPECT_EQ(bench.harness().countLogLines("dropped 100"), 1);
    }
    // The history popup shows the kept rows.
    tap(button(2));
    std::string payload = "1" + D;
    for (int i = 1; i <= 600; ++i) payload += (i > 1 ? A : "") + historyRow(i, "t" + n(i), 1, 11, 100);
    // The loop above calls the readers directly. This sends the same size of reply by way of the
    // open popup, to show that the capped rows are the ones its list receives.
    bench.deliver(bench.messageText(CMD_TAIXIU_HISTORY, true, payload));
    ASSERT_NE(popup<TaiXiuPopupHistory>(), nullptr);
    EXPECT_EQ(popup<TaiXiuPopupHistory>()->recyclingListOf(true)->getRowCount(), GMRowCap::kRows);
}

TEST_F(TaiXiuPopups, HistoryRowsShowSideResultAndAmounts)
{
    tap(button(2));
    auto* history = popup<TaiXiuPopupHistory>();
    ASSERT_NE(history, nullptr);
    std::string diem11 = revedoz("taixiu_diem");
    // The looked-up text has a "#" where the number goes; it is replaced in place, so diem11 is
    // the finished text for a total of 11.
    GMCommon::replaceString(diem11, "#", "11");
    // Four edge cases. A total of -1 means no result yet, so the row ends after the bet with four
    // texts. Side 0 is Xiu, while 1 and 2 both show as Tai. A bet of 99999999998 is still written
    // in full with dots, and one more switches to the short form of convertMoney.
    struct Case
    {
        std::string row;
        Strings shown;
    } cases[] = {
        {historyRow(7, "12:00", 1, -1, 2000), {"7", "12:00", revedoz("taixiu_tai"), "2.000"}},
        {historyRow(8, "12:01", 0, 11, 2000), {"8", "12:01", revedoz("taixiu_xiu"), diem11 + revedoz("taixiu_tai"), "2.000", "500", "7.000"}},
        {historyRow(9, "12:02", 2, 11, 99999999998.0), {"9", "12:02", revedoz("taixiu_tai"), diem11 + revedoz("taixiu_tai"), "99.999.999.998", "500", "7.000"}},
        {historyRow(10, "12:03", 1, 11, 99999999999.0), {"10", "12:03", revedoz("taixiu_tai"), diem11 + revedoz("taixiu_tai"), GMCommon::convertMoney(99999999999.0), "500", "7.000"}},
    };
    std::string payload = "1" + D;
    // Comparing the address of c with the array start finds the first case, which gets no
    // separator before it.
    for (const Case& c : cases) payload += (&c == cases ? "" : A) + c.row;
    bench.deliver(bench.messageText(CMD_TAIXIU_HISTORY, true, payload));
    // Fatal on purpose: the loop below reads rows by index and needs as many rows as there are
    // cases.
    ASSERT_EQ(history->recyclingListOf(true)->getRowCount(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cells(rowOf(history->recyclingListOf(true), i)), cases[i].shown) << "row " << i;
}

TEST_F(TaiXiuPopups, RankingShowsMedalsCutsNamesAndStopsAtAMalformedRow)
{
    tap(button(3));
    // Like the history, the ranking asks for both money types with a single tap, but its request
    // carries nothing except the money flag.
    EXPECT_EQ(bench.sentMini(), (Strings{"2201 1", "2201 0"}));
    auto* rank = popup<TaiXiuPopupRank>();
    ASSERT_NE(rank, nullptr);
    const std::string longName = "abcdefghijklmnopqrstuvwxy";  // 25 letters
    // Five rows are enough to cover both looks: places 1 to 3 have a medal, and 4 and 5 have their
    // number. The 25-letter name in second place must be cut to 20 letters.
    bench.deliver(bench.messageText(CMD_TAIXIU_RANKING, true,
                                    "1" + D + "an" + E + "5000000" + A + longName + E + "4000" + A + "binh" + E + "3000" + A +
                                        "chi" + E + "2000" + A + "dung" + E + "1000"));
    ASSERT_EQ(rank->recyclingListOf(true)->getRowCount(), 5u);
    for (size_t i = 0; i < 3; ++i) {
        // The medal is recognised as a sprite child of the row. Such a row then has two texts,
        // name and amount, where row 3 has "4" before them.
        bool medal = false;
        for (eng::Node* child : rowOf(rank->recyclingListOf(true), i)->getChildren())
            medal = medal || dynamic_cast<eng::Sprite*>(child) != nullptr;
        EXPECT_TRUE(medal) << "row " << i;
        EXPECT_EQ(cells(rowOf(rank->recyclingListOf(true), i)).size(), 2u) << "a medal, not a number, in row " << i;
    }
    EXPECT_EQ(cells(rowOf(rank->recyclingListOf(true), 0)), (Strings{"an", "5.000.000"}));
    EXPECT_EQ(cells(rowOf(rank->recyclingListOf(true), 1))[0], longName.substr(0, 20));
    EXPECT_EQ(cells(rowOf(rank->recyclingListOf(true), 3)), (Strings{"4", "chi", "2.000"}));
    EXPECT_EQ(cells(rowOf(rank->recyclingListOf(true), 4))[0], "5");

    // "broken" has no E, so reading stops there: "an" and "binh" are kept and the well-formed
    // "chi" after it is lost. The count falls from 5 to 2, which also shows that a new reply
    // replaces the old rows instead of adding to them.
    bench.deliver(bench.messageText(CMD_TAIXIU_RANKING, true, "1" + D + "an" + E + "5" + A + "binh" + E + "4" + A + "broken" + A + "chi" + E + "3"));
    EXPECT_EQ(rank->recyclingListOf(true)->getRowCount(), 2u);
    // A second D makes three top-level parts where two are expected. The reply is refused as a
    // whole, so even its good row does not reach the list.
    bench.deliver(bench.messageText(CMD_TAIXIU_RANKING, true, "0" + D + "an" + E + "5" + D + "extra"));
    EXPECT_EQ(rank->recyclingListOf(false)->getRowCount(), 0u);
}

TEST_F(TaiXiuPopups, RankingOfManyRowsBuildsAScreenfulAndRebindsMedalsAsItScrolls)
{
    tap(button(3));
    auto* rank = popup<TaiXiuPopupRank>();
    ASSERT_NE(rank, nullptr);
    std::string payload = "1" + D;
    // 400 rows stay under the cap of 500, so none is dropped. Row i holds the name "p" and i+1
    // with 1000 times that number as its amount, so any bound row can be checked from its index
    // alone.
    for (int i = 1; i <= 400; ++i) payload += (i > 1 ? A : "") + "p" + std::to_string(i) + E + std::to_string(1000 * i);
    bench.deliver(bench.messageText(CMD_TAIXIU_RANKING, true, payload));
    eng::ui::RecyclingListView* list = rank->recyclingListOf(true);
    ASSERT_EQ(list->getRowCount(), 400u);
    // Upper bound for the rows that may be built. The division drops the fraction, and 2 is added
    // for rows partly in view at the two edges; `most` then allows the spare rows on both sides.
    // With a height of 4.5 rows and 1 spare, that is 4 + 2 + 2 = 8.
    const size_t inView = size_t(list->getContentSize().height / list->getRowExtent()) + 2;
    const size_t most = inView + 2 * list->getSpareRows();
    auto medals = [](eng::Node* row) {
        int n = 0;
        for (eng::Node* child : row->getChildren()) n += dynamic_cast<eng::Sprite*>(child) != nullptr;
        return n;
    };
    // Down to the last row and back: the rows that showed a medal show numbers, and back again.
    for (size_t target : {size_t(200), size_t(399), size_t(0)}) {
        // The order of the targets matters: 200 and 399 turn medal rows into numbered ones, and 0
        // turns numbered rows back. A frame is run after each jump before the bound rows are read.
        list->jumpToRow(target, eng::Vec2(0.5f, 0.5f), eng::Vec2(0.5f, 0.5f));
        bench.harness().runFrames(1);
        for (size_t i : list->getBoundRows()) {
            eng::Node* row = rowOf(list, i);
            ASSERT_NE(row, nullptr);
            const Strings shown = cells(row);
            const std::string name = "p" + std::to_string(i + 1);
            // The count of sprites is compared exactly: a medal left on a reused row fails the
            // second branch, and one added twice fails the first. The texts catch a number label
            // that stayed visible next to a medal.
            if (i < 3) {
                EXPECT_EQ(medals(row), 1) << "row " << i;
                EXPECT_EQ(shown, (Strings{name, GMCommon::addDot(1000.0 * (i + 1))})) << "row " << i;
            } else {
                EXPECT_EQ(medals(row), 0) << "row " << i;
                EXPECT_EQ(shown, (Strings{std::to_string(i + 1), name, GMCommon::addDot(1000.0 * (i + 1))})) << "row " << i;
            }
        }
    }
    EXPECT_NE(list->getRowWidget(0), nullptr);
    // Checked after all the jumps, since reuse shows only then: if scrolling built new rows
    // instead of rebinding old ones, the count would have passed the bound.
    EXPECT_LE(list->getCreatedRowCount(), most);
}

TEST_F(TaiXiuPopups, ASecondGuideTapBringsTheOpenGuideForward)
{
    tap(button(1));
    auto* guide = popup<TaiXiuPopupGuide>();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(bench.sentMini(), Strings{});
    // Lifts the window above the guide first. Without this step the guide would be in front
    // anyway, and the check after the second tap would prove nothing.
    MiniGameManager::getInstance()->changeZOrderMiniGame(w);
    EXPECT_LT(guide->getLocalZOrder(), w->getLocalZOrder());
    tap(button(1));
    EXPECT_EQ(countNamed(TaiXiuPopupGuide::kName), 1);
    EXPECT_GT(guide->getLocalZOrder(), w->getLocalZOrder());
}

// The Tai Xiu trend and round detail read the window's results: `dice` holds one "a,b,c" per
// session, oldest first, the sessions numbered from 1.
class TaiXiuResults : public TaiXiuPopups
{
protected:
    // May be called more than once in a test: the numbers go on from the results already listed,
    // so after ten sessions the next is 11. The final check fails if a result was not added to the
    // history. It ends just this helper and not the calling test, so callers still check what they
    // read.
    void play(const std::vector<std::string>& dice)
    {
        // The clock runs out first, so each result is shown (and listed) as it comes.
        info(1);
        bench.harness().advance(1.1);
        info(0, false);
        const size_t before = w->getHistory().totals().size();
        for (size_t i = 0; i < dice.size(); ++i) result(dice[i], std::to_string(before + i + 1));
        ASSERT_EQ(w->getHistory().totals().size(), before + dice.size());
    }
    // The first die runs from 1 to 6 and starts again while the others stay 2 and 3, so the totals
    // go from 6 to 11 and both sides occur once n reaches 6.
    static std::vector<std::string> rounds(size_t n)
    {
        std::vector<std::string> dice;
        for (size_t i = 0; i < n; ++i) dice.push_back(std::to_string(i % 6 + 1) + ",2,3");
        return dice;
    }
    // The x of the dots of a node, left to right.
    static std::vector<float> dotsX(eng::Node* node)
    {
        std::vector<float> xs;
        // Only sprites count as dots; number labels that share the node are passed over.
        for (eng::Node* child : node->getChildren())
            if (dynamic_cast<eng::Sprite*>(child)) xs.push_back(child->getPositionX());
        std::sort(xs.begin(), xs.end());
        return xs;
    }
    TaiXiuPopupSoiCau* openTrend()
    {
        // Goes straight to the handler of button 4, so the helper does not depend on the button
        // being reachable by a tap. The popup draws the results present at that moment, so play()
        // has to come first.
        w->openPopupOfButton(4);
        return popup<TaiXiuPopupSoiCau>();
    }
};

TEST_F(TaiXiuResults, TheLineChartsPlotTheLastSeventeenSessionsRightAligned)
{
    play(rounds(10));
    TaiXiuPopupSoiCau* trend = openTrend();
    ASSERT_NE(trend, nullptr);
    std::vector<float> xs = dotsX(trend->getDieDots(1));
    ASSERT_EQ(xs.size(), 10u);
    // Column c lies at x = 130 + 39 * c. Ten sessions end at column 17 and so begin at 17 - 10 + 1
    // = 8, at x 442; the last is at 130 + 39 * 17 = 793.
    EXPECT_FLOAT_EQ(xs.front(), 130 + 39 * 8);  // ten sessions at columns 8 to 17
    EXPECT_FLOAT_EQ(xs.back(), 793);
    // Closed before more results come, so that the popup looked up next is the one opened over
    // twenty sessions and not the one drawn with ten.
    trend->Close();

    play(rounds(10));  // twenty in all
    trend = openTrend();
    ASSERT_NE(trend, nullptr);
    for (int die = 1; die <= 3; ++die) {
        xs = dotsX(trend->getDieDots(die));
        ASSERT_EQ(xs.size(), 17u) << "die " << die;
        EXPECT_FLOAT_EQ(xs.front(), 169);  // session 4 at column 1
        EXPECT_FLOAT_EQ(xs.back(), 793);   // session 20 at column 17
    }
    // Unticking die 2 hides its line and dots only.
    tap(trend->getDieBox(2));
    EXPECT_FALSE(trend->getDieLine(2)->isVisible());
    EXPECT_FALSE(trend->getDieDots(2)->isVisible());
    EXPECT_TRUE(trend->getDieDots(1)->isVisible() && trend->getDieLine(3)->isVisible() && trend->getTotalLine()->isVisible());
    tap(trend->getDieBox(2));
    EXPECT_TRUE(trend->getDieDots(2)->isVisible());
    // Next then back returns to page 1.
    tap(trend->getNextButton());
    EXPECT_TRUE(trend->getPageBeads()->isVisible());
    tap(trend->getBackButton());
    EXPECT_TRUE(trend->getPageLines()->isVisible());
    EXPECT_FALSE(trend->getPageBeads()->isVisible());
    // On the first page there is nothing to go back to, so Back is disabled and Next is enabled.
    // Both must be restored by the return, not just the visible page.
    EXPECT_TRUE(trend->getNextButton()->isEnabled());
    EXPECT_FALSE(trend->getBackButton()->isEnabled());
}

TEST_F(TaiXiuResults, TheTrendButtonBuildsThePopupOnceAndDrawsItOnce)
{
    play(rounds(5));
    tap(button(4));
    TaiXiuPopupSoiCau* trend = popup<TaiXiuPopupSoiCau>();
    ASSERT_NE(trend, nullptr);
    EXPECT_EQ(countNamed(TaiXiuPopupSoiCau::kName), 1);
    // Searches the whole tree of the popup, not just its children: a second build inside the same
    // popup would leave the count by name at 1 but double the shadow and the title.
    const auto count = [&](const std::function<bool(eng::Node*)>& match) { return eng::TestHarness::findAll(match, trend).size(); };
    EXPECT_EQ(count([](eng::Node* n) { return n->getName() == BaseMiniGame::kNameShadow; }), 1u);
    EXPECT_EQ(count([](eng::Node* n) { auto* l = dynamic_cast<eng::Label*>(n); return l && l->getString() == "SOI CẦU"; }), 1u);
    // A second, undrawn copy would still hold the placeholders of an empty chart.
    EXPECT_EQ(eng::TestHarness::findByText("Xỉu(5-3-2)", trend), nullptr);
    for (int die = 1; die <= 3; ++die) EXPECT_EQ(dotsX(trend->getDieDots(die)).size(), 5u) << "die " << die;
    EXPECT_EQ(dotsX(trend->getTotalLine()).size(), 5u);
    // Five sessions give ten beads because each is drawn twice, once on the upper road and once on
    // the lower.
    EXPECT_EQ(trend->getBeadDots()->getChildren().size(), 10u);
}

TEST_F(TaiXiuResults, TotalsAreDotsOfTheirSideWithTwoDigitNumbersMovedLeft)
{
    play({"6,2,1", "6,3,1", "5,4,2"});  // 9, 10, 11
    TaiXiuPopupSoiCau* trend = openTrend();
    ASSERT_NE(trend, nullptr);
    struct Case
    {
        const char* total;
        float x;
        // Three sessions fill columns 15 to 17, so x is 130 + 39 * 15 = 715, then 754 and 793. A
        // number of two digits is wider and is moved 2.5 to the left: "10" is expected at 751.5.
        float numberShift;
    } cases[] = {{"9", 715, 0}, {"10", 754, 2.5f}, {"11", 793, 2.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        // Looked up below the total line's node, since the same digits may stand elsewhere in the
        // popup.
        auto* number = dynamic_cast<eng::Label*>(eng::TestHarness::findByText(c.total, trend->getTotalLine()));
        ASSERT_NE(number, nullptr);
        EXPECT_FLOAT_EQ(number->getPositionX(), c.x - c.numberShift);
    }
    int red = 0, yellow = 0;
    // The dots are told apart by place: the one at 793 belongs to the newest total, 11, and the
    // two to its left to 9 and 10. Number labels are skipped by the cast.
    for (eng::Node* child : trend->getTotalLine()->getChildren())
        if (auto* dot = dynamic_cast<eng::Sprite*>(child)) (dot->getPositionX() == 793 ? red : yellow) += 1;
    EXPECT_EQ(red, 1);
    EXPECT_EQ(yellow, 2);
    EXPECT_EQ(trend->getResultLabel()->getString(), "Tài(5-4-2)");
    EXPECT_NE(trend->getSessionLabel()->getString().find("1001"), std::string::npos);
}

TEST_F(TaiXiuResults, TheRoadsWrapLongStreaksAndCountTheirDots)
{
    // Seven Tai in a row exceed the six rows of a column by one, and the Xiu at the end breaks the
    // streak. That covers both reasons for starting a new column.
    play({"6,6,6", "6,6,6", "6,6,6", "6,6,6", "6,6,6", "6,6,6", "6,6,6", "1,1,1"});
    TaiXiuPopupSoiCau* trend = openTrend();
    ASSERT_NE(trend, nullptr);
    EXPECT_EQ(trend->getCounter(true, true)->getString(), "07");
    EXPECT_EQ(trend->getCounter(false, true)->getString(), "01");
    std::vector<eng::Vec2> upper;
    // Both roads keep their beads in one node; y 300 divides them, with the upper road above it.
    for (eng::Node* child : trend->getBeadDots()->getChildren())
        if (child->getPositionY() > 300) upper.push_back(child->getPosition());
    ASSERT_EQ(upper.size(), 8u);
    // Rows are filled from the top down while y falls by 33: row 0 is at 304 + 33 * 6 = 502 and
    // row 5 at 337. Columns are 39 apart, from 259 to 298 to 337.
    for (int r = 0; r < 6; ++r) EXPECT_EQ(upper[size_t(r)], eng::Vec2(259, 304 + 33.0f * (6 - r))) << "row " << r;
    EXPECT_EQ(upper[6], eng::Vec2(298, 502));  // the seventh at the top of column 1
    EXPECT_EQ(upper[7], eng::Vec2(337, 502));  // the Xiu at the top of column 2

    std::vector<int> totals(120, 12);
    // Every third total is 5, a Xiu, and the others are 12, a Tai. Of these 120 totals the lower
    // road has room for 108, and its two counters must add up to the beads drawn, not to the
    // totals passed in. An exact 108 also shows that the lower beads of the first drawing were
    // removed.
    for (size_t i = 0; i < totals.size(); i += 3) totals[i] = 5;
    trend->drawSoiCau2(totals);
    size_t lower = 0;
    for (eng::Node* child : trend->getBeadDots()->getChildren()) lower += child->getPositionY() < 300;
    EXPECT_EQ(lower, 108u);
    EXPECT_EQ(GMCommon::strToInt(trend->getCounter(true, false)->getString()) +
                  GMCommon::strToInt(trend->getCounter(false, false)->getString()),
              108);
    // An empty list is valid input: it clears the beads of both roads and sets all four counters
    // to "00", rather than leaving the last drawing in place.
    trend->drawSoiCau2({});
    for (bool tai : {true, false})
        for (bool top : {true, false}) EXPECT_EQ(trend->getCounter(tai, top)->getString(), "00");
    EXPECT_TRUE(trend->getBeadDots()->getChildren().empty());
}

TEST_F(TaiXiuResults, TheRoundDetailPagesFromTheOldestToTheNewestSession)
{
    play({"1,2,3", "4,5,6", "3,3,4"});
    // The dots follow the history, oldest first, so index 0 is session 1 and index 2 is session 3.
    const auto& dots = w->getHistory().dots();
    tap(dots[0]);  // the oldest session, index 0
    auto* round = popup<TaiXiuPopupRound>();
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(bench.sentMini(), Strings{"2203 1"});
    EXPECT_TRUE(round->isWaiting());
    // With a reply outstanding, back() sends nothing. Session 1 is also the oldest, so the same
    // call is tried again after the reply, where just the end of the list can stop it.
    round->back();  // paging waits for the reply
    EXPECT_EQ(bench.sentMini(), Strings{});

    // A bet record has four fields: time, name, bet and refund. The two amounts lie on either side
    // of the limit: 9999999998 is written in full, and 9999999999 goes through convertMoney. The
    // 12-letter name must be cut to 10.
    const std::string bets = "12:00:01" + E + "abcdefghijkl" + E + "9999999998" + E + "0" + A + "12:00:02" + E + "b" + E +
                             "9999999999" + E + "5";
    // Three parts: the head with session, date, dice and amounts, then the bets of the two sides.
    // The dice 1, 2 and 3 give the 6 on the disc, which puts it on the Xiu side. In the head 1000
    // comes before 200, and they are read back as amounts 1 and 2.
    bench.deliver(bench.messageText(CMD_TAIXIU_ROUND_DETAIL, true,
                                    "1" + E + "28/12" + E + "1" + E + "2" + E + "3" + E + "1000" + E + "200" + E + "3000" + E + "0" +
                                        D + bets + D + "12:00:03" + E + "c" + E + "100"));
    EXPECT_FALSE(round->isWaiting());
    EXPECT_EQ(round->getSessionLabel()->getString(), "Phiên #1");
    EXPECT_EQ(round->getTotalDisc()->getTitleText(), "6");
    EXPECT_FLOAT_EQ(round->getTotalDisc()->getPositionX(), TaiXiuPopupRound::kDiscXiu);
    EXPECT_EQ(round->getAmount(true, 2)->getString(), "200");
    EXPECT_EQ(round->getAmount(true, 1)->getString(), "1.000");
    ASSERT_EQ(round->getList(true)->getItems().size(), 2u);
    EXPECT_EQ(cells(rowOf(round->getList(true), 0)), (Strings{"12:00:01", "abcdefghij", "9.999.999.998", "0"}));
    EXPECT_EQ(cells(rowOf(round->getList(true), 1))[2], GMCommon::convertMoney(9999999999.0));
    EXPECT_EQ(round->getList(false)->getItems().size(), 0u);  // three fields: no multiple of four

    round->back();  // the oldest already
    EXPECT_EQ(bench.sentMini(), Strings{});
    tap(dots[2]);  // a second dot only brings the open detail forward
    EXPECT_EQ(bench.sentMini(), Strings{});
    EXPECT_EQ(round->getCurrentIndex(), 0);
    round->next();
    EXPECT_EQ(bench.sentMini(), Strings{"2203 2"});
    // The head may stop after the dice and both bet lists may be empty. 4 + 5 + 6 = 15 still moves
    // the disc to the Tai side.
    bench.deliver(bench.messageText(CMD_TAIXIU_ROUND_DETAIL, true, "2" + E + "28/12" + E + "4" + E + "5" + E + "6" + D + D));
    EXPECT_FLOAT_EQ(round->getTotalDisc()->getPositionX(), TaiXiuPopupRound::kDiscTai);
    round->next();
    EXPECT_EQ(bench.sentMini(), Strings{"2203 3"});
    // A refusal ends the wait; so does a malformed reply, and ten seconds without any.
    bench.deliver(bench.messageText(CMD_TAIXIU_ROUND_DETAIL, false, "busy"));
    EXPECT_FALSE(round->isWaiting());
    // The index moves when a page is asked for, not when it arrives. Although session 3 was
    // refused, the popup stands on it, so next() has nowhere to go and the back() that follows
    // asks for session 2.
    round->next();  // the newest: nothing
    EXPECT_EQ(bench.sentMini(), Strings{});
    round->back();
    bench.deliver(bench.messageText(CMD_TAIXIU_ROUND_DETAIL, true, "2" + D + "x"));
    EXPECT_FALSE(round->isWaiting());
    round->back();
    EXPECT_TRUE(round->isWaiting());
    // Just past the time limit, so the wait ends by itself. The check after it collects the
    // requests of both back() calls, sent since the list was last emptied.
    bench.harness().advance(TaiXiuPopupRound::kReplySeconds + 0.1);
    EXPECT_FALSE(round->isWaiting());
    EXPECT_EQ(bench.sentMini(), (Strings{"2203 2", "2203 1"}));
}

// Fixture for the Bau Cua window. It is opened from the menu as a player would, after its
// registration, and a first info message without dice history gives it a running session.
class BauCuaPopups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bench.start());
        // Written before the window opens, so that a choice left in this shared store by something
        // earlier does not decide how the window starts.
        eng::UserDefault::getInstance()->setIntegerForKey(Baucua::kKeyRoomMoney1, 0);
        Baucua::registerInRegistry();
        bench.screen()->getGMMenuMiniLayer()->cbBauCua();
        // The window may not be there in the frame of the tap, so frames are run until it is on
        // the screen and has its board. The condition also sets `w`, which the rest of the fixture
        // uses.
        ASSERT_TRUE(bench.harness().runUntil([&] {
            w = dynamic_cast<Baucua*>(bench.screen()->getChildByName(kNameMiniBauCua));
            return w && w->getBoard();
        }));
        infoWithHistory("");
        bench.sentMini();
    }
    // The registry is a shared instance that outlives the fixture; clearing it keeps this
    // registration out of the next test.
    void TearDown() override { GMRegistry::getInstance()->clear(); }
    void tap(eng::Node* node) { testsupport::tapNode(bench.harness(), node); }
    eng::Node* button(int i) { return bench.harness().findByName("bc_btn" + std::to_string(i), w); }
    // "2300" with a dice history.
    void infoWithHistory(const std::string& dice)
    {
        // Only the dice text varies; the session stays "501". A later call replaces the history,
        // which lets one test go from too few dice to enough.
        bench.deliver(CMD_BAUCUA_INFO, {"501", "30", "true", "0,0,0,0,0,0", "0", dice});
    }
    // Returns a list because, unlike the other popups here, a trend is added at each opening. A
    // lookup by name would not tell them apart.
    std::vector<BAUCUAPopupSoiCau*> trends()
    {
        std::vector<BAUCUAPopupSoiCau*> out;
        for (eng::Node* child : bench.screen()->getChildren())
            if (auto* t = dynamic_cast<BAUCUAPopupSoiCau*>(child)) out.push_back(t);
        return out;
    }

    testsupport::MiniWindowHarness bench;
    Baucua* w = nullptr;
};

TEST_F(BauCuaPopups, TheGuidePagesBetweenItsThreePages)
{
    tap(button(1));
    auto* guide = dynamic_cast<BAUCUAPopupGuide*>(bench.screen()->getChildByName(BAUCUAPopupGuide::kName));
    ASSERT_NE(guide, nullptr);
    // Checks the whole state after a step: exactly one page visible, and Next and Back hidden at
    // the end where they lead nowhere. The trace names the page, as the same lines run three
    // times.
    auto shows = [&](int page, bool next, bool back) {
        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_EQ(guide->getPage(), page);
        for (int p = 1; p <= 3; ++p) EXPECT_EQ(guide->getPageNode(p)->isVisible(), p == page);
        EXPECT_EQ(guide->getNextButton()->isVisible(), next);
        EXPECT_EQ(guide->getBackButton()->isVisible(), back);
    };
    shows(1, true, false);
    tap(guide->getNextButton());
    tap(guide->getNextButton());
    shows(3, false, true);
    tap(guide->getBackButton());
    shows(2, true, true);
    EXPECT_EQ(bench.sentMini(), Strings{});
}

TEST_F(BauCuaPopups, TheTrendCountsEverySymbolAndShowsTheLastTwentyRolls)
{
    std::string dice150;
    // 150 dice as one comma-separated text, the values 1 to 6 in turn, so each value occurs 25
    // times.
    for (int i = 0; i < 150; ++i) dice150 += std::string(i ? "," : "") + std::to_string(i % 6 + 1);
    // 57 texts: too few, the popup stays empty.
    std::string dice57 = dice150.substr(0, 57 * 2 - 1);
    infoWithHistory(dice57);
    tap(button(4));
    ASSERT_EQ(trends().size(), 1u);
    EXPECT_EQ(trends()[0]->getRollList()->getItems().size(), 0u);
    EXPECT_TRUE(trends()[0]->getCountRow()->getChildren().empty());

    // The newest roll "9,1,2" holds no symbol id: its column shows no picture and "9" counts nowhere.
    infoWithHistory("9" + dice150.substr(1));
    w->openPopupOfButton(4);  // the first popup's shadow covers the button
    ASSERT_EQ(trends().size(), 2u);  // each opening adds one more
    BAUCUAPopupSoiCau* trend = trends()[1];
    auto& rolls = trend->getRollList()->getItems();
    // The list has the oldest of the twenty first, so the newest is at index 19. It alone is
    // expected to carry the marker, checked here against the other end.
    ASSERT_EQ(rolls.size(), 20u);
    eng::Node* newest = rolls.at(19);
    EXPECT_NE(newest->getChildByName("bc_trend_newest"), nullptr);
    EXPECT_EQ(newest->getChildByName("bc_trend_die"), nullptr);
    EXPECT_EQ(rolls.at(0)->getChildByName("bc_trend_newest"), nullptr);
    EXPECT_NE(rolls.at(18)->getChildByName("bc_trend_die"), nullptr);
    int sum = 0;
    // Index i stands for symbol i + 1. The full text counts 25 for each, 150 in all; the replaced
    // first "1" brings index 0 down to 24 and the sum to 149.
    for (int i = 0; i < 6; ++i) sum += trend->shownCount(i);
    EXPECT_EQ(sum, 149);
    EXPECT_EQ(trend->shownCount(0), 24);  // one "1" replaced by the "9"
}

TEST_F(BauCuaPopups, HistoryRowsNameTheSymbolsAndTheHits)
{
    tap(button(2));
    EXPECT_EQ(bench.sentMini(), (Strings{"2302 100001|1", "2302 100001|0"}));
    w->openPopupOfButton(3);  // the history popup's shadow covers the button
    EXPECT_EQ(bench.sentMini(), (Strings{"2301 1", "2301 0"}));
    auto* history = dynamic_cast<PopupHistoryBaucua*>(bench.screen()->getChildByName(PopupHistoryBaucua::kName));
    auto* rank = dynamic_cast<BAUCUAPopupRank*>(bench.screen()->getChildByName(BAUCUAPopupRank::kName));
    ASSERT_NE(history, nullptr);
    ASSERT_NE(rank, nullptr);
    // Fields: session, time, received, bets, dice, hits. Bets are "symbol,amount" pairs joined by
    // "|", and "bad" is no pair, so it is left out while the two before it stay. A hit is
    // "symbol,times": "1,2" becomes "x2" with the name of symbol 1.
    const std::string rows = "501" + E + "12:00" + E + "30000" + E + "2,10000|6,2500|bad" + E + "1,1,3" + E + "1,2" + A +
                             "502" + E + "12:01" + E + "0" + E + "4,1000" + E + "4,4,4" + E + "4,3" + A +
                             "503" + E + "12:02" + E + "900" + E + "5,1000" + E + "" + E + "";
    bench.deliver(bench.messageText(CMD_BAUCUA_HISTORY, true, "1" + D + rows));
    eng::ui::RecyclingListView* list = history->recyclingListOf(true);
    ASSERT_EQ(list->getRowCount(), 3u);
    EXPECT_EQ(cells(rowOf(list, 0)),
              (Strings{"501", "12:00", "Bầu(10K) - Tôm(2.5K)", "Hươu - Hươu - Gà\nx2(Hươu)", "30.000"}));
    EXPECT_EQ(cells(rowOf(list, 1))[3], "Cá - Cá - Cá\nx3(Cá)");
    // The record carries 900 as received, yet the last text is empty because there are no dice.
    // With no result and no hit the row has four texts, not five.
    EXPECT_EQ(cells(rowOf(list, 2)), (Strings{"503", "12:02", "Cua(1K)", ""}));  // no dice: no payout
    // Rows with a hit take two lines and grow to fit them; each row starts where the one above ends.
    const float one = rowOf(list, 2)->getContentSize().height;
    EXPECT_FLOAT_EQ(one, 50);
    EXPECT_GT(rowOf(list, 0)->getContentSize().height, one + 15);
    // y grows upwards, so the bottom edge of a row must equal the top edge of the next. Placing
    // rows at a fixed 50 would make the taller ones overlap.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_FLOAT_EQ(rowOf(list, i)->getBoundingBox().getMinY(), rowOf(list, i + 1)->getBoundingBox().getMaxY());
    // The cells must be centred on the grown height; centring them on 50 would leave them too low
    // in a two-line row.
    for (eng::Node* cell : rowOf(list, 0)->getChildren()) {
        if (dynamic_cast<eng::Label*>(cell)) {
            EXPECT_FLOAT_EQ(cell->getPositionY(), rowOf(list, 0)->getContentSize().height / 2) << "cells centred";
        }
    }

    bench.deliver(bench.messageText(CMD_BAUCUA_RANKING, true, "0" + D + "an" + E + "5" + A + "binh" + E + "4"));
    EXPECT_EQ(rank->recyclingListOf(false)->getRowCount(), 2u);
    // As with the Tai Xiu ranking, a third part spoils the whole reply: "an" is well formed but
    // must not be listed.
    bench.deliver(bench.messageText(CMD_BAUCUA_RANKING, true, "1" + D + "an" + E + "5" + D + "x"));  // three parts
    EXPECT_EQ(rank->recyclingListOf(true)->getRowCount(), 0u);
}

}  // namespace
