// The shedding tables' pictures: a pass, a cut, the money won or lost, and the end of a game.
#include "Classes/tables/GMShedTableScene.h"

#include "Classes/betting/GMThreeCardEffects.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/tables/GMLogicTienLen.h"
#include "Classes/tables/GMTLUser.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"

namespace {

// Fades in while growing to `scale`, stays, and removes itself.
void popStayRemove(eng::Node* node, float grow, float scale, float stay)
{
    // The growth starts from whatever scale the node has on entry, so both callers set it to 0
    // first. Fade and growth run together, and the stay is counted after them: a pass with 0.15
    // and 0.75 lasts 0.9 seconds in all.
    node->setOpacity(0);
    node->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::FadeIn::create(grow), eng::ScaleTo::create(grow, scale)), eng::DelayTime::create(stay),
        eng::RemoveSelf::create()));
}

}  // namespace

void GMShedTableScene::actionBoLuot(GMTLUser* seat)
{
    if (!seat) return;
    eng::Sprite* picture = GMDialogParts::sprite(kKeySam, "sam_boluot.png");
    picture->setName("sam_boluot.png");
    // The seat's world point is converted because the picture hangs in the effect layer, not under
    // the seat.
    eng::Vec2 at = mEffectLayer->convertToNodeSpace(seatWorld(seat));
    // The local player's pass is centred across: only x is replaced, after the conversion, so 640
    // is in the layer's own space and the height stays the seat's.
    if (seat == mUserMe) at.x = 640.0f;
    picture->setPosition(at);
    eng::Sprite* back = GMDialogParts::sprite(kKeyBinh, "chi_bg_chi.png");
    const eng::Size size = picture->getContentSize();
    back->setPosition(size.width / 2, size.height / 2);
    // The negative order draws the backing behind its parent, and as a child it grows and goes
    // with the picture.
    picture->addChild(back, -1);
    picture->setScale(0.0f);
    mEffectLayer->addChild(picture, kZEffects);
    popStayRemove(picture, 0.15f, 1.0f, 0.75f);
}

void GMShedTableScene::showSpecialEffect(int groupType)
{
    const char* frame = nullptr;
    switch (groupType) {
        case GMLogicTienLen::kGroupThreeCouple: frame = "sam_3doithong.png"; break;
        case GMLogicTienLen::kGroupFourCouple: frame = "sam_4doithong.png"; break;
        case GMLogicTienLen::kGroupTuQuy: frame = "sam_tuquy.png"; break;
        // Other groups leave here, before any node is made.
        default: return;
    }
    eng::Sprite* picture = GMDialogParts::sprite(kKeySam, frame);
    picture->setName(frame);
    picture->setScale(0.0f);
    picture->setPosition(mEffectLayer->convertToNodeSpace(eng::Vec2(640.0f, 525.0f)));
    mEffectLayer->addChild(picture, kZEffects);
    eng::Sprite* light = GMThreeCardEffects::lightBehind(picture, 1.5f);
    // The light waits 0.2 seconds, just past the picture's 0.15 of growth, then fades in by 0.4 of
    // the picture's 2 seconds.
    light->setVisible(false);
    light->setOpacity(0);
    light->runAction(eng::Sequence::create(eng::DelayTime::create(0.2f), eng::Show::create(), eng::FadeIn::create(0.2f)));
    popStayRemove(picture, 0.15f, 0.7f, 1.85f);
}

void GMShedTableScene::runEffectMoney(GMTLUser* seat, double amount)
{
    if (!seat) return;
    // An amount of zero plays no sound but is still passed on to be shown.
    if (amount > 0) GMAudio::getInstance()->addMoney();
    else if (amount < 0) GMAudio::getInstance()->subMoney();
    GMThreeCardEffects::flyMoney(mEffectLayer, amount, mEffectLayer->convertToNodeSpace(seatWorld(seat)), kNameMoney, 222);
}

void GMShedTableScene::runEffectTypeWin(int type, const eng::Vec2& point)
{
    const char* frame = nullptr;
    GMAudio* audio = GMAudio::getInstance();
    switch (type) {
        case kWin: frame = "sam_win.png"; audio->phom_nhat(); break;
        case kLose: frame = "sam_lose.png"; audio->phom_bet(); break;
        case kFrozen: frame = "sam_cong.png"; audio->phom_mom(); break;
        case kSamDone: frame = "sam_samthanhcong.png"; audio->phom_U(); break;
        case kSamFailed: frame = "sam_denlang.png"; audio->phom_mom(); break;
        // An unlisted type, such as 4, ends here with neither sound nor picture.
        default: return;
    }
    eng::Sprite* picture = GMDialogParts::sprite(kKeySam, frame);
    picture->setName(frame);
    // The 100 is added in world space, before the conversion: a point at (640, 200) puts the
    // picture at world (640, 300).
    picture->setPosition(mEffectLayer->convertToNodeSpace(point + eng::Vec2(0.0f, 100.0f)));
    // At 99 it draws below the pass and cut pictures, which share this layer at kZEffects.
    mEffectLayer->addChild(picture, 99);
    picture->setOpacity(0);
    picture->runAction(eng::Sequence::create(eng::FadeIn::create(0.25f), eng::DelayTime::create(2.75f),
                                             eng::RemoveSelf::create()));
}

void GMShedTableScene::runEffectLightWin(GMTLUser* seat)
{
    GMThreeCardEffects::lightWin(seat, "phom_light_effect.png");
}

void GMShedTableScene::showSpecialTypeWin(int type, const eng::Vec2& point)
{
    // Every positive type gets the same sound and picture; the value is not read further.
    if (type <= 0) return;
    GMAudio::getInstance()->phom_U();
    eng::Sprite* picture = GMDialogParts::sprite(kKeySam, "sam_toitrang2.png");
    picture->setName("sam_toitrang2.png");
    picture->setPosition(mEffectLayer->convertToNodeSpace(point));
    mEffectLayer->addChild(picture, 333);
    GMThreeCardEffects::lightBehind(picture, 1.5f);
    picture->setScale(0.0f);
    // The first 0.9 is the duration and the second the final scale. With the stay it lasts 3.9
    // seconds, just under kResetDelay.
    picture->runAction(eng::Sequence::create(eng::EaseBounceOut::create(eng::ScaleTo::create(0.9f, 0.9f)),
                                             eng::DelayTime::create(3.0f), eng::RemoveSelf::create()));
}
