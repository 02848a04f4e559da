// The accordion list: one bar per record, at most one text open right under its bar, and texts
// that wrap at 860 with their item growing to fit.
#include "AccountFixture.h"
#include "Classes/account/GMInboxLayer.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMImageViewFrame.h"

namespace {

// Taps bars of a GMInboxLayer on a test screen, then reads back its item list, bar frames and
// content nodes. The fixture builds a list through make, which also puts it on the screen, and
// opens or closes an entry through touch. Entries are numbered from 0 as in the records, while the
// item list also counts an open text, so the two numberings part below an open bar.
struct Accordion : accounttest::AccountFixture
{
    GMInboxLayer* make(const std::vector<GM_INBOX_DATA>& records)
    {
        GMInboxLayer* list = GMInboxLayer::create(records);
        EXPECT_NE(list, nullptr);
        screen->addChild(list);
        harness.runFrames(1);
        return list;
    }
    void touch(GMInboxLayer* list, int bar)
    {
        harness.runFrames(1);
        tap(list->getTitles().at(bar));
    }
    static long indexOfContent(GMInboxLayer* list, int entry) { return list->getIndex(list->getContents().at(entry)); }
    eng::SpriteFrame* frame(const char* name) const { return GMImageManager::getInstance()->spriteFrame(kKeySysDialog, name); }
};

TEST_F(Accordion, OneEntryOpensAtATimeRightUnderItsBar)
{
    GMInboxLayer* list = make({{"One", "first"}, {"Two", "second"}, {"Three", "third"}});
    ASSERT_EQ(list->getItems().size(), 3u);

    touch(list, 1);
    EXPECT_TRUE(list->isOpen(1));
    EXPECT_EQ(list->getItems().size(), 4u);
    // Items are now bar 0, bar 1, text 1, bar 2, so the text of entry 1 sits at index 2.
    EXPECT_EQ(indexOfContent(list, 1), 2);
    EXPECT_EQ(list->getTitles().at(1)->getSpriteFrame(), frame("sys_item_big2.png"));
    auto* icon = dynamic_cast<GMImageViewFrame*>(list->getTitles().at(1)->getChildByTag(GMInboxLayer::kTagIcon));
    EXPECT_EQ(icon->getSpriteFrame(), frame("sys_icon_close.png"));

    touch(list, 2);
    EXPECT_FALSE(list->isOpen(1));
    EXPECT_TRUE(list->isOpen(2));
    EXPECT_EQ(indexOfContent(list, 1), -1);
    // Text 1 has left the list, which puts bar 2 back at index 2 and its text at 3. A closed text
    // reports -1.
    EXPECT_EQ(indexOfContent(list, 2), 3);
    EXPECT_EQ(list->getTitles().at(1)->getSpriteFrame(), frame("sys_item_big.png"));
    EXPECT_EQ(icon->getSpriteFrame(), frame("sys_icon_open.png"));

    touch(list, 2);
    EXPECT_FALSE(list->isOpen(2));
    EXPECT_EQ(list->getItems().size(), 3u);
}

TEST_F(Accordion, ALongTextWrapsAndItsItemGrowsAndNoRecordsGiveNoItems)
{
    const std::string longText(400, 'w');
    GMInboxLayer* list = make({{"Short", "one line"}, {"Long", longText}});
    // Content nodes and their labels can be read without opening an entry, so no bar is tapped
    // here.
    auto labelOf = [&](int entry) { return harness.findByType<eng::Label>(list->getContents().at(entry)); };
    ASSERT_NE(labelOf(1), nullptr);
    EXPECT_LE(labelOf(1)->getContentSize().width, GMInboxLayer::kTextWidth);
    EXPECT_GT(labelOf(1)->getContentSize().height, labelOf(0)->getContentSize().height * 2) << "wrapped";
    // The item is 40 taller than its label, for one line as well as for wrapped text.
    for (int entry : {0, 1})
        EXPECT_FLOAT_EQ(list->getContents().at(entry)->getContentSize().height,
                        labelOf(entry)->getContentSize().height + 40);
    EXPECT_FLOAT_EQ(list->getContents().at(1)->getContentSize().width, 940);

    EXPECT_TRUE(make({})->getItems().empty());
}

}  // namespace
