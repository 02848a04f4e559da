// The full-screen slot's history and ranking lists, its chat and its paytable, on the scene
// entered against the in-process local server: what they ask for, how they read the replies
// (scripted or the local server's own), the chat's filter, colours, emoticons and row cap.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMRowCap.h"
#include "Classes/core/GMChatRules.h"
#include "Classes/slots/PopupHistoryVQMM.h"
#include "Classes/slots/SlotChatPopup.h"
#include "Classes/slots/SlotChatRules.h"
#include "Classes/slots/SlotHuongDanPopup.h"
#include "Classes/slots/SlotListPopup.h"
#include "Classes/slots/SlotPopupRules.h"
#include "Classes/ui/GMBaseListView.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMPageButtonGroup.h"
#include "Classes/ui/GMWaitNode.h"
#include "classes/slots/SlotSceneFixture.h"
#include "support/DialogTestSupport.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RichText.h"

namespace {

// The separator goes between the parts and not after the last, so an empty part still keeps its
// place: with "#" the parts "a", "" and "" give "a##". The scripted replies below depend on this,
// as their fields are told apart by position alone.
std::string joinedBy(const char* separator, std::initializer_list<std::string> parts)
{
    std::string text;
    bool first = true;
    for (const std::string& part : parts) {
        text += (first ? "" : separator) + part;
        first = false;
    }
    return text;
}

// The texts of a table row, in column order.
std::vector<std::string> rowTexts(GMBaseListView* list, size_t row)
{
    // The texts come back in child order, which the tests index as columns. A row past the end
    // gives an empty list rather than a failure, so a caller must check a size or the row count
    // before it indexes the result.
    std::vector<std::string> out;
    eng::ui::RecyclingListView* rows = list->getList();
    if (row >= rows->getRowCount()) return out;
    // Only rows in view have widgets: bring the row in first.
    rows->jumpToRow(row, eng::Vec2(0, 1), eng::Vec2(0, 1));
    // Hidden labels and children of other types are skipped, so an index here counts shown labels
    // and not children of the row.
    for (eng::Node* child : rows->getRowWidget(row)->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child); label && label->isVisible()) out.push_back(label->getString());
    return out;
}

// Splitting, finding and the picture names all rest on one table of codes. The picture's number is
// the table index plus one: index 20 holds ">:d<" and its picture is chat_emo21.png. Reordering
// the table would change which picture a code shows.
TEST(SlotChatRules, CodesSplitTheMessageTheLongerCodeWinningAtOnePlace)
{
    const auto& codes = SlotChatRules::getAllEmotions();
    // The count fixes the edges tried further down: 20 is the last index, 21 is the first one past
    // the end.
    ASSERT_EQ(codes.size(), 21u);
    struct Case
    {
        std::string text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"so sad :((", {"so sad ", ":(("}},         // code 8 before code 12 at the same place
        {":)hi", {":)", "hi"}},                      // a code at the start
        {"no code here", {"no code here"}},
        {"a :) b ;) c", {"a ", ":)", " b ", ";)", " c"}},
        {"", {}},
    };
    // A code becomes a piece of its own and no empty piece is left beside it, so ":)hi" splits in
    // two and an empty message gives no pieces at all.
    for (const Case& c : cases) EXPECT_EQ(SlotChatRules::splitStringChat(c.text, codes), c.pieces) << c.text;
    int index = 0;
    // Both ":((" and ":(" match at position 2 of this text. The position alone would not tell them
    // apart, so the index handed back is checked as well.
    EXPECT_EQ(SlotChatRules::multifindChat(0, "x :(( :(", codes, index), 2u);
    EXPECT_EQ(codes[size_t(index)], ":((");
    EXPECT_EQ(SlotChatRules::multifindChat(0, "plain", codes, index), std::string::npos);
    // A search without a match also resets the index to -1; the value left by the search before it
    // must not pass for a result.
    EXPECT_EQ(index, -1);
    EXPECT_EQ(SlotChatRules::getEmotionPath(":)"), "chat_emo18.png");
    EXPECT_EQ(SlotChatRules::getEmotionPath(">:d<"), "chat_emo21.png");
    EXPECT_EQ(SlotChatRules::getEmotionPath("hi"), "");
    EXPECT_EQ(SlotChatRules::getEmotionText(20), ">:d<");
    EXPECT_EQ(SlotChatRules::getEmotionText(21), "");
    EXPECT_EQ(SlotChatRules::getEmotionText(-1), "");
}

// A colour needs three channels: "10#20" has two and reads as white. A message can also carry its
// colours inside its text, as name colour, message colour and text joined by "!@!", and these are
// unpacked when the reply's own colour fields are empty.
TEST(SlotChatRules, ColoursAreThreeChannelsAndAPackedMessageCarriesItsOwn)
{
    struct Case
    {
        const char* text;
        eng::Color3B colour;
    } cases[] = {
        {"10#20", eng::Color3B::WHITE},
        {"300#0#0", eng::Color3B(255, 0, 0)},  // a channel out of range stays at 255
        {"1#2#3", eng::Color3B(1, 2, 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(GMChatRules::colour(c.text, true), c.colour) << c.text;

    GMJsonMessageData packed(joinedBy(SEPERATOR_ELEMENT, {"An", "0#255#0!@!255#255#0!@!hi", "", ""}));
    const auto line = GMChatRules::readServerLine(packed, true, eng::Color3B(0, 255, 0));
    EXPECT_EQ(line.message, "hi");
    EXPECT_EQ(line.nameColour, eng::Color3B(0, 255, 0));
    EXPECT_EQ(line.messageColour, eng::Color3B(255, 255, 0));
    // This text also splits into three at "!@!", but the name colour field is filled here, so
    // nothing is unpacked and the player's text keeps its separators.
    GMJsonMessageData coloured(joinedBy(SEPERATOR_ELEMENT, {"An", "a!@!b!@!c", "1#1#1", ""}));
    EXPECT_EQ(GMChatRules::readServerLine(coloured, true, eng::Color3B(0, 255, 0)).message, "a!@!b!@!c")
        << "a colour given keeps the text as sent";
}

// The page count comes from the server as text and can be anything an int holds. Negative counts
// become 0, a huge one is cut to kMostPages, and 7 stays 7. The history has the count first; the
// floating history has one element before it, so both layouts are tried.
TEST(SlotPopupRules, PageCountsAtTheIntEdgesAreClamped)
{
    using SlotPopupRules::Kind;
    struct Case
    {
        std::string count;
        int pages;
    };
    const Case cases[] = {{"-2147483648", 0}, {"-1", 0}, {"2147483647", SlotPopupRules::kMostPages}, {"7", 7}};
    for (const Case& c : cases) {
        SlotPopupRules::Page page;
        // The separator with nothing after it still makes two parts, so a reply without rows is
        // read as valid and its page count is kept.
        ASSERT_TRUE(SlotPopupRules::parsePage(c.count + SEPERATOR_DIFF_ARRAY, Kind::History, 0, 20, page)) << c.count;
        EXPECT_EQ(page.pages, c.pages) << c.count;
        // A second, fresh page is used so that the count read by the first parse cannot satisfy
        // the check on the second.
        SlotPopupRules::Page floating;
        ASSERT_TRUE(SlotPopupRules::parsePage(std::string("x") + SEPERATOR_ELEMENT + c.count + SEPERATOR_DIFF_ARRAY,
                                              Kind::FloatingHistory, 0, 20, floating));
        EXPECT_EQ(floating.pages, c.pages) << c.count;
    }
}

TEST(SlotPopupRules, PagesReadIntoRowsAndRanksCountAcrossPages)
{
    using SlotPopupRules::Kind;
    // Index 0 is the lowest bet. An index beyond the rooms, such as 7, still gives a text, that of
    // the highest bet, and does not read past a table.
    EXPECT_EQ(SlotPopupRules::roomText(0), "100");
    EXPECT_EQ(SlotPopupRules::roomText(1), "1K");
    EXPECT_EQ(SlotPopupRules::roomText(7), "10K");

    // Fields are picked by position: 0 is the code, 3 the room, 6 the bet, 9 the time, and the win
    // shown is fields 7 and 8 together, 1500 + 500 = 2000, written "2K". The row puts the time
    // second, ahead of room, bet and win.
    const std::string spin = joinedBy(SEPERATOR_ELEMENT, {"#12", "", "", "1", "", "", "2500", "1500", "500", "10:00 01/02", "0"});
    SlotPopupRules::Page page;
    ASSERT_TRUE(SlotPopupRules::parsePage(std::string("3") + SEPERATOR_DIFF_ARRAY + spin, Kind::History, 0, 20, page));
    EXPECT_EQ(page.pages, 3);
    ASSERT_EQ(page.rows.size(), 1u);
    EXPECT_EQ(page.rows[0], (std::vector<std::string>{"#12", "10:00 01/02", "1K", GMCommon::convertMoney(2500), "2K"}));

    const std::string name20 = "ABCDEFGHIJKLMNOPQRST";
    const std::string winner = joinedBy(SEPERATOR_ELEMENT, {"", "2", name20, "9000"});
    // The page index counts from 0 and a page holds 20 rows, so the first rank of index 1 is 1 *
    // 20 + 1 = 21. The name of 20 letters is cut to its first 15.
    ASSERT_TRUE(SlotPopupRules::parsePage(std::string("3") + SEPERATOR_DIFF_ARRAY + winner + SEPERATOR_ARRAY + winner,
                                          Kind::Ranking, 1, 20, page));
    ASSERT_EQ(page.rows.size(), 2u);
    EXPECT_EQ(page.rows[0][0], "21") << "page 2 goes on from 21";
    EXPECT_EQ(page.rows[1][0], "22");
    EXPECT_EQ(page.rows[0][2], "ABCDEFGHIJKLMNO");
    const std::string vietnamese = "Nguyễn Văn Tường";  // the cut at byte 15 falls inside "ư"
    ASSERT_TRUE(SlotPopupRules::parsePage(std::string("1") + SEPERATOR_DIFF_ARRAY +
                                              joinedBy(SEPERATOR_ELEMENT, {"", "0", vietnamese, "1"}),
                                          Kind::Ranking, 0, 20, page));
    // The limit is in bytes, not letters, so a name with accents may come out shorter than 15
    // letters. The result must be an unchanged start of the name.
    EXPECT_LE(page.rows[0][2].size(), 15u);
    EXPECT_EQ(page.rows[0][2], GMCommon::cutString(vietnamese, 15));
    EXPECT_EQ(vietnamese.compare(0, page.rows[0][2].size(), page.rows[0][2]), 0);
    // In UTF-8 a byte whose top two bits are 10 continues a letter. The first byte left out must
    // not be one of those, or the cut would have split a letter and left broken text for the
    // label.
    EXPECT_NE(static_cast<unsigned char>(vietnamese[page.rows[0][2].size()]) & 0xC0, 0x80) << "cut at a letter";

    // A runaway page keeps its first rows, in the server's order, up to the list cap.
    std::string many;
    // The list is 100 records longer than the cap and each code carries its index, so the checks
    // can tell which end was dropped. With indexes from 0, the last row kept is kRows - 1.
    for (size_t i = 0; i < GMRowCap::kRows + 100; ++i)
        many += (i ? SEPERATOR_ARRAY : "") + joinedBy(SEPERATOR_ELEMENT, {"#" + std::to_string(i), "", "", "1"});
    ASSERT_TRUE(SlotPopupRules::parsePage(std::string("3") + SEPERATOR_DIFF_ARRAY + many, Kind::History, 0, 20, page));
    ASSERT_EQ(page.rows.size(), GMRowCap::kRows);
    EXPECT_EQ(page.rows.back()[0], "#" + std::to_string(GMRowCap::kRows - 1));
    // This parser takes the bare records without a page count in front, and it keeps to the same
    // cap and the same end of the list.
    EXPECT_EQ(PopupHistoryVQMM::parse(many).size(), GMRowCap::kRows);
    EXPECT_EQ(PopupHistoryVQMM::parse(many).front().code, "#0");

    // A reply must have exactly two parts, count and rows. One part is refused, and so are three,
    // rather than guessing which of them holds the rows.
    EXPECT_FALSE(SlotPopupRules::parsePage("3", Kind::History, 0, 20, page));
    EXPECT_FALSE(SlotPopupRules::parsePage(std::string("3") + SEPERATOR_DIFF_ARRAY + "a" + SEPERATOR_DIFF_ARRAY + "b",
                                           Kind::History, 0, 20, page));
}

// Adds the chat's picture sheet to the scene fixture, plus two helpers: one builds a chat reply
// for the slot's handler, the other gives back what a typed text puts on the wire.
class SlotPopups : public SlotScene
{
protected:
    void SetUp() override
    {
        SlotScene::SetUp();
        // A failed assertion in SetUp keeps the test body from running, so no test goes on to
        // compare emoticon pictures without their sheet.
        ASSERT_TRUE(testsupport::loadSheet(harness, kPathChat, kKeyChat));
    }
    GMJsonMessage chatPush(bool success, std::initializer_list<std::string> parts)
    {
        // A successful push has name, text, name colour and message colour in this order; an empty
        // colour means none was given. A failed push has just the refusal's text.
        return reply(CMD_SLOT_CHAT, success, joinedBy(SEPERATOR_ELEMENT, parts));
    }
    // What the chat's send button sends for a typed text.
    std::vector<localserver::ReceivedPacket> typedAndSent(SlotChatPopup* chat, const std::string& typed)
    {
        // The text is set directly and the send handler called, so neither the keyboard nor the
        // popup being open matters to what is measured.
        return sentBy([&] {
            chat->getEditBox()->setText(typed);
            chat->onSend();
        });
    }
};

TEST_F(SlotPopups, TheHistoryAsksForPagesReadsRepliesAndLetsGoOfItsHandlerWhenClosed)
{
    GMSlot* slot = enter(63);
    // The spinner is looked at before any frame runs: the server's answer may come in while the
    // request is read back.
    bool waiting = false;
    const auto sent = sentBy([&] {
        slot->onHistoryButton();
        waiting = slot->getListPopup() && slot->getListPopup()->getListView()->getSpinner()->isVisible();
    });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_SLOT_HISTORY);
    // The fields are the game, the page counted from 1, and the rows per page.
    EXPECT_EQ(sent[0].fields, fields({"63", "1", "20"}));
    SlotListPopup* history = slot->getListPopup();
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(slot->hasGMEvent(CMD_SLOT_HISTORY));
    GMBaseListView* list = history->getListView();
    EXPECT_TRUE(waiting);

    // The local server's own answer (no spins yet) comes first: then a scripted one.
    harness.runUntil([&] { return !list->getSpinner()->isVisible(); });
    const std::string record = fields({"#7", "", "", "1", "", "", "2500", "1500", "500", "09:30 28/12", "0"});
    slot->callGMEvent(CMD_SLOT_HISTORY, reply(CMD_SLOT_HISTORY, true,
                                              std::string("3") + SEPERATOR_DIFF_ARRAY + record + SEPERATOR_ARRAY + record));
    ASSERT_EQ(list->getList()->getRowCount(), 2u);
    const auto row = rowTexts(list, 0);
    ASSERT_EQ(row.size(), 5u);
    EXPECT_EQ(row[2], "1K");
    EXPECT_EQ(row[4], "2K");

    const auto third = sentBy([&] {
        // The buttons count pages from 0 and the request from 1, so index 2 asks for page "3".
        list->getPageButtonGroup()->loadPageIndex(2);
        waiting = list->getSpinner()->isVisible();
    });
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].fields, fields({"63", "3", "20"}));
    EXPECT_TRUE(waiting);
    harness.runUntil([&] { return !list->getSpinner()->isVisible(); });  // the server's own (empty) page

    // The spinner is put up by hand so that the check below shows the replies take it down. The
    // good reply leaves one row, which the refusal after it must not clear.
    list->showWaiting();
    slot->callGMEvent(CMD_SLOT_HISTORY, reply(CMD_SLOT_HISTORY, true, std::string("3") + SEPERATOR_DIFF_ARRAY + record));
    slot->callGMEvent(CMD_SLOT_HISTORY, reply(CMD_SLOT_HISTORY, false, "Lỗi"));
    EXPECT_FALSE(list->getSpinner()->isVisible());
    EXPECT_EQ(list->getList()->getRowCount(), 1u) << "a refusal keeps the rows";
    // The text has no second part, so the page parser refuses it. Unlike a refusal by the server,
    // this does clear the old row.
    slot->callGMEvent(CMD_SLOT_HISTORY, reply(CMD_SLOT_HISTORY, true, "3"));
    EXPECT_EQ(list->getList()->getRowCount(), 0u) << "a reply not in two parts empties the list";

    testsupport::tapNode(harness, history->getCloseButton());
    harness.runFrames(2);
    // Closing must drop both the slot's pointer and the handler; either one left behind would
    // still lead to the closed popup.
    EXPECT_EQ(slot->getListPopup(), nullptr);
    EXPECT_FALSE(slot->hasGMEvent(CMD_SLOT_HISTORY)) << "a later reply reaches no handler";
}

TEST_F(SlotPopups, TheRankingAsksWithItsFlagAndRanksALaterPageOnFromItsStart)
{
    GMSlot* slot = enter(61);
    const auto sent = sentBy([&] { slot->onRankingButton(); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_SLOT_HALL_OF_FAME);
    // The ranking has one more field than the history, the "0" between game and page.
    EXPECT_EQ(sent[0].fields, fields({"61", "0", "1", "20"}));
    GMBaseListView* list = slot->getListPopup()->getListView();
    // The local server's winners: three pages of 20.
    ASSERT_TRUE(harness.runUntil([&] { return list->getList()->getRowCount() == 20; }));
    EXPECT_EQ(rowTexts(list, 0)[0], "1");
    list->getPageButtonGroup()->loadPageIndex(1);
    // Both pages hold 20 rows, so a row count could not tell the new page from the old one; the
    // spinner going away can.
    ASSERT_TRUE(harness.runUntil([&] { return !list->getSpinner()->isVisible(); }));
    ASSERT_EQ(list->getList()->getRowCount(), 20u);
    EXPECT_EQ(rowTexts(list, 0)[0], "21");
    EXPECT_EQ(rowTexts(list, 19)[0], "40");
    for (size_t i = 0; i < 20; ++i) EXPECT_LE(rowTexts(list, i)[2].size(), 15u) << i;
}

TEST_F(SlotPopups, TypedChatIsFilteredAndOnlyTheSendButtonSends)
{
    GMSlot* slot = enter(63);
    SlotChatPopup* chat = slot->getChatPopup();
    ASSERT_NE(chat, nullptr);
    // The chat popup exists from the start and is only hidden, which is why its pointer can be
    // taken before the button is pressed.
    EXPECT_FALSE(chat->isVisible());
    slot->onChatButton();
    EXPECT_TRUE(chat->isVisible());

    // Text is put in lower case, a filtered run gets one star per letter ("so long" becomes "so
    // ***g"), and control characters are dropped. Blanks alone are still sent; just the empty text
    // is not. The string with \x01 is built from two literals because the escape would otherwise
    // take the following "b" as another hex digit.
    struct Case
    {
        std::string typed;
        const char* sent;  // null: nothing sent
    } cases[] = {
        {"Hello :)", "hello :)"},
        {"so long", "so ***g"},
        {"   ", "   "},
        {"", nullptr},
        {std::string("a\x01") + "b\nc", "abc"},
    };
    for (const Case& c : cases) {
        const auto sent = typedAndSent(chat, c.typed);
        if (!c.sent) {
            EXPECT_TRUE(sent.empty()) << c.typed;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << c.typed;
        EXPECT_EQ(sent[0].command, CMD_SLOT_CHAT);
        EXPECT_EQ(sent[0].fields, fields({"63", c.sent})) << c.typed;
        // Sending empties the box, so pressing send twice does not repeat a message.
        EXPECT_EQ(chat->getEditBox()->getText(), "");
    }
    // This goes through focus and keys, not setText, as the return key's own handling is what is
    // tested.
    const auto onReturn = sentBy([&] {
        harness.focus(chat->getEditBox());
        harness.typeText("hi");
        harness.pressReturn();
    });
    EXPECT_TRUE(onReturn.empty()) << "the return key does not send";
    EXPECT_EQ(chat->getEditBox()->getText(), "hi");

    chat->getEditBox()->setText("hey");
    // Index 17 is ":)". The code is added with a blank on both sides, so it stays apart from the
    // words around it.
    chat->chooseEmotion(17);
    EXPECT_EQ(chat->getEditBox()->getText(), "hey :) ");
}

TEST_F(SlotPopups, ChatRowsShowColoursPicturesAndSystemRefusalsAndKeepTheNewest101)
{
    GMSlot* slot = enter(63);
    SlotChatPopup* chat = slot->getChatPopup();
    // The local server's history: its last record ends at the bottom.
    ASSERT_TRUE(harness.runUntil([&] { return chat->getList()->getItems().size() >= 2; }));
    // Rows are counted from the newest, so 0 is the latest message and higher numbers are older.
    eng::ui::RichText* newest = chat->rowText(0);
    ASSERT_NE(newest, nullptr);
    ASSERT_GE(newest->getElements().size(), 2u);
    EXPECT_EQ(static_cast<eng::ui::RichElementText*>(newest->getElements().at(1))->getText(), "Vừa nổ hũ xong ");

    // The cast in textOf is unchecked, so it may be used on text elements only; where a picture is
    // expected the type is asserted first.
    auto element = [](eng::ui::RichText* text, size_t i) { return text->getElements().at(i); };
    auto textOf = [&](eng::ui::RichText* text, size_t i) {
        return static_cast<eng::ui::RichElementText*>(element(text, i))->getText();
    };

    // The last two fields are empty, so the colours come from the packed text. The name and its "
    // :  " form element 0 and the message starts at element 1.
    slot->callGMEvent(CMD_SLOT_CHAT, chatPush(true, {"ABCDEFGHIJKLMNOPQRST", "0#255#0!@!255#255#0!@!hi", "", ""}));
    eng::ui::RichText* packed = chat->rowText(0);
    ASSERT_EQ(packed->getElements().size(), 2u);
    EXPECT_EQ(textOf(packed, 0), "ABCDEFGHIJKL :  ") << "12 bytes of the name";
    EXPECT_EQ(element(packed, 0)->getColor(), eng::Color3B(0, 255, 0));
    EXPECT_EQ(textOf(packed, 1), "hi");
    EXPECT_EQ(element(packed, 1)->getColor(), eng::Color3B(255, 255, 0));

    // A refused chat has no sender. It appears as a row of its own, with "System" in red and the
    // server's text in white.
    slot->callGMEvent(CMD_SLOT_CHAT, chatPush(false, {"Bạn chat nhanh quá"}));
    eng::ui::RichText* refused = chat->rowText(0);
    EXPECT_EQ(textOf(refused, 0), "System :  ");
    EXPECT_EQ(element(refused, 0)->getColor(), eng::Color3B(255, 0, 0));
    EXPECT_EQ(element(refused, 1)->getColor(), eng::Color3B::WHITE);

    slot->callGMEvent(CMD_SLOT_CHAT, chatPush(true, {"An", "hello :)", "255#255#255", "1#2#3"}));
    eng::ui::RichText* smile = chat->rowText(0);
    ASSERT_EQ(smile->getElements().size(), 3u);
    EXPECT_EQ(element(smile, 0)->getColor(), eng::Color3B(0, 255, 0)) << "a white name shows green";
    EXPECT_EQ(element(smile, 1)->getColor(), eng::Color3B(1, 2, 3));
    ASSERT_EQ(element(smile, 2)->getType(), eng::ui::RichElement::Type::IMAGE);
    auto* picture = static_cast<eng::ui::RichElementImage*>(element(smile, 2));
    // The null check comes first because two missing frames would compare as equal.
    ASSERT_NE(picture->getSpriteFrame(), nullptr);
    EXPECT_EQ(picture->getSpriteFrame(), GMImageManager::getInstance()->spriteFrame(kKeyChat, "chat_emo18.png"));
    EXPECT_FLOAT_EQ(picture->getWidth(), 25);
    EXPECT_GE(smile->getContentSize().height, 25);

    // Of 110 messages 101 rows stay. Row 0 is m109, so row 100 is m(109 - 100) = m9, and the
    // earlier rows of this test are gone too.
    for (int i = 0; i < 110; ++i)
        slot->callGMEvent(CMD_SLOT_CHAT, chatPush(true, {"P", "m" + std::to_string(i), "", ""}));
    EXPECT_EQ(chat->getList()->getItems().size(), 101u);
    EXPECT_EQ(textOf(chat->rowText(0), 1), "m109");
    EXPECT_EQ(textOf(chat->rowText(100), 1), "m9") << "the oldest went first";
}

TEST_F(SlotPopups, TheEmoticonPanelTakesItsOwnTouchesAndHidesOnAnyOther)
{
    GMSlot* slot = enter(63);
    SlotChatPopup* chat = slot->getChatPopup();
    slot->onChatButton();
    harness.runFrames(2);
    testsupport::tapNode(harness, chat->getEmotionButton());
    harness.runFrames(2);
    eng::ui::ImageView* panel = chat->getEmotionPanel();
    ASSERT_TRUE(panel->isVisible());
    // A tap on the strip's first emoticon chooses it and closes the strip.
    chat->getEditBox()->setText("hi");
    // The search is limited to the panel, so a picture of the same name elsewhere in the scene
    // cannot be tapped instead.
    testsupport::tapNode(harness, harness.findByName("chat_emo1.png", panel));
    harness.runFrames(2);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(chat->getEditBox()->getText(), "hi :-x ");
    testsupport::tapNode(harness, chat->getEmotionButton());
    harness.runFrames(2);
    ASSERT_TRUE(panel->isVisible());

    // On the send button: the panel hides and the button still sends.
    chat->getEditBox()->setText("ok");
    // One tap must do two things: close the panel because it landed outside, and still reach the
    // button below. Were the panel to swallow it, the player would have to tap twice.
    const auto sent = sentBy([&] {
        testsupport::tapNode(harness, chat->getSendButton());
        harness.runFrames(2);
    });
    EXPECT_FALSE(panel->isVisible());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields, fields({"63", "ok"}));
}

TEST_F(SlotPopups, ThePaytableHasOnePageOrTwoAndKeepsTheOneItWasLeftOn)
{
    // With a single page there is nowhere to go, so both arrows are disabled and not just the one
    // at the current end.
    for (int game : {61, 62}) {
        SlotHuongDanPopup* help = SlotHuongDanPopup::create(nullptr, game);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->getPages().size(), 1u) << game;
        EXPECT_FALSE(help->getNextButton()->isEnabled()) << game;
        EXPECT_FALSE(help->getPreviousButton()->isEnabled()) << game;
    }
    GMSlot* slot = enter(63);
    slot->onHelpButton();
    SlotHuongDanPopup* help = slot->getHelpPopup();
    ASSERT_NE(help, nullptr);
    ASSERT_EQ(help->getPages().size(), 2u);
    EXPECT_EQ(help->getCurrentPage(), 0);
    EXPECT_FALSE(help->getPreviousButton()->isEnabled());
    EXPECT_TRUE(help->getNextButton()->isEnabled());
    harness.runFrames(2);
    testsupport::tapNode(harness, help->getNextButton());
    harness.runFrames(2);
    EXPECT_EQ(help->getCurrentPage(), 1);
    EXPECT_FALSE(help->getNextButton()->isEnabled());
    EXPECT_TRUE(help->getPages().at(1)->isVisible());
    EXPECT_FALSE(help->getPages().at(0)->isVisible());

    testsupport::tapNode(harness, help->getCloseButton());
    harness.runFrames(2);
    // Closing hides the popup instead of removing it. That is why the next press finds the same
    // object, still on page index 1.
    EXPECT_FALSE(help->isVisible());
    slot->onHelpButton();
    EXPECT_EQ(slot->getHelpPopup(), help) << "made once";
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->getCurrentPage(), 1);

    // Symbol 2 of theme 63 has texts for lines 1 and 2 only; a missing frame leaves an empty item.
    eng::Node* item = help->createItem(63, 2);
    std::vector<float> ys;
    for (eng::Node* child : item->getChildren())
        if (dynamic_cast<eng::Label*>(child)) ys.push_back(child->getPositionY());
    // The two labels sit 30 apart and centred on the item, at 15 and -15. The check covers their
    // order as well, upper line first.
    EXPECT_EQ(ys, (std::vector<float>{15, -15}));
    // An unknown symbol still gives an item, just without children, so the caller has a node to
    // place.
    EXPECT_TRUE(help->createItem(63, 99)->getChildren().empty());
}

}  // namespace
