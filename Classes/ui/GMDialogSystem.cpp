/*
 * Builds the box in init and then only moves, shows or hides its two buttons. init ends in the
 * confirm-only layout, and setEnableConfirm switches to one of the other two. A button press runs
 * the call-backs stored by the owner and then takes the box off its parent. Buttons and labels may
 * be null after a successful init, so the methods test them before use; the backdrop and the frame
 * are what the box cannot do without.
 */
#include "Classes/ui/GMDialogSystem.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMTextCleaner.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMButtonUtils.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

namespace {

constexpr float kFrameWidth = 963.0f;
constexpr float kFrameHeight = 500.0f;
// Half of kFrameWidth (963 / 2), so the two change together. With kSideOffset the paired buttons
// stand at 481.5 - 150 = 331.5 and 481.5 + 150 = 631.5.
constexpr float kCentreX = 481.5f;
constexpr float kSideOffset = 150.0f;

}  // namespace

GMDialogSystem::GMDialogSystem() = default;
// Defined here, where the types behind the RefPtr members are complete; the header only
// forward-declares them.
GMDialogSystem::~GMDialogSystem() = default;

GMDialogSystem* GMDialogSystem::create(GMBaseScene* scene, const std::string& text)
{
    auto* box = new GMDialogSystem();
    return eng::autoreleaseIfInitialized(box, box->init(scene, text));
}

bool GMDialogSystem::init(GMBaseScene* scene, const std::string& text)
{
    if (!eng::ui::Layout::init()) return false;
    mScene = scene;
    GMDialogParts::makeBackdrop(this, 150);
    const eng::Size size = getContentSize();

    mFrame = GMImageViewFrame::create(kKeySysDialog, "sys_dialog2.png");
    if (!mFrame) return false;
    // Lets the frame take the size set on the next line instead of that of its picture.
    mFrame->ignoreContentAdaptWithSize(false);
    mFrame->setContentSize(eng::Size(kFrameWidth, kFrameHeight));
    mFrame->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    addChild(mFrame.get(), 10);

    mBtnConfirm = GMButtonUtils::getInstance()->createConfirm2();
    if (mBtnConfirm) {
        mFrame->addChild(mBtnConfirm.get());
        GMDialogParts::onPress(mBtnConfirm.get(), [this] { onConfirm(); });
    }
    mBtnClose = GMButtonUtils::getInstance()->createCancel2();
    if (mBtnClose) {
        mFrame->addChild(mBtnClose.get());
        GMDialogParts::onPress(mBtnClose.get(), [this] { onClose(); });
    }

    // The title is a child of this strip, so its position below is in the strip's coordinates, not
    // the frame's.
    eng::Sprite* strip = GMDialogParts::sprite(kKeySysDialog, "sys_title_com.png");
    strip->setPosition(kCentreX, 482.44f);
    mFrame->addChild(strip, 99);
    mLbTitle = eng::Label::createWithTTF(GMCommon::getInstance()->getStringforKey("server_mess_title"),
                                         kFontSystem3Bold, 30);
    if (mLbTitle) {
        mLbTitle->setPosition(247.77f, 29.09f);
        strip->addChild(mLbTitle.get());
    }
    // Width 800 with height 0 wraps long text at 800 and lets the label grow in height about its
    // centre.
    mLbContent = eng::Label::createWithTTF(GMTextCleaner::cutServerText(text), kFontSystem3Medium, 24, eng::Size(800, 0),
                                           eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
    if (mLbContent) {
        mLbContent->setTextColor(eng::Color4B::WHITE);
        mLbContent->setPosition(kCentreX, 265);
        mFrame->addChild(mLbContent.get());
    }
    // Needs both buttons to exist already: this gives the confirm button its first position and
    // hides the close button.
    disableCloseButton();
    GMCommon::createActionShowPopup(mFrame.get(), 0.25f);
    return true;
}

void GMDialogSystem::setEnableConfirm(bool enable)
{
    // Shown in both modes, because disableCloseButton may have hidden it earlier.
    if (mBtnClose) mBtnClose->setVisible(true);
    if (mBtnConfirm) mBtnConfirm->setVisible(enable);
    if (enable) {
        if (mBtnConfirm) mBtnConfirm->setPosition(eng::Vec2(kCentreX + kSideOffset, kButtonY));
        if (mBtnClose) mBtnClose->setPosition(eng::Vec2(kCentreX - kSideOffset, kButtonY));
    } else if (mBtnClose) {
        mBtnClose->setPosition(eng::Vec2(kCentreX, kButtonY));
    }
}

void GMDialogSystem::disableCloseButton()
{
    if (mBtnClose) mBtnClose->setVisible(false);
    if (mBtnConfirm) {
        mBtnConfirm->setVisible(true);
        mBtnConfirm->setPosition(eng::Vec2(kCentreX, kButtonY));
    }
}

void GMDialogSystem::setTitle(const std::string& text)
{
    if (mLbTitle) mLbTitle->setString(text);
}

void GMDialogSystem::setConfirmString(const std::string& text)
{
    if (mBtnConfirm) mBtnConfirm->setTitleText(text);
}

void GMDialogSystem::setCloseString(const std::string& text)
{
    if (mBtnClose) mBtnClose->setTitleText(text);
}

void GMDialogSystem::onConfirm()
{
    // The call-backs may drop the last other reference to the box.
    eng::RefPtr<GMDialogSystem> keep(this);
    // Call-backs run while the box is still attached, cbConfirm before cbConfirm2; removal comes
    // last.
    if (cbConfirm) cbConfirm();
    if (cbConfirm2) cbConfirm2();
    removeFromParent();
}

void GMDialogSystem::onClose()
{
    // Keeps the box alive through cbClose, so that removeFromParent still has a valid object to
    // work on.
    eng::RefPtr<GMDialogSystem> keep(this);
    if (cbClose) cbClose();
    removeFromParent();
}
