/*
 * Assembles a fixed prompt with a title, a wrapped message, a confirm button and a close button
 * that may be hidden. The two buttons behave differently: confirm runs its call-back and leaves
 * the prompt standing, while close starts the hiding, tells the scene and then runs its own
 * call-back. Both call-backs are read at the moment of the press, so the owner can set them after
 * create.
 */
#include "Classes/ui/GMPopupUpdateClient.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMButtonUtils.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

GMPopupUpdateClient::GMPopupUpdateClient() = default;
GMPopupUpdateClient::~GMPopupUpdateClient() = default;

GMPopupUpdateClient* GMPopupUpdateClient::create(GMBaseScene* scene, bool closable)
{
    auto* prompt = new GMPopupUpdateClient();
    return eng::autoreleaseIfInitialized(prompt, prompt->init(scene, closable));
}

bool GMPopupUpdateClient::init(GMBaseScene* scene, bool closable)
{
    // Calls the picture frame's init directly and not the dialog base's, so the scene is handed
    // over separately below.
    if (!GMImageViewFrame::init()) return false;
    loadFrameTexture(kKeySysDialog, "sys_dialog2.png");
    setGMSceneTarget(scene);
    GMCommon* common = GMCommon::getInstance();
    // Read after the picture is loaded, since the confirm button, title strip and message are
    // centred on its width.
    const float w = getContentSize().width;

    mBtnConfirm = GMButtonUtils::getInstance()->createConfirm2();
    if (mBtnConfirm) {
        mBtnConfirm->setPosition(eng::Vec2(w / 2, 54.17f));
        addChild(mBtnConfirm.get());
        // The prompt stays open: the call-back leads away to the new version.
        GMDialogParts::onPress(mBtnConfirm.get(), [this] {
            if (mCallBackOnConfirm) mCallBackOnConfirm();
        });
    }

    eng::Sprite* strip = GMDialogParts::sprite(kKeySysDialog, "sys_title_com.png");
    strip->setPosition(w / 2, 482.44f);
    addChild(strip, 99);
    if (eng::Label* title = eng::Label::createWithTTF(common->getStringforKey("update_client_title"), kFontSystem3Bold, 30)) {
        title->setPosition(247.77f, 29.09f);
        strip->addChild(title);
    }

    mBtnClose = GMButtonFrame::create(kKeySysDialog, "sys_close2.png");
    if (mBtnClose) {
        mBtnClose->setPosition(eng::Vec2(945.58f, 478.25f));
        // A forced update still has the button, just hidden, so getBtnClose does not tell whether
        // closing is allowed; its visibility does.
        mBtnClose->setVisible(closable);
        addChild(mBtnClose.get());
        GMDialogParts::onPress(mBtnClose.get(), [this] {
            // Holds the prompt until the call-back has run, even if the closing steps or the owner
            // release it meanwhile.
            eng::RefPtr<GMPopupUpdateClient> keep(this);
            onClose();
            if (mCallBackOnClose) mCallBackOnClose();
        });
    }

    // Lines wrap at a width of 800; the height of 0 sets no limit, so longer translations grow
    // around the centre point.
    if (eng::Label* content = eng::Label::createWithTTF(common->getStringforKey("update_client_content"),
                                                        kFontSystem3Medium, 24, eng::Size(800, 0),
                                                        eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER)) {
        content->setTextColor(eng::Color4B::WHITE);
        content->setPosition(w / 2, 265);
        addChild(content);
    }
    return true;
}

void GMPopupUpdateClient::onClose()
{
    GMCommon::createActionHiddenPopup(this, kDialogTimeHiden);
    // Waits as long as the hiding effect lasts, so the prompt is removed when the effect ends and
    // not in the middle of it.
    runAction(eng::Sequence::create(eng::DelayTime::create(kDialogTimeHiden), eng::RemoveSelf::create()));
    GMAudio::getInstance()->closePopUp();
    // Called at once, without waiting for the removal; a prompt without a scene skips it.
    if (mScene) mScene->callBackDialogOnClose();
}
