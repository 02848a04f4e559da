// The standard message box: title (text or picture) on a strip, a wrapped content text, a confirm
// and a cancel button, and a confirm call-back that runs once the box starts closing.
#pragma once

#include "Classes/ui/GMBaseDialog.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"

#include <functional>
#include <string>

class GMButtonFrameWithLabel;
namespace eng {
class Label;
class Sprite;
}  // namespace eng

class GMDialog : public GMBaseDialog
{
public:
    ~GMDialog() override;
    static constexpr float kButtonY = 54.17f;

    static GMDialog* create(GMBaseScene* scene);
    using GMBaseDialog::init;
    virtual bool init(GMBaseScene* scene);

    virtual void setGMTitle(const std::string& text);
    virtual void setPathTitle(const std::string& sheetKey, const std::string& frameName);
    virtual void setGMContent(const std::string& text);
    virtual std::function<void()> getCallBackOnConfirm() const { return mCallBackOnConfirm; }
    virtual void setCallBackOnConfirm(std::function<void()> callback) { mCallBackOnConfirm = std::move(callback); }

    // Builds the buttons, the title strip and the content label on the dialog's current size.
    void initContent();
    // The confirm button's action: start closing, then the confirm call-back.
    void callBackYes();
    void setGMConfirm(const std::string& text);
    // With the cancel button, the two buttons stand 150 to each side of the centre; without it
    // the confirm button stands alone in the centre.
    void setEnableCloseButton(bool enable);
    void setEnableConfirmButton(bool enable);
    void setPositionBtnYes(const eng::Vec2& position);
    void setPositionBtnNo(const eng::Vec2& position);
    // Moves the title strip and makes its own picture invisible, keeping the title text.
    void setLBTitle(const eng::Vec2& position, float fontSize);
    void setPositionLBContent(const eng::Vec2& position, float fontSize);

    GMButtonFrameWithLabel* getBtnYes() const { return mBtnYes.get(); }
    GMButtonFrameWithLabel* getBtnNo() const { return mBtnNo.get(); }
    eng::Label* getLbTitle() const { return mLbTitle.get(); }
    eng::Label* getLbContent() const { return mLbContent.get(); }
    eng::Sprite* getSpTitle() const { return mSpTitle.get(); }
    eng::Sprite* getTitleStrip() const { return mTitleStrip.get(); }

protected:
    GMDialog();

    std::function<void()> mCallBackOnConfirm;
    eng::RefPtr<GMButtonFrameWithLabel> mBtnYes;
    eng::RefPtr<GMButtonFrameWithLabel> mBtnNo;
    eng::RefPtr<eng::Label> mLbTitle;
    eng::RefPtr<eng::Label> mLbContent;
    eng::RefPtr<eng::Sprite> mSpTitle;
    eng::RefPtr<eng::Sprite> mTitleStrip;
};
