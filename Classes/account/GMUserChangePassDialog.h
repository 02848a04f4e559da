// The password change: old, new and repeated password, checked in a fixed order; the request
// carries their MD5 digests and the base screen handles its reply (a success ends the login).
#pragma once

#include "Classes/account/GMUserEditDialog.h"

class GMUserChangePassDialog : public GMUserEditDialog
{
public:
    static GMUserChangePassDialog* create(GMBaseScene* scene);
    bool init(GMBaseScene* scene);

    // The key of the first rule the three texts break, or empty when they keep them all;
    // `loggedIn` is the password the player logged in with.
    static std::string check(const std::string& oldPass, const std::string& newPass, const std::string& repeat,
                             const std::string& loggedIn);
    void callBackYes() override;
    void callbackClose() { close(); }

    eng::ui::EditBox* getEditOld() const { return mEditOld; }
    eng::ui::EditBox* getEditNew() const { return mEditNew; }
    eng::ui::EditBox* getEditRepeat() const { return mEditRepeat; }

private:
    GMUserChangePassDialog() = default;

    eng::ui::EditBox* mEditOld = nullptr;  // children of the panel
    eng::ui::EditBox* mEditNew = nullptr;
    eng::ui::EditBox* mEditRepeat = nullptr;
};
