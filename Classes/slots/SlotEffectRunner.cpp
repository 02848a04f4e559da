/*
 * Plays a win picture as one action sequence: the scale steps in order, then a callback that hides
 * it and tells the caller.
 */
#include "Classes/slots/SlotEffectRunner.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/LabelBMFont.h"

void SlotEffectRunner::setAmount(eng::Node* picture, const std::string& text)
{
    if (!picture) return;
    eng::Node* amount = picture->getChildByName("lbMoney");
    if (auto* ttf = dynamic_cast<eng::Label*>(amount)) ttf->setString(text);
    else if (auto* bitmap = dynamic_cast<eng::LabelBMFont*>(amount)) bitmap->setString(text);
}

void SlotEffectRunner::play(eng::Node* picture, const Steps& steps, eng::Node* panel, std::function<void()> then)
{
    if (!picture) {
        // Still reports completion, so a caller that waits for `then` isn't left hanging.
        if (then) then();
        return;
    }
    // This also drops the callback of a run still in progress, so the earlier `then` is never
    // called.
    picture->stopAllActions();
    picture->setVisible(true);
    if (panel) panel->setVisible(true);
    picture->setScale(0);
    eng::Vector<eng::FiniteTimeAction*> actions;
    for (const auto& [seconds, scale] : steps) actions.pushBack(eng::ScaleTo::create(seconds, scale));
    // Hiding the panel takes the picture with it as long as the picture is its descendant.
    eng::Node* hidden = panel ? panel : picture;
    actions.pushBack(eng::CallFunc::create([hidden, then] {
        hidden->setVisible(false);
        if (then) then();
    }));
    picture->runAction(eng::Sequence::create(actions));
}
