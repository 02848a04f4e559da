// The loading screen's connection-problem box: a full-screen dark layer with a no-connection (or
// resource-update) message and one button that retries. Its pictures are plain image files.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/ui/Layout.h"

#include <functional>

class GMBaseScene;
class GMImageViewFrame;
namespace eng {
class Label;
namespace ui {
class Button;
}
}  // namespace eng

class GMDialogInternet : public eng::ui::Layout
{
public:
    ~GMDialogInternet() override;
    // secondText picks the second no-connection text.
    static GMDialogInternet* create(GMBaseScene* scene, bool secondText);
    // The same box with the resource-update title and text.
    static GMDialogInternet* createPopupExManager(GMBaseScene* scene);
    using eng::ui::Layout::init;
    bool init(GMBaseScene* scene, bool secondText);
    void initPopupExManager();

    void Show();
    virtual std::function<void()> getcbConfirm() const { return cbConfirm; }
    virtual void setcbConfirm(std::function<void()> callback) { cbConfirm = std::move(callback); }

    GMImageViewFrame* getFrame() const { return mFrame.get(); }
    eng::ui::Button* getButton() const { return mButton.get(); }
    eng::Label* getLbTitle() const { return mLbTitle.get(); }
    eng::Label* getLbContent() const { return mLbContent.get(); }

protected:
    GMDialogInternet();

private:
    eng::RefPtr<GMImageViewFrame> mFrame;
    GMBaseScene* mScene = nullptr;  // not owned: the screen is the parent
    eng::RefPtr<eng::Label> mLbTitle;
    eng::RefPtr<eng::Label> mLbContent;
    std::function<void()> cbConfirm;
    eng::RefPtr<eng::ui::Button> mButton;
};
