/*
 * Plays the double-up one turn at a time: showMiniGameWitDatas stores a stake that is already
 * decided and unlocks the boxes, and the first box touched merely reveals it. mLocked lets one box
 * open per turn and stays set until the next showMiniGameWitDatas. After the touch the player
 * stops, or doubles and waits for the call that starts another turn. Endings run through
 * showEndGame, which hands mAmount to mFinish after the banner.
 */
#include "Classes/slots/SlotX2Game63.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMSendData.h"
#include "Classes/ui/GMButtonFrame.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"

namespace {

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

}  // namespace

SlotX2Game63* SlotX2Game63::create()
{
    auto* game = new SlotX2Game63();
    return eng::autoreleaseIfInitialized(game, game->init());
}

bool SlotX2Game63::init()
{
    if (!initWindow(28, false)) return false;
    // Boxes stand 205 apart about the centre: j = 0 to 3 gives offsets of -307.5, -102.5, 102.5
    // and 307.5. One that cannot be made is left out.
    for (int j = 0; j < 4; ++j)
        if (GMButtonFrame* box = makeBox(mDialog, eng::Vec2(mW / 2 + (static_cast<float>(j) - 1.5f) * 205, mH / 2 + 10),
                                         [this] { return mLocked; }, [this](GMButtonFrame* b) { callbackTouchBtn(b); }))
            mBoxes.push_back(box);
    mStop = actionButton("res_btn_3.png", "slot_x2_btn1", mW / 2 - 150, &SlotX2Game63::onStop);
    mDouble = actionButton("res_btn_2.png", "slot_x2_btn2", mW / 2 + 150, &SlotX2Game63::onDouble);
    return mStop && mDouble;
}

GMButtonFrame* SlotX2Game63::actionButton(const char* frame, const char* key, float x, void (SlotX2Game63::*action)())
{
    GMButtonFrame* button = GMButtonFrame::create(kKeyRes, frame, kKeyRes, frame);
    if (!button) return nullptr;
    button->setPosition(eng::Vec2(x, 51));
    // Stays disabled until an opened box allows a choice, so the player cannot stop or double
    // before seeing the outcome.
    button->setEnabled(false);
    if (eng::Label* label = eng::Label::createWithTTF(text(key), kFontSystem3Bold, 24)) {
        const eng::Size size = button->getContentSize();
        label->setPosition(eng::Vec2(size.width / 2, size.height / 2));
        button->addChild(label);
    }
    button->addTouchEventListener([this, button, action](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        using Type = eng::ui::Widget::TouchEventType;
        button->setScale(type == Type::BEGAN ? 1.05f : 1.0f);
        if (type == Type::ENDED) (this->*action)();
    });
    mDialog->addChild(button);
    return button;
}

void SlotX2Game63::enableButtons(bool enable)
{
    if (mStop) mStop->setEnabled(enable);
    if (mDouble) mDouble->setEnabled(enable);
}

void SlotX2Game63::showMiniGameWitDatas(double amount, int left, int room)
{
    mRoomIndex = room;
    enableButtons(false);
    for (GMButtonFrame* box : mBoxes) closeBox(box);
    mAmount = amount;
    mLeft = left;
    if (mBanner) mBanner->setVisible(false);
    setVisible(true);
    // Cancels an ending still in its one-second delay, which would otherwise close the window
    // during the new turn.
    stopAllActions();
    mLocked = false;
}

void SlotX2Game63::callbackTouchBtn(GMButtonFrame* box)
{
    if (mLocked || box->getTag() != 0) return;
    openBox(box);
    const SlotBonusRules::X2Opened opened = SlotBonusRules::openX2(mAmount, mLeft);
    if (opened.lost) {
        putPicture(box, "tamgioi_bonus63_item0.png");
    } else {
        putPicture(box, "tamgioi_bonus63_item1.png");
        putAmount(box, mAmount);
    }
    mTarget = mAmount;
    setMoneyHuk();
    mLocked = true;
    // Returning here leaves both buttons disabled, as the turn's start set them, while the ending
    // runs.
    if (opened.ends) {
        showEndGame();
        return;
    }
    enableButtons(opened.enableButtons);
}

void SlotX2Game63::onStop()
{
    enableButtons(false);
    showEndGame();
}

// Leaves mLocked set, so the opened turn accepts no further box while the request is under way.
void SlotX2Game63::onDouble()
{
    enableButtons(false);
    GMSendData::getInstance()->slot_X2Win(mGameIndex, mRoomIndex);
}

void SlotX2Game63::showEndGame()
{
    mLocked = true;
    stopAllActions();
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0f), eng::CallFunc::create([this] {
        const std::string shown = mAmount > 0 ? text("slot_x2_win") + GMCommon::addDot(mAmount) : text("slot_x2_loss");
        closeWithBanner(shown, [this] {
            mTarget = mShown = 0;
            if (mMoneyLabel) {
                // A running count on the label must stop first, or it could write over the "0".
                mMoneyLabel->stopAllActions();
                mMoneyLabel->setString("0");
            }
            if (mFinish) mFinish(mAmount);
        });
    })));
}
