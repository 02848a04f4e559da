/*
 * Runs a seat's bet buttons, marks, avatar tint and a pool of reusable cards. Cards pass from the
 * pool to the hand in the two deal methods, are spread once by a show method, and are freed by
 * resetCardEndGame. A pool card's visibility doubles as its in-use flag, so hiding a card also
 * hands it back. createPoolCardWithTarget belongs before the first deal because new cards join the
 * node it stores, and initButton before any bet button can appear; until then the show methods
 * skip the missing buttons.
 */
#include "Classes/betting/GMBaCayUser.h"

#include "Classes/betting/GMBaCayCard.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMShake.h"
#include "Classes/ui/GMAvartarCircles.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/Actions.h"
#include "engine/text/Label.h"

#include <cmath>

namespace {

// Tag of the text label inside each button; createButton sets it and setButtonText finds the label
// by it.
constexpr int kTagLabel = 0;
const eng::Color3B kDimmed(90, 90, 90);
const eng::Color4B kYellow(255, 255, 0, 255);
// Indexed by button type, 1 to 3; createButton never picks the empty slot 0.
const char* const kButtonFrames[] = {"", "bg_danhbien.png", "bg_danhbien2.png", "bg_kecua.png"};

// Scales the label down to fit `width` when it is wider.
void fitLabel(eng::Label* label, float width)
{
    // Back to full size first, so a short text that follows a long one is not left small. A label
    // 200 wide in a space of 150 ends at scale 0.75.
    label->setScale(1.0f);
    const float w = label->getContentSize().width;
    if (w > width && w > 0) label->setScale(width / w);
}

}  // namespace

GMBaCayUser* GMBaCayUser::create()
{
    auto* seat = new GMBaCayUser();
    return eng::autoreleaseIfInitialized(seat, seat->init());
}

bool GMBaCayUser::init()
{
    if (!GMBaseUser::init()) return false;
    setChangeIndex(false);
    CardShow = false;
    mLbRed = GMDialogParts::label("", kFontSystem3Bold, 60);
    mLbRed->setTextColor(eng::Color4B(255, 0, 0, 255));
    mLbRed->setPosition(eng::Vec2(50, 80));
    addChild(mLbRed, 6);
    DefaulPosCardHand = eng::Vec2::ZERO;
    WaitingAccept = false;
    DatGa = false;

    mChicken = GMDialogParts::sprite(kKeyLieng, "lieng_ga.png");
    mChicken->setPosition(eng::Vec2(20, 40));
    // Starts at nothing because datGa grows the mark from 0 to full size.
    mChicken->setScale(0);
    mChicken->setVisible(false);
    addChild(mChicken, 6);

    mBadge = GMDialogParts::sprite(kKeyLieng, "bg_danhbien2.png");
    mBadge->setPosition(eng::Vec2(70, 80));
    mBadge->setScale(0.5f);
    mBadge->setVisible(false);
    addChild(mBadge, 6);
    mLbBadge = GMDialogParts::label("", kFontSystem3Bold, 30);
    mLbBadge->setTag(kTagLabel);
    mLbBadge->setTextColor(kYellow);
    const eng::Size badge = mBadge->getContentSize();
    mLbBadge->setPosition(eng::Vec2(badge.width / 2, badge.height / 2 + 4));
    mBadge->addChild(mLbBadge);
    IsFold = false;
    return true;
}

eng::Vec2 GMBaCayUser::worldPosition() const { return convertToWorldSpaceAR(eng::Vec2::ZERO); }

void GMBaCayUser::initWithGame3c()
{
    if (eng::Sprite* host = getIconHost()) {
        if (eng::SpriteFrame* frame = GMImageManager::getInstance()->spriteFrame(kKeyLieng, "lieng_chuong.png"))
            host->setSpriteFrame(frame);
        host->setPosition(eng::Vec2(65, 40));
    }
}

void GMBaCayUser::setButtonText(GMButtonFrame* button, const std::string& text)
{
    // A null button, or one without a label under kTagLabel, is left alone. The label is fitted
    // again on each change, as a new amount may be wider than the last.
    if (!button) return;
    if (auto* label = dynamic_cast<eng::Label*>(button->getChildByTag(kTagLabel))) {
        label->setString(text);
        fitLabel(label, button->getContentSize().width - 5);
    }
}

// Types 1 and 2 are the amount buttons, which get the fitted text and automatic scaling; type 3
// gets neither. A type outside 1 to 3 borrows the first picture but is not treated as an amount
// button. The button starts hidden and is listed in mButtons, which showBtn walks.
GMButtonFrame* GMBaCayUser::createButton(int type, const std::string& text, const ButtonTouch& onTouch, eng::Node* parent)
{
    const char* frame = type >= 1 && type <= 3 ? kButtonFrames[type] : kButtonFrames[1];
    GMButtonFrame* button = GMButtonFrame::create(kKeyLieng, frame, kKeyLieng, frame);
    if (!button) return nullptr;
    eng::Label* label = GMDialogParts::label(text, kFontSystem3Bold, 28);
    label->setTag(kTagLabel);
    label->setTextColor(kYellow);
    const eng::Size size = button->getContentSize();
    label->setPosition(eng::Vec2(size.width / 2, size.height / 2 + 4));
    button->addChild(label);
    const bool amountButton = type == 1 || type == 2;
    if (amountButton) {
        button->setCascadeOpacityEnabled(true);
        fitLabel(label, size.width - 5);
        GMCommon::autoScaleNode(button);
    }
    button->addTouchEventListener([this, button, amountButton, onTouch](eng::Ref*, eng::ui::Widget::TouchEventType t) {
        // A button at the disabled look ignores every touch.
        if (button->getOpacity() < 200) return;
        using T = eng::ui::Widget::TouchEventType;
        // Each touch event other than BEGAN puts the scale back to 1. As setScale replaces the
        // earlier scale, the amount buttons go through autoScaleNode again.
        button->setScale(t == T::BEGAN ? 1.1f : 1.0f);
        if (amountButton) GMCommon::autoScaleNode(button);
        if (t != T::ENDED) return;
        // The tag tells the handler which seat was touched. It is written at the touch, not at
        // creation, so it follows the seat's current index.
        button->setTag(getIndex());
        // Holds the button through the handler, which may remove it from its parent.
        eng::RefPtr<GMButtonFrame> keep(button);
        if (onTouch) onTouch(button, int(t));
    });
    // With a null parent the caller must add the button itself, as initButton does for ke-cua.
    if (parent) parent->addChild(button);
    button->setVisible(false);
    mButtons.push_back(button);
    return button;
}

void GMBaCayUser::initButton(eng::Node* parent, double amount, const ButtonTouch& onDanhBien1,
                             const ButtonTouch& onDanhBien2, const ButtonTouch& onKeCua)
{
    // The two amount buttons live on `parent`, not on the seat, so they are placed by world
    // position. That fits only while the parent's own space matches world space.
    const eng::Vec2 world = worldPosition();
    mBtnDanhBien1 = createButton(1, GMCommon::convertMoney(amount), onDanhBien1, parent);
    if (mBtnDanhBien1) mBtnDanhBien1->setPosition(world + eng::Vec2(-50, 50));
    mBtnDanhBien2 = createButton(2, GMCommon::convertMoney(2 * amount), onDanhBien2, parent);
    if (mBtnDanhBien2) mBtnDanhBien2->setPosition(world + eng::Vec2(50, 50));
    mBtnKeCua = createButton(3, GMCommon::getInstance()->getStringforKey("btnKeCua"), onKeCua, nullptr);
    if (mBtnKeCua) {
        mBtnKeCua->setPosition(eng::Vec2(130, 40));
        // 999 is the drawing order here, not a tag; it has no link with kTagExtra.
        addChild(mBtnKeCua, 999);
    }
    // createButton has already hidden the buttons; what this adds for seat 0 is disabling them.
    if (getIndex() == 0) showBtn(false);
}

void GMBaCayUser::showBtn(bool on)
{
    for (GMButtonFrame* button : mButtons) {
        button->stopAllActions();
        button->setEnabled(on);
        button->setVisible(on);
    }
}

void GMBaCayUser::showKeCua(bool on)
{
    if (!mBtnKeCua) return;
    mBtnKeCua->stopAllActions();
    mBtnKeCua->setVisible(on);
    mBtnKeCua->setEnabled(on);
}

// Offers both amounts: with `amount` 500 the buttons read 500 and 1000 before convertMoney formats
// them. Places are set anew because blikButton moves a button and the seat itself may have moved.
// The enabled state is not touched here.
void GMBaCayUser::showDanhBien(bool on, double amount)
{
    const eng::Vec2 world = worldPosition();
    const std::pair<GMButtonFrame*, double> both[] = {{mBtnDanhBien1, amount}, {mBtnDanhBien2, 2 * amount}};
    const float dx[] = {-50, 50};
    for (int i = 0; i < 2; ++i) {
        GMButtonFrame* button = both[i].first;
        if (!button) continue;
        button->setPosition(world + eng::Vec2(dx[i], 50));
        setButtonText(button, GMCommon::convertMoney(both[i].second));
        button->stopAllActions();
        button->setVisible(on);
    }
}

// Leaves one amount button shaking to ask for an answer. WaitingAccept is raised before the type
// check, so it is set even for a type that has no button here. Type 2 with `amount` 500 shows
// 1000.
void GMBaCayUser::blikButton(int type, double amount)
{
    WaitingAccept = true;
    if (type != 1 && type != 2) return;
    GMButtonFrame* shown = type == 1 ? mBtnDanhBien1 : mBtnDanhBien2;
    GMButtonFrame* other = type == 1 ? mBtnDanhBien2 : mBtnDanhBien1;
    if (other) other->setVisible(false);
    if (!shown) return;
    shown->stopAllActions();
    shown->setVisible(true);
    shown->setEnabled(true);
    shown->setPosition(worldPosition() + eng::Vec2(55, 50));
    setButtonText(shown, GMCommon::convertMoney(type == 1 ? amount : 2 * amount));
    // One second of shaking and one of rest, repeated until showBtn, showDanhBien or
    // onResetGame3Cay stops the button's actions.
    shown->runAction(eng::RepeatForever::create(
        eng::Sequence::create(GMShake::create(1.0f, 5.0f), eng::DelayTime::create(1.0f))));
}

void GMBaCayUser::danhBien(bool on, double amount)
{
    // The badge regrows from 0 to 0.8 on each call, so a changed amount is noticed again.
    mBadge->setScale(0);
    mBadge->setVisible(on);
    mBadge->stopAllActions();
    mLbBadge->setString(GMCommon::convertMoney(amount));
    fitLabel(mLbBadge, mBadge->getContentSize().width - 5);
    mBadge->runAction(eng::ScaleTo::create(1.0f, 0.8f));
}

void GMBaCayUser::datGa(bool on)
{
    DatGa = on;
    mChicken->setScale(0);
    mChicken->setVisible(on);
    if (on) mChicken->runAction(eng::ScaleTo::create(1.0f, 1.0f));
}

void GMBaCayUser::dimAvatar(bool on)
{
    // The flag is kept even when there is no avatar to tint, so isAvatarDimmed reports the last
    // request, not the colour on screen.
    mAvatarDimmed = on;
    const eng::Color3B colour = on ? kDimmed : eng::Color3B::WHITE;
    if (GMAvartarCircles* avatar = getAvatar()) {
        if (eng::Node* shown = avatar->getShownAvatar()) shown->setColor(colour);
    }
}

void GMBaCayUser::effectUpdateMoney(double from, double to)
{
    if (from == to) return;
    // A tenth of the change, rounded up to a whole number. From 100 to 205 the step is ceil(10.5)
    // = 11, giving 111, 122 and so on up to 199, then 205.
    const double step = std::ceil((to - from) / 10);
    for (int i = 1; i <= 10; ++i) {
        const double shown = i == 10 ? to : from + i * step;
        // All ten updates are queued at once on the seat, the last after 0.5 s. Stopping the
        // seat's actions drops those still waiting.
        runAction(eng::Sequence::create(eng::DelayTime::create(0.05f * float(i)),
                                        eng::CallFunc::create([this, shown] { setMoney(shown); })));
    }
}

void GMBaCayUser::onResetGame3Cay()
{
    for (GMButtonFrame* button : {mBtnDanhBien1, mBtnDanhBien2, mBtnKeCua}) {
        if (!button) continue;
        button->stopAllActions();
        // Enabling matters because showBtn(false) disables the buttons and showDanhBien does not
        // enable them again. Ke-cua is disabled once more by showKeCua below.
        button->setEnabled(true);
        button->setVisible(false);
    }
    datGa(false);
    showKeCua(false);
    WaitingAccept = false;
    danhBien(false, 0);
}

void GMBaCayUser::onResetGame_Lieng()
{
    removeChildByTag(kTagExtra);
    dimAvatar(false);
    IsFold = false;
}

void GMBaCayUser::onUserStandUpNotResetCards_3cay() { onUserStandUpNotResetCards(); }

void GMBaCayUser::onUserStandUpNotResetCards()
{
    // Drops money updates still queued by effectUpdateMoney, so none changes the seat after the
    // player has left.
    stopAllActions();
    // Holds the seat in case the base class's stand-up releases it; mButtons is still read
    // afterwards.
    eng::RefPtr<GMBaCayUser> keep(this);
    GMBaseUser::onUserStandUp();
    // The amount buttons are children of another node, so they would not vanish along with the
    // seat.
    for (GMButtonFrame* button : mButtons) button->setVisible(false);
}

// Ends the hand: pool cards become free again and clearing CardShow lets the next hand be spread.
// The chicken mark, badge and bet buttons are left to onResetGame3Cay.
void GMBaCayUser::resetCardEndGame()
{
    GMBaseUser::resetCardEndGame();
    resetPool();
    mHand.clear();
    CardShow = false;
    WaitingAccept = false;
    mLbRed->setString("");
    dimAvatar(false);
    removeChildByTag(kTagExtra);
}

// Hiding the cards is what frees them for getCardFreedom. The hand is emptied with them, so it
// never lists a card that could be dealt again.
void GMBaCayUser::resetPool()
{
    mHand.clear();
    for (GMBaCayCard* card : mPool) {
        card->reset();
        card->setScale(0.5f);
        card->setVisible(false);
        card->setReadyFire(false);
    }
}

void GMBaCayUser::createPoolCardWithTarget(eng::Node* target, int count)
{
    // Stored before the loop because addGMBaCayCardToPool reads it, both here and later when the
    // pool has to grow.
    mPoolTarget = target;
    for (int i = 0; i < count; ++i) addGMBaCayCardToPool();
}

GMBaCayCard* GMBaCayUser::addGMBaCayCardToPool()
{
    GMBaCayCard* card = GMBaCayCard::create();
    if (!card) return nullptr;
    if (mPoolTarget) mPoolTarget->addChild(card);
    card->setPosition(eng::Vec2(kDeckX, kDeckY));
    card->setVisible(false);
    card->setScale(0.5f);
    mPool.pushBack(card);
    return card;
}

// Takes the first hidden card and clears the shadow and eaten marks left by its last use. The
// result is null only when a new card cannot be created.
GMBaCayCard* GMBaCayUser::getCardFreedom()
{
    for (GMBaCayCard* card : mPool) {
        if (card->isVisible()) continue;
        card->setVisible(true);
        card->enableShadown(false);
        card->setEated(false);
        return card;
    }
    GMBaCayCard* card = addGMBaCayCardToPool();
    if (card) card->setVisible(true);
    return card;
}

void GMBaCayUser::runEffectdistributeCards_Guest(int count, const eng::Vec2& position)
{
    const eng::Vec2 deck(kDeckX, kDeckY);
    for (int i = 0; i < count; ++i) {
        GMBaCayCard* card = getCardFreedom();
        if (!card) return;
        // Later cards lie above earlier ones. All go to the same `position`, starting 0.06 s
        // apart: 0, 0.06 and 0.12 s for three cards.
        card->setLocalZOrder(50 + i);
        card->setGMDefautlPos(position);
        card->runEffectdistributeFor_Guest(deck, position, 0.06f * float(i));
        mHand.pushBack(card);
    }
}

void GMBaCayUser::runEffectdistributeCards_Me(const std::vector<std::string>& cards, const eng::Vec2& position)
{
    const eng::Vec2 deck(kDeckX, kDeckY);
    for (size_t i = 0; i < cards.size(); ++i) {
        GMBaCayCard* card = getCardFreedom();
        if (!card) return;
        // The index is set before the card flies, since showAllCardHand_me later reveals the card
        // without being given its value.
        card->setIndexHidden_Swicth_RO_CO(GMCommon::strToInt(cards[i]));
        card->setGMDefautlPos(position);
        card->setLocalZOrder(50 + int(i));
        card->runEffectdistributeFor_Me(deck, position, 0.06f * float(i));
        mHand.pushBack(card);
    }
}

void GMBaCayUser::showAllCardHand_me()
{
    // Each target is counted from where the card stands now, so a second run would push the cards
    // further apart; CardShow prevents that until it is cleared.
    if (CardShow) return;
    for (size_t i = 0; i < mHand.size(); ++i) {
        GMBaCayCard* card = mHand.at(i);
        const float width = card->getGMContentSize().width;
        // Half a card's width per place: cards 100 wide lying at x 640 go to 640, 690 and 740.
        const eng::Vec2 to(card->getPositionX() + float(i) * 0.5f * width, card->getPositionY());
        card->runAction(eng::Sequence::create(eng::MoveTo::create(0.4f, to),
                                              eng::CallFunc::create([card] { card->setIsShow(true); })));
    }
    // Set at once, not when the cards arrive, so a second call during the move is refused too.
    CardShow = true;
}

void GMBaCayUser::showAllCardHand(const std::vector<std::string>& cards)
{
    if (CardShow) return;
    // Stops at the shorter of the two lists, so spare ids or spare cards are ignored.
    for (size_t i = 0; i < cards.size() && i < mHand.size(); ++i) {
        GMBaCayCard* card = mHand.at(i);
        card->setIndexHidden_Swicth_RO_CO(GMCommon::strToInt(cards[i]));
        card->runEffectFlipCard();
        const float width = card->getGMContentSize().width;
        // A quarter of the width per place, half the spread of showAllCardHand_me: 0, 25 and 50
        // for cards 100 wide. The move waits 0.5 s after the flip has been started.
        const eng::Vec2 to(card->getPositionX() + float(i) * 0.25f * width, card->getPositionY());
        card->runAction(eng::Sequence::create(eng::DelayTime::create(0.5f), eng::MoveTo::create(0.4f, to)));
    }
    CardShow = true;
}
