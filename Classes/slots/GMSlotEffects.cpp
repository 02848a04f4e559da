// GMSlot: the win-class overlays, the small win, the free-spin picture and badge and the bonus
// picture, built once on entry.
#include "Classes/slots/GMSlot.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/slots/SlotEffectRunner.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/Layout.h"

// ---- effects ----

void GMSlot::initEffects()
{
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // The index into this array is also the index into mClassEffects. Entry 0 is shown by
    // showNoHuEffect for win class 3, entry 1 by showThangLonEffect for class 1 and entry 2 by
    // showSieuLonEffect for class 2, so a reordering here would put the wrong picture on a win.
    const char* pictures[] = {"tamgioi_hohu_effect.png", "tamgioi_thanglon_effect.png", "tamgioi_sieulon_effect.png"};
    for (int i = 0; i < 3; ++i) {
        eng::ui::Layout* panel = eng::ui::Layout::create();
        panel->setContentSize(visible);
        panel->setBackGroundColorType(eng::ui::Layout::BackGroundColorType::SOLID);
        panel->setBackGroundColor(eng::Color3B::BLACK);
        panel->setBackGroundColorOpacity(150);
        panel->setVisible(false);
        mLayer->addChild(panel, 666);
        // The nesting is panel, container, picture. runClassEffect climbs two parents from the
        // picture to reach the panel, so a level added or removed here has to be matched there.
        eng::Node* container = eng::Node::create();
        container->setPosition(eng::Vec2(667, 375));
        GMCommon::autoScaleNode(container);
        panel->addChild(container);
        if (eng::Node* light = themePicture("tamgioi_win_light.png", container, eng::Vec2::ZERO)) {
            light->setAnchorPoint(eng::Vec2(0.52f, 0.48f));
            // The targets are absolute angles, 180 and then 360, 2 seconds apiece, so one turn of
            // the light takes 4 seconds.
            light->runAction(eng::RepeatForever::create(
                eng::Sequence::create(eng::RotateTo::create(2.0f, 180), eng::RotateTo::create(2.0f, 360))));
        }
        eng::Node* picture = themePicture(pictures[i], container, eng::Vec2::ZERO);
        // Without its picture the pass ends here and mClassEffects[i] is not written;
        // runClassEffect returns at once when it is handed null.
        if (!picture) continue;
        if (eng::LabelBMFont* amount = eng::LabelBMFont::create("", "fonts/font_vang.fnt")) {
            amount->setName("lbMoney");
            amount->setScale(1.2f);
            amount->setPosition(i == 0 ? eng::Vec2(224.55f, 222.33f) : eng::Vec2(226.55f, 200.33f));
            picture->addChild(amount);
        }
        // The picture is kept even if its label could not be made: the effect then runs without an
        // amount.
        mClassEffects[i] = picture;
    }
    // The nodes below are children of the background. Without one the method ends here, before
    // initBonusGames as well, so no pick game or double-up window is made.
    if (!mBackground) return;
    mSmallWin = eng::LabelBMFont::create("+0", "fonts/font_vang.fnt");
    if (mSmallWin) {
        mSmallWin->setAnchorPoint(eng::Vec2(0.5f, 0.25f));
        mSmallWin->setPosition(eng::Vec2(633, 235.51f));
        mSmallWin->setVisible(false);
        mBackground->addChild(mSmallWin, 333);
    }
    mFreeSpinEffect = themePicture("tamgioi_freespin_effect.png", mBackground, eng::Vec2(633, 420));
    if (mFreeSpinEffect) {
        // themePicture has already attached the picture, so its depth is set afterwards. The small
        // win and both effect pictures share 333, and the free-spin badge lies above them at 445.
        mFreeSpinEffect->setLocalZOrder(333);
        mFreeSpinEffect->setVisible(false);
        if (eng::LabelBMFont* count = eng::LabelBMFont::create("", "fonts/font_vang.fnt")) {
            count->setName("lbMoney");
            count->setAnchorPoint(eng::Vec2(0.5f, 0.25f));
            count->setPosition(eng::Vec2(354.09f, 197.31f));
            mFreeSpinEffect->addChild(count);
        }
    }
    mBonusEffect = themePicture("tamgioi_bonus_effect.png", mBackground, eng::Vec2(633, 420));
    if (mBonusEffect) {
        mBonusEffect->setLocalZOrder(333);
        mBonusEffect->setVisible(false);
    }
    mFreeSpinBadge = themePicture("tamgioi_bg_freespins.png", mBackground, eng::Vec2(633, 160));
    if (mFreeSpinBadge) {
        mFreeSpinBadge->setLocalZOrder(445);
        mFreeSpinBadge->setVisible(false);
        // The badge uses eng::Label where the effects use LabelBMFont. showFreeSpinNumber casts
        // the child to eng::Label, so another label class would leave the count unwritten.
        eng::Label* caption = eng::Label::createWithTTF(GMCommon::getInstance()->getStringforKey("slot_freespins"), kFontSystem3Medium, 20);
        eng::Label* count = eng::Label::createWithTTF("", kFontSystem3Medium, 20);
        if (caption && count) {
            caption->setAnchorPoint(eng::Vec2(0, 0.5f));
            caption->setPosition(eng::Vec2(220.05f, 19.5f));
            mFreeSpinBadge->addChild(caption);
            count->setName("lbMoney");
            count->setAnchorPoint(eng::Vec2(0, 0.5f));
            // The number begins where the caption ends, whatever the language: a caption 90 wide
            // puts it at 220.05 + 90 = 310.05.
            count->setPosition(eng::Vec2(220.05f + caption->getContentSize().width, 19.5f));
            mFreeSpinBadge->addChild(count);
        }
    }
    // The game windows go on mLayer at 333, below the class panels at 666, so a class win covers
    // them.
    initBonusGames();
}

// Shared by the three win classes: writes the amount on the picture, puts a common opening step
// before the caller's steps and plays them all. A picture outside the panel and container nesting
// of initEffects is left alone.
void GMSlot::runClassEffect(eng::Node* picture, double win, const SlotEffectRunner::Steps& steps)
{
    // The class pictures sit in a container on their dim panel, which hides when they end.
    if (!picture || !picture->getParent() || !picture->getParent()->getParent()) return;
    SlotEffectRunner::setAmount(picture, "+" + GMCommon::addDot(win));
    SlotEffectRunner::Steps all = {{0.2f, 1.0f}};
    all.insert(all.end(), steps.begin(), steps.end());
    // The grandparent is the dim panel. It goes along as the third argument because hiding the
    // picture alone would leave the screen dimmed.
    SlotEffectRunner::play(picture, all, picture->getParent()->getParent());
}

void GMSlot::showThangLonEffect(double win) { runClassEffect(mClassEffects[1], win, {{0.95f, 0.95f}, {0.95f, 1.0f}, {0.95f, 0.95f}}); }

void GMSlot::showSieuLonEffect(double win) { runClassEffect(mClassEffects[2], win, {{0.95f, 0.95f}, {0.95f, 1.0f}, {0.95f, 0.95f}}); }

void GMSlot::showNoHuEffect(double win)
{
    runClassEffect(mClassEffects[0], win, {{1.2f, 0.95f}, {1.2f, 1.0f}, {1.2f, 0.95f}, {1.2f, 1.0f}});
}

// For a win without a class of its own; showResult calls it with amounts above 0 only.
void GMSlot::showWinMoneyEffect(double win)
{
    if (!mSmallWin) return;
    mSmallWin->setString("+" + GMCommon::addDot(win));
    // Both steps keep 1.0 as their second value, where the other effects alternate between 0.95
    // and 1.0.
    SlotEffectRunner::play(mSmallWin, {{0.1f, 1.0f}, {0.9f, 1.0f}});
}

// The count is what this spin won, hence the plus sign; the total still to play is on the badge,
// written by showFreeSpinNumber.
void GMSlot::showFreeSpinEffect(int count)
{
    SlotEffectRunner::setAmount(mFreeSpinEffect, "+" + std::to_string(count));
    SlotEffectRunner::play(mFreeSpinEffect, {{0.2f, 1.0f}, {1.15f, 0.95f}, {1.15f, 1.0f}});
}

// Writes the count and then sets the visibility from it: 3 shows the badge with "3", while 0 or
// less hides it.
void GMSlot::showFreeSpinNumber(int count)
{
    if (!mFreeSpinBadge) return;
    // The label is found by the name given in initEffects. A missing child or one of another class
    // gives null here, and the badge is still shown or hidden.
    if (auto* label = dynamic_cast<eng::Label*>(mFreeSpinBadge->getChildByName("lbMoney")))
        label->setString(std::to_string(count));
    mFreeSpinBadge->setVisible(count > 0);
}
