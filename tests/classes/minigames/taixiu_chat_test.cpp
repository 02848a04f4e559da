// The mini-game chat on the Tai Xiu window (and its Bau Cua settings): the filter and cleaning of
// typed text, the colours, embedded colours, cut names, the line limit, refused lines, and the news
// banner fed through the manager.
#include "Classes/core/GMClippingText.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/minigames/GMMiniChat.h"
#include "Classes/minigames/TaiXiuPopupGuide.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"
#include "TaiXiuFixture.h"

#include <gtest/gtest.h>

namespace {

using taixiutest::Strings;

// Feeds chat lines to the window both ways, as typed text through the edit box and as server
// messages, and reads back the sent requests and the built labels. A typed line appears only when
// the server returns it, so sending and showing are checked apart. Line index 0 means the newest
// line, whatever its place on screen. One test builds the chat without a window to try other
// settings, and the banner test passes through static and singleton state shared with the rest of
// the program.
class TaiXiuChat : public taixiutest::TaiXiuWindowTest
{
protected:
    void SetUp() override
    {
        TaiXiuWindowTest::SetUp();
        w = open();
        ASSERT_NE(w, nullptr);
        chat = w->getChat();
        ASSERT_NE(chat, nullptr);
    }
    void line(const std::string& name, const std::string& text, const std::string& nameColour = "",
              const std::string& textColour = "")
    {
        bench.deliver(CMD_TAIXIU_CHAT, {name, text, nameColour, textColour});
    }
    // Calls the send handler directly, so the chat need not be open.
    void send(const std::string& typed)
    {
        chat->getEditBox()->setText(typed);
        chat->onSend();
    }

    TaiXiu* w = nullptr;
    GMMiniChat* chat = nullptr;
};

TEST_F(TaiXiuChat, TheHistoryIsAskedOnceAndTypedTextIsFilteredAndCleaned)
{
    EXPECT_EQ(bench.sentMini(), (Strings{"2198", "2200 TAI_XUU|0"}));
    info(20);
    EXPECT_FALSE(chat->isVisible());
    tap(w->getChatToggle());
    EXPECT_TRUE(chat->isVisible());

    send("DKM abc");
    EXPECT_EQ(bench.sentMini(), Strings{"2199 *** abc"});
    EXPECT_EQ(chat->getEditBox()->getText(), "");
    EXPECT_EQ(chat->lineCount(), 0u) << "a sent line comes back from the server";
    // The newline, the control character, the quote, the backslash and the tab are removed, not
    // replaced. The literal is split after \x01 because the c that follows would otherwise be read
    // as a further hex digit.
    send(std::string("a\nb\x01" "c\"d\\e\tf"));
    EXPECT_EQ(bench.sentMini(), Strings{"2199 abcdef"});
    send("Long DIT");
    // The filter also matches inside a word: the first three letters of "Long" are masked and its
    // g remains.
    EXPECT_EQ(bench.sentMini(), Strings{"2199 ***g ***"});
    send("");
    EXPECT_TRUE(bench.sentMini().empty());
}

TEST_F(TaiXiuChat, ColoursNamesAndTheLineLimit)
{
    // Values outside the range on either side become 255, as 300 does here and -1 below, while a
    // part that is no number becomes 0. A text without exactly three parts gives white.
    EXPECT_EQ(GMMiniChat::GetColorsChat("300#10#10", true), eng::Color3B(255, 10, 10));
    EXPECT_EQ(GMMiniChat::GetColorsChat("10#10", true), eng::Color3B::WHITE);
    EXPECT_EQ(GMMiniChat::GetColorsChat("1#2#3#4", true), eng::Color3B::WHITE);
    EXPECT_EQ(GMMiniChat::GetColorsChat("-1#x#7", true), eng::Color3B(255, 0, 7));

    // The name colour has only two parts, so it reads as white and leads to the green checked
    // below.
    line("Ba", "xin chao", "10#10", "0#0#255");
    eng::Label* first = chat->lineLabel(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getString(), "Ba :  xin chao");
    EXPECT_EQ(first->getColor(), eng::Color3B(0, 0, 255));
    // A name that comes out white is green; the prefix letters carry the name colour.
    EXPECT_EQ(chat->lineNameColour(0), eng::Color3B(0, 255, 0));

    // Colours can also travel inside the text, as name colour, text colour and words with !@!
    // between them. With only two parts, as in the next line, the text is shown unchanged.
    line("Red", "255#0#0!@!0#0#255!@!hello");
    EXPECT_EQ(chat->lineLabel(0)->getString(), "Red :  hello");
    EXPECT_EQ(chat->lineLabel(0)->getColor(), eng::Color3B(0, 0, 255));
    EXPECT_EQ(chat->lineNameColour(0), eng::Color3B(255, 0, 0));
    line("X", "a!@!b", "", "");
    EXPECT_EQ(chat->lineLabel(0)->getString(), "X :  a!@!b");

    line("abcdefghijklmnopqrst", "hi");
    // 20 letters are cut to 12.
    EXPECT_EQ(chat->lineLabel(0)->getString(), "abcdefghijkl :  hi");
    line("Nguyễn Văn Tuấn", "hi");  // cut at a letter boundary, never inside one
    EXPECT_EQ(chat->lineLabel(0)->getString(), GMCommon::cutString("Nguyễn Văn Tuấn", 12) + " :  hi");

    for (int i = 0; i < 101; ++i) line("p", "line " + std::to_string(i));
    EXPECT_EQ(chat->lineCount(), 101u);
    EXPECT_EQ(chat->lineLabel(0)->getString(), "p :  line 100");
    EXPECT_EQ(chat->lineLabel(100)->getString(), "p :  line 0");
    // The newest line is the bottom one on screen.
    auto& items = chat->getList()->getItems();
    EXPECT_EQ(dynamic_cast<eng::Label*>(items.back()->getChildren().at(0))->getString(), "p :  line 100");

    // A failed chat message becomes a line from "System" with a red name, instead of a toast.
    bench.deliver(CMD_TAIXIU_CHAT, {"Spam"}, false);
    EXPECT_EQ(chat->lineLabel(0)->getString(), "System :  Spam");
    EXPECT_EQ(chat->lineNameColour(0), eng::Color3B(255, 0, 0));
    EXPECT_EQ(chat->lineLabel(0)->getColor(), eng::Color3B::WHITE);
}

TEST_F(TaiXiuChat, TheHistoryEndsWithItsLastRecordAtTheBottom)
{
    // The first record has four fields, the last two empty, and the second has only two, so
    // missing colours must be accepted as well.
    const std::string history = std::string("a") + SEPERATOR_ELEMENT + "one" + SEPERATOR_ELEMENT + SEPERATOR_ELEMENT +
                                SEPERATOR_ARRAY + "b" + SEPERATOR_ELEMENT + "two";
    bench.deliver(testsupport::MiniWindowHarness::messageText(CMD_TAIXIU_CHAT_HISTORY, true, history));
    ASSERT_EQ(chat->lineCount(), 2u);
    EXPECT_EQ(chat->lineLabel(0)->getString(), "b :  two");
    bench.deliver(testsupport::MiniWindowHarness::messageText(CMD_TAIXIU_CHAT_HISTORY, false, history));
    // A failed history reply adds no lines and leaves the present ones in place.
    EXPECT_EQ(chat->lineCount(), 2u);
}

TEST(MiniChatSettings, BauCuaPutsTheNewestOnTopAndGildsWhiteNames)
{
    // Declared before the chat, so it is destroyed after the chat's reference has been released.
    eng::TestHarness harness;
    GMMiniChat::Settings settings;
    settings.newestAtBottom = false;
    settings.whiteName = eng::Color3B(241, 216, 73);
    settings.channelRangeCheck = false;
    eng::RefPtr<GMMiniChat> chat(GMMiniChat::create(settings));
    ASSERT_TRUE(chat);
    chat->addChat("a", "first", eng::Color3B::WHITE, eng::Color3B::WHITE);
    chat->addChat("b", "second", eng::Color3B::WHITE, eng::Color3B::WHITE);
    auto& items = chat->getList()->getItems();
    // With this setting the newest line is the first item of the list; line index 0 means the
    // newest in both layouts.
    EXPECT_EQ(dynamic_cast<eng::Label*>(items.at(0)->getChildren().at(0))->getString(), "b :  second");
    GMJsonMessageData fields(std::string("c") + SEPERATOR_ELEMENT + "255#0#0!@!0#255#0!@!hello");
    chat->addServerLine(fields);
    EXPECT_EQ(chat->lineLabel(0)->getString(), "c :  hello");
    EXPECT_EQ(chat->lineLabel(0)->getColor(), eng::Color3B(0, 255, 0));
    GMJsonMessageData plain(std::string("d") + SEPERATOR_ELEMENT + "x");
    chat->addServerLine(plain);
    // A line without colours has a white name, which these settings turn into 241, 216, 73 instead
    // of green.
    EXPECT_EQ(chat->lineNameColour(0), eng::Color3B(241, 216, 73));
    for (int i = 0; i < 120; ++i) chat->addChat("p", std::to_string(i), eng::Color3B::WHITE, eng::Color3B::WHITE);
    // Four lines and 120 more make 124, of which 101 stay; the limit is the same under these
    // settings.
    EXPECT_EQ(chat->lineCount(), 101u);
    EXPECT_EQ(chat->lineLabel(0)->getString(), "p :  119");
}

TEST_F(TaiXiuChat, TheBannerRunsTheDefaultTextsAndTheManagerFeedsIt)
{
    GMClippingText* banner = w->getBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->isVisible());
    // The message list is static and outlives a window, so it must be empty for the default texts
    // to be what the banner shows.
    ASSERT_TRUE(GMClippingText::mVecData.empty());
    const std::string first = GMCommon::getInstance()->getStringforKey("sys_messnew1");
    EXPECT_NE(eng::TestHarness::findByText(first, banner), nullptr);

    GMCommon* common = GMCommon::getInstance();
    common->setServerMessageSlide("Tin mới");
    common->mExchangeNeedsActivation = false;
    common->mExchangeGamesRequired = 0;
    // With the two exchange settings fixed above, this switch alone decides the outcome: off, the
    // manager leaves the banner as it is; on, the same call adds the text.
    common->setEnableChangeRevedoz(false);
    MiniGameManager::getInstance()->runServerMess_Slide();
    EXPECT_EQ(eng::TestHarness::findByText("Tin mới", banner), nullptr);
    common->setEnableChangeRevedoz(true);
    MiniGameManager::getInstance()->runServerMess_Slide();
    EXPECT_NE(eng::TestHarness::findByText("Tin mới", banner), nullptr);
}

}  // namespace

namespace {

TEST_F(TaiXiuChat, TheOpenChatLeavesItsToggleAndThePopupButtonsFree)
{
    info(20);
    tap(w->getChatToggle());
    ASSERT_TRUE(chat->isVisible());
    const eng::Rect box = chat->getBoundingBox();
    for (const char* name : {"tx_btn1", "tx_btn2", "tx_btn3", "tx_btn4", "tx_btn5"}) {
        eng::Node* button = bench.harness().findByName(name, w->getPanel());
        ASSERT_NE(button, nullptr) << name;
        // A node's position and bounding box are in its parent's coordinates, so the comparison
        // with the chat's box needs the button to be a direct child of the panel.
        ASSERT_EQ(button->getParent(), w->getPanel()) << name;
        EXPECT_FALSE(box.containsPoint(button->getPosition())) << name;
    }
    // With the chat open, a tap reaches the guide button, and one on the toggle closes the chat.
    tap(bench.harness().findByName("tx_btn1", w->getPanel()));
    auto* guide = dynamic_cast<BaseMiniGame*>(bench.screen()->getChildByName(TaiXiuPopupGuide::kName));
    ASSERT_NE(guide, nullptr);
    // The guide is closed first, so that the next tap meets the toggle with only the chat open.
    guide->Close();
    tap(w->getChatToggle());
    EXPECT_FALSE(chat->isVisible());
}

}  // namespace
