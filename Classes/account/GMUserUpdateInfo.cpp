/*
 * Shows four boxes prefilled from the player's own record, then checks and sends what was typed.
 * Confirming runs the texts through one ordered chain of rules: the first broken rule is reported
 * as a toast and the dialog stays open, otherwise a single request goes out and the dialog closes.
 * The own record isn't changed here.
 */
#include "Classes/account/GMUserUpdateInfo.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMSendData.h"
#include "engine/ui/EditBox.h"

#include <cstdlib>
#include <vector>

namespace {

using InputMode = eng::ui::EditBox::InputMode;

// Yields one part more than there are separators, so "1//2000" gives "1", "" and "2000". Keeping
// the empty part lets the birthday check see a missing month instead of a shorter list.
std::vector<std::string> splitKeepingEmpty(const std::string& text, char separator)
{
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

bool digitsOnly(const std::string& text) { return text.find_first_not_of("0123456789") == std::string::npos; }

bool validBirthday(const std::string& birthday)
{
    std::string withoutSlashes;
    for (char c : birthday)
        if (c != '/') withoutSlashes += c;
    if (!digitsOnly(withoutSlashes)) return false;
    const std::vector<std::string> parts = splitKeepingEmpty(birthday, '/');
    if (parts.size() != 3) return false;
    // Only digits remain, at most 50 of them: a number past the int range is out of range anyway.
    auto number = [](const std::string& part) { return part.empty() || part.size() > 9 ? -1 : std::atoi(part.c_str()); };
    // An empty part or one of more than nine digits becomes -1 and fails the range tests below.
    const int day = number(parts[0]), month = number(parts[1]);
    if (day < 1 || day > 31) return false;
    if (month < 1 || month > 12) return false;
    // The year is judged by length alone: "95" and "1995" pass, "995" doesn't.
    return parts[2].size() == 2 || parts[2].size() == 4;
}

bool validEmail(const std::string& email)
{
    if (email.find('@') == std::string::npos || email.find('.') == std::string::npos || email.size() <= 5) return false;
    return email.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@.") ==
           std::string::npos;
}

}  // namespace

GMUserUpdateInfo* GMUserUpdateInfo::create(GMBaseScene* scene)
{
    auto* dialog = new GMUserUpdateInfo();
    return eng::autoreleaseIfInitialized(dialog, dialog->init(scene));
}

bool GMUserUpdateInfo::init(GMBaseScene* scene)
{
    if (!initFrame(scene, 100, eng::Size(963, 592), "popup_UpdateInfo_title", true)) return false;
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    struct Row
    {
        // A reference to the member pointer, so the loop's assignment to row.box fills the member
        // itself, even through a const Row.
        eng::ui::EditBox*& box;
        const char* placeholder;
        InputMode mode;
        const std::string& value;
    };
    const Row rows[] = {
        {mEditFullName, "k9x_update_info_1", InputMode::SINGLE_LINE, me.mFullName},
        {mEditIdentityCard, "k9x_update_info_2", InputMode::NUMERIC, me.mIdentityCard},
        {mEditBirthday, "k9x_update_info_3", InputMode::SINGLE_LINE, me.mBirthday},
        {mEditEmail, "k9x_update_info_4", InputMode::EMAIL_ADDRESS, me.mEmail},
    };
    float y = 440;
    for (const Row& row : rows) {
        row.box = addBox(481.5f, y, eng::Size(600, 62), row.placeholder, 50);
        if (!row.box) return false;
        row.box->setInputMode(row.mode);
        row.box->setInputFlag(eng::ui::EditBox::InputFlag::SENSITIVE);
        if (!row.value.empty()) row.box->setText(row.value);
        y -= 80;
    }
    return true;
}

// The order decides which message appears: with a bad birthday and an 8-character identity number,
// only the birthday is reported.
std::string GMUserUpdateInfo::check(const std::string& fullName, const std::string& identityCard,
                                    const std::string& birthday, const std::string& email)
{
    if (fullName.empty() || identityCard.empty() || birthday.empty() || email.empty()) return "k9x_update_info_err1";
    if (!validBirthday(birthday)) return "k9x_update_info_err2";
    if (identityCard.size() < 9 || identityCard.size() > 12) return "k9x_update_info_err3";
    if (!validEmail(email)) return "k9x_update_info_err4";
    return "";
}

void GMUserUpdateInfo::callBackYes()
{
    const std::string fullName = typed(mEditFullName), identityCard = typed(mEditIdentityCard),
                      birthday = typed(mEditBirthday), email = typed(mEditEmail);
    const std::string problem = check(fullName, identityCard, birthday, email);
    if (!problem.empty()) {
        toastKey(problem);
        return;
    }
    // The request takes e-mail second and identity number last, unlike check(). All four are
    // strings, so a swap would still compile.
    GMSendData::getInstance()->updateThongTinCaNhan(fullName, email, birthday, identityCard);
    close();
}
