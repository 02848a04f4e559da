/*
 * Turns the base dialog into an invitation with accept, decline and a "decline all" tick. The
 * base's No button is hidden and a separate decline button takes its place, with its own handler.
 * The tick only records a flag through setDecline and changes that button's title; nothing is
 * reported until a button is pressed.
 */
#include "Classes/ui/GMInviteMe.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMButtonUtils.h"
#include "Classes/ui/GMCheckBoxFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/text/Label.h"

namespace {

constexpr float kTickY = 220.0f;

}  // namespace

GMInviteMe::GMInviteMe() = default;
GMInviteMe::~GMInviteMe() = default;

GMInviteMe* GMInviteMe::create(GMBaseScene* scene)
{
    auto* box = new GMInviteMe();
    return eng::autoreleaseIfInitialized(box, box->init(scene));
}

bool GMInviteMe::init(GMBaseScene* scene)
{
    if (!GMDialog::init(scene)) return false;
    GMCommon* common = GMCommon::getInstance();
    const float w = getContentSize().width;
    // Shared by the hidden No button and the decline button. With a width of 800, decline stands
    // at x 250 and Yes at 550.
    const eng::Vec2 cancelPlace(w / 2 - 150, kButtonY);
    setPositionBtnYes(eng::Vec2(w / 2 + 150, kButtonY));
    setPositionBtnNo(cancelPlace);
    if (mBtnNo) mBtnNo->setVisible(false);
    setGMTitle(common->getStringforKey("invite_title"));
    if (mLbContent) mLbContent->setPositionY(310);

    mBtnDecline = GMButtonUtils::getInstance()->createWithTitle2(1, common->getStringforKey("invite_decline_0"));
    if (mBtnDecline) {
        mBtnDecline->setPosition(cancelPlace);
        addChild(mBtnDecline.get());
        GMDialogParts::onPress(mBtnDecline.get(), [this] {
            // Ignores further presses once closing has begun, so the decline call-back does not
            // run twice.
            if (isClosing()) return;
            // Closing may release the dialog, and its call-back member is still read afterwards.
            eng::RefPtr<GMInviteMe> keep(this);
            forceCloseWithCallBack();
            if (mCallBackOnDeline) mCallBackOnDeline();
        });
    }

    eng::Label* caption = eng::Label::createWithTTF(common->getStringforKey("invite_decline_all"), kFontSystem3Medium, 24);
    float captionX = w / 2 + 40;
    float captionHalf = 0;
    if (caption) {
        caption->setPosition(captionX, kTickY);
        caption->setTextColor(eng::Color4B(255, 209, 0, 255));
        captionHalf = caption->getContentSize().width / 2;
        addChild(caption);
    }
    mTick = GMCheckBoxFrame::create(kKeyRes, "remember1.png", kKeyRes, "remember2.png");
    if (mTick) {
        // Measured from the caption's left edge, so translations of any length keep the gap. With
        // width 800 and a caption 200 wide, the caption is centred at 440, its edge is at 340 and
        // the tick at 290. Without a caption the half width is 0.
        mTick->setPosition(eng::Vec2(captionX - 50 - captionHalf, kTickY));
        mTick->setSelected(false);
        addChild(mTick.get());
        mTick->addEventListener([this](eng::Ref*, eng::ui::CheckBox::EventType type) {
            const bool selected = type == eng::ui::CheckBox::EventType::SELECTED;
            setDecline(selected);
            if (mBtnDecline)
                mBtnDecline->setTitleText(
                    GMCommon::getInstance()->getStringforKey(selected ? "invite_decline_1" : "invite_decline_0"));
        });
    }
    // Set directly, because the listener was not yet attached when the tick was cleared above.
    setDecline(false);
    return true;
}
