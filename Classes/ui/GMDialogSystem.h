// The system message box: a full-screen dark layer that blocks the screen, with a framed text, a
// confirm button and an optional close button; it removes itself when either is used. It stays
// outside the screen's dialog list.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/ui/Layout.h"

#include <functional>
#include <string>

class GMBaseScene;
class GMButtonFrameWithLabel;
class GMImageViewFrame;
namespace eng {
class Label;
}

class GMDialogSystem : public eng::ui::Layout
{
public:
    ~GMDialogSystem() override;
    static constexpr float kButtonY = 54.17f;

    static GMDialogSystem* create(GMBaseScene* scene, const std::string& text);
    using eng::ui::Layout::init;
    bool init(GMBaseScene* scene, const std::string& text);

    // True: confirm and close side by side; false: the close button alone.
    void setEnableConfirm(bool enable);
    // The confirm button alone (the first layout).
    void disableCloseButton();
    void setTitle(const std::string& text);
    void setConfirmString(const std::string& text);
    void setCloseString(const std::string& text);

    virtual std::function<void()> getcbConfirm() const { return cbConfirm; }
    virtual void setcbConfirm(std::function<void()> callback) { cbConfirm = std::move(callback); }
    virtual std::function<void()> getcbConfirm2() const { return cbConfirm2; }
    virtual void setcbConfirm2(std::function<void()> callback) { cbConfirm2 = std::move(callback); }
    virtual std::function<void()> getcbClose() const { return cbClose; }
    virtual void setcbClose(std::function<void()> callback) { cbClose = std::move(callback); }

    GMImageViewFrame* getFrame() const { return mFrame.get(); }
    GMButtonFrameWithLabel* getBtnConfirm() const { return mBtnConfirm.get(); }
    GMButtonFrameWithLabel* getBtnClose() const { return mBtnClose.get(); }
    eng::Label* getLbContent() const { return mLbContent.get(); }
    eng::Label* getLbTitle() const { return mLbTitle.get(); }

protected:
    GMDialogSystem();

private:
    void onConfirm();
    void onClose();

    GMBaseScene* mScene = nullptr;  // not owned: the screen is the parent
    eng::RefPtr<GMImageViewFrame> mFrame;
    eng::RefPtr<GMButtonFrameWithLabel> mBtnConfirm;
    eng::RefPtr<GMButtonFrameWithLabel> mBtnClose;
    eng::RefPtr<eng::Label> mLbContent;
    eng::RefPtr<eng::Label> mLbTitle;
    std::function<void()> cbConfirm;
    std::function<void()> cbConfirm2;
    std::function<void()> cbClose;
};
