/*
 * Turns a card index into a picture, a value, a suit and names, and animates the card between
 * hand, table and deck. The index setters first pass through applyPicture, which rejects bad
 * indexes, and then fill the derived fields by the normal or the exchanged numbering. Many effects
 * travel to the resting place, so setGMDefautlPos has to be called before them. Moves run as
 * actions on the card itself, whereas the flip runs on the face and back sprites, so stopping the
 * card's actions does not stop a flip.
 */
#include "Classes/tables/GMCard.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/Actions.h"

namespace {

constexpr const char* kSuitTexts[] = {"BICH", "TEP", "RO", "CO"};

// Stops what the card and its pictures run (the flip turns the pictures themselves).
void stopEffects(eng::Node* card, std::initializer_list<eng::Node*> pictures)
{
    card->stopAllActions();
    for (eng::Node* picture : pictures)
        if (picture) picture->stopAllActions();
}

}  // namespace

// The card is returned autoreleased, so the caller must add it to a parent or retain it. A failed
// init deletes it directly and gives nullptr.
GMCard* GMCard::create()
{
    auto* card = new GMCard();
    if (card->init()) {
        card->autorelease();
        return card;
    }
    delete card;
    return nullptr;
}

bool GMCard::init()
{
    if (!eng::Node::init()) return false;
    // Lets a fade or tint applied to the card node reach its child pictures.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    ReadyFire = false;
    // The back is chosen once, at creation; a later change of money type does not repaint existing
    // cards.
    const bool moneyOne = GMCommon::getInstance()->mMe.mMoneyType != 0;
    mBack = GMDialogParts::sprite(kKeyCards, moneyOne ? "poker0a.png" : "poker0b.png");
    mFace = eng::Sprite::create();
    mEatMark = GMDialogParts::sprite(kKeyCards, "pokerEat.png");
    mCrashMark = GMDialogParts::sprite(kKeyCards, "pokerCrash.png");
    // The marks are added after the face and back, so they draw on top of them.
    for (eng::Sprite* part : {mBack.get(), mFace.get(), mEatMark.get(), mCrashMark.get()}) {
        part->setPosition(0, 0);
        addChild(part);
    }
    mFace->setVisible(false);
    mEatMark->setVisible(false);
    mCrashMark->setVisible(false);
    return true;
}

const char* GMCard::suitText(int suit) { return suit >= 1 && suit <= 4 ? kSuitTexts[suit - 1] : ""; }

std::string GMCard::pictureOf(int index) { return "poker" + std::to_string(index) + ".png"; }

int GMCard::pictureSwitchRoCo(int index)
{
    // The two blocks of 13 trade places: 30 gives 43 and 43 gives 30, while 5 stays 5. Applying it
    // twice restores the index.
    if (index >= 27 && index <= 39) return index + 13;
    if (index >= 40 && index <= 52) return index - 13;
    return index;
}

int GMCard::suitSwitchRoCo(int index)
{
    // Index 5 lies in suit 1 and yields 2, index 14 lies in suit 2 and yields 1, and index 30
    // keeps suit 3. This changes the suit number, not the picture.
    const int suit = suitOf(index);
    if (suit == 1) return 2;
    if (suit == 2) return 1;
    return suit;
}

bool GMCard::applyPicture(int picture, int index, bool faceUp)
{
    // Nothing is touched before this check, so a refused index leaves the former card whole. When
    // no sprite frame is found, the face keeps its old image but the index and visibility are
    // still updated.
    if (!mFace || !isCardIndex(index)) return false;
    if (eng::SpriteFrame* frame = GMImageManager::getInstance()->spriteFrame(kKeyCards, pictureOf(picture)))
        mFace->setSpriteFrame(frame);
    mPicture = picture;
    Index = index;
    mFace->setVisible(faceUp);
    mBack->setVisible(!faceUp);
    return true;
}

void GMCard::setIndex(int index)
{
    if (applyPicture(index, index, true)) setServerIndex(index);
}

void GMCard::setIndex(const std::string& index) { setIndex(GMCommon::strToInt(index)); }

void GMCard::setIndexHidden(int index)
{
    if (applyPicture(index, index, false)) setServerIndex(index);
}

void GMCard::setIndexHidden(const std::string& index) { setIndexHidden(GMCommon::strToInt(index)); }

void GMCard::setIndex_Swicth_RO_CO(int index)
{
    // Picture and suit are mapped separately from the same raw index. Index 30 shows picture 43,
    // yet has value 4, suit 3 and the name "4RO"; Index itself stays 30.
    if (applyPicture(pictureSwitchRoCo(index), index, true)) setServerIndex_Swicth_RO_CO(index);
}

void GMCard::setIndexHidden_Swicth_RO_CO(int index)
{
    if (applyPicture(pictureSwitchRoCo(index), index, false)) setServerIndex_Swicth_RO_CO(index);
}

void GMCard::setNames(int value, int suit)
{
    NumCard = value;
    KindCard = suit;
    NameCard = std::to_string(value) + suitText(suit);
}

void GMCard::setServerIndex(int index)
{
    if (!isCardIndex(index)) return;
    Index = index;
    // Index 30 gives value 29 % 13 + 1 = 4 and suit 29 / 13 + 1 = 3, hence NameCard "4RO" and
    // NameDebug "4-3".
    setNames(valueOf(index), suitOf(index));
    NameDebug = std::to_string(NumCard) + "-" + std::to_string(KindCard);
}

void GMCard::setServerIndex_Swicth_RO_CO(int index)
{
    if (!isCardIndex(index)) return;
    Index = index;
    setNames(valueOf(index), suitSwitchRoCo(index));
}

void GMCard::set(int value, int suit)
{
    // Checked before the sum because a wrong value could land on another valid card: value 14 of
    // suit 1 would give 14, the first card of suit 2. Value 12 of suit 3 gives 2 * 13 + 12 = 38.
    if (value < 1 || value > 13 || suit < 1 || suit > 4) return;
    setIndex((suit - 1) * 13 + value);
}

void GMCard::show()
{
    mFace->setVisible(true);
    mBack->setVisible(false);
}

void GMCard::hiden()
{
    mFace->setVisible(false);
    mBack->setVisible(true);
}

void GMCard::reset()
{
    // Must come first, or a flip still running could turn the face back on after the reset. The
    // card's own position, scale and visibility are not restored.
    stopEffects(this, {mFace.get(), mBack.get()});
    mFace->setVisible(false);
    mBack->setVisible(true);
    mBack->setOrbitAngle(0.0f);
    mFace->setOrbitAngle(0.0f);
    WillUu = false;
    setEated(false);
    enableShadown(false);
    setCardDuocGui(false);
    setBinhCrash(false);
    Index = 0;
    NumCard = 0;
    KindCard = 0;
    mPicture = 0;
}

void GMCard::enableShadown(bool shadow)
{
    // White is the neutral tint that restores the picture; 77 of 255 leaves about 30 percent
    // brightness.
    mFace->setColor(shadow ? eng::Color3B(77, 77, 77) : eng::Color3B(255, 255, 255));
}

void GMCard::setEated(bool eated)
{
    Eated = eated;
    mEatMark->setVisible(eated);
}

// The mark's visibility is the state itself; no separate field holds it.
void GMCard::setBinhCrash(bool crash) { mCrashMark->setVisible(crash); }

bool GMCard::getBinhCrash() const { return mCrashMark->isVisible(); }

eng::Vec2 GMCard::getGMDefautlPos() const
{
    // A selected card resting at (100, 20) reports (100, 70). Effects that end here therefore keep
    // a selected card raised.
    return ReadyFire ? eng::Vec2(GMDefautlPos.x, GMDefautlPos.y + kReadyRaise) : GMDefautlPos;
}

void GMCard::setGMReadyCard(bool ready)
{
    // Set before the move is created, since getGMDefautlPos reads the flag to find the target.
    ReadyFire = ready;
    stopAllActions();
    runAction(eng::MoveTo::create(kPhomClickCardHands, getGMDefautlPos()));
}

eng::Size GMCard::getGMContentSize() const { return mFace ? mFace->getContentSize() : eng::Size(); }

eng::Vec2 GMCard::getGMWorldPos() const { return convertToWorldSpace(eng::Vec2(0, 0)); }

eng::Rect GMCard::getBoundingBox() const
{
    const eng::Size size = getGMContentSize();
    // The box is built from the face around the origin, so a 100 by 140 face spans -50..50 and
    // -70..70 before the card's and its parents' transforms are applied.
    const eng::Rect local(-size.width / 2, -size.height / 2, size.width, size.height);
    return getNodeToWorldTransform().applyToRect(local);
}

// ---- effects ----

void GMCard::runEffectdistributeCard(const eng::Vec2& from, const eng::Vec2& to, float delay, float duration,
                                     bool hideAtEnd)
{
    stopAllActions();
    setVisible(true);
    setPosition(from);
    // Growing and shrinking take 90 percent of the flight, so the card has its table scale just
    // before it lands. It then rests 0.25 seconds before the final visibility is set.
    auto* grow = eng::Sequence::create(eng::ScaleTo::create(0.45f * duration, kScaleCardsPhom * 1.1f),
                                       eng::ScaleTo::create(0.45f * duration, kScaleCardsPhom));
    runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                    eng::Spawn::create(eng::MoveTo::create(duration, to), grow),
                                    eng::DelayTime::create(0.25f),
                                    eng::CallFunc::create([this, hideAtEnd] { setVisible(!hideAtEnd); })));
}

void GMCard::runEffectdistributeForMe(const eng::Vec2& from, const eng::Vec2& to, float delay, float duration)
{
    stopAllActions();
    setVisible(true);
    setPosition(from);
    // The face shows at once, even during the delay, so the index must have been set beforehand.
    // The scale peaks at 1.05 and settles at full hand size.
    show();
    auto* grow = eng::Sequence::create(eng::ScaleTo::create(0.75f * duration, 1.05f),
                                       eng::ScaleTo::create(0.2f * duration, 1.0f));
    runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                    eng::Spawn::create(eng::MoveTo::create(duration, to), grow)));
}

void GMCard::runEffectFlipCard()
{
    stopEffects(this, {mFace.get(), mBack.get()});
    hiden();
    mBack->setOrbitAngle(0.0f);
    eng::Sprite* face = mFace.get();
    // The back turns from 0 to 90 degrees, and edge-on it is swapped for the face, which turns
    // from -90 to 0. Each half takes 0.25 seconds, so the flip lasts half a second.
    mBack->runAction(eng::Sequence::create(
        eng::OrbitCamera::create(0.25f, 1, 0, 0, 90, 0, 0), eng::Hide::create(),
        eng::CallFunc::create([face] {
            face->setOrbitAngle(-90.0f);
            face->setVisible(true);
            face->runAction(eng::OrbitCamera::create(0.25f, 1, 0, -90, 90, 0, 0));
        })));
}

void GMCard::runEffectReceiverCardForMe(const eng::Vec2& from, const eng::Vec2& to, float time)
{
    stopAllActions();
    setVisible(true);
    setPosition(from);
    runAction(eng::Spawn::create(eng::MoveTo::create(time, to), eng::ScaleTo::create(0.8f * time, 1.0f)));
}

void GMCard::runEffectReceiverCard(const eng::Vec2& from, const eng::Vec2& to, float time)
{
    stopAllActions();
    setVisible(true);
    setPosition(from);
    // The whole card node is hidden on arrival; a later effect that calls setVisible(true) brings
    // it back.
    runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveTo::create(time, to), eng::ScaleTo::create(0.8f * time, kScaleCardsPhom)),
        eng::Hide::create()));
}

void GMCard::runEffectSortCard(float time)
{
    stopAllActions();
    auto* move = eng::MoveTo::create(time, getGMDefautlPos());
    // Shrinks a hand-sized card to table scale, but never enlarges one that is already smaller.
    if (getScale() > kScaleCardsPhom)
        runAction(eng::Spawn::create(move, eng::ScaleTo::create(time, kScaleCardsPhom)));
    else
        runAction(move);
}

void GMCard::me_runEffectSortCardFire(float time, float delay)
{
    stopAllActions();
    // Deselected before the target is computed, otherwise the card would land kReadyRaise too
    // high.
    ReadyFire = false;
    setVisible(true);
    auto* sort = eng::Spawn::create(eng::ScaleTo::create(time, kScaleCardsPhom),
                                    eng::MoveTo::create(time, getGMDefautlPos()));
    if (delay > 0)
        runAction(eng::Sequence::create(eng::DelayTime::create(delay), sort));
    else
        runAction(sort);
}

void GMCard::me_runEffectSortCardHand(float time)
{
    stopAllActions();
    auto* move = eng::MoveTo::create(time, getGMDefautlPos());
    // The reverse of runEffectSortCard: a smaller card grows to full size. The selection is kept,
    // so a selected card returns to its raised place.
    if (getScale() < 1.0f)
        runAction(eng::Spawn::create(move, eng::ScaleTo::create(time, 1.0f)));
    else
        runAction(move);
}

void GMCard::binh_distributeCardGuest(const eng::Vec2& from, float delay, float time)
{
    stopAllActions();
    setVisible(true);
    setPosition(from);
    eng::Action* deal = eng::Sequence::create(
        eng::DelayTime::create(delay),
        eng::Spawn::create(eng::ScaleTo::create(time, 0.65f), eng::MoveTo::create(time, getGMDefautlPos())));
    // The tag lets this deal be found or stopped by number. Its target is fixed when the action is
    // created, so moving the resting place afterwards does not redirect it.
    deal->setTag(kTagBinhDistribute);
    runAction(deal);
}

void GMCard::binh_distributeCardMe(const eng::Vec2& from, float delay, float time)
{
    stopAllActions();
    setVisible(true);
    setPosition(from);
    show();
    runAction(eng::Sequence::create(
        eng::DelayTime::create(delay),
        eng::Spawn::create(eng::MoveTo::create(time, getGMDefautlPos()), eng::ScaleTo::create(time, 1.0f))));
}

void GMCard::binh_CompareChi(float delay, float time)
{
    stopAllActions();
    setVisible(true);
    // Starts from wherever the card currently is, unlike the deals, which first place it at a
    // given point.
    eng::Action* compare = eng::Sequence::create(
        eng::DelayTime::create(delay),
        eng::Spawn::create(eng::ScaleTo::create(time, 0.85f), eng::MoveTo::create(time, getGMDefautlPos())));
    compare->setTag(kTagBinhCompare);
    runAction(compare);
}

void GMCard::binh_distributeCardGuest_Rolation(float time)
{
    stopAllActions();
    // Set at once rather than animated, so a deal cut short in mid-scaling still ends at the guest
    // size.
    setScale(0.65f);
    runAction(eng::MoveTo::create(time, getGMDefautlPos()));
}

void GMCard::binh_CompareChi_Rolation(const eng::Vec2& point, float time)
{
    stopAllActions();
    setScale(0.85f);
    // Goes to the given point and leaves the stored resting place unchanged, so a later sort
    // effect takes the card back there.
    runAction(eng::MoveTo::create(time, point));
}
