/*
 * Builds short-lived nodes whose own actions animate and remove them, so callers need not keep
 * track of them. lightWin and lightBehind are both lightAt at the centre of a node, one with a
 * time limit and one without. countPot differs in that it drives a label the caller owns.
 */
#include "Classes/betting/GMThreeCardEffects.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/Actions.h"
#include "engine/actions/EaseCurve.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/text/LabelBMFont.h"

#include <algorithm>
#include <cmath>

namespace GMThreeCardEffects {

void flyMoney(eng::Node* layer, double change, const eng::Vec2& position, const std::string& name, int zOrder,
              const char* labelName, float keepInsideWidth)
{
    if (!layer) return;
    eng::Node* holder = eng::Node::create();
    holder->setName(name);
    layer->addChild(holder, zOrder);
    eng::Sprite* plate = GMDialogParts::sprite(kKeyPoker, "bg_money_center.png");
    plate->setScale(0.8f, 0.9f);
    holder->addChild(plate);
    // Half the plate's width at its 0.8 scale: a picture 200 wide gives 80. A wider label replaces
    // it below, so the limit covers whichever sticks out further.
    float halfWidth = 0.4f * plate->getContentSize().width;
    const bool win = change >= 0;
    if (eng::LabelBMFont* label =
            eng::LabelBMFont::create(GMCommon::convertSmartMoney(change), win ? "fonts/font_vang.fnt" : "fonts/font_do.fnt")) {
        label->setName(labelName ? std::string(labelName) : name);
        label->setPosition(eng::Vec2(0, win ? 17.0f : 5.0f));
        holder->addChild(label);
        halfWidth = std::max(halfWidth, label->getContentSize().width / 2);
    }
    eng::Vec2 at = position;
    // std::clamp needs its lower bound not above the upper one, hence the test; the default width
    // of 0 skips it. With a half width of 80 and a width of 1280, x 30 becomes 80 and x 1250
    // becomes 1200.
    if (keepInsideWidth > 2 * halfWidth) at.x = std::clamp(at.x, halfWidth, keepInsideWidth - halfWidth);
    holder->setPosition(at);
    holder->setScale(0);
    holder->runAction(eng::Sequence::create(eng::EaseBounceOut::create(eng::ScaleTo::create(1.0f, 1.0f)),
                                            eng::DelayTime::create(3.0f), eng::RemoveSelf::create()));
}

eng::Sprite* lightAt(eng::Node* parent, const eng::Vec2& position, int zOrder, const std::string& name, float seconds)
{
    if (!parent) return nullptr;
    eng::Sprite* light = GMDialogParts::sprite(kKeyPhom, "phom_light_effect.png");
    light->setName(name);
    light->setPosition(position);
    parent->addChild(light, zOrder);
    // Two half turns of 3 s make one full turn every 6 s.
    light->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::RotateTo::create(3.0f, 180.0f), eng::RotateTo::create(3.0f, 360.0f))));
    // The removal runs beside the turning as a second action, because a sequence placed after
    // RepeatForever would never get its turn.
    if (seconds > 0) light->runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::RemoveSelf::create()));
    return light;
}

namespace {
eng::Vec2 centreOf(eng::Node* node)
{
    const eng::Size size = node->getContentSize();
    return eng::Vec2(size.width / 2, size.height / 2);
}
}  // namespace

void lightWin(eng::Node* seat, const std::string& name)
{
    if (seat) lightAt(seat, centreOf(seat), -1, name, 3.5f);
}

eng::Sprite* lightBehind(eng::Node* picture, float scale)
{
    eng::Sprite* light = picture ? lightAt(picture, centreOf(picture), -1, "", 0) : nullptr;
    if (light) light->setScale(scale);
    return light;
}

void countPot(eng::Label* label, double from, double to)
{
    if (!label) return;
    // From 100 to 112 the step is ceil(2.4) = 3, so the label shows 103, 106, 109, 112 and again
    // 112.
    const double step = std::ceil((to - from) / 5);
    // This stops every action on the label, not just an earlier count; otherwise old steps would
    // mix with the new ones.
    label->stopAllActions();
    for (int i = 1; i <= 5; ++i) {
        const double shown = i == 5 ? to : from + i * step;
        label->runAction(eng::Sequence::create(eng::DelayTime::create(0.1f * float(i)), eng::CallFunc::create([label, shown] {
                                                   label->setString(GMCommon::convertMoney(shown));
                                               })));
    }
}

}  // namespace GMThreeCardEffects
