/*
 * Builds the start countdown and the hidden pot box for betting tables. The countdown makes its
 * picture, ring and label once in init, then showCount and hideCount only switch them on and off.
 * The picture's visibility is the whole counting state, so the three parts must be shown and
 * hidden together.
 */
#include "Classes/betting/GMBettingTableKit.h"

#include "Classes/core/GMActionText.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/Actions.h"
#include "engine/actions/EaseCurve.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/text/LabelBMFont.h"

#include <cmath>

GMStartCountdown* GMStartCountdown::create(float ringSeconds, int count)
{
    auto* node = new GMStartCountdown();
    // Only stored here; showCount reads both values each time it starts.
    node->mRingSeconds = ringSeconds;
    node->mCount = count;
    return eng::autoreleaseIfInitialized(node, node->init());
}

bool GMStartCountdown::init()
{
    if (!eng::Node::init()) return false;
    mPicture = GMDialogParts::sprite(kKeyBinh, "binh_text_start.png");
    mPicture->setPosition(eng::Vec2(0, 105));
    addChild(mPicture);
    mRing = eng::ProgressTimer::create(GMDialogParts::sprite(kKeyBinh, "binh_bg_time.png"));
    mRing->setType(eng::ProgressTimer::Type::RADIAL);
    mRing->setReverseDirection(true);
    mRing->setPercentage(100);
    addChild(mRing);
    mLabel = GMDialogParts::label("0", kFontSystem3Bold, 44);
    mLabel->setTextColor(eng::Color4B(kColorMoneyWin.r, kColorMoneyWin.g, kColorMoneyWin.b, kColorMoneyWin.a));
    mLabel->enableOutline(eng::Color4B::BLACK, 2);
    addChild(mLabel);
    // Needs all three parts to exist, so it comes last; the node starts out not counting.
    hideCount();
    return true;
}

bool GMStartCountdown::isCounting() const { return mPicture->isVisible(); }

void GMStartCountdown::showCount()
{
    if (mPicture->isVisible()) return;
    for (eng::Node* n : {static_cast<eng::Node*>(mPicture), static_cast<eng::Node*>(mRing), static_cast<eng::Node*>(mLabel)}) {
        // Clears what an earlier run left on the parts, so two countdowns never drive the same
        // ring or label.
        n->stopAllActions();
        n->setVisible(true);
    }
    mRing->setPercentage(100);
    mRing->runAction(eng::ProgressFromTo::create(mRingSeconds, 100, 0));
    mLabel->setString(std::to_string(mCount));
    if (GMActionText* count = GMActionText::create(float(mCount), 0, true)) {
        eng::RefPtr<GMStartCountdown> keep(this);
        // The label's count decides when everything hides, not the ring: with the default values
        // the ring is empty after 6 s while the count goes on to 7 s. `keep` holds the node until
        // this action is finished or stopped.
        mLabel->runAction(eng::Sequence::create(count, eng::CallFunc::create([this, keep] {
                                                    mPicture->setVisible(false);
                                                    mRing->setVisible(false);
                                                    mLabel->setVisible(false);
                                                })));
    }
}

void GMStartCountdown::hideCount()
{
    for (eng::Node* n : {static_cast<eng::Node*>(mPicture), static_cast<eng::Node*>(mRing), static_cast<eng::Node*>(mLabel)}) {
        // Stopping the label also drops its pending hide step, so it cannot cut short a countdown
        // started later.
        n->stopAllActions();
        n->setVisible(false);
    }
}

namespace GMBettingTableKit {

// The box and its children belong to `layer`; the caller gets plain pointers, the label's through
// the reference argument.
eng::Sprite* makePotBox(eng::Node* layer, const eng::Vec2& at, const char* name, const char* labelName, eng::Label*& label)
{
    eng::Sprite* box = GMDialogParts::sprite(kKeyPoker, "poker_money_bg2.png");
    box->setName(name);
    box->setPosition(at);
    box->setVisible(false);
    layer->addChild(box, 3);
    const eng::Size size = box->getContentSize();
    eng::Sprite* chip = GMDialogParts::sprite(kKeyPoker, "chip_drag.png");
    chip->setScale(0.5f);
    // Half the height is used both ways, which puts the chip at the left end: in a box of 120 by
    // 30 it sits at (15, 15) and the label at (60, 15).
    chip->setPosition(eng::Vec2(size.height / 2, size.height / 2));
    box->addChild(chip);
    label = GMDialogParts::label("", kFontSystem3Bold, 20);
    label->setName(labelName);
    label->setTextColor(eng::Color4B(0, 68, 57, 255));
    label->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    box->addChild(label);
    return box;
}

}  // namespace GMBettingTableKit
