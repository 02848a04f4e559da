/*
 * Builds the common frame of the edit dialogs and handles their opening, closing, text reading and
 * toasts. A derived init calls initFrame first, since addBox and the dialog's own labels go into
 * the panel made there. The confirm button leads to the derived callBackYes, while the close
 * button goes straight to close. The scene pointer may be null, in which case the edit-box flag
 * and the toasts are skipped.
 */
#include "Classes/account/GMUserEditDialog.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMTextCleaner.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMButtonUtils.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMInputRow.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"

std::string GMUserEditDialog::text(const std::string& key) { return GMCommon::getInstance()->getStringforKey(key); }

// A missing box reads as an empty text, which a caller can treat like a box left blank.
std::string GMUserEditDialog::typed(const eng::ui::EditBox* box)
{
    return box ? GMTextCleaner::clean(box->getText()) : std::string();
}

bool GMUserEditDialog::initFrame(GMBaseScene* scene, uint8_t opacity, const eng::Size& panelSize,
                                 const std::string& titleKey, bool closeButton)
{
    if (!eng::ui::Layout::init()) return false;
    mScene = scene;
    GMDialogParts::makeBackdrop(this, opacity);
    const eng::Size visible = getContentSize();

    eng::Sprite* panel = GMDialogParts::sprite(kKeySysDialog, "sys_dialog2.png");
    // Both sides must be above zero to stretch the picture; an empty Size keeps its own measures.
    if (panelSize.width > 0 && panelSize.height > 0) {
        // The panel picture is stretched to the dialog's size as a nine-slice.
        eng::SpriteFrame* frame = GMImageManager::getInstance()->spriteFrame(kKeySysDialog, "sys_dialog2.png");
        // A missing picture still gives an empty nine-slice, so the panel exists for the children
        // added below.
        eng::Scale9Sprite* stretched = frame ? eng::Scale9Sprite::createWithSpriteFrame(frame) : eng::Scale9Sprite::create();
        stretched->setContentSize(panelSize);
        mPanel = stretched;
    } else {
        mPanel = panel;
    }
    mPanel->setPosition(visible.width / 2, visible.height / 2);
    GMCommon::autoScaleNode(mPanel);
    addChild(mPanel);
    // Children are placed by the panel's unscaled size, because a node's scale also applies to its
    // children.
    const eng::Size size = mPanel->getContentSize();

    eng::Sprite* plate = GMDialogParts::sprite(kKeySysDialog, "sys_title_com.png");
    plate->setPosition(size.width / 2, size.height - 10);
    mPanel->addChild(plate);
    mLbTitle = GMDialogParts::label(text(titleKey), kFontSystem3Bold, 30);
    mLbTitle->setPosition(plate->getPosition());
    mPanel->addChild(mLbTitle);

    mBtnConfirm = GMButtonUtils::getInstance()->createConfirm2();
    // The dialog is still built when the button cannot be made, and mBtnConfirm then stays null.
    if (mBtnConfirm) {
        mBtnConfirm->setName(kNameConfirm);
        mBtnConfirm->setPosition(eng::Vec2(size.width / 2, 60));
        mPanel->addChild(mBtnConfirm);
        GMDialogParts::onPress(mBtnConfirm, [this] { callBackYes(); });
    }
    if (closeButton) {
        mBtnClose = GMButtonFrameWithLabel::create(kKeySysDialog, "sys_close2.png", kKeySysDialog, "sys_close2.png");
        if (mBtnClose) {
            mBtnClose->setName(kNameClose);
            mBtnClose->setPosition(eng::Vec2(size.width - 20, size.height - 20));
            mPanel->addChild(mBtnClose);
            GMDialogParts::onPress(mBtnClose, [this] { close(); });
        }
    }
    return true;
}

eng::ui::EditBox* GMUserEditDialog::addBox(float x, float y, const eng::Size& size, const std::string& placeholderKey,
                                           int maxLength, const std::string& frame)
{
    // An empty frame name selects the chat picture from its own sheet; a given name is looked up
    // in the common sheet instead.
    const bool own = !frame.empty();
    eng::ui::EditBox* box = GMInputRow::add(mPanel, own ? kKeyRes : kKeyChat, own ? frame : "chat_inbox_content.png", x,
                                            y, 20, 24, maxLength, text(placeholderKey), this, size);
    return box;
}

void GMUserEditDialog::toastKey(const std::string& key) const
{
    if (mScene) mScene->showGMToast(text(key));
}

void GMUserEditDialog::open()
{
    if (mScene) mScene->setEditBoxEnable(true);
}

void GMUserEditDialog::close()
{
    // Held so that removing it from its parent inside its own call-back leaves it alive to return.
    eng::RefPtr<GMUserEditDialog> self(this);
    // The flag set by open is cleared here, and the removal below happens even without a scene.
    if (mScene) mScene->setEditBoxEnable(false);
    removeFromParent();
}
