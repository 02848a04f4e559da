/*
 * Moves a money amount between two values fixed at creation and writes it as text, so whatever the
 * label showed before plays no part.
 */
#include "Classes/core/GMActionTextMoney.h"

#include "Classes/core/GMCommon.h"
#include "engine/text/Label.h"
#include "engine/text/LabelBMFont.h"

GMActionTextMoney* GMActionTextMoney::create(float duration, double from, double to, bool shortForm)
{
    auto* a = new GMActionTextMoney();
    return eng::autoreleaseIfInitialized(a, a->initWithDuration(duration, from, to, shortForm));
}

bool GMActionTextMoney::initWithDuration(float duration, double from, double to, bool shortForm)
{
    mFrom = from;
    mTo = to;
    mShortForm = shortForm;
    return ActionInterval::initWithDuration(duration);
}

GMActionTextMoney* GMActionTextMoney::clone() const { return create(mDuration, mFrom, mTo, mShortForm); }

// Swaps the two ends; as both are known from creation, this works before the action has started
// too.
GMActionTextMoney* GMActionTextMoney::reverse() const { return create(mDuration, mTo, mFrom, mShortForm); }

void GMActionTextMoney::update(float t)
{
    // Gives the from value at t = 0 and the to value at t = 1; from 1000 to 5000, t = 0.25 gives
    // 2000.
    const double value = mFrom + (mTo - mFrom) * t;
    const std::string text = mShortForm ? GMCommon::convertMoney(value) : GMCommon::addDot(value);
    // Amounts are shown in TTF and in bitmap-font labels (the slot machines' jackpots).
    if (auto* label = dynamic_cast<eng::Label*>(mTarget))
        label->setString(text);
    else if (auto* bitmap = dynamic_cast<eng::LabelBMFont*>(mTarget))
        bitmap->setString(text);
}
