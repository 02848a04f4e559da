// The money-history lists: a "97" reply fills the list of its kind and replaces its rows; other
// shapes are ignored; changes read with their sign; "Chi Tiết" opens the row's detail box.
#include "AccountFixture.h"
#include "Classes/account/GMUserInfo_HisTab.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogSystem.h"
#include "engine/ui/RecyclingListView.h"

namespace {

using accounttest::fields;
using accounttest::records;

// code, time, description, detail, change, balance
std::string row(const std::string& code, const std::string& change, const std::string& detail = "d")
{
    // Time and balance are the same in each record, so tests vary the code, the change and the
    // detail. The default detail is not empty; a test passes "" to get that case.
    return fields({code, "27/12 10:00", "desc", detail, change, "250000"});
}

// Works without a connection. receive() builds the message itself and hands it to the static
// fillFromReply() with all the lists, which picks one by the kind in front of the payload.
struct MoneyHistory : accounttest::AccountFixture
{
    void SetUp() override
    {
        AccountFixture::SetUp();
        // A list's place in the array is its kind. All of them sit on the screen at the same
        // place, which matters as soon as a test taps.
        for (auto& list : lists) {
            list = GMUserInfo_HisTab::create();
            screen->addChild(list);
        }
    }
    void receive(const std::string& payload, bool success = true)
    {
        GMJsonMessage m(CMD_MONEY_HISTORY);
        m.setSuccess(success);
        m.setDataReceiver(payload);
        GMUserInfo_HisTab::fillFromReply(m, lists);
    }
    size_t rows(int kind) const { return lists[kind]->getList()->getRowCount(); }
    std::string labelOf(int kind, int item, const char* name) const
    {
        auto* label = dynamic_cast<eng::Label*>(lists[kind]->getList()->getRowWidget(size_t(item))->getChildByName(name));
        return label ? label->getString() : "<none>";
    }

    std::array<GMUserInfo_HisTab*, GMUserInfo_HisTab::kKinds> lists{};
};

TEST_F(MoneyHistory, EachKindFillsItsOwnListAndAReplyReplacesItsRows)
{
    for (int kind = 0; kind < 3; ++kind) {
        std::vector<std::string> list;
        // Kind 0 gets one row, kind 1 two and kind 2 three, so a reply landing in the wrong list
        // shows up in the counts.
        for (int i = 0; i <= kind; ++i) list.push_back(row("GD" + std::to_string(i), "1000"));
        receive(std::to_string(kind) + SEPERATOR_DIFF_ARRAY + records(list));
    }
    EXPECT_EQ(rows(0), 1u);
    EXPECT_EQ(rows(1), 2u);
    EXPECT_EQ(rows(2), 3u);

    // The empty record between the two separators is skipped, so B becomes item 1 and not item 2.
    receive("1" + std::string(SEPERATOR_DIFF_ARRAY) + records({row("A", "-1500"), "", row("B", "0")}));
    ASSERT_EQ(rows(1), 2u) << "replaced, and the empty row skipped";
    // Amounts are shortened by thousands: -1500 reads "-1.5K" and the balance 250000 reads "250K".
    // A change of 0 takes the plus sign.
    EXPECT_EQ(labelOf(1, 0, "his_change"), "-1.5K");
    EXPECT_EQ(labelOf(1, 1, "his_change"), "+0");
    EXPECT_EQ(labelOf(1, 0, "his_balance"), "250K");

    // Three parts, an unknown kind, a refusal: nothing changes.
    const std::string d = SEPERATOR_DIFF_ARRAY;
    // The valid kinds are 0 to 2, so 3 and -1 test both ends. An accepted payload for kind 0 would
    // replace its row, so its code or change would differ though the count could stay the same.
    receive("0" + d + row("X", "1") + d + "more");
    receive("3" + d + row("X", "1"));
    receive("-1" + d + row("X", "1"));
    receive("0" + d + row("X", "1"), false);
    EXPECT_EQ(rows(0), 1u);
    EXPECT_EQ(rows(2), 3u);
}

TEST_F(MoneyHistory, ARowWithAnEmptyDetailStillOpensItsBox)
{
    receive("0" + std::string(SEPERATOR_DIFF_ARRAY) + row("GD1", "5000", ""));
    ASSERT_EQ(rows(0), 1u);
    eng::Node* detail = lists[0]->getList()->getRowWidget(0)->getChildByName(GMUserInfo_HisTab::kDetail);
    ASSERT_NE(detail, nullptr);
    EXPECT_NE(harness.findByText("Chi Tiết", detail), nullptr);
    // One frame is run before the tap so that the new row has been laid out.
    harness.runFrames(1);
    // The profile shows one list at a time; the others would take the touch.
    lists[1]->setVisible(false);
    lists[2]->setVisible(false);
    tap(detail);
    GMDialogSystem* box = harness.findByType<GMDialogSystem>(screen);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLbTitle()->getString(), "CHI TIẾT");
    EXPECT_EQ(box->getLbContent()->getString(), "");
    EXPECT_FALSE(box->getBtnClose()->isVisible());
    // One layer above kZoderShadowExtend + 1, where panels such as the mailbox are placed, so the
    // box covers the panel that opened it.
    EXPECT_EQ(box->getLocalZOrder(), kZoderShadowExtend + 2);
}

TEST_F(MoneyHistory, AReusedRowShowsAndOpensTheRecordScrolledTo)
{
    std::vector<std::string> list;
    // The change and the detail both carry the record's number, so a row showing or opening the
    // wrong record can be told by its text.
    for (int i = 0; i < 500; ++i) list.push_back(row("GD" + std::to_string(i), std::to_string(i), "detail " + std::to_string(i)));
    receive("0" + std::string(SEPERATOR_DIFF_ARRAY) + records(list));
    ASSERT_EQ(rows(0), 500u);
    lists[1]->setVisible(false);
    lists[2]->setVisible(false);
    eng::ui::RecyclingListView* view = lists[0]->getList();
    // 457 high over rows of 65: eight rows show at most, and a few spare.
    EXPECT_LE(view->getCreatedRowCount(), 11u);
    view->jumpToBottom();
    harness.runFrames(1);
    EXPECT_LE(view->getCreatedRowCount(), 11u) << "rows were reused, not made";
    EXPECT_EQ(labelOf(0, 499, "his_change"), "+499");
    EXPECT_EQ(labelOf(0, 499, "his_code"), "GD499");
    // The widget in this row served another record before the jump. The tap must open detail 499,
    // not the text of the record it held earlier.
    tap(view->getRowWidget(499)->getChildByName(GMUserInfo_HisTab::kDetail));
    GMDialogSystem* box = harness.findByType<GMDialogSystem>(screen);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLbContent()->getString(), "detail 499");
}

}  // namespace
