// Edit boxes typed into through the harness: the length limit in characters, input modes,
// password masking (never in the log), the delegate's begin and return, and the focus moving
// between boxes or leaving on a touch elsewhere.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/TextInput.h"

using eng::Vec2;
using eng::ui::EditBox;

namespace {

struct Recorder : eng::ui::EditBoxDelegate
{
    std::vector<std::string> calls;
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox*) override { calls.push_back("end"); }
    void editBoxReturn(EditBox* box) override { calls.push_back("return:" + box->getText()); }
};

struct EditBoxTest : ::testing::Test, uitest::UiFixture
{
    Recorder recorder;

    // A 300 x 50 box centred at `at`.
    EditBox* box(const Vec2& at = Vec2(400, 300))
    {
        EditBox* b = EditBox::create(eng::Size(300, 50), uitest::frame(30, 30));
        b->setPosition(at);
        b->setFont("fonts/Roboto-Medium.ttf", 24);
        b->setDelegate(&recorder);
        scene->addChild(b);
        return b;
    }
};

TEST_F(EditBoxTest, MaximumLengthCountsCharactersNotBytes)
{
    EditBox* b = box();
    b->setMaxLength(5);
    harness.focus(b);
    harness.typeText("Việt Nam");
    EXPECT_EQ(b->getText(), "Việt ");  // five letters, seven bytes
    harness.typeText("x");
    EXPECT_EQ(b->getText(), "Việt ");
    for (int i = 0; i < 3; ++i) harness.pressBackspace();
    EXPECT_EQ(b->getText(), "Vi") << "Backspace takes a whole letter, never half of one";
    harness.typeText("ệt đồ");
    EXPECT_EQ(b->getText(), "Việt ");

    // Set from code the text is kept whole (a remembered value is never cut).
    b->setText("đăng nhập nhanh");
    EXPECT_EQ(b->getText(), "đăng nhập nhanh");
}

TEST_F(EditBoxTest, InputModesFilterWhatIsTyped)
{
    struct Case
    {
        EditBox::InputMode mode;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {EditBox::InputMode::NUMERIC, "12a3-4.5 ６", "12345"},
        {EditBox::InputMode::DECIMAL, "1,5.25x", "15.25"},
        {EditBox::InputMode::PHONE_NUMBER, "+84 (90) 123*#", "+8490123*#"},
        {EditBox::InputMode::SINGLE_LINE, "a\nb\tc\x7f" "d", "abcd"},
        {EditBox::InputMode::EMAIL_ADDRESS, "ai@x.vn", "ai@x.vn"},
        // Broken UTF-8 is dropped byte by byte; what is well formed stays.
        {EditBox::InputMode::ANY, "a\xff\xc3" "b\xe1\xbb\x87", "ab\xe1\xbb\x87"},
    };
    for (const Case& c : cases) {
        EditBox* b = box();
        b->setInputMode(c.mode);
        harness.focus(b);
        harness.typeText(c.typed);
        EXPECT_EQ(b->getText(), c.kept) << c.typed;
        b->removeFromParent();
    }
}

TEST_F(EditBoxTest, PasswordIsMaskedOnScreenAndNeverLogged)
{
    EditBox* b = box();
    b->setInputFlag(EditBox::InputFlag::PASSWORD);
    b->setMaxLength(20);
    harness.focus(b);
    harness.typeText("bí mật123");
    EXPECT_EQ(b->getText(), "bí mật123");
    EXPECT_EQ(b->getShownText(), "*********");
    EXPECT_EQ(harness.findByText("bí mật123"), nullptr);
    harness.pressReturn();
    harness.runFrames(2);
    for (const std::string& line : harness.lines()) EXPECT_EQ(line.find("mật123"), std::string::npos) << line;

    b->setText("");
    b->setPlaceHolder("Mật khẩu");
    EXPECT_EQ(b->getShownText(), "Mật khẩu") << "an empty box shows its placeholder";
}

TEST_F(EditBoxTest, TapFocusesTypingGoesInAndReturnEndsEditing)
{
    EditBox* b = box();
    harness.typeText("lost");  // nothing has the focus yet
    harness.tap(Vec2(400, 300));
    EXPECT_TRUE(b->isEditing());
    harness.typeText("abc");
    harness.pressReturn();
    EXPECT_FALSE(b->isEditing());
    harness.typeText("more");
    EXPECT_EQ(b->getText(), "abc");
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"begin", "end", "return:abc"}));

    // A touch elsewhere ends the editing too, and that also counts as the return.
    recorder.calls.clear();
    harness.tap(Vec2(400, 300));
    harness.tap(Vec2(100, 100));
    EXPECT_FALSE(b->isEditing());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"begin", "end", "return:abc"}));

    b->setEnabled(false);
    harness.tap(Vec2(400, 300));
    EXPECT_FALSE(b->isEditing()) << "a disabled box takes no focus";
}

TEST_F(EditBoxTest, FocusMovesBetweenBoxesAndLeavesWithARemovedBox)
{
    EditBox* first = box(Vec2(400, 300));
    EditBox* second = box(Vec2(400, 200));
    harness.tap(Vec2(400, 300));
    harness.typeText("an");
    harness.tap(Vec2(400, 200));
    EXPECT_TRUE(second->isEditing());
    harness.typeText("binh");
    EXPECT_EQ(first->getText(), "an");
    EXPECT_EQ(second->getText(), "binh");
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"begin", "end", "return:an", "begin"}));

    second->removeFromParent();
    harness.runFrames(1);
    EXPECT_EQ(eng::ui::TextInput::instance().focused(), nullptr);
    harness.typeText("x");
    EXPECT_EQ(first->getText(), "an");
}

}  // namespace
