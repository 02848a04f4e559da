/*
 * Takes three hidden passwords, checks them on the client and sends the change request. A broken
 * rule shows its toast and leaves the dialog open for another try. Otherwise the dialog closes,
 * the request goes out and the scene shows its waiting dialog.
 */
#include "Classes/account/GMUserChangePassDialog.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMSendData.h"
#include "engine/ui/EditBox.h"

namespace {

constexpr float kBoxX = 481.5f;
constexpr float kBoxWidth = 600.0f;
constexpr float kBoxHeight = 62.0f;

// Passes a null box through, so the test at the end of init can report it.
eng::ui::EditBox* hidden(eng::ui::EditBox* box)
{
    if (box) box->setInputFlag(eng::ui::EditBox::InputFlag::PASSWORD);
    return box;
}

bool onlyOf(const std::string& text, const char* allowed)
{
    return text.find_first_not_of(allowed) == std::string::npos;
}

}  // namespace

GMUserChangePassDialog* GMUserChangePassDialog::create(GMBaseScene* scene)
{
    auto* dialog = new GMUserChangePassDialog();
    return eng::autoreleaseIfInitialized(dialog, dialog->init(scene));
}

bool GMUserChangePassDialog::init(GMBaseScene* scene)
{
    if (!initFrame(scene, 150, eng::Size(963, 500), "change_pass_title", true)) return false;
    const eng::Size box(kBoxWidth, kBoxHeight);
    mEditOld = hidden(addBox(kBoxX, 350, box, "change_pass_tf1", 20));
    mEditNew = hidden(addBox(kBoxX, 270, box, "change_pass_tf2", 20));
    mEditRepeat = hidden(addBox(kBoxX, 190, box, "change_pass_tf3", 20));
    return mEditOld && mEditNew && mEditRepeat;
}

// The order decides which message appears: a new password "abc" with a different repeat is
// reported as too short, not as a mismatch.
std::string GMUserChangePassDialog::check(const std::string& oldPass, const std::string& newPass,
                                          const std::string& repeat, const std::string& loggedIn)
{
    if (oldPass.empty() || newPass.empty() || repeat.empty()) return "register_fail_null";
    if (newPass.size() <= 5) return "register_fail_short_pass";
    if (newPass != repeat) return "register_fail_pass1_pass2";
    if (oldPass != loggedIn) return "change_pass_error1";
    if (oldPass == newPass) return "change_pass_error2";
    if (GMCommon::IsSpecialCharacter(newPass)) return "register_pass_special";
    // Letters with "_" and "." alone are refused, and so are digits alone: "abcdef" and "123456"
    // fail here, while "abc123" passes.
    if (onlyOf(newPass, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_.") || onlyOf(newPass, "0123456789"))
        return "register_pass_number_string";
    return "";
}

void GMUserChangePassDialog::callBackYes()
{
    const std::string oldPass = typed(mEditOld), newPass = typed(mEditNew), repeat = typed(mEditRepeat);
    const std::string problem = check(oldPass, newPass, repeat, GMCommon::getInstance()->mMe.mPassword);
    if (!problem.empty()) {
        toastKey(problem);
        return;
    }
    // Copied first because close takes the dialog off its parent, which may destroy it; from there
    // on only local values are used.
    GMBaseScene* scene = mScene;
    close();
    GMSendData::getInstance()->changePassword(oldPass, newPass, repeat);
    if (scene) scene->showDialogWaiting(true);
}
