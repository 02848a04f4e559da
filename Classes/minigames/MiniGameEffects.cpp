/*
 * Shows a money amount as a short-lived node: a holder carries both background and text, so one
 * scale and one action sequence act on the pair. The parent keeps the holder until the sequence
 * removes it.
 */
#include "Classes/minigames/MiniGameEffects.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMSupport.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"

eng::Node* MiniGameEffects::runEffectMoney(eng::Node* parent, const eng::Vec2& at, double amount)
{
    // Without a parent the call ends here, so no finished game is counted either.
    if (!parent) return nullptr;
    eng::Node* effect = eng::Node::create();
    effect->setName(kNameEffect);
    effect->setPosition(at);
    parent->addChild(effect, 100);
    eng::Sprite* back = GMDialogParts::sprite(kKeyPoker, "bg_money_center.png");
    back->setScaleX(0.8f);
    back->setScaleY(0.9f);
    effect->addChild(back);
    // If the font can't be loaded, the background still plays alone.
    if (eng::LabelBMFont* text = eng::LabelBMFont::create(GMCommon::convertSmartMoney(amount),
                                                          amount >= 0 ? "fonts/font_vang.fnt" : "fonts/font_do.fnt")) {
        text->setName(kNameAmount);
        text->setPosition(0, amount >= 0 ? 17 : 5);
        effect->addChild(text);
    }
    // Growth starts from nothing; the returned node leaves its parent after about 3.2 s.
    effect->setScale(0);
    effect->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.0f), eng::DelayTime::create(3.0f), eng::RemoveSelf::create()));
    GMSupport::getInstance()->logAddSoVanDanh();
    return effect;
}
