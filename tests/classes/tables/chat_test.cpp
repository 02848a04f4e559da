// Table chat on the test scene: the typed line masked and sent with a bubble at the own seat,
// emoticons, quick messages, control bytes, and what sends nothing.
#include "Classes/core/GMCommon.h"
#include "Classes/screens/ZoneInfo.h"
#include "Classes/tables/GMBaseChat.h"
#include "Classes/tables/GMChatToast.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"
#include "support/TableHarness.h"
#include "support/TestTableScene.h"

#include <gtest/gtest.h>

namespace {

using testsupport::SentRequest;
using testsupport::TableHarness;

// repareMessageChat edits the string in place, so each row is copied into a std::string first. It
// lower-cases the text and puts three asterisks for a masked piece whatever its length: "VKL vl"
// becomes "*** ***", and "long" becomes "***g" because the mask also works inside a word.
TEST(ChatMask, LowerCasesAndMasksInsideWords)
{
    struct Case
    {
        const char* typed;
        const char* sent;
    };
    const Case cases[] = {{"Hi DKM", "hi ***"}, {"long", "***g"}, {"VKL vl", "*** ***"}, {"xin chào", "xin chào"},
                          {"", ""}};
    for (const Case& c : cases) {
        std::string text = c.typed;
        GMBaseChat::repareMessageChat(text);
        EXPECT_EQ(text, c.sent) << c.typed;
    }
    EXPECT_EQ(GMChatToast::emoticonOf(":-x"), 1);
    EXPECT_EQ(GMChatToast::emoticonOf(">:D<"), 21);
    EXPECT_EQ(GMChatToast::emoticonOf("hi"), 0);
}

TEST(ChatMessages, TwelveForEveryTableZoneAndEmptyForAZoneWithout)
{
    eng::TestHarness harness;
    int tables = 0;
    for (int row = 0; row < kSizeZone; ++row) {
        const ZoneInfo& zone = kListZone[row];
        if (!zone.hasTableScene) continue;
        // Counted so that a zone list with no table rows can't let the loop pass without checking
        // anything.
        ++tables;
        const std::vector<std::string> messages = GMBaseChat::quickMessages(zone.id);
        ASSERT_EQ(messages.size(), 12u) << zone.id;
        for (const std::string& m : messages) EXPECT_FALSE(m.empty()) << zone.id;
    }
    EXPECT_EQ(tables, 8) << "the seven card tables and Xoc Dia";
    // An id without a zone still gives twelve entries, so the size alone doesn't tell it from a
    // known zone; the empty text does.
    const std::vector<std::string> none = GMBaseChat::quickMessages(999);
    ASSERT_EQ(none.size(), 12u);
    EXPECT_TRUE(none.front().empty());
}

class TableChat : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(table.start());
        scene = testsupport::TestTableScene::create();
        table.enter(scene);
        GMUserData me;
        me.userId = TableHarness::kMe;
        me.name = "player22";
        // The own user has to sit before any chat is opened, because a watcher gets a toast and no
        // dialog.
        scene->seatPlayers({me});
        // sent() hands over the collected requests and empties the list, so this drops whatever
        // entering the table sent.
        table.sent();
    }
    GMBaseChat* open()
    {
        scene->onShowChatPopup();
        table.harness.runFrames(1);  // the lists lay out their rows
        return scene->getChatPopup();
    }
    void type(const std::string& text)
    {
        GMBaseChat* chat = open();
        chat->getEditBox()->setText(text);
        table.tapNode(chat->getBtnSend());
    }
    // Null when no bubble is on the scene, which the tests use to see that it has gone.
    GMChatToast* bubble() const { return dynamic_cast<GMChatToast*>(scene->getChildByName(GMChatToast::kName)); }

    TableHarness table;
    testsupport::TestTableScene* scene = nullptr;
};

TEST_F(TableChat, ATypedLineIsMaskedSentAndShownAtTheOwnSeat)
{
    type("Hi DKM");
    EXPECT_FALSE(scene->getChatPopup()->isVisible());
    EXPECT_EQ(scene->getChatPopup()->getEditBox()->getText(), "");
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1300", {"77", "hi ***", "0"}}}));
    GMChatToast* first = bubble();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getLabel()->getString(), "hi ***");
    EXPECT_EQ(first->getPosition(), scene->seat(0)->convertToWorldSpaceAR(eng::Vec2()));

    type(":-x");
    GMChatToast* second = bubble();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->getParent(), nullptr);
    EXPECT_EQ(second->getEmoticon(), 1);
    EXPECT_FALSE(second->getLabel()->isVisible());
    // getChildByName returns a single match and would hide a leftover bubble, so the children are
    // counted by name.
    int bubbles = 0;
    for (eng::Node* n : scene->getChildren()) bubbles += n->getName() == GMChatToast::kName;
    EXPECT_EQ(bubbles, 1) << "the second bubble replaces the first";

    // 3.7 s and then 0.1 s more put the two checks just before and just after the 3.75 s limit.
    table.harness.advance(3.7);
    EXPECT_NE(bubble(), nullptr);
    table.harness.advance(0.1);
    EXPECT_EQ(bubble(), nullptr) << "gone after 3.75 s";
}

TEST_F(TableChat, ControlBytesNeverReachTheRequest)
{
    // The literal is split because a hex escape takes every hex digit after it: "\x01b" would be
    // the one byte 0x1b.
    type(std::string("a\x01") + "b\x02" + "c");
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1300", {"77", "abc", "0"}}}));
    type("\x01\x03");
    EXPECT_TRUE(table.sent().empty()) << "nothing left to send";
}

TEST_F(TableChat, EmptyTextAndTheReturnKeySendNothing)
{
    type("");
    GMBaseChat* chat = open();
    ASSERT_TRUE(chat->isVisible());
    table.harness.focus(chat->getEditBox());
    table.harness.typeText("hello");
    table.harness.pressReturn();
    // Nothing was taken from the list since Send was tapped on the empty line, so this covers both
    // the empty text and the return key.
    EXPECT_TRUE(table.sent().empty());
    EXPECT_EQ(chat->getEditBox()->getText(), "hello");
}

TEST_F(TableChat, QuickMessagesAndEmoticonsAreSentAsTheyStand)
{
    GMBaseChat* chat = open();
    EXPECT_EQ(chat->getOpenPage(), 0);
    const std::string first = chat->getMessages().at(0);
    // Row names count from 1 and the messages from 0, so chat_message_1 is messages entry 0.
    table.tapNode(table.harness.findByName("chat_message_1", chat));
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1300", {"77", first, "0"}}}));
    open();
    table.tapNode(table.harness.findByName("chat_tab2", chat));
    EXPECT_EQ(chat->getOpenPage(), 1);
    table.tapNode(table.harness.findByName("chat_emo_2", chat));
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1300", {"77", ":x", "0"}}}));
    EXPECT_EQ(scene->getChatPopup(), chat) << "one dialog, reused";
}

TEST_F(TableChat, ATouchOutsideTheDialogClosesIt)
{
    GMBaseChat* chat = open();
    table.harness.tap(eng::Vec2(1200, 400));
    EXPECT_FALSE(chat->isVisible());
}

TEST_F(TableChat, AWatcherIsToldToSitFirst)
{
    // Seating nobody turns the own user into a watcher; the dialog is then not even created, hence
    // null and not a hidden node.
    scene->seatPlayers({});
    scene->onShowChatPopup();
    EXPECT_EQ(scene->getChatPopup(), nullptr);
    EXPECT_EQ(table.toast(), GMCommon::getInstance()->getStringforKey("chat_not_sitdown"));
}

}  // namespace
