// The password, display-name and personal-info dialogs: their input rules in order, what a valid
// form sends (digests, field order) and keeps out of the log, the display-name reply, and the
// personal-info reply handled by the profile.
#include "AccountFixture.h"

#include "Classes/account/GMUserChangePassDialog.h"
#include "Classes/account/GMUserEditDisPlayName.h"
#include "Classes/account/GMUserUpdateInfo.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMRegistry.h"

namespace {

using namespace accounttest;

// Checks account forms at two levels: the static check functions through tables of input and
// expected text key, and live dialogs through their edit boxes and callBackYes. An empty key means
// the input is accepted. The live tests connect first, fill the boxes, submit, and then compare
// the fields recorded for the command. A refused form stays on the screen with a toast, so the
// same dialog is corrected and submitted again. Password and personal-info dialogs close on
// sending, while the display-name dialog waits for a successful reply.
struct Edits : AccountFixture
{
};

TEST(EditRules, PasswordsInTheirOrder)
{
    struct Case
    {
        const char *oldPass, *newPass, *repeat, *key;
    };
    // A new password needs both a letter and a digit, so abcdef and 123456 get the same key. Six
    // characters are enough (abc123) and five are too few (ab12c). An empty old or repeated
    // password gives the null key, not the mismatch or wrong-password one.
    const Case cases[] = {
        {"secret12", "abc123", "abc123", ""},
        {"secret12", "abcdef", "abcdef", "register_pass_number_string"},
        {"secret12", "ab_c.d", "ab_c.d", "register_pass_number_string"},
        {"secret12", "123456", "123456", "register_pass_number_string"},
        {"secret12", "abc-123", "abc-123", "register_pass_special"},
        {"secret12", "ab12c", "ab12c", "register_fail_short_pass"},
        {"secret12", "secret12", "secret12", "change_pass_error2"},
        {"secret12", "abc123", "abc124", "register_fail_pass1_pass2"},
        {"wrong123", "abc123", "abc123", "change_pass_error1"},
        {"", "abc123", "abc123", "register_fail_null"},
        {"secret12", "abc123", "", "register_fail_null"},
    };
    // The last argument is the current password that the old one is compared with, which is why
    // wrong123 fails although the new pair is valid.
    for (const Case& c : cases)
        EXPECT_EQ(GMUserChangePassDialog::check(c.oldPass, c.newPass, c.repeat, "secret12"), c.key) << c.newPass;
}

TEST(EditRules, DisplayNames)
{
    struct Case
    {
        const char *name, *key;
    };
    // Six characters pass and five do not. The second argument of check is the account name, so
    // player01 is refused for being equal to it, not for its form. A space and a letter outside
    // ASCII share one key.
    const Case cases[] = {
        {"abcdef", ""},
        {"", "edit_info_error0"},
        {"abcde", "edit_info_error1"},
        {"player01", "edit_info_error2"},
        {"ab cdef", "edit_name_fail_special"},
        {"Ngọc Anh", "edit_name_fail_special"},
        {"longvn99", ""},            // the banned "lon" only inside "long"
        {"longlon1", "edit_name_fail_baned"},
        {"xlonx1", "edit_name_fail_baned"},
        {"HoTro123", "edit_name_fail_baned"},  // the list is matched in lower case
        {"abc_rc_1", "edit_name_fail_baned"},
    };
    for (const Case& c : cases) EXPECT_EQ(GMUserEditDisPlayName::check(c.name, "player01"), c.key) << c.name;
    // The account name is refused as such even when it is banned too.
    EXPECT_EQ(GMUserEditDisPlayName::check("admin01", "admin01"), "edit_info_error2");
}

TEST(EditRules, PersonalInfo)
{
    struct Case
    {
        const char *birthday, *card, *email, *key;
    };
    // The day and month may have one digit, and the year two or four but not three. Card numbers
    // of 9 and 12 digits pass, 8 and 13 do not. The last row shows that an empty birthday counts
    // as a missing field (err1), not as a malformed date (err2).
    const Case cases[] = {
        {"12/05/90", "123456789", "a.b@cd.vn", ""},
        {"1/1/1990", "123456789012", "ab@cd.vn", ""},
        {"32/05/1990", "123456789", "ab@cd.vn", "k9x_update_info_err2"},
        {"12/13/1990", "123456789", "ab@cd.vn", "k9x_update_info_err2"},
        {"12/05/199", "123456789", "ab@cd.vn", "k9x_update_info_err2"},
        {"12-05-1990", "123456789", "ab@cd.vn", "k9x_update_info_err2"},
        {"12051990", "123456789", "ab@cd.vn", "k9x_update_info_err2"},
        {"0/05/1990", "123456789", "ab@cd.vn", "k9x_update_info_err2"},
        {"12/05/1990", "12345678", "ab@cd.vn", "k9x_update_info_err3"},
        {"12/05/1990", "1234567890123", "ab@cd.vn", "k9x_update_info_err3"},
        {"12/05/1990", "123456789", "ab@cdvn", "k9x_update_info_err4"},
        {"12/05/1990", "123456789", "a_b@cd.vn", "k9x_update_info_err4"},
        {"12/05/1990", "123456789", "a-b@cd.vn", "k9x_update_info_err4"},
        {"12/05/1990", "123456789", "abcd.vn", "k9x_update_info_err4"},
        {"12/05/1990", "123456789", "a@b.c", "k9x_update_info_err4"},  // 5 bytes
        {"", "123456789", "ab@cd.vn", "k9x_update_info_err1"},
    };
    // The rows list the birthday before the card, but check takes the card first. Both are
    // strings, so a swap would still compile and only show up as wrong keys.
    for (const Case& c : cases)
        EXPECT_EQ(GMUserUpdateInfo::check("Nguyen Van A", c.card, c.birthday, c.email), c.key) << c.birthday << " "
                                                                                               << c.card << " " << c.email;
}

TEST_F(Edits, AValidPasswordSendsThreeDigestsAndLogsOnlyItsCommand)
{
    connect();
    GMUserChangePassDialog* dialog = GMUserChangePassDialog::create(screen);
    ASSERT_NE(dialog, nullptr);
    screen->addChild(dialog, kZoderShadowExtend + 2);
    dialog->open();
    // The screen's edit-box flag is up while the dialog is open and must be down again once it has
    // closed.
    EXPECT_TRUE(screen->getEditBoxEnable());

    dialog->getEditOld()->setText("secret12");
    // With five letters and no digit this breaks two rules. The expected toast is the one about
    // length, so length is tested before the letter-and-digit rule.
    dialog->getEditNew()->setText("fresh");
    dialog->getEditRepeat()->setText("fresh");
    dialog->callBackYes();
    EXPECT_EQ(toastText(), text("register_fail_short_pass"));
    EXPECT_NE(dialog->getParent(), nullptr) << "a refused form stays open";

    dialog->getEditNew()->setText("fresh123");
    dialog->getEditRepeat()->setText("fresh123");
    // callBackYes takes the dialog off the screen, which may drop the last other reference.
    // Holding one keeps the getParent call below valid.
    eng::RefPtr<GMUserChangePassDialog> held(dialog);
    dialog->callBackYes();
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_FALSE(screen->getEditBoxEnable());
    ASSERT_TRUE(waitSent(CMD_CHANGE_PASSWORD));
    // The first digest belongs to the old password. The other two are equal because the new
    // password and its repeat are both fresh123.
    EXPECT_EQ(sent(CMD_CHANGE_PASSWORD)[0], fields({"8b6f025a36b9c5866e69a88230d5bb05", "4a8c315d9b864c4c663056164286e76c",
                                                    "4a8c315d9b864c4c663056164286e76c"}));
    // The digest must stay out of the log as well as the plain password. The command name is
    // expected there, which also shows that logging was working.
    EXPECT_FALSE(harness.logContains("4a8c315d9b864c4c663056164286e76c"));
    EXPECT_FALSE(harness.logContains("fresh123"));
    EXPECT_TRUE(harness.logContains(CMD_CHANGE_PASSWORD));
}

TEST_F(Edits, ANameIsSentAndItsReplyRenamesThePlayerAndRemovesTheDialogNextFrame)
{
    connect();
    GMUserEditDisPlayName::registerInRegistry();
    eng::Node* made = GMRegistry::getInstance()->createPanel(GMUserEditDisPlayName::kPanelName, screen);
    // The panel is already built, so emptying the registry does not affect it, and the
    // registration does not carry over into later tests.
    GMRegistry::getInstance()->clear();
    auto* dialog = dynamic_cast<GMUserEditDisPlayName*>(made);
    ASSERT_NE(dialog, nullptr);
    screen->addChild(dialog, kZoderShadowExtend + 3);
    EXPECT_TRUE(screen->getEditBoxEnable());
    EXPECT_TRUE(screen->hasGMEvent(CMD_CHANGE_DISPLAY_NAME));
    EXPECT_EQ(harness.findByName(GMUserEditDialog::kNameClose, dialog), nullptr) << "no way out but a name";

    std::string posted;
    // The header bar learns the new name through this screen event, so its payload is captured
    // here and compared after the reply.
    screen->addGMEvent(EVENT_UPDATE_MY_NAME_HEADER_BAR, [&](GMJsonMessage m) { posted = m.readDataReceiver(); });
    dialog->getEditName()->setText("Ten Moi");
    dialog->callBackYes();
    EXPECT_EQ(toastText(), text("edit_name_fail_special"));
    dialog->getEditName()->setText("tenmoi9");
    dialog->callBackYes();
    ASSERT_TRUE(waitSent(CMD_CHANGE_DISPLAY_NAME));
    // The name travels in the middle of three fields, and the outer two are sent empty.
    EXPECT_EQ(sent(CMD_CHANGE_DISPLAY_NAME)[0], fields({"", "tenmoi9", ""}));

    // The false flag marks the reply as a refusal, and its text is what the player sees.
    deliver(CMD_CHANGE_DISPLAY_NAME, "taken", false);
    EXPECT_TRUE(engineToastShows("taken"));
    EXPECT_NE(dialog->getParent(), nullptr) << "a refusal leaves the dialog";

    eng::RefPtr<GMUserEditDisPlayName> held(dialog);
    // The successful reply carries no text, so the name stored for the player has to be the one
    // that was submitted, tenmoi9.
    deliver(CMD_CHANGE_DISPLAY_NAME, "");
    EXPECT_EQ(GMCommon::getInstance()->mMe.mDisplayName, "tenmoi9");
    EXPECT_NE(dialog->getParent(), nullptr) << "removed on the next frame, not inside its own handler";
    ASSERT_TRUE(harness.runUntil([&] { return posted == "tenmoi9"; }));
    ASSERT_TRUE(harness.runUntil([&] { return dialog->getParent() == nullptr; }));
    EXPECT_FALSE(screen->getEditBoxEnable());
    // The dialog's handler for the command must go with it, or a later reply would reach a removed
    // dialog.
    EXPECT_FALSE(screen->hasGMEvent(CMD_CHANGE_DISPLAY_NAME));
}

TEST_F(Edits, PersonalInfoStartsFromTheRecordAndSendsItsFieldsUnlogged)
{
    connect();
    GM_ME_Data& me = GMCommon::getInstance()->mMe;
    // Only the name and birthday are put into the record before the dialog is built. The card and
    // email boxes are therefore still empty at the first submit, which gives err1.
    me.mFullName = "Nguyen Van A";
    me.mBirthday = "01/02/1990";
    GMUserUpdateInfo* dialog = GMUserUpdateInfo::create(screen);
    ASSERT_NE(dialog, nullptr);
    screen->addChild(dialog, kZoderShadowExtend + 3);
    dialog->open();
    EXPECT_EQ(dialog->getEditFullName()->getText(), "Nguyen Van A");
    EXPECT_EQ(dialog->getEditBirthday()->getText(), "01/02/1990");
    EXPECT_EQ(dialog->getEditEmail()->getText(), "");

    dialog->callBackYes();
    EXPECT_EQ(toastText(), text("k9x_update_info_err1"));
    dialog->getEditIdentityCard()->setText("079123456789");
    dialog->getEditEmail()->setText("van.a@mail.vn");
    eng::RefPtr<GMUserUpdateInfo> held(dialog);
    dialog->callBackYes();
    EXPECT_EQ(dialog->getParent(), nullptr);
    ASSERT_TRUE(waitSent(CMD_UPDATE_PERSONAL_DATA));
    // The order sent is name, email, birthday, card. It differs from the argument order of check,
    // so neither can be copied from the other.
    EXPECT_EQ(sent(CMD_UPDATE_PERSONAL_DATA)[0], fields({"Nguyen Van A", "van.a@mail.vn", "01/02/1990", "079123456789"}));
    EXPECT_FALSE(harness.logContains("079123456789"));
    EXPECT_FALSE(harness.logContains("van.a@mail.vn"));
}

}  // namespace
