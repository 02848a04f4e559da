#include "Classes/core/GMActionTextMoney.h"

#include "Classes/core/GMCommon.h"
#include "engine/text/Label.h"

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

GMActionTextMoney* GMActionTextMoney::reverse() const { return create(mDuration, mTo, mFrom, mShortForm); }

void GMActionTextMoney::update(float t)
{
    auto* label = dynamic_cast<eng::Label*>(mTarget);
    if (!label) return;
    double value = mFrom + (mTo - mFrom) * t;
    label->setString(mShortForm ? GMCommon::convertMoney(value) : GMCommon::addDot(value));
}
