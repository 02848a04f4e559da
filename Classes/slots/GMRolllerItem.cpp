/*
 * Keeps one child picture, made in init(), that the set-ups move, loadItemByName() refills and the
 * effect methods scale. init() must succeed before any of these run, since they use mPicture
 * unchecked. Both effect methods clear the picture's running actions first.
 */
#include "Classes/slots/GMRolllerItem.h"

#include "Classes/slots/SlotReelRules.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"

GMRolllerItem* GMRolllerItem::create()
{
    auto* item = new GMRolllerItem();
    return eng::autoreleaseIfInitialized(item, item->init());
}

bool GMRolllerItem::init()
{
    if (!eng::Node::init()) return false;
    mPicture = GMImageViewFrame::create();
    if (!mPicture) return false;
    addChild(mPicture, 1);
    // This offset stays for game 61 and for ids without a case in initForGame(); the other set-ups
    // replace it with zero.
    mPicture->setPosition(eng::Vec2(5, -7));
    return true;
}

void GMRolllerItem::initLanQuePhuong() {}
void GMRolllerItem::initSparta() { mPicture->setPosition(eng::Vec2::ZERO); }
void GMRolllerItem::initTienGioi() { mPicture->setPosition(eng::Vec2::ZERO); }
void GMRolllerItem::initAladin() { mPicture->setPosition(eng::Vec2::ZERO); }
void GMRolllerItem::initChuaDao() { mPicture->setPosition(eng::Vec2::ZERO); }
void GMRolllerItem::initNongTraiVuiVe() { mPicture->setPosition(eng::Vec2::ZERO); }

void GMRolllerItem::initForGame(int game)
{
    switch (game) {
    case 61: initLanQuePhuong(); break;
    case 62: initSparta(); break;
    case 63: initTienGioi(); break;
    case 64: initAladin(); break;
    case 65: initChuaDao(); break;
    case 20:
    case 21: initNongTraiVuiVe(); break;
    default: break;
    }
}

void GMRolllerItem::loadItemByName(const std::string& key, const std::string& name, int index)
{
    mKey = key;
    mName = name;
    mIndex = index;
    mPicture->loadFrameTexture(key, SlotReelRules::frameName(name));
}

void GMRolllerItem::showResultEffect(float t)
{
    mPicture->stopAllActions();
    // Two repeats of two steps make four steps, so t = 2 gives 0.5 s each and the effect lasts t
    // in all.
    const float half = t / 4.0f;
    mPicture->runAction(
        eng::Repeat::create(eng::Sequence::create(eng::ScaleTo::create(half, 1.1f), eng::ScaleTo::create(half, 1.0f)), 2));
}

void GMRolllerItem::stopAllShow()
{
    mPicture->stopAllActions();
    // A pulse stopped halfway leaves the scale between 1.0 and 1.1, so it is reset here.
    mPicture->setScale(1.0f);
}
