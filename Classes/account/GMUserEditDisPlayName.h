// The display-name dialog game selection opens by itself while the display name is too short. It
// has no close button: it stays until the server accepts a name ("121004").
#pragma once

#include "Classes/account/GMUserEditDialog.h"

class GMJsonMessage;

class GMUserEditDisPlayName : public GMUserEditDialog
{
public:
    static constexpr char kPanelName[] = "GMUserEditDisPlayName";
    static constexpr char kCloseKey[] = "edit_name_close";

    static GMUserEditDisPlayName* create(GMBaseScene* scene);
    bool init(GMBaseScene* scene);
    // Fills the registry slot game selection makes the dialog from.
    static void registerInRegistry();

    // The key of the first rule the name breaks, or empty; `account` is the account name.
    static std::string check(const std::string& name, const std::string& account);
    void callBackYes() override;
    void onGMEventChangeName(const GMJsonMessage& message);

    eng::ui::EditBox* getEditName() const { return mEditName; }

private:
    GMUserEditDisPlayName() = default;

    eng::ui::EditBox* mEditName = nullptr;  // child of the panel
};
