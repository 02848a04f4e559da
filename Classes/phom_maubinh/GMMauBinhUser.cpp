/*
 * Shows one seat's thirteen cards, its labels and its effects through the deal, the arranging, the
 * comparison and the reset. The cards come from a pool under one root node and are listed in three
 * chis: five at the back, five in the middle, three in front. A deal or reconnect must fill the
 * chis before values or layout calls have anything to work on; the rule object then supplies
 * positions and z orders. Comparison steps run as tracked actions on the seat, so resetCardEndGame
 * can stop them before it empties the chis and frees the pool.
 */
#include "Classes/phom_maubinh/GMMauBinhUser.h"

#include "Classes/betting/GMThreeCardEffects.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/phom_maubinh/GMLogicMauBinh.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/text/LabelBMFont.h"

#include <cstdlib>

namespace {

constexpr char kLabelSorting[] = "binh_dangxep.png";
constexpr char kLabelSorted[] = "binh_xepxong.png";
constexpr char kChiBackdrop[] = "chi_bg_chi.png";
constexpr char kMoneyHolder[] = "runEffectMoneyHolder";

GMLogicMauBinh* rules()
{
    return GMLogicMauBinh::getInstance();
}

eng::Sprite* binhSprite(const std::string& frame)
{
    return GMDialogParts::sprite(kKeyBinh, frame);
}

// `child` centred on `parent`, at z -1.
void putBehind(eng::Node* parent, eng::Node* child)
{
    const eng::Size size = parent->getContentSize();
    child->setPosition(size.width / 2, size.height / 2);
    parent->addChild(child, -1);
}

eng::FiniteTimeAction* removeAfter(float seconds)
{
    return eng::Sequence::create(eng::DelayTime::create(seconds), eng::RemoveSelf::create());
}

}  // namespace

// Returns an autoreleased seat, so the caller has to add it to a parent or retain it. If init
// fails the object is deleted at once and the result is null.
GMMauBinhUser* GMMauBinhUser::create()
{
    auto* seat = new GMMauBinhUser();
    if (seat->init()) {
        seat->autorelease();
        return seat;
    }
    delete seat;
    return nullptr;
}

GMMauBinhUser::~GMMauBinhUser()
{
    mActions.clear();
}

bool GMMauBinhUser::init()
{
    if (!GMBaseUser::init()) return false;
    setChangeIndex(false);
    mCountSapCaLang = 0;
    mSortingLabel = binhSprite(kLabelSorting);
    mSortingLabel->setVisible(false);
    // The backdrop is a child of the label, so it fades along with it only when opacity cascades.
    mSortingLabel->setCascadeOpacityEnabled(true);
    addChild(mSortingLabel, 100);
    putBehind(mSortingLabel, binhSprite(kChiBackdrop));
    mCardRoot = eng::Node::create();
    // The z orders stack the seat: cards at 20, effects at 99 above them, and the sorting label at
    // 100 on top.
    addChild(mCardRoot, 20);
    mEffectRoot = eng::Node::create();
    addChild(mEffectRoot, 99);
    GMCommon::autoScaleNode(this);
    return true;
}

// ---- card pool ----

void GMMauBinhUser::createPoolCardWithTarget(int count)
{
    for (int i = 0; i < count; ++i) {
        GMCard* card = GMCard::create();
        // A hidden card counts as free, so new ones start hidden. getCardFreedom shows the card it
        // hands out.
        card->setVisible(false);
        card->setScale(kGuestScale);
        mCardRoot->addChild(card);
        mPool.pushBack(card);
    }
}

// Finds the first hidden card, or adds one to the pool, so the result is not null for lack of
// cards. Visibility doubles as the "in use" mark: do not call this while hidenChiWithout has cards
// hidden, or a card that a chi still holds would be handed out again.
GMCard* GMMauBinhUser::getCardFreedom()
{
    GMCard* free = nullptr;
    for (GMCard* card : mPool)
        if (!card->isVisible()) {
            free = card;
            break;
        }
    if (!free) {
        createPoolCardWithTarget(1);
        free = mPool.back();
    }
    free->setVisible(true);
    // A reused card may carry its last owner's marks, so shadow and eaten state are cleared here.
    // Position, scale and value are left for the caller to set.
    free->enableShadown(false);
    free->setEated(false);
    return free;
}

// Hiding the cards returns them to the pool without destroying them. The chis must be emptied as
// well, as resetCardEndGame does, or they would share cards with the next deal.
void GMMauBinhUser::resetPool()
{
    for (GMCard* card : mPool) {
        card->reset();
        card->setScale(kGuestScale);
        card->setVisible(false);
        card->setReadyFire(false);
    }
}

// ---- chis ----

GMMauBinhUser::CardList* GMMauBinhUser::chi(int number)
{
    // Numbers run from 1, the back row, to 3, the front row. Anything else gives null, which
    // callers taking an outside number must test; the fixed loops from 1 to 3 need not.
    switch (number) {
    case 1: return &mChi1;
    case 2: return &mChi2;
    case 3: return &mChi3;
    default: return nullptr;
    }
}

// Builds a new list in the order back, middle, front. Changing the list does not touch the chis,
// but the cards in it are the same objects.
GMMauBinhUser::CardList GMMauBinhUser::getAllCards() const
{
    CardList all;
    for (const CardList* list : {&mChi1, &mChi2, &mChi3})
        for (GMCard* card : *list) all.pushBack(card);
    return all;
}

// Replaces the three lists without moving a card, and ignores the position. Call sortAllCards or
// Me_QuickUpdatePosCards afterwards to bring the picture in line.
void GMMauBinhUser::updateChiCard(const eng::Vec2&, const CardList& chi1, const CardList& chi2, const CardList& chi3)
{
    mChi1 = chi1;
    mChi2 = chi2;
    mChi3 = chi3;
}

GMMauBinhUser::CardList& GMMauBinhUser::findChiForGMCard(GMCard* card)
{
    if (mChi1.contains(card)) return mChi1;
    if (mChi2.contains(card)) return mChi2;
    // The front chi is also the answer for a card found in none of them, so the caller has to
    // check the index, as Me_Swap2GMCard does.
    return mChi3;
}

void GMMauBinhUser::Me_Swap2GMCard(GMCard* a, GMCard* b)
{
    if (!a || !b || a == b) return;
    CardList& chiA = findChiForGMCard(a);
    CardList& chiB = findChiForGMCard(b);
    const long placeA = chiA.getIndex(a);
    const long placeB = chiB.getIndex(b);
    if (placeA < 0 || placeB < 0) return;

    // Rest place and z order belong to the slot, not to the card, so they are exchanged together
    // with the list entries.
    const eng::Vec2 restA = a->getGMDefautlPos();
    a->setGMDefautlPos(b->getGMDefautlPos());
    b->setGMDefautlPos(restA);
    const int zA = a->getLocalZOrder();
    a->setLocalZOrder(b->getLocalZOrder());
    b->setLocalZOrder(zA);
    // Replacing an entry drops that list's reference to the old card. These two hold both cards
    // until each is in its new list.
    eng::RefPtr<GMCard> keepA(a), keepB(b);
    // Both indexes were taken beforehand, so this also works within one chi: swapping slots 0 and
    // 3 briefly leaves b in both, then puts a into slot 3. Searching again after the first replace
    // would find b at slot 0.
    chiA.replace(static_cast<size_t>(placeA), b);
    chiB.replace(static_cast<size_t>(placeB), a);
    a->me_runEffectSortCardHand(0.1f);
    b->me_runEffectSortCardHand(0.1f);
}

// ---- deal and reconnect ----

namespace {

// Chi and column of the k-th dealt card: 5 to the back, 5 to the middle, 3 to the front.
int chiOfDealt(int k)
{
    return k < 5 ? 1 : k < 10 ? 2 : 3;
}

// Card 7 is middle column 2, and card 12 is front column 2.
int columnInChi(int k)
{
    return k < 5 ? k : k < 10 ? k - 5 : k - 10;
}

}  // namespace

void GMMauBinhUser::runEffectdistributeCardsForMe(const Values& values, const eng::Vec2& position)
{
    // A short hand is not dealt at all, and values past the thirteenth are ignored. The cards are
    // appended to the chis, so these must be empty on entry.
    if (values.size() < 13) return;
    const eng::Vec2 origin = mCardRoot->convertToNodeSpace(position);
    const eng::Vec2 from = mCardRoot->convertToNodeSpace(dealPoint());
    const float duration = kBinhTimeMove * 2.5f;
    float delay = 0;
    // Cards start a tenth of a duration apart: the thirteenth starts 1.2 durations after the first
    // and lands at 2.2, which is 5.5 times kBinhTimeMove for the whole deal.
    for (int k = 0; k < 13; ++k) {
        GMCard* card = getCardFreedom();
        card->setIndexHidden(values[static_cast<size_t>(k)]);
        const int number = chiOfDealt(k);
        // The front row is centred: its three cards take columns 1 to 3.
        const int column = number == 3 ? k - 9 : columnInChi(k);
        card->setGMDefautlPos(rules()->Me_GetDefaultPosCard(origin, number, column));
        // The z order takes the plain column, 0 to 2 in the front row, although the position uses
        // 1 to 3.
        card->setLocalZOrder(rules()->Me_GetZOrderCard(number, columnInChi(k)));
        card->binh_distributeCardMe(from, delay, duration);
        chi(number)->pushBack(card);
        delay += duration / 10;
    }
}

// The same timing as the local deal, but no values are given to the cards, and the seat's index
// selects its layout. The front row uses columns 0 to 2 here, without the shift that centres it in
// the local hand.
void GMMauBinhUser::runEffectdistributeCardsForGuest(const eng::Vec2& position)
{
    const eng::Vec2 origin = mCardRoot->convertToNodeSpace(position);
    const eng::Vec2 from = mCardRoot->convertToNodeSpace(dealPoint());
    const float duration = kBinhTimeMove * 2.5f;
    float delay = 0;
    for (int k = 0; k < 13; ++k) {
        GMCard* card = getCardFreedom();
        const int number = chiOfDealt(k);
        const int column = columnInChi(k);
        card->setGMDefautlPos(rules()->Guest_GetDefaultPosCard(origin, getIndex(), number, column));
        card->setLocalZOrder(rules()->Guest_GetZOrderCard(getIndex(), number, column));
        card->binh_distributeCardGuest(from, delay, duration);
        chi(number)->pushBack(card);
        delay += duration / 10;
    }
}

// Puts thirteen cards straight onto their rest places, with no flight. It appends to the chis, so
// both callers first check that the back chi is empty.
void GMMauBinhUser::takeThirteen(const eng::Vec2& origin, bool asLocalPlayer, float scale)
{
    for (int number = 1; number <= 3; ++number)
        for (int column = 0; column < (number == 3 ? 3 : 5); ++column) {
            GMCard* card = getCardFreedom();
            if (!asLocalPlayer) card->stopAllActions();
            card->setScale(scale);
            card->setGMDefautlPos(asLocalPlayer ? rules()->Me_GetDefaultPosCard(origin, number, column)
                                                : rules()->Guest_GetDefaultPosCard(origin, getIndex(), number, column));
            card->setLocalZOrder(asLocalPlayer ? rules()->Me_GetZOrderCard(number, column)
                                               : rules()->Guest_GetZOrderCard(getIndex(), number, column));
            card->setPosition(card->getGMDefautlPos());
            chi(number)->pushBack(card);
        }
}

// Lays out the hand only if the seat has none, so a second call just refreshes the faces. With
// fewer than three values it returns before any card is taken from the pool.
void GMMauBinhUser::MeReconnect(const Values& values, const eng::Vec2& position)
{
    if (values.size() < 3) return;
    if (mChi1.empty()) takeThirteen(mCardRoot->convertToNodeSpace(position), true, kMeScale);
    GuestSetAllCardsValue(values);
}

// An empty list is useful here: the thirteen cards are laid out, and the value step then does
// nothing because the sizes differ. That is how a player who is still arranging is shown.
void GMMauBinhUser::GuestReconnect(const Values& values, const eng::Vec2& position)
{
    if (mChi1.empty()) takeThirteen(mCardRoot->convertToNodeSpace(position), false, kGuestScale);
    GuestSetAllCardsValue(values);
}

// ---- card values ----

void GMMauBinhUser::GuestSetChiCardsValue(int number, const Values& values)
{
    CardList* list = chi(number);
    // The row is set completely or not at all. An unknown chi number or a wrong count leaves the
    // old faces in place and just writes a log line.
    if (!list || values.size() != list->size()) {
        eng::log("error SetChiCardsValue");
        return;
    }
    // The mirrored seats lay their rows out from the right.
    const bool mirrored = getIndex() == 1 || getIndex() == 2;
    const size_t count = values.size();
    // For values a, b, c, d, e a mirrored seat gives e to slot 0 and a to slot 4, so the row reads
    // in the same order on screen.
    for (size_t i = 0; i < count; ++i) list->at(i)->setIndex(values[mirrored ? count - 1 - i : i]);
}

namespace {

GMMauBinhUser::Values slice(const GMMauBinhUser::Values& values, size_t from, size_t to)
{
    // The end is clipped to the list: with 8 values, the range 5 to 10 yields three and the range
    // 10 to 13 yields none.
    to = std::min(to, values.size());
    return from < to ? GMMauBinhUser::Values(values.begin() + static_cast<long>(from), values.begin() + static_cast<long>(to))
                     : GMMauBinhUser::Values{};
}

}  // namespace

// The number of values must equal the number of cards held, so a seat without cards accepts just
// an empty list, for which nothing happens. A full hand splits into 0-4, 5-9 and 10-12.
void GMMauBinhUser::GuestSetAllCardsValue(const Values& values)
{
    if (values.size() != getAllCards().size()) return;
    GuestSetChiCardsValue(1, slice(values, 0, 5));
    GuestSetChiCardsValue(2, slice(values, 5, 10));
    GuestSetChiCardsValue(3, slice(values, 10, values.size()));
}

// Asks for exactly thirteen values, whatever the seat holds. The row setter still compares each
// part with its chi and applies the mirroring for this seat's index.
void GMMauBinhUser::MeSetAllCardsValue(const Values& values)
{
    if (values.size() != 13) return;
    GuestSetChiCardsValue(1, slice(values, 0, 5));
    GuestSetChiCardsValue(2, slice(values, 5, 10));
    GuestSetChiCardsValue(3, slice(values, 10, 13));
}

// ---- layout ----

void GMMauBinhUser::sortAllCards(const eng::Vec2& position, bool asLocalPlayer)
{
    // Slides the cards from where they are to the places their lists now give them. Starts are
    // 0.02 s apart, so the thirteenth leaves at 0.24 s and arrives at 0.44 s. The guest layout is
    // asked for seat index 0 here, not for getIndex().
    if (mChi1.empty()) return;
    const eng::Vec2 origin = mCardRoot->convertToNodeSpace(position);
    float delay = 0;
    for (int number = 1; number <= 3; ++number) {
        const CardList& list = *chi(number);
        for (size_t i = 0; i < list.size(); ++i) {
            GMCard* card = list.at(i);
            const int column = static_cast<int>(i);
            card->setLocalZOrder(rules()->Me_GetZOrderCard(number, column));
            if (asLocalPlayer) {
                card->setGMDefautlPos(rules()->Me_GetDefaultPosCard(origin, number, number == 3 ? column + 1 : column));
                card->binh_distributeCardMe(card->getPosition(), delay, 0.2f);
            } else {
                card->setGMDefautlPos(rules()->Guest_GetDefaultPosCard(origin, 0, number, column));
                card->binh_distributeCardGuest(card->getPosition(), delay, 0.2f);
            }
            delay += 0.02f;
        }
    }
}

// Places the cards at once, for when no movement is wanted. Running card actions are not stopped,
// so one that is still moving a card would carry it on from here.
void GMMauBinhUser::Me_QuickUpdatePosCards(const eng::Vec2& position, bool asGuest)
{
    const eng::Vec2 origin = mCardRoot->convertToNodeSpace(position);
    for (int number = 1; number <= 3; ++number) {
        const CardList& list = *chi(number);
        for (size_t i = 0; i < list.size(); ++i) {
            GMCard* card = list.at(i);
            const int column = static_cast<int>(i);
            card->setGMDefautlPos(asGuest ? rules()->Guest_GetDefaultPosCard(origin, 0, number, column)
                                          : rules()->Me_GetDefaultPosCard(origin, number, column));
            card->setLocalZOrder(rules()->Me_GetZOrderCard(number, column));
            card->setPosition(card->getGMDefautlPos());
        }
    }
}

void GMMauBinhUser::setRootNodeCardsPos(const eng::Vec2& position)
{
    mCardRoot->setPosition(position);
    for (int number = 1; number <= 3; ++number) {
        const CardList& list = *chi(number);
        for (size_t i = 0; i < list.size(); ++i) {
            GMCard* card = list.at(i);
            const int column = static_cast<int>(i);
            // The root itself was moved to the new position, so rest places are measured from (0,
            // 0) inside it.
            const eng::Vec2 rest = rules()->Guest_GetDefaultPosCard(eng::Vec2(0, 0), getIndex(), number, column);
            card->setGMDefautlPos(rest);
            card->setLocalZOrder(rules()->Guest_GetZOrderCard(getIndex(), number, column));
            // A card shown in the compare stands on the effect root's line, twice as far apart.
            const eng::Vec2 compare = (mEffectRoot->getPosition() - mCardRoot->getPosition()) + eng::Vec2(2 * rest.x, 0);
            // A running action is looked for first, because such a card needs its move restarted
            // towards the new place. For a still card the scale decides: up to kGuestScale it is
            // at rest, larger means it stands on the compare line. With roots 200 apart in x and
            // 50 in y and a rest x of 40, that point is (280, 50).
            if (card->getActionByTag(GMCard::kTagBinhDistribute)) {
                card->binh_distributeCardGuest_Rolation(0.1f);
            } else if (card->getActionByTag(GMCard::kTagBinhCompare)) {
                card->binh_CompareChi_Rolation(compare, 0.1f);
                eng::log("action kTAG_BINH_CompareChi :: %s - %f + %f", card->getNameCard().c_str(), compare.x,
                         compare.y);
            } else if (card->getScale() <= kGuestScale) {
                card->setPosition(rest);
            } else {
                card->setPosition(compare);
                eng::log("kTAG_BINH_CompareChi :: %s - %f + %f", card->getNameCard().c_str(), compare.x, compare.y);
            }
        }
    }
}

// Both points are taken as they are, in the seat's own space, unlike in showTextSorting, which
// converts. Call this before setRootNodeCardsPos when both change, since that method reads the
// effect root's position.
void GMMauBinhUser::changeToPosition(const eng::Vec2& labelPosition, const eng::Vec2& effectPosition)
{
    mEffectRoot->setPosition(effectPosition);
    mSortingLabel->setPosition(labelPosition);
}

void GMMauBinhUser::GuestShowEffectEndCardHand(const eng::Vec2& position)
{
    // The same point is converted twice because the label hangs on the seat and the cards on their
    // own root.
    mSortingLabel->setPosition(convertToNodeSpace(position));
    const eng::Vec2 origin = mCardRoot->convertToNodeSpace(position);
    float delay = 0;
    for (int number = 1; number <= 3; ++number) {
        const CardList& list = *chi(number);
        for (size_t i = 0; i < list.size(); ++i) {
            GMCard* card = list.at(i);
            const int column = static_cast<int>(i);
            card->setLocalZOrder(rules()->Guest_GetZOrderCard(getIndex(), number, column));
            card->setGMDefautlPos(rules()->Guest_GetDefaultPosCard(origin, getIndex(), number, column));
            // The cards gather from wherever they stand, a tenth of the move time apart: the
            // thirteenth starts at 0.96 and lands at 1.76 times kBinhTimeMove.
            card->binh_distributeCardGuest(card->getPosition(), delay, kBinhTimeMove * 0.8f);
            delay += kBinhTimeMove * 0.08f;
        }
    }
}

// ---- labels and effects ----

void GMMauBinhUser::showTextSorting(const eng::Vec2& position, bool shown, bool done, float delay)
{
    if (!mSortingLabel) return;
    // Stopping the actions also ends the blinking loop, which runs on the label itself. The loop
    // may stop halfway through a fade, hence the opacity reset further down.
    mSortingLabel->stopAllActions();
    if (!shown) {
        mSortingLabel->setVisible(false);
        return;
    }
    mSortingLabel->setPosition(convertToNodeSpace(position));
    mSortingLabel->setOpacity(255);
    // If the frame cannot be found the label keeps its previous picture and is still shown.
    if (eng::SpriteFrame* frame = GMImageManager::getInstance()->spriteFrame(kKeyBinh, done ? kLabelSorted : kLabelSorting))
        mSortingLabel->setSpriteFrame(frame);
    // The finished label stands still and appears at once; the delay applies to the blinking one.
    if (done) {
        mSortingLabel->setVisible(true);
        return;
    }
    mSortingLabel->setVisible(false);
    eng::Sprite* label = mSortingLabel;
    // An endless action cannot be a step of a sequence, so the last step starts it separately on
    // the label. One blink cycle takes 5.5 s: 1.5 out, 1 dark, 1.5 in, 1.5 lit.
    mSortingLabel->runAction(eng::Sequence::create(
        eng::DelayTime::create(delay), eng::Show::create(), eng::CallFunc::create([label] {
            label->runAction(eng::RepeatForever::create(eng::Sequence::create(
                eng::FadeOut::create(1.5f), eng::DelayTime::create(1.0f), eng::FadeIn::create(1.5f),
                eng::DelayTime::create(1.5f))));
        })));
}

void GMMauBinhUser::showChiType(bool variant, const eng::Vec2& position, int kind, float duration)
{
    // Kinds outside 1 to 12 show nothing. Kind 3 with the variant set uses binh_chix3a.png for the
    // type and binh_chixa.png for the word below it.
    if (kind < 1 || kind > 12) return;
    const std::string ending = variant ? "a.png" : "b.png";
    eng::Sprite* type = binhSprite("binh_chix" + std::to_string(kind) + ending);
    type->setName("showChiType");
    type->setPosition(mEffectRoot->convertToNodeSpace(position));
    mEffectRoot->addChild(type);
    eng::Sprite* chiWord = binhSprite("binh_chix" + ending);
    // Anchored at its top centre, the word hangs from the lower edge of the type picture. As a
    // child it disappears together with it.
    chiWord->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    chiWord->setPosition(type->getContentSize().width / 2, 0);
    type->addChild(chiWord);
    type->runAction(removeAfter(duration));
}

// Starts the light invisible and lets it appear after the delay. Null is passed through, so a
// result can be handed in without a test.
eng::Sprite* GMMauBinhUser::fadeIn(eng::Sprite* light, float delay)
{
    if (!light) return nullptr;
    light->setOpacity(0);
    light->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::FadeIn::create(0.5f)));
    return light;
}

void GMMauBinhUser::showSpecialCase(const eng::Vec2& position, int code)
{
    if (code < GMSpecialChiData::BA_SANH || code > GMSpecialChiData::SANH_RONG_DONG_HOA) return;
    // The name guards against a second picture. This one has no timed removal: it stays until the
    // effect root is cleared, by hidenChiWithout or by the reset.
    if (mEffectRoot->getChildByName("showSpecialCase")) return;
    GMSpecialChiData special;
    special.type = code;
    eng::Sprite* picture = binhSprite(special.getDesc());
    picture->setName("showSpecialCase");
    picture->setPosition(mEffectRoot->convertToNodeSpace(position));
    mEffectRoot->addChild(picture);
    // The light waits one second, just as long as the picture takes to bounce from three times its
    // size down to normal.
    fadeIn(GMThreeCardEffects::lightBehind(picture), 1.0f);
    picture->setScale(3.0f);
    picture->runAction(eng::EaseBounceOut::create(eng::ScaleTo::create(1.0f, 1.0f)));
}

void GMMauBinhUser::showBanner(const std::string& frame, const std::string& name, const eng::Vec2& position, bool light)
{
    eng::Sprite* banner = binhSprite(frame);
    banner->setName(name);
    banner->setPosition(mEffectRoot->convertToNodeSpace(position));
    mEffectRoot->addChild(banner);
    eng::Sprite* backdrop = binhSprite(kChiBackdrop);
    backdrop->setScaleX(1.2f);
    putBehind(banner, backdrop);
    if (light) fadeIn(GMThreeCardEffects::lightBehind(banner), 0.0f);
    banner->runAction(removeAfter(2.5f));
}

// Any n above zero picks the winning banner; zero and negative values pick the losing one. The
// number itself is not displayed.
void GMMauBinhUser::showSapHam(const eng::Vec2& position, int n)
{
    showBanner(n > 0 ? "binh_thangsapham.png" : "binh_thuasapham.png", "showSapHam", position, false);
}

void GMMauBinhUser::showSapLang(const eng::Vec2& position, int n)
{
    // The later banner takes the place of the earlier one, which would otherwise stay beneath it
    // for the rest of its 2.5 s. Only a win gets the light.
    mEffectRoot->removeChildByName("showSapHam");
    showBanner(n > 0 ? "binh_thangcalang.png" : "binh_thuacalang.png", "showSapLang", position, n > 0);
}

eng::Vec2 GMMauBinhUser::getPositioneEffectTypeWin() const
{
    // In the parent's space: a seat 120 high at y 200 gives y 290.
    return getPosition() + eng::Vec2(0, getContentSize().height / 2 + 30);
}

namespace {

// A point of the seat's parent in the effect root's space.
eng::Vec2 inEffectRoot(const eng::Node* seat, const eng::Node* effectRoot, const eng::Vec2& point)
{
    // The point goes through world space because the two nodes do not share a parent. A seat
    // without a parent has its point taken as a world point.
    const eng::Node* parent = seat->getParent();
    return effectRoot->convertToNodeSpace(parent ? parent->convertToWorldSpace(point) : point);
}

}  // namespace

void GMMauBinhUser::showChiWin(const eng::Vec2&, int n)
{
    mEffectRoot->removeChildByName("showChiWin");
    // The sign is written separately from the absolute value: -3 gives "- 3 Chi", and 0 counts as
    // a gain and gives "+ 0 Chi".
    const std::string text = std::string(n >= 0 ? "+ " : "- ") + std::to_string(std::abs(n)) + " Chi";
    eng::Label* label = eng::Label::createWithTTF(text, kFontSystem3Bold, 38);
    if (!label) return;
    label->setName("showChiWin");
    label->setTextColor(n >= 0 ? eng::Color4B(71, 241, 151, 255) : eng::Color4B(238, 39, 6, 255));
    label->enableOutline(eng::Color4B(0, 0, 0, 255), 1);
    label->setPosition(inEffectRoot(this, mEffectRoot, getPositioneEffectTypeWin()));
    mEffectRoot->addChild(label, 3);
    label->runAction(removeAfter(2.0f));
}

void GMMauBinhUser::runEffectMoney(const eng::Vec2&, double amount)
{
    // An amount still flying is removed first, so two sums do not overlap. The light follows after
    // half a second and only for a gain.
    mEffectRoot->removeChildByName(kMoneyHolder);
    const eng::Vec2 at = inEffectRoot(this, mEffectRoot, getPosition());
    GMThreeCardEffects::flyMoney(mEffectRoot, amount, at, kMoneyHolder, 99, "runEffectMoney");
    if (amount > 0) fadeIn(GMThreeCardEffects::lightAt(mEffectRoot, at, -1, "", 0), 0.5f);
}

// ---- comparison ----

void GMMauBinhUser::runGMActionEffectCard(eng::Action* action)
{
    // Replaces whatever the seat is running, whereas track adds to it. Passing null just stops the
    // tracked actions.
    stopAllGMAction();
    if (!action) return;
    runAction(action);
    mActions.pushBack(action);
}

void GMMauBinhUser::stopAllGMAction()
{
    for (eng::Action* action : mActions)
        if (!action->isDone()) stopAction(action);
    mActions.clear();
}

// Does not stop the earlier actions, so delayed steps for several chis can be queued side by side.
// The list entry is what lets stopAllGMAction cancel them.
void GMMauBinhUser::track(eng::Action* action)
{
    runAction(action);
    mActions.pushBack(action);
}

void GMMauBinhUser::Me_ShowCardEndGameChiWithDelay(const eng::Vec2& position, int number, float delay, float duration)
{
    track(eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create([this, position, number, duration] {
                                    Me_ShowCardEndGameChi(position, number, duration);
                                })));
}

void GMMauBinhUser::Guest_ShowCardEndGameChiWithDelay(const eng::Vec2& position, int number, const Values& values,
                                                      float delay, float duration, const std::function<void()>& callback)
{
    // The values are captured as a copy, because the step runs after this call has returned. The
    // callback follows directly once the cards have been sent off, not when the comparison has
    // ended.
    track(eng::Sequence::create(eng::DelayTime::create(delay),
                                eng::CallFunc::create([this, position, number, values, duration] {
                                    Guest_ShowCardEndGameChi(position, number, values, duration);
                                }),
                                eng::CallFunc::create([callback] {
                                    if (callback) callback();
                                })));
}

void GMMauBinhUser::Guest_ShowCardEndGameChi(const eng::Vec2& position, int number, const Values& values, float duration)
{
    // The faces are set before the move, so the cards are already readable on their way. A wrong
    // count leaves the old faces, and the move still runs.
    GuestSetChiCardsValue(number, values);
    Me_ShowCardEndGameChi(position, number, duration);
}

void GMMauBinhUser::Me_ShowCardEndGameChi(const eng::Vec2& position, int number, float duration)
{
    if (const CardList* list = chi(number)) ShowCardEndGameByChi(position, *list, number, duration);
}

void GMMauBinhUser::ShowCardEndGameByChi(const eng::Vec2& position, const CardList& cards, int number, float duration)
{
    const eng::Vec2 origin = mCardRoot->convertToNodeSpace(position);
    // The other two chis are hidden first and the effects cleared, so the compared row stands
    // alone until showAllChi.
    hidenChiWithout(number);
    float delays = 0;
    for (size_t i = 0; i < cards.size(); ++i) {
        GMCard* card = cards.at(i);
        // The compare move goes to the compare line; the card's own place is kept for its return.
        const eng::Vec2 rest = card->getGMDefautlPos();
        card->setGMDefautlPos(rules()->GetGMPosCardEndGame(origin, getIndex(), number, static_cast<int>(i)));
        card->binh_CompareChi(delays, 0.2f);
        // The rest place is put back right after the call, so binh_CompareChi has to take its
        // target when it is called, not when the delayed move begins.
        card->setGMDefautlPos(rest);
        delays += 0.02f;
    }
    // Five cards bring delays to 0.1, so with a duration of 2 s the return starts at 2.1 s, last
    // card first, and the other chis reappear at 2.2 s. The list is captured by copy and does not
    // depend on the chi's later contents.
    track(eng::Sequence::create(eng::DelayTime::create(duration + delays), eng::CallFunc::create([cards] {
                                    float delay = 0;
                                    for (size_t i = cards.size(); i > 0; --i) {
                                        GMCard* card = cards.at(i - 1);
                                        card->binh_distributeCardGuest(card->getPosition(), delay, 0.2f);
                                        delay += 0.02f;
                                    }
                                }),
                                eng::DelayTime::create(delays), eng::CallFunc::create([this] { showAllChi(); })));
}

void GMMauBinhUser::hidenChiWithout(int number)
{
    for (int other = 1; other <= 3; ++other) {
        if (other == number) continue;
        for (GMCard* card : *chi(other)) {
            // A card caught in flight is sent to its rest place before it is hidden, so it is in
            // position when showAllChi brings it back.
            card->binh_distributeCardGuest_Rolation(0.1f);
            card->setVisible(false);
        }
    }
    mEffectRoot->stopAllActions();
    mEffectRoot->removeAllChildren();
}

void GMMauBinhUser::showAllChi()
{
    for (GMCard* card : getAllCards()) card->setVisible(true);
}

// ---- fouled mark ----

void GMMauBinhUser::setCrashAllCard(bool crash)
{
    for (GMCard* card : getAllCards()) card->setBinhCrash(crash);
}

bool GMMauBinhUser::getCrashAllCard() const
{
    // The first back card speaks for the hand, because setCrashAllCard marks the cards together. A
    // seat without cards counts as not fouled.
    return !mChi1.empty() && mChi1.front()->getBinhCrash();
}

// ---- reset and stand-up ----

void GMMauBinhUser::resetCardEndGame()
{
    mCountSapCaLang = 0;
    // Pending steps go first: they call back into this seat and would otherwise show or move cards
    // after the chis are emptied. The cards return to the pool only once no chi lists them.
    stopAllGMAction();
    setTouchEnabled(true);
    GMBaseUser::resetCardEndGame();
    mChi1.clear();
    mChi2.clear();
    mChi3.clear();
    resetPool();
    mEffectRoot->stopAllActions();
    mEffectRoot->removeAllChildren();
}

void GMMauBinhUser::onUserStandUp()
{
    // A player who leaves during the deal keeps his cards on the table.
    if (!getGMUserData().inDeal) resetCardEndGame();
    GMBaseUser::onUserStandUp();
}
