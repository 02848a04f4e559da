// The frame the account edit dialogs share: a full-screen layout of the visible size that dims
// the screen and takes every touch, a panel scaled to the device with a title plate, text boxes
// on input frames, a confirm button and, where the dialog has one, a close button. While a dialog
// is open its screen's edit-box flag is set; closing clears it and removes the dialog.
#pragma once

#include "engine/base/Size.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/Layout.h"

#include <string>

class GMBaseScene;
class GMButtonFrameWithLabel;
namespace eng {
class Label;
class Node;
namespace ui {
class EditBox;
}
}  // namespace eng

class GMUserEditDialog : public eng::ui::Layout, public eng::ui::EditBoxDelegate
{
public:
    static constexpr char kNameConfirm[] = "edit_confirm";
    static constexpr char kNameClose[] = "edit_close";

    // Sets the screen's edit-box flag (the dialog must be on the screen already or about to be).
    void open();
    // Clears the flag and removes the dialog from its parent.
    void close();
    virtual void callBackYes() = 0;
    void editBoxReturn(eng::ui::EditBox*) override {}

    GMBaseScene* getGMSceneTarget() const { return mScene; }
    eng::Node* getPanel() const { return mPanel; }
    GMButtonFrameWithLabel* getBtnConfirm() const { return mBtnConfirm; }

    // A typed text as requests may carry it: without control bytes.
    static std::string typed(const eng::ui::EditBox* box);

protected:
    GMUserEditDialog() = default;

    // The backdrop at `opacity`, the panel "sys_dialog2.png" (at `panelSize`, or its picture's
    // size when zero) with the title plate and title of `titleKey`, the confirm button and, with
    // `closeButton`, the corner close button.
    bool initFrame(GMBaseScene* scene, uint8_t opacity, const eng::Size& panelSize, const std::string& titleKey,
                   bool closeButton);
    // A text box on the "chat_inbox_content.png" frame (or `frame` of the common sheet) centred at
    // (x, y) in the panel: white 24-point text, return key "done".
    eng::ui::EditBox* addBox(float x, float y, const eng::Size& size, const std::string& placeholderKey,
                             int maxLength, const std::string& frame = "");
    // Shows the text of the key as a toast on the dialog's screen.
    void toastKey(const std::string& key) const;
    static std::string text(const std::string& key);

    GMBaseScene* mScene = nullptr;  // the screen is the dialog's parent and outlives it
    eng::Node* mPanel = nullptr;    // child of the dialog
    eng::Label* mLbTitle = nullptr;
    GMButtonFrameWithLabel* mBtnConfirm = nullptr;
    GMButtonFrameWithLabel* mBtnClose = nullptr;
};
