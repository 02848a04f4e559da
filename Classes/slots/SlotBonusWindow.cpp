/*
 * Runs the life of a bonus window: initWindow builds the widgets, openWindow resets them for a new
 * bonus, and closeWithBanner ends it after a delay. The amount on the money label is tracked in
 * mShown, which jumps to the end value while the label is still counting towards it. SlotPickGame
 * adds two boards and starts the countdown; from then on update1s drives it, pickMade tells it of
 * a pick, and showEndGame is called when the countdown reports its end.
 */
#include "Classes/slots/SlotBonusWindow.h"

#include "Classes/core/GMActionTextMoney.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/slots/SlotDialogFrame.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"

namespace {

constexpr char kClosed[] = "tamgioi_mini_btn1.png";
constexpr char kOpened[] = "tamgioi_mini_btn2.png";

}  // namespace

bool SlotBonusWindow::initWindow(float bannerFontSize, bool countdown)
{
    // False here or for a missing dialog means the window is unusable. The labels and the banner
    // may be missing without failing, so the other methods test those pointers before use.
    if (!eng::ui::Layout::init()) return false;
    const SlotDialogFrame frame = SlotDialogFrame::build(this, eng::Size(mW, mH), eng::Size(923, 547),
                                                         eng::Vec2(25.42f, 93.65f));
    mDialog = frame.dialog;
    if (!mDialog) return false;
    if (eng::Sprite* title = frame.title) {
        mMoneyLabel = eng::Label::createWithTTF("0", kFontSystem3Bold, 34);
        if (mMoneyLabel) {
            mMoneyLabel->setTextColor(eng::Color4B(255, 255, 0, 255));
            mMoneyLabel->setPosition(eng::Vec2(247.77f, 29.09f));
            title->addChild(mMoneyLabel);
        }
    }
    if (countdown) {
        mCountdownLabel = eng::Label::createWithTTF("", kFontSystem3Medium, 20);
        if (mCountdownLabel) {
            mCountdownLabel->setPosition(eng::Vec2(488, 62));
            mCountdownLabel->setVisible(false);
            mDialog->addChild(mCountdownLabel);
        }
        schedule([this](float dt) { update1s(dt); }, 1.0f, "update1s");
    }
    // The banner sits at x 488, half of the 976 width, and at y 703 / 2 + 10 = 361.5. Its order of
    // 999 keeps it above dialog children added with a lower one, such as the boards.
    if (GMImageViewFrame* banner = GMImageViewFrame::create(kKeyLanQuePhuong, "tamgioi_bg_freespins.png")) {
        banner->setScale9Enabled(true);
        banner->ignoreContentAdaptWithSize(false);
        banner->setContentSize(eng::Size(648, 100));
        banner->setPosition(eng::Vec2(488, mH / 2 + 10));
        banner->setVisible(false);
        mDialog->addChild(banner, 999);
        mBanner = banner;
        mBannerLabel = eng::Label::createWithTTF("", kFontSystem3Bold, bannerFontSize);
        if (mBannerLabel) {
            // Half of the banner's 648 by 100, so the text is centred.
            mBannerLabel->setPosition(eng::Vec2(324, 50));
            banner->addChild(mBannerLabel);
        }
    }
    return true;
}

GMButtonFrame* SlotBonusWindow::makeBox(eng::Node* board, const eng::Vec2& at, std::function<bool()> locked,
                                        std::function<void(GMButtonFrame*)> onTap)
{
    // Normal and pressed use the same picture, so the press shows only through the scale set in
    // the listener.
    GMButtonFrame* box = GMButtonFrame::create(kKeyLanQuePhuong, kClosed, kKeyLanQuePhuong, kClosed);
    if (!box) return nullptr;
    box->setPosition(at);
    // Lets a fade of the box also fade the picture and labels put into it as children.
    box->setCascadeOpacityEnabled(true);
    box->addTouchEventListener([box, locked, onTap](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        using Type = eng::ui::Widget::TouchEventType;
        // The lock is asked on every touch event, not once when the box is made, so a lock set
        // after the finger went down still stops the tap.
        if (locked()) return;
        box->setScale(type == Type::BEGAN ? 1.05f : 1.0f);
        if (type == Type::ENDED) onTap(box);
    });
    board->addChild(box);
    return box;
}

// Removing the children takes away what putPicture and putLabel added, so a box can be used again
// for the next bonus.
void SlotBonusWindow::closeBox(GMButtonFrame* box)
{
    box->removeAllChildren();
    box->setTag(0);
    box->loadFrameTextureNormal(kKeyLanQuePhuong, kClosed);
    box->loadFrameTexturePressed(kKeyLanQuePhuong, kClosed);
}

void SlotBonusWindow::openBox(GMButtonFrame* box)
{
    box->setTag(1);
    box->loadFrameTextureNormal(kKeyLanQuePhuong, kOpened);
    box->loadFrameTexturePressed(kKeyLanQuePhuong, kOpened);
}

void SlotBonusWindow::putPicture(eng::Node* box, const std::string& frame)
{
    eng::Sprite* picture = GMImageManager::getInstance()->sprite(kKeyLanQuePhuong, frame);
    if (!picture) return;
    const eng::Size size = box->getContentSize();
    picture->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    box->addChild(picture);
}

void SlotBonusWindow::putAmount(eng::Node* box, double amount) { putLabel(box, GMCommon::addDot(amount), 20, 0.25f); }

void SlotBonusWindow::putLabel(eng::Node* box, const std::string& text, float size, float height)
{
    eng::Label* label = eng::Label::createWithTTF(text, kFontSystem3Bold, size);
    if (!label) return;
    label->enableOutline(eng::Color4B(0, 0, 0, 255), 1);
    const eng::Size boxSize = box->getContentSize();
    label->setPosition(eng::Vec2(boxSize.width / 2, boxSize.height * height));
    // Order 1 draws the text over a picture from putPicture, whichever of the two was added first.
    box->addChild(label, 1);
}

void SlotBonusWindow::addMoneyHuk(double amount)
{
    if (mMoneyLabel) {
        // A count still running would go on writing to the label beside the new one.
        mMoneyLabel->stopAllActions();
        mMoneyLabel->runAction(GMActionTextMoney::create(0.5f, mShown, mShown + amount, false));
    }
    // Moved at once, not when the 0.5 s are over, so quick calls add up: from 1000, adding 500 and
    // then 200 counts to 1500, then from 1500 to 1700. It moves even without a label.
    mShown += amount;
}

void SlotBonusWindow::setMoneyHuk()
{
    // When an earlier count has already set mShown to the target, that count is left to finish
    // instead of being started again.
    if (mShown == mTarget) return;
    if (mMoneyLabel) {
        mMoneyLabel->stopAllActions();
        mMoneyLabel->runAction(GMActionTextMoney::create(0.5f, mShown, mTarget, false));
    }
    mShown = mTarget;
}

void SlotBonusWindow::setCountTime(int seconds)
{
    if (!mCountdownLabel) return;
    mCountdownLabel->setString(GMCommon::getInstance()->getStringforKey("slot_mini_auto") + std::to_string(seconds) + "s");
    mCountdownLabel->setVisible(seconds > 0);
}

void SlotBonusWindow::update1s(float)
{
    // Read before tick, which may change the state, so the branch below goes by how this second
    // began.
    const bool running = mCountdown.running();
    if (mCountdown.tick(remaining())) {
        setCountTime(0);
        showEndGame();
        return;
    }
    if (!running) {
        if (mCountdownLabel) mCountdownLabel->setVisible(false);
        return;
    }
    // With nothing left to reveal the label keeps its last text.
    if (remaining()) setCountTime(mCountdown.seconds());
}

void SlotBonusWindow::openWindow()
{
    if (mBanner) mBanner->setVisible(false);
    setVisible(true);
    // Drops a closeWithBanner delay still pending from the previous bonus; otherwise it would hide
    // the newly opened window and run the old call-back.
    stopAllActions();
    mShown = 0;
    mTarget = 0;
    if (mMoneyLabel) {
        mMoneyLabel->stopAllActions();
        mMoneyLabel->setString("0");
    }
}

void SlotBonusWindow::closeWithBanner(const std::string& text, std::function<void()> then)
{
    if (mBannerLabel) mBannerLabel->setString(text);
    if (mBanner) mBanner->setVisible(true);
    // The delay is an action on the window itself, which is why stopAllActions in openWindow can
    // cancel it. The window is hidden before `then` runs, so a `then` that shows it again is not
    // undone.
    runAction(eng::Sequence::create(eng::DelayTime::create(2.5f), eng::CallFunc::create([this, then] {
        if (mBanner) mBanner->setVisible(false);
        setVisible(false);
        if (then) then();
    })));
}

void SlotBonusWindow::pickMade()
{
    mCountdown.tap();
    if (mCountdownLabel) mCountdownLabel->setVisible(false);
}

bool SlotPickGame::initPickGame()
{
    // Clears the finish call-back, so it has to be set after this call.
    mFinish = nullptr;
    // Success guarantees mDialog, which the boards are added to without another test.
    if (!initWindow(28, true)) return false;
    mBoard1 = eng::Node::create();
    mBoard2 = eng::Node::create();
    mDialog->addChild(mBoard1);
    mDialog->addChild(mBoard2);
    mBoard2->setVisible(false);
    return true;
}

void SlotPickGame::startPicking()
{
    mBoard1->setVisible(true);
    mBoard2->setVisible(false);
    mLock1 = mLock2 = false;
    mCountdown.start();
    // Shows the starting seconds right away rather than at the next one-second tick.
    setCountTime(mCountdown.seconds());
}

void SlotPickGame::finish()
{
    // Hidden first, so the call-back may open the window again.
    setVisible(false);
    if (mFinish) mFinish();
}
