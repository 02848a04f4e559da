/*
 * Turns the message box into a large panel that can be shown and closed repeatedly. show and
 * forceCloseWithCallBack run the pop animations, and callBackOnClose tells the scene once the
 * pop-out time has passed. The scene is told of both opening and closing, so the two hooks belong
 * together. A subclass that changes the content size has to call autoAligButton and setGMTitle
 * afterwards, as both place things from the current size.
 */
#include "Classes/ui/GMDialogExtend.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Sprite.h"

namespace {

// Relative places of the corner close button and the confirm button (at 1313 x 703 these are
// (1284.4, 682.09) and (656.5, 54.17)).
constexpr float kCloseX = 0.97821784f;
constexpr float kCloseY = 0.97025603f;
constexpr float kConfirmY = 0.07705548f;
constexpr float kTitleStripY = 680.45f;

}  // namespace

GMDialogExtend* GMDialogExtend::create(GMBaseScene* scene)
{
    auto* panel = new GMDialogExtend();
    return eng::autoreleaseIfInitialized(panel, panel->init(scene));
}

bool GMDialogExtend::init(GMBaseScene* scene)
{
    // Starts from the picture frame's init, not GMDialog's, so the texture, scene and content are
    // set up here step by step.
    if (!GMImageViewFrame::init()) return false;
    loadTexture("loading/load_sys_dialog4.png");
    // Without this the widget would take its size from the texture instead of the size set next.
    ignoreContentAdaptWithSize(false);
    setContentSize(eng::Size(kWidth, kHeight));
    setGMSceneTarget(scene);
    // Needs the final size, and creates the title strip that is moved below.
    initContent();
    // The message box's cancel button stays hidden; the corner close button takes its member.
    setEnableCloseButton(false);
    mTitleStrip->setPosition(getContentSize().width / 2, kTitleStripY);
    setGMContent("");
    setPosition(eng::Vec2(667, 360));

    mBtnNo = GMButtonFrameWithLabel::create(kKeySysDialog, "sys_close2.png", kKeySysDialog, "sys_close2.png");
    if (mBtnNo) {
        mBtnNo->setPosition(eng::Vec2(1284.4f, 682.09f));
        addChild(mBtnNo.get());
        GMDialogParts::onPress(mBtnNo.get(), [this] { forceCloseWithCallBack(); });
    }
    return true;
}

void GMDialogExtend::show()
{
    // A close sequence still pending from the last showing (within 0.15 s) would hide the panel
    // again and take the panel dim layer with it.
    stopAllActions();
    if (mScene) mScene->callBackDialogExtendOnOpen();
    GMCommon::createActionShowPopup(this, kDialogTimeShow);
    GMAudio::getInstance()->showPopUpExtend();
}

void GMDialogExtend::forceCloseWithCallBack()
{
    GMAudio::getInstance()->closePopUpExtend();
    GMCommon::createActionHiddenPopup(this, kDialogTimeHiden);
    // The delay equals the pop-out time, so the hook runs as the animation ends. The sequence runs
    // on the panel itself, which is why stopAllActions in show can cancel it.
    eng::Action* close =
        eng::Sequence::create(eng::DelayTime::create(kDialogTimeHiden), eng::CallFunc::create([this] { callBackOnClose(); }));
    close->setTag(kTagClosing);
    runAction(close);
}

void GMDialogExtend::callBackOnClose()
{
    if (mScene) mScene->callBackDialogExtendOnClose();
    GMAudio::getInstance()->closePopUpExtend();
}

void GMDialogExtend::setGMTitle(const std::string& text)
{
    GMDialog::setGMTitle(text);
    const eng::Size size = getContentSize();
    if (mTitleStrip) mTitleStrip->setPosition(0.5f * size.width, kCloseY * size.height);
}

void GMDialogExtend::autoAligButton()
{
    // At 904 x 585, for example, the close button lands at about (884.3, 567.6) and the confirm
    // button at about (452, 45.1).
    const eng::Size size = getContentSize();
    setPositionBtnNo(eng::Vec2(kCloseX * size.width, kCloseY * size.height));
    setPositionBtnYes(eng::Vec2(0.5f * size.width, kConfirmY * size.height));
}
