// The mailbox: the list asked for on entry and shown from the shared list after, the unread
// badges, one mail open at a time with its text fetched once, the reply filed under the mail it
// names, and rows that take touches again when no text comes.
#include "AccountFixture.h"
#include "Classes/account/GMEmailUI.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMRowCap.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMToast.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/RecyclingListView.h"

namespace {

using accounttest::fields;
using accounttest::records;

// Drives mailbox panels whose mails live in the static GMEmailUI::mVecData, shared by every panel
// and outliving each of them. A panel is given count labels; the tests also watch the badge sprite
// that is the label's parent, which shows and hides with the number of unread mails.
struct Mailbox : accounttest::AccountFixture
{
    eng::RefPtr<eng::Sprite> badge;
    eng::RefPtr<eng::Label> count;

    void SetUp() override
    {
        // Mails left over from another test would make a new panel show them instead of asking the
        // server, so the shared list is emptied before anything is built.
        GMEmailUI::mVecData.clear();
        AccountFixture::SetUp();
        connect();
        badge = eng::Sprite::create();
        count = eng::Label::create();
        // The label has to sit inside the badge: the panel receives the label alone, yet the tests
        // expect the badge around it to hide at "0".
        badge->addChild(count.get());
        screen->addChild(badge.get());
    }
    void TearDown() override
    {
        GMEmailUI::mVecData.clear();
        AccountFixture::TearDown();
    }

    // Builds a new panel on each call, wired to the fixture's count label, on the given scene or
    // on the fixture's screen when none is given. It is added to the scene before show(), and the
    // harness then runs 0.3 seconds so that the opening is under way before a test taps.
    GMEmailUI* make(GMBaseScene* on = nullptr)
    {
        GMBaseScene* scene = on ? on : screen;
        eng::Vector<eng::Label*> labels;
        labels.pushBack(count.get());
        GMEmailUI* panel = GMEmailUI::create(scene, labels);
        EXPECT_NE(panel, nullptr);
        scene->addChild(panel, kZoderShadowExtend + 1);
        panel->show();
        harness.advance(0.3);
        return panel;
    }
    // id, title, read, time
    static std::string threeMails()
    {
        // One unread mail, one unread without a time, and one already read. After the reply two
        // mails remain and the unread count is 1.
        return records({fields({"7", "Hello", "0", "27/12 09:00"}), fields({"8", "No time", "0", ""}),
                        fields({"9", "Old news", "1", "26/12 10:00"})});
    }
    bool markShown(GMEmailUI* panel, int row)
    {
        // The row is a mail's index in the list. A title row that does not exist gives false, the
        // same as a mail already read.
        GMImageViewFrame* title = panel->getTitleRow(row);
        return title && title->getChildByName(GMEmailUI::kUnreadMark)->isVisible();
    }
    std::string contentText(GMEmailUI* panel)
    {
        // A missing row, a missing label and a hidden label all give the marker text, so a test
        // comparing with a mail's text fails in each case.
        GMImageViewFrame* row = panel->getContentRow();
        auto* label = row ? dynamic_cast<eng::Label*>(row->getChildByName(GMEmailUI::kContentText)) : nullptr;
        return label && label->isVisible() ? label->getString() : "<no content row>";
    }
};

TEST_F(Mailbox, EnteringWithAnEmptyListAsksForItAndTheReplyFillsRowsAndBadges)
{
    GMEmailUI* panel = make();
    ASSERT_TRUE(waitSent(CMD_MAIL_LIST, 1));

    deliver(CMD_MAIL_LIST, threeMails());
    ASSERT_EQ(GMEmailUI::mVecData.size(), 2u) << "a mail without a time is dropped";
    // Mail 8 was dropped, so mail 9 moves up to index 1; indexes follow the kept mails, not the
    // reply.
    EXPECT_EQ(GMEmailUI::mVecData[1].id, "9");
    ASSERT_EQ(panel->getMailCount(), 2u);
    EXPECT_EQ(panel->getList()->getRowCount(), 2u);
    EXPECT_TRUE(markShown(panel, 0));
    EXPECT_FALSE(markShown(panel, 1));
    // Mail 7 is the one unread mail left: 9 was read, and the dropped 8 does not count although
    // its flag is "0".
    EXPECT_EQ(count->getString(), "1");
    EXPECT_TRUE(badge->isVisible());

    // A refused list changes nothing; an empty one empties the box and hides the badge at "0".
    deliver(CMD_MAIL_LIST, "busy", false);
    EXPECT_EQ(panel->getMailCount(), 2u);
    // An empty payload in a successful reply is a real answer, no mails, while the refusal above
    // leaves the old list standing.
    deliver(CMD_MAIL_LIST, "");
    EXPECT_TRUE(GMEmailUI::mVecData.empty());
    EXPECT_EQ(panel->getList()->getRowCount(), 0u);
    EXPECT_EQ(count->getString(), "0");
    EXPECT_FALSE(badge->isVisible());

    // A runaway list builds no more rows than the cap: the first mails the server sent.
    std::vector<std::string> many;
    // The ids count up from 0 and the list is 50 longer than the cap, so a front id of "0" shows
    // that the cut takes the tail.
    for (size_t i = 0; i < GMRowCap::kRows + 50; ++i) many.push_back(fields({std::to_string(i), "T", "0", "27/12"}));
    deliver(CMD_MAIL_LIST, records(many));
    ASSERT_EQ(GMEmailUI::mVecData.size(), GMRowCap::kRows);
    EXPECT_EQ(GMEmailUI::mVecData.front().id, "0");
    EXPECT_EQ(panel->getList()->getRowCount(), GMRowCap::kRows);
    EXPECT_LE(panel->getList()->getCreatedRowCount(), 12u) << "widgets only for the rows in view";
}

TEST_F(Mailbox, OpeningAMailFetchesItsTextOnceAndOneMailIsOpenAtATime)
{
    GMEmailUI* panel = make();
    deliver(CMD_MAIL_LIST, records({fields({"7", "Hello", "0", "t1"}), fields({"8", "Second", "0", "t2"})}));
    EXPECT_EQ(count->getString(), "2");

    // The tap has effects at two times. The mark, the lock and the request come at once; the
    // unread count, the content row and the unlock wait for the reply.
    tapItem(panel->getTitleRow(0));
    EXPECT_FALSE(markShown(panel, 0)) << "the mark goes at once";
    EXPECT_TRUE(panel->isLocked());
    // While the text is awaited the other titles refuse touches too, so a second mail cannot be
    // opened in between.
    EXPECT_FALSE(panel->getTitleRow(1)->isTouchEnabled());
    EXPECT_EQ(count->getString(), "2") << "the count drops with the text";
    ASSERT_TRUE(waitSent(CMD_MAIL_READ, 1));
    // The request is the bare mail id, and the reply repeats it in front of the text so that it
    // can be matched.
    EXPECT_EQ(sent(CMD_MAIL_READ)[0], "7");

    deliver(CMD_MAIL_READ, fields({"7", "Dear player"}));
    EXPECT_FALSE(panel->isLocked());
    // The text is a list row of its own, inserted after its title: the title is at 0, the text at
    // 1, and the second mail's title moves to 2. Closing the mail takes the row out and the count
    // returns to 2.
    EXPECT_EQ(panel->getList()->getRowIndex(panel->getContentRow()), 1) << "right under its title";
    EXPECT_EQ(contentText(panel), "Dear player");
    EXPECT_EQ(count->getString(), "1");
    EXPECT_TRUE(GMEmailUI::mVecData[0].read);

    // Closed and opened again: the text is kept, nothing is asked.
    tapItem(panel->getTitleRow(0));
    EXPECT_EQ(panel->getContentRow(), nullptr);
    EXPECT_EQ(panel->getList()->getRowCount(), 2u);
    tapItem(panel->getTitleRow(0));
    EXPECT_EQ(contentText(panel), "Dear player");
    EXPECT_EQ(settleSent(CMD_MAIL_READ), 1u);

    // The second mail closes the first.
    tapItem(panel->getTitleRow(1));
    EXPECT_FALSE(panel->isExpanded(0));
    EXPECT_TRUE(panel->isExpanded(1));
    // The first mail's text row has gone and the second mail has no text yet, so the list is down
    // to its two titles.
    EXPECT_EQ(panel->getContentRow(), nullptr);
    EXPECT_EQ(panel->getList()->getRowCount(), 2u);
    ASSERT_TRUE(waitSent(CMD_MAIL_READ, 2));
    EXPECT_EQ(sent(CMD_MAIL_READ)[1], "8");
}

TEST_F(Mailbox, AnOpenMailDeepInALongListShowsItsWholeTextAndTheMailsBelowMoveDown)
{
    GMEmailUI* panel = make();
    std::vector<std::string> mails;
    for (int i = 0; i < 300; ++i) mails.push_back(fields({std::to_string(i), "T" + std::to_string(i), "0", "t"}));
    deliver(CMD_MAIL_LIST, records(mails));
    // Row widgets exist around the part in view, so the list has to be scrolled near mail 201
    // before its title can be tapped.
    panel->getList()->jumpToRow(200, eng::Vec2(0, 1), eng::Vec2(0, 1));
    harness.advance(0.1);
    tapItem(panel->getTitleRow(201));
    std::string text;
    // Twenty copies of the sentence make the text wrap, so that the row's height has to follow it.
    for (int i = 0; i < 20; ++i) text += "Dear player, this week's gift is waiting. ";
    deliver(CMD_MAIL_READ, fields({"201", text}));
    harness.advance(0.5);  // the list scrolls the open mail to the top

    GMImageViewFrame* content = panel->getContentRow();
    ASSERT_NE(content, nullptr);
    // The text row follows its title: mail 201 is at list row 201 and its text at 202, which
    // pushes mail 202 to list row 203.
    EXPECT_EQ(panel->getList()->getRowIndex(content), 202);
    EXPECT_EQ(contentText(panel), text);
    const float textHeight = content->getChildByName(GMEmailUI::kContentText)->getContentSize().height;
    EXPECT_GT(textHeight, 3 * 20.0f) << "the text wraps over several lines";
    // The row's height is the wrapped text's height plus 40, so it differs from mail to mail.
    EXPECT_FLOAT_EQ(content->getContentSize().height, textHeight + 40);
    GMImageViewFrame* open = panel->getTitleRow(201);
    ASSERT_NE(open, nullptr);
    // The title row and the list have different parents, so both top edges are converted to world
    // space before they are compared. Half a unit of difference is allowed for the scroll.
    EXPECT_NEAR(open->convertToWorldSpace(eng::Vec2(0, GMEmailUI::kTitleRowHeight)).y,
                panel->getList()->convertToWorldSpace(eng::Vec2(0, 578)).y, 0.5f)
        << "the open mail's title at the top of the list";
    // These edge checks prove that the rows touch, without overlap or gap: title, then text, then
    // the next mail.
    EXPECT_FLOAT_EQ(open->getBoundingBox().getMinY(), content->getBoundingBox().getMaxY());
    GMImageViewFrame* next = panel->getTitleRow(202);
    ASSERT_NE(next, nullptr);
    EXPECT_FLOAT_EQ(next->getBoundingBox().getMaxY(), content->getBoundingBox().getMinY());
    EXPECT_EQ(dynamic_cast<eng::Label*>(next->getChildByName(GMEmailUI::kTitleText))->getString(), "T202");
    // Each mark follows its own mail: 202 is still unread, while 201 lost its mark when it was
    // tapped.
    EXPECT_TRUE(markShown(panel, 202));
    EXPECT_FALSE(markShown(panel, 201));

    // Closed, the rows below come back up under it.
    tapItem(open);
    EXPECT_EQ(panel->getContentRow(), nullptr);
    ASSERT_NE(panel->getTitleRow(202), nullptr);
    EXPECT_FLOAT_EQ(panel->getTitleRow(202)->getBoundingBox().getMaxY(), open->getBoundingBox().getMinY());
    EXPECT_EQ(panel->getList()->getRowCount(), 300u);
}

TEST_F(Mailbox, AReplyIsFiledUnderTheMailItNamesAndRowsUnlockWithoutOne)
{
    GMEmailUI* panel = make();
    deliver(CMD_MAIL_LIST, records({fields({"7", "A", "0", "t1"}), fields({"8", "B", "0", "t2"})}));

    // An id nobody has: no mail changes.
    tapItem(panel->getTitleRow(0));
    // The reply names a mail that is not in the list. Had it been filed under the open mail, A
    // would hold "stray" and the count would drop to 1.
    deliver(CMD_MAIL_READ, fields({"99", "stray"}));
    EXPECT_EQ(GMEmailUI::mVecData[0].content, "");
    EXPECT_EQ(GMEmailUI::mVecData[1].content, "");
    EXPECT_EQ(panel->getContentRow(), nullptr);
    EXPECT_EQ(count->getString(), "2");

    // Mail B's text arriving while A is open goes to B, not under A.
    deliver(CMD_MAIL_READ, fields({"8", "for B"}));
    // The id in the reply decides. B takes the text and counts as read, but no text row appears,
    // because the open mail is A.
    EXPECT_EQ(GMEmailUI::mVecData[1].content, "for B");
    EXPECT_EQ(GMEmailUI::mVecData[0].content, "");
    EXPECT_EQ(panel->getContentRow(), nullptr);
    EXPECT_EQ(count->getString(), "1");

    // A refusal toasts its reason and unlocks; the row stays open without text.
    tapItem(panel->getTitleRow(0));  // closes A
    // Empty content is what marks a text as not fetched. A has had no reply of its own, so opening
    // it again asks again and locks the rows again.
    tapItem(panel->getTitleRow(0));  // opens A: still no text, so asked again
    EXPECT_TRUE(panel->isLocked());
    deliver(CMD_MAIL_READ, "gone", false);
    EXPECT_FALSE(panel->isLocked());
    EXPECT_TRUE(panel->isExpanded(0));
    auto* toast = dynamic_cast<GMToast*>(screen->getChildByName(GMBaseScene::kToastName));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(harness.findByType<eng::Label>(toast)->getString(), "gone");

    // No reply at all: the rows take touches again after the wait, counted in game time.
    tapItem(panel->getTitleRow(0));
    // The refused mail stayed open, so the first tap closes it and this one opens it and starts a
    // new wait.
    tapItem(panel->getTitleRow(0));
    EXPECT_TRUE(panel->isLocked());
    // Checks both sides of the limit: half a second before it the rows are still locked, and one
    // second later, half a second past it, they are free.
    harness.advance(GMEmailUI::kDetailWaitSeconds - 0.5);
    EXPECT_TRUE(panel->isLocked());
    harness.advance(1.0);
    EXPECT_FALSE(panel->isLocked());
    EXPECT_TRUE(panel->getTitleRow(1)->isTouchEnabled());
}

TEST_F(Mailbox, ThePanelFrameHasItsCloseButtonAndTheButtonHidesIt)
{
    GMEmailUI* panel = make();
    ASSERT_NE(panel->getBtnClose(), nullptr);
    EXPECT_TRUE(panel->getBtnClose()->isVisible());
    EXPECT_FLOAT_EQ(panel->getBtnClose()->getPositionX(), 1284.4f);
    EXPECT_FALSE(panel->getBtnYes()->isVisible());
    EXPECT_EQ(panel->getInnerFrame()->getContentSize().width, 1243);
    tap(panel->getBtnClose());
    // Hiding takes some game time after the tap, so the panel is checked a second later.
    harness.advance(1.0);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(screen->IsDisPlayingDialog());
}

TEST_F(Mailbox, AMailboxOnALaterScreenShowsTheSharedListWithoutAsking)
{
    // The first panel's job here is to ask for the list, so that the reply fills the shared one;
    // the returned pointer is not needed.
    make();
    ASSERT_TRUE(waitSent(CMD_MAIL_LIST, 1));
    deliver(CMD_MAIL_LIST, threeMails());

    eng::RefPtr<testsupport::PlainScreen> later(testsupport::PlainScreen::create());
    harness.enterScene(later.get());
    GMEmailUI* panel = make(later.get());
    // No reply was delivered since the new panel was made, so these two mails and the count of 1
    // come from the shared list.
    EXPECT_EQ(panel->getMailCount(), 2u);
    EXPECT_EQ(count->getString(), "1");
    EXPECT_EQ(settleSent(CMD_MAIL_LIST), 1u);
    // Handlers belong to a screen, so the new panel has to register them on the later one even
    // when it asks for nothing. Without them, a mail's text would not reach it there.
    EXPECT_TRUE(later->hasGMEvent(CMD_MAIL_LIST));
    EXPECT_TRUE(later->hasGMEvent(CMD_MAIL_READ));
}

TEST_F(Mailbox, EveryMailboxOfTheScreenFollowsTheReplies)
{
    // Game selection and its header bar each keep a mailbox on the one screen.
    GMEmailUI* first = make();
    eng::Label* otherCount = eng::Label::create();
    eng::Sprite* otherBadge = eng::Sprite::create();
    otherBadge->addChild(otherCount);
    screen->addChild(otherBadge);
    eng::Vector<eng::Label*> labels;
    labels.pushBack(otherCount);
    // Created without show(): a panel that has not been opened must keep its list and its count
    // current as well.
    GMEmailUI* second = GMEmailUI::create(screen, labels);
    screen->addChild(second, kZoderShadowExtend + 1);

    deliver(CMD_MAIL_LIST, records({fields({"7", "A", "0", "t1"}), fields({"8", "B", "0", "t2"})}));
    EXPECT_EQ(first->getMailCount(), 2u);
    EXPECT_EQ(second->getMailCount(), 2u);
    EXPECT_EQ(otherCount->getString(), "2");

    // The first one goes; the screen's handlers still reach the second.
    first->removeFromParent();
    harness.advance(0.1);
    // Neither panel opened mail 8. The text alone marks it as read and brings the count from 2 to
    // 1.
    deliver(CMD_MAIL_READ, fields({"8", "text"}));
    EXPECT_EQ(otherCount->getString(), "1");
}

}  // namespace
