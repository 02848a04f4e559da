/*
 * Collects a stake from key taps and mirrors it in the amount field of the chosen side. Both key
 * sets end in applyKey, which works out a new stake, refuses one that is too long, and otherwise
 * updates mStake and the field together. Changing side, switching key sets and closing all reset
 * through clearFields. The keypad does not place the bet itself: it calls the confirm hook, whose
 * owner can read getStake, and it stays open with its stake until close is called.
 */
#include "Classes/minigames/TaiXiuKeypad.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/minigames/GMButtonNumberTaiXiu.h"
#include "Classes/minigames/MiniGameButtons.h"
#include "Classes/minigames/MiniWindowParts.h"
#include "Classes/minigames/TaiXiu.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"

#include <utility>

TaiXiuKeypad* TaiXiuKeypad::create(float panelWidth, GMButtonFrameWithLabel* fieldTai, GMButtonFrameWithLabel* fieldXiu, Hooks hooks)
{
    auto* keypad = new TaiXiuKeypad();
    keypad->mFieldTai = fieldTai;
    keypad->mFieldXiu = fieldXiu;
    keypad->mHooks = std::move(hooks);
    // build adds children to the node, so it runs only after init has succeeded.
    return eng::autoreleaseIfInitialized(keypad, keypad->init() && keypad->build(panelWidth));
}

bool TaiXiuKeypad::build(float panelWidth)
{
    setName(kName);
    setPosition(eng::Vec2::ZERO);
    setVisible(false);
    mBackground = GMDialogParts::sprite(TaiXiu::kSheet, "tx_bg_key.png");
    mBackground->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    mBackground->setScale(1.1f);
    mBackground->setPosition(panelWidth * 0.5f, 118);
    addChild(mBackground, -1);
    // Touches on the keypad never reach what lies below it.
    auto* swallow = eng::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    // Returning true claims the touch, and swallowing then keeps it from listeners further down.
    // isVisible covers just the keypad's own flag, so the panel is checked too; otherwise a hidden
    // window would still catch touches. The point is converted to the keypad's space because the
    // background's bounding box is expressed in its parent's coordinates.
    swallow->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        eng::Node* panel = getParent();
        return isVisible() && panel && panel->isVisible() &&
               mBackground->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()));
    };
    mBackground->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, mBackground);

    const eng::Size bg = mBackground->getContentSize();
    eng::Sprite* money = GMDialogParts::sprite(TaiXiu::kSheet, "tx_money.png");
    money->setPosition(bg.width * 0.5f, bg.height - 22);
    mBackground->addChild(money);
    // One row per action button. x is a fraction of the background width, and kept is the address
    // of the member that receives the button, so a single loop can build and store them all.
    struct Action
    {
        const char* picture;
        const char* title;
        const eng::Color4B& outline;
        float x;
        std::function<void()> run;
        GMButtonFrameWithLabel** kept;
    } actions[] = {
        {"tx_btn_x2.png", "Số khác", MiniGameButtons::kOutlineBlue, 0.2f, [this] { changeKey(); }, &mOtherButton},
        {"tx_btn_x3.png", "Đồng ý", MiniGameButtons::kOutlineGreen, 0.5f, [this] { if (mHooks.confirm) mHooks.confirm(); }, &mOkButton},
        {"tx_btn_x1.png", "Hủy", MiniGameButtons::kOutlineRed, 0.8f, [this] { close(); }, &mCancelButton},
    };
    for (Action& action : actions) {
        GMButtonFrameWithLabel* button = MiniGameButtons::actionButton(TaiXiu::kSheet, action.picture, action.title, action.outline);
        button->setPosition(eng::Vec2(bg.width * action.x, 36));
        MiniWindowParts::pressScaled(button, action.run);
        mBackground->addChild(button, 2);
        *action.kept = button;
    }

    mQuickPanel = eng::Node::create();
    mBackground->addChild(mQuickPanel, 1);
    const double quick[6] = {10000, 50000, 100000, 500000, 1000000, 5000000};
    for (int i = 0; i < 6; ++i) {
        GMButtonNumberTaiXiu* key = GMButtonNumberTaiXiu::create(TaiXiu::kSheet, "tx_m_a2.png");
        key->setValue(int(quick[i]));
        key->setTitleFontPath(kFontSystem3Bold);
        key->setTitleFontSize(26);
        key->setTitleText(GMCommon::convertMoney(quick[i]));
        key->setTitleColor(eng::Color3B::WHITE);
        key->setTitleOutline(eng::Color4B(0, 110, 206, 100), 2);
        // Centres each key in its sixth of the width: on a background 600 wide the keys sit at 50,
        // 150 and so on up to 550.
        key->setPosition(eng::Vec2(bg.width * (i + 0.5f) / 6.0f, bg.height * 0.55f));
        MiniWindowParts::pressScaled(key, [this, key] { applyKey(key->getValue(), true); });
        mQuickPanel->addChild(key);
        mQuickKeys.push_back(key);
    }
    mDigitPanel = eng::Node::create();
    mDigitPanel->setVisible(false);
    mBackground->addChild(mDigitPanel, 1);
    // The two special keys travel as values next to the digits, so they must stay outside 0 to 9
    // for applyKey to tell them apart.
    const int digits[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, GMButtonNumberTaiXiu::kKeyThousand, GMButtonNumberTaiXiu::kKeyDelete};
    for (int i = 0; i < 12; ++i) {
        GMButtonNumberTaiXiu* key = GMButtonNumberTaiXiu::create(TaiXiu::kSheet, "tx_btn_keyboard.png");
        key->setValue(digits[i]);
        key->setTitleFontPath(kFontSystem3Bold);
        key->setTitleFontSize(24);
        key->setTitleText(digits[i] == GMButtonNumberTaiXiu::kKeyThousand ? "000"
                          : digits[i] == GMButtonNumberTaiXiu::kKeyDelete ? "Xóa"
                                                                           : std::to_string(digits[i]));
        // The first six keys form the upper row and the rest the lower one, so 7 lies under 1 and
        // the delete key under 6.
        key->setPosition(eng::Vec2(bg.width * (i % 6 + 0.5f) / 6.0f, bg.height * (i < 6 ? 0.68f : 0.42f)));
        MiniWindowParts::pressScaled(key, [this, key] { applyKey(key->getValue(), false); });
        mDigitPanel->addChild(key);
        mDigitKeys.push_back(key);
    }
    return true;
}

// Resets both fields, not just the chosen one, so no amount is left showing on the other side
// after a change.
void TaiXiuKeypad::clearFields()
{
    if (mFieldTai) mFieldTai->setTitleText("0");
    if (mFieldXiu) mFieldXiu->setTitleText("0");
    mStake = 0;
}

void TaiXiuKeypad::open(bool tai)
{
    // Opening the same side again keeps the stake, provided close has not cleared it in between.
    if (tai != mTaiChosen) {
        mTaiChosen = tai;
        clearFields();
    }
    setVisible(true);
}

void TaiXiuKeypad::close()
{
    setVisible(false);
    clearFields();
}

void TaiXiuKeypad::changeKey()
{
    clearFields();
    // Read before the panels swap. The button then names the set it would bring back, not the one
    // now showing.
    const bool toDigits = mQuickPanel->isVisible();
    if (mOtherButton) mOtherButton->setTitleText(toDigits ? "Chọn nhanh" : "Số khác");
    mQuickPanel->setVisible(!toDigits);
    mDigitPanel->setVisible(toDigits);
}

void TaiXiuKeypad::applyKey(int value, bool quick)
{
    // Works on a copy, so a refused key leaves both the stake and the field as they were.
    double stake = mStake;
    if (quick) {
        stake += value;
    } else if (value == GMButtonNumberTaiXiu::kKeyThousand) {
        stake *= 1000;
    } else if (value == GMButtonNumberTaiXiu::kKeyDelete) {
        // Removes the last digit as text: 125 becomes 12, and a single digit leaves an empty text,
        // which counts as 0.
        std::string text = MiniWindowParts::wholeText(stake);
        text.pop_back();
        stake = text.empty() ? 0 : GMCommon::strTodouble(text);
    } else {
        // Shifts and appends: 12 followed by 5 gives 125. Starting from 0 there is no leading zero
        // to strip.
        stake = stake * 10 + value;
    }
    // Counts digits, not value: 9999999999 passes and 10000000000 is refused. Even 9999999999
    // times 1000 is a whole number that a double holds exactly, so the count can be relied on.
    if (MiniWindowParts::wholeText(stake).size() > kMaxStakeDigits) {
        if (mHooks.toast) mHooks.toast(GMCommon::getInstance()->getRevedozForKey("tx_string1"));
        return;
    }
    mStake = stake;
    if (GMButtonFrameWithLabel* field = mTaiChosen ? mFieldTai : mFieldXiu) field->setTitleText(GMCommon::addDot(mStake));
}
