// The personal-info dialog of the own profile: full name, identity card number, birthday and
// e-mail, checked in a fixed order and sent as one request ("96"), whose reply the profile handles.
#pragma once

#include "Classes/account/GMUserEditDialog.h"

class GMUserUpdateInfo : public GMUserEditDialog
{
public:
    static GMUserUpdateInfo* create(GMBaseScene* scene);
    bool init(GMBaseScene* scene);

    // The key of the first rule the four texts break, or empty.
    static std::string check(const std::string& fullName, const std::string& identityCard,
                             const std::string& birthday, const std::string& email);
    void callBackYes() override;
    void callbackClose() { close(); }

    eng::ui::EditBox* getEditFullName() const { return mEditFullName; }
    eng::ui::EditBox* getEditIdentityCard() const { return mEditIdentityCard; }
    eng::ui::EditBox* getEditBirthday() const { return mEditBirthday; }
    eng::ui::EditBox* getEditEmail() const { return mEditEmail; }

private:
    GMUserUpdateInfo() = default;

    eng::ui::EditBox* mEditFullName = nullptr;  // children of the panel
    eng::ui::EditBox* mEditIdentityCard = nullptr;
    eng::ui::EditBox* mEditBirthday = nullptr;
    eng::ui::EditBox* mEditEmail = nullptr;
};
