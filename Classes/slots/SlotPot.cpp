/*
 * Polls for a jackpot through the callback given to setAsk and writes a changed value on a label.
 */
#include "Classes/slots/SlotPot.h"

#include "Classes/core/GMActionTextMoney.h"
#include "Classes/core/GMCommon.h"
#include "engine/text/Label.h"
#include "engine/text/LabelBMFont.h"

void SlotPot::askNow()
{
    // The clock restarts from 0, so time beyond the two seconds is dropped.
    mClock = 0;
    if (mAsk) mAsk();
}

void SlotPot::tick(float seconds)
{
    mClock += seconds;
    if (mClock >= kPollSeconds) askNow();
}

bool SlotPot::show(eng::Node* label, double shown, double value, bool animate)
{
    if (!label || value == shown) return false;
    // A count still running would go on writing over the new value.
    label->stopAllActions();
    if (animate && shown > 0) {
        if (GMActionTextMoney* count = GMActionTextMoney::create(0.5f, shown, value, false)) label->runAction(count);
        return true;
    }
    const std::string text = GMCommon::addDot(value);
    if (auto* ttf = dynamic_cast<eng::Label*>(label)) ttf->setString(text);
    else if (auto* bitmap = dynamic_cast<eng::LabelBMFont*>(label)) bitmap->setString(text);
    return true;
}
