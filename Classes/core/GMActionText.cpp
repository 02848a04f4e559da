/*
 * Writes a number moving between two values into a label, taking the start value from the label's
 * own text when the action begins rather than at creation.
 */
#include "Classes/core/GMActionText.h"

#include "Classes/core/GMCommon.h"
#include "engine/text/Label.h"

GMActionText* GMActionText::create(float duration, double target, bool integer)
{
    auto* a = new GMActionText();
    return eng::autoreleaseIfInitialized(a, a->initWithDuration(duration, target, integer));
}

bool GMActionText::initWithDuration(float duration, double target, bool integer)
{
    mTargetValue = target;
    mInteger = integer;
    return ActionInterval::initWithDuration(duration);
}

GMActionText* GMActionText::clone() const { return create(mDuration, mTargetValue, mInteger); }

// Before the action has started, the start value is still 0, so a reverse made then counts to 0.
GMActionText* GMActionText::reverse() const { return create(mDuration, mStartValue, mInteger); }

void GMActionText::startWithTarget(eng::Node* target)
{
    ActionInterval::startWithTarget(target);
    auto* label = dynamic_cast<eng::Label*>(target);
    mStartValue = label ? GMCommon::strTodouble(label->getString()) : 0.0;
}

void GMActionText::update(float t)
{
    auto* label = dynamic_cast<eng::Label*>(mTarget);
    if (!label) return;
    // From 100 to 200, t = 0.125 gives 112.5; the whole-number form cuts that to 112.
    double value = mStartValue + (mTargetValue - mStartValue) * t;
    label->setString(mInteger ? GMCommon::intToStr(static_cast<int>(value))
                              : GMCommon::floatToStr(static_cast<float>(value)));
}
