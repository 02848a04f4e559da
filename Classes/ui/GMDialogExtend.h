// The large panel: a message box on the screen's panel dim layer, with a close button in its top
// right corner, that hides instead of going away when it closes so its opener can show it again.
#pragma once

#include "Classes/ui/GMDialog.h"

class GMDialogExtend : public GMDialog
{
public:
    static constexpr float kWidth = 1313.0f;
    static constexpr float kHeight = 703.0f;

    static GMDialogExtend* create(GMBaseScene* scene);
    bool init(GMBaseScene* scene) override;

    void show() override;
    void forceCloseWithCallBack() override;
    void callBackOnClose() override;
    // Also moves the title strip to the top edge.
    void setGMTitle(const std::string& text) override;
    // Re-places the close and confirm buttons for the current content size.
    void autoAligButton();

    // The close button lives in the message box's cancel-button member.
    GMButtonFrameWithLabel* getBtnClose() const { return mBtnNo.get(); }

protected:
    GMDialogExtend() = default;
};
