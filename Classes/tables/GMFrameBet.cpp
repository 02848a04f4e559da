/*
 * Shows a seat's bet as a chip and an amount on a small plate. mShown ties the methods together:
 * show writes it along with the label, and setValueBet reads it as the start of the next count.
 * init must have built the parts before the other methods run.
 */
#include "Classes/tables/GMFrameBet.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/text/Label.h"

#include <cmath>

namespace {
const eng::Vec2 kChipLeft(5.98f, 12.72f), kAmountRight(53.94f, 12.72f);
const eng::Vec2 kChipRight(91.98f, 12.72f), kAmountLeft(42.94f, 12.72f);
}  // namespace

GMFrameBet* GMFrameBet::create()
{
    auto* node = new GMFrameBet();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool GMFrameBet::init()
{
    if (!eng::Node::init()) return false;
    mBackground = GMImageViewFrame::create(kKeyPoker, "poker_money_bg1.png");
    mBackground->setPosition(eng::Vec2::ZERO);
    addChild(mBackground);
    mChip = GMImageManager::getInstance()->sprite(kKeyPoker, "poker_chip1.png");
    // An empty sprite replaces a missing picture, since initWithIndex uses mChip without a check.
    if (!mChip) mChip = eng::Sprite::create();
    mChip->setPosition(kChipLeft);
    mBackground->addChild(mChip);
    mAmount = eng::Label::createWithTTF("", kFontSystem3Medium, 20);
    mAmount->setTextColor(eng::Color4B(189, 177, 100, 255));
    mAmount->setPosition(kAmountRight);
    mBackground->addChild(mAmount);
    return true;
}

void GMFrameBet::initWithIndex(int seatIndex)
{
    // Seat 4 puts the chip at x 91.98 and the amount at 42.94; seats 0 and 5 give 5.98 and 53.94.
    const bool right = seatIndex >= 1 && seatIndex <= 4;
    mChip->setPosition(right ? kChipRight : kChipLeft);
    mAmount->setPosition(right ? kAmountLeft : kAmountRight);
}

void GMFrameBet::show(double amount)
{
    mShown = amount;
    mAmount->setString(GMCommon::convertMoney(amount));
}

void GMFrameBet::setValueBet(double amount)
{
    // The count starts from the amount shown, kept as a number: the label's short form ("1.5K")
    // does not read back as the amount.
    mAmount->stopActionByTag(kCountActionTag);
    const double start = mShown;
    // From 0 to 1003 the step is ceil(200.6) = 201, which shows 201, 402, 603 and 804. The last
    // step takes the amount itself, as 5 x 201 would end at 1005.
    const double step = std::ceil((amount - start) / kCountSteps);
    eng::Vector<eng::FiniteTimeAction*> steps;
    for (int i = 1; i <= kCountSteps; ++i) {
        const double value = i < kCountSteps ? start + i * step : amount;
        steps.pushBack(eng::DelayTime::create(kCountStepSeconds));
        steps.pushBack(eng::CallFunc::create([this, value] { show(value); }));
    }
    eng::Action* count = eng::Sequence::create(steps);
    // The next setValueBet finds a running count by this tag; without it two counts would write
    // the label in turn.
    count->setTag(kCountActionTag);
    mAmount->runAction(count);
}
