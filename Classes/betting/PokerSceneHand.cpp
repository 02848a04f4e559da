// The betting side of a Poker hand: the start with the blinds and the deal, whose turn it is, my
// buttons with the amounts the table works out itself, the pre-action boxes, every player's
// action with its picture and bet stack, and a running hand restored.
#include "Classes/betting/PokerScene.h"

#include "Classes/betting/AvaPokerComp.h"
#include "Classes/betting/CustomImageView.h"
#include "Classes/betting/GMBettingTableKit.h"
#include "Classes/betting/GMThreeCardEffects.h"
#include "Classes/betting/PokerRaiseBar.h"
#include "Classes/betting/PokerRequest.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/tables/GMCard.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMButtonUtils.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <cmath>

namespace {

// Middle of my two hole cards. The dealing and restoring code places the first 15 units left of it
// and the second 15 right, as (r - 1.5) * 30 gives -15 for r = 1 and +15 for r = 2.
const eng::Vec2 kMyHoleCards(123.43f, -171.01f);
// Seconds between the starts of two cards, shorter than the flight itself, so neighbouring cards
// overlap in the air. With three players the sixth card starts at 5 * 0.12 = 0.6 s and lands at
// 0.8 s.
constexpr float kDealStep = 0.12f;
constexpr float kDealMove = 0.2f;

// Picks the picture frame for a bet type. A null result means the type has no picture, and
// setState then leaves the seat's picture as it is.
const char* statusFrame(int type)
{
    switch (type) {
    case PokerScene::kBetCall: return "poker_theo.png";
    case PokerScene::kBetRaise: return "poker_to.png";
    case PokerScene::kBetCheck: return "poker_xem.png";
    case PokerScene::kBetAllIn: return "poker_tattay.png";
    case PokerScene::kBetFold: return "poker_bo.png";
    default: return nullptr;
    }
}

// Setting the scale overwrites whatever the node had, so autoScaleNode has to run again after each
// change.
void setPressScale(eng::Node* node, bool pressed)
{
    node->setScale(pressed ? 1.1f : 1.0f);
    GMCommon::autoScaleNode(node);
}

}  // namespace

// ---- the controls ----

GMButtonFrameWithLabel* PokerScene::createButtonFire(const std::string& text, const std::function<void()>& callback)
{
    GMButtonFrameWithLabel* button = GMButtonUtils::getInstance()->createWithTitle(1, text);
    // The listener keeps its own copy of the callback. Every touch event other than BEGAN puts the
    // scale back to normal, so a cancelled touch doesn't leave the button enlarged, and the action
    // waits for ENDED.
    button->addTouchEventListener([this, button, callback](eng::Ref*, eng::ui::Widget::TouchEventType t) {
        if (button->getOpacity() < 200) return;  // the dimmed look takes no touch
        using T = eng::ui::Widget::TouchEventType;
        setPressScale(button, t == T::BEGAN);
        if (t != T::ENDED) return;
        // Holds a reference to the scene while the callback runs, since the button is touched
        // again afterwards and must not be destroyed with its scene in between.
        eng::RefPtr<PokerScene> keep(this);
        if (callback) callback();
        // Hidden at once so that the same turn can't be answered twice with this button. If the
        // server refuses the bet, onGMEventBet shows the controls again through refreshButtonUI.
        button->setVisible(false);
    });
    addChild(button, 100);
    button->setVisible(false);
    GMCommon::autoScaleNode(button);
    // disableButtonUI hides what is in this list, so a button made without a title has to be
    // hidden by its owner.
    if (!text.empty()) actionButtons.push_back(button);
    return button;
}

void PokerScene::initButtonUI()
{
    btnFold = createButtonFire(keyText("btnFold"), [this] { callbackBtnFold(); });
    btnCheck = createButtonFire(keyText("btnCheck"), [this] { callbackBtnCheck(); });
    btnCall = createButtonFire(keyText("btnCall"), [this] { callbackBtnCall(); });
    btnRaise = createButtonFire(keyText("btnRaise"), [this] { callbackBtnRaise(); });
    btnRaise->loadFrameTextureNormal(kKeyPhom, "phom_btn_x2.png");
    btnRaise->loadFrameTexturePressed(kKeyPhom, "phom_btn_x2.png");
    // Check and call share one spot. That works because refreshButtonUI shows one or the other,
    // depending on whether there is something to call.
    const std::pair<GMButtonFrameWithLabel*, eng::Vec2> places[] = {
        {btnFold, {222, 35}}, {btnCheck, {940, 35}}, {btnCall, {940, 35}}, {btnRaise, {1170, 35}}};
    const char* names[] = {kNameFold, kNameCheck, kNameCall, kNameRaise};
    for (int i = 0; i < 4; ++i) {
        places[i].first->setPosition(places[i].second);
        places[i].first->setName(names[i]);
        if (i > 0) places[i].first->setLocalZOrder(500);
    }
}

GMButtonFrame* PokerScene::createCheckbox(const std::string& text, bool textOnTheRight,
                                          const std::function<void()>& callback)
{
    GMButtonFrame* box = GMButtonFrame::create(kKeyPoker, "poker_check1.png", kKeyPoker, "poker_check1.png");
    // The tag is the box's state: 0 is clear and 1 is set. isSet and setBoxState rely on it, so it
    // can't be used for anything else.
    box->setTag(0);
    eng::Label* label = GMDialogParts::label(text, kFontSystem3Bold, 30);
    const eng::Size size = box->getContentSize();
    // Beside the box, on the side facing the middle of the screen: over it the box hides the
    // text, and on the outer side the screen's edge cuts it.
    constexpr float kGap = 10;
    label->setAnchorPoint(eng::Vec2(textOnTheRight ? 0.0f : 1.0f, 0.5f));
    label->setPosition(eng::Vec2(textOnTheRight ? size.width + kGap : -kGap, size.height / 2));
    box->addChild(label);
    box->addTouchEventListener([this, box, callback](eng::Ref*, eng::ui::Widget::TouchEventType t) {
        if (box->getOpacity() <= 199) return;
        using T = eng::ui::Widget::TouchEventType;
        setPressScale(box, t == T::BEGAN);
        if (t != T::ENDED) return;
        eng::RefPtr<PokerScene> keep(this);
        // The callback runs just when the box is about to be set, and before its own state
        // changes. It clears the other box, which keeps at most one of the two set; clearing a box
        // leaves the other alone.
        if (!isSet(box) && callback) callback();
        togglePreActionCheckbox(box);
    });
    addChild(box, 100);
    box->setVisible(false);
    GMCommon::autoScaleNode(box);
    return box;
}

void PokerScene::initListCheckBox()
{
    cbCheckFold = createCheckbox(keyText("cb_check_fold"), true, [this] { callbackCBCheckFold(); });
    cbCheckFold->setName(kNameCheckFold);
    cbCheckFold->setPosition(eng::Vec2(230, 35));
    cbCallAny = createCheckbox(keyText("cb_theo_moi_cuoc"), false, [this] { callbackCBCall(); });
    cbCallAny->setName(kNameCallAny);
    cbCallAny->setPosition(eng::Vec2(1165, 35));
    cbCallAny->setLocalZOrder(500);
}

bool PokerScene::isSet(GMButtonFrame* box) const { return box && box->getTag() == 1; }

// Changes the tag and both frames together so that the picture always agrees with what isSet
// reports. It accepts null.
void PokerScene::setBoxState(GMButtonFrame* box, bool set)
{
    if (!box) return;
    box->setTag(set ? 1 : 0);
    const char* frame = set ? "poker_check2.png" : "poker_check1.png";
    box->loadFrameTextureNormal(kKeyPoker, frame);
    box->loadFrameTexturePressed(kKeyPoker, frame);
}

// The box's touch has run its call-back already when it was clear.
void PokerScene::togglePreActionCheckbox(GMButtonFrame* box) { setBoxState(box, !isSet(box)); }

void PokerScene::callbackCBCheckFold() { setBoxState(cbCallAny, false); }
void PokerScene::callbackCBCall() { setBoxState(cbCheckFold, false); }

// Takes away the turn controls but leaves the pre-action boxes, which hideWaitingButton handles
// separately.
void PokerScene::disableButtonUI()
{
    raiseBar->setVisible(false);
    for (GMButtonFrameWithLabel* button : actionButtons) button->setVisible(false);
}

void PokerScene::hideWaitingButton()
{
    cbCheckFold->setVisible(false);
    cbCallAny->setVisible(false);
}

double PokerScene::findMaxCanRaise() const
{
    double most = 0;
    // Without a seat of my own, -1 stands in for my id so that the loop has nobody to leave out.
    const double me = mUserMe ? mUserMe->getGMUserData().userId : -1;
    for (AvaPokerComp* seat : seatedUsers) {
        if (seat->getGMUserData().userId == me || seat->folded || seat->allIn) continue;
        const CustomImageView* stack = getBetStack(placeOf(seat));
        // currCall is what the seat has put into its stack, so the sum is the highest total it can
        // reach. A seat without a stack counts with its money alone.
        most = std::max(most, seat->getCurrMoney() + (stack ? stack->currCall : 0));
    }
    eng::log("MaxTruoc: %1.0f", most);
    if (mUserMe) {
        const CustomImageView* mine = getBetStack(placeOf(mUserMe));
        const double myCall = mine ? mine->currCall : 0;
        eng::log("mUserMe->currMoney: %.0f | spPot->currCall : %.0f", mUserMe->getCurrMoney(), myCall);
        most = std::min(most, mUserMe->getCurrMoney() + myCall) - myCall;
    }
    return most;
}

// Works out the call from the stacks on the table: the highest opponent bet less my own. All-in
// seats count here, unlike in findMaxCanRaise, because their bet still has to be matched. With
// opponents at 200 and 100 and my stack at 50, the result is 150.
double PokerScene::findMinCallNextPlayer() const
{
    double most = 0;
    const double me = mUserMe ? mUserMe->getGMUserData().userId : -1;
    for (AvaPokerComp* seat : seatedUsers) {
        if (seat->getGMUserData().userId == me || seat->folded) continue;
        if (const CustomImageView* stack = getBetStack(placeOf(seat))) most = std::max(most, stack->currCall);
    }
    if (mUserMe)
        if (const CustomImageView* mine = getBetStack(placeOf(mUserMe))) most -= mine->currCall;
    return most;
}

// Reads minCallNextPlayer, so that has to be up to date before onTurn brings control here.
void PokerScene::refreshButtonUI()
{
    if (!mUserMe) return;
    bottomBar->setVisible(true);
    btnCall->setVisible(minCallNextPlayer > 0);
    btnCheck->setVisible(!(minCallNextPlayer > 0));
    // What is left for raising once the call is paid. If findMaxCanRaise gives 400 and 80 is to
    // call, the bar may go up to 320.
    const double maxRaise = findMaxCanRaise() - minCallNextPlayer;
    eng::log("maxRaise: %0.0f | minCallNextPlayer: %.0f", maxRaise, minCallNextPlayer);
    // Raising needs money beyond the call and an opponent who can still answer it. With 80 left
    // and 80 to call, the bar stays hidden and the raise button takes the kNoRaise opacity.
    if (minCallNextPlayer < mUserMe->getCurrMoney() && maxRaise > 0) {
        raiseBar->setVisible(true);
        raiseBar->setRaiseMoney(mBet, maxRaise, lastRaise, potTotal);
    } else {
        raiseBar->setVisible(false);
        btnRaise->setOpacity(kNoRaise);
    }
    btnRaise->setVisible(true);
    btnFold->setVisible(true);
}

// Plays the choice made in advance as soon as my turn comes. onTurn calls it after
// refreshButtonUI, so the buttons just shown are hidden again when an action was sent. Both boxes
// are cleared whatever happens, so a choice counts for one turn.
void PokerScene::verifyWaitingAction()
{
    bool sent = false;
    if (isSet(cbCheckFold)) {
        // A free check is taken; only a bet to call folds.
        if (minCallNextPlayer > 0) callbackBtnFold();
        else callbackBtnCheck();
        sent = true;
    } else if (isSet(cbCallAny)) {
        // Sends the call whatever the amount, because this box accepts any bet.
        callbackBtnCall();
        sent = true;
    }
    hideWaitingButton();
    setBoxState(cbCheckFold, false);
    setBoxState(cbCallAny, false);
    if (sent) disableButtonUI();
}

// The amount carries the action: -1 folds, 0 checks or calls, and the raise button sends the sum
// chosen on the bar. Check and call therefore send the same request.
void PokerScene::callbackBtnFold() { PokerRequest::getInstance()->requestBet(kZone, mMatchId, -1); }
void PokerScene::callbackBtnCheck() { PokerRequest::getInstance()->requestBet(kZone, mMatchId, 0); }
void PokerScene::callbackBtnCall() { PokerRequest::getInstance()->requestBet(kZone, mMatchId, 0); }

void PokerScene::callbackBtnRaise()
{
    raiseBar->setVisible(false);
    PokerRequest::getInstance()->requestBet(kZone, mMatchId, raiseBar->getRaiseMoney());
}

// ---- turns ----

void PokerScene::cancelFirstTurn() { stopAllActionsByTag(kTagFirstTurn); }

// The single way a turn changes hands, used by the start, by each accepted bet and by a restored
// hand. It first ends the turn display on every seat, then starts the new player's, and finally
// switches my controls. An id of zero or less starts no seat's turn.
void PokerScene::onTurn(double userId, int seconds)
{
    for (AvaPokerComp* seat : allSeats) seat->nextTURN();
    currentTurnId = userId;
    if (userId > 0)
        if (AvaPokerComp* seat = findUserbyID(userId)) seat->turnMe(float(seconds));
    if (isMe(userId)) {
        // The order matters: verifyWaitingAction may hide the buttons again, and in the reverse
        // order they would reappear after the action had already been sent.
        refreshButtonUI();
        verifyWaitingAction();
        return;
    }
    disableButtonUI();
    // The pre-action boxes are for a player still in the hand with money to play.
    if (mUserMe && mUserMe->getGMUserData().inDeal && !mUserMe->folded && mUserMe->getCurrMoney() > 0) {
        bottomBar->setVisible(true);
        cbCheckFold->setVisible(true);
        cbCallAny->setVisible(true);
    }
}

// ---- pictures and stacks ----

void PokerScene::setState(double place, int type)
{
    // Written as a negated range test so that NaN is rejected along with negative and too large
    // places. A place of -1 ends here without sound or picture.
    if (!(place >= 0 && place < kSeats)) return;
    if (type == kBetFold) GMAudio::getInstance()->poker_fold();
    else GMAudio::getInstance()->poker_money_raise();
    const char* frame = statusFrame(type);
    if (!frame) return;
    eng::Sprite* picture = statusPictures[int(place)];
    if (eng::SpriteFrame* f = GMImageManager::getInstance()->spriteFrame(kKeyPoker, frame)) picture->setSpriteFrame(f);
    picture->setName(frame);
    picture->setVisible(true);
    // The tag remembers the action, and resetState reads it to decide which pictures stay.
    picture->setTag(type);
    // The frames can differ in size, so the plate is centred again on the new one.
    if (eng::Node* plate = picture->getChildByTag(kTagStatusPlate)) {
        const eng::Size size = picture->getContentSize();
        plate->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    }
}

// With all set, every picture is hidden and its tag goes back to rest. Otherwise fold and all-in
// pictures stay, because those states last beyond a betting round, while the others are hidden.
void PokerScene::resetState(bool all)
{
    for (eng::Sprite* picture : statusPictures) {
        if (all) {
            picture->setTag(kTagStatusRest);
            picture->setVisible(false);
        } else if (picture->getTag() != kBetFold && picture->getTag() != kBetAllIn) {
            picture->setVisible(false);
        }
    }
}

// The two amounts serve different ends: shown is the figure the stack counts to, while added goes
// into currCall, which findMaxCanRaise and findMinCallNextPlayer read. Adding the same bet twice
// would spoil both results.
void PokerScene::displayPotMoney(int place, double shown, double added)
{
    CustomImageView* stack = getBetStack(place);
    if (!stack) return;
    stack->currCall += added;
    stack->setVisible(true);
    stack->countTo(shown, mBet, 0.5f);
}

void PokerScene::runEffectMoney(eng::Label* label, double amount)
{
    GMThreeCardEffects::countPot(label, mPotShown, amount);
    // Remembers the figure now on show as the starting point of the next count.
    mPotShown = amount;
}

void PokerScene::showDealer(AvaPokerComp* seat)
{
    if (!seat) return;
    dealerButton->setPosition(seatPosition(seat) + eng::Vec2(20, 52) - eng::Vec2(75, 75));
    dealerButton->setVisible(true);
}

// ---- "1108" ----

void PokerScene::onGMEventStartGame(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showDialogServer(GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY).front(), nullptr);
        return;
    }
    // The previous hand may still be waiting to be cleared; that has to happen before this hand's
    // stacks and cards are laid out.
    if (endPending) clearTable();
    GMAudio::getInstance()->poker_start();
    // The fields are read by position, so the reads below must keep the order of the message.
    GMJsonMessageData data(GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY).front());
    const double dealer = data.readDouble();
    const double smallBlind = data.readDouble();
    const double bigBlind = data.readDouble();
    const double first = data.readDouble();
    const std::string myCards = data.readUTF();
    const double dealMillis = data.readDouble();
    const int turnMillis = data.readInt();
    std::vector<double> ids;
    for (const std::string& id : GMCommon::splitString(data.readUTF(), "#"))
        if (!id.empty()) ids.push_back(GMCommon::strTodouble(id));
    // Whole seconds, with the rest dropped: 15500 ms gives 15.
    turnSeconds = turnMillis / 1000;
    mIsPlaying = true;
    streetBet = minCallNextPlayer = mBet;
    if (ids.size() < 2) return;

    std::vector<AvaPokerComp*> hand;
    for (double id : ids) {
        AvaPokerComp* seat = findUserbyID(id);
        // Skips ids with no seat here and repeated ids, so that no player gets two places in the
        // dealing order.
        if (!seat || std::find(hand.begin(), hand.end(), seat) != hand.end()) continue;
        seat->folded = seat->allIn = false;
        GMUserData& u = seat->getGMUserData();
        u.waiting = false;
        u.inDeal = true;
        u.ready = false;
        seat->refreshStatus();
        hand.push_back(seat);
        // Dealt players leave seatedUsers here, so the next loop finds only the ones who sit this
        // hand out.
        takeOutOfSeated(seat);
    }
    for (AvaPokerComp* seat : seatedUsers) {
        seat->folded = seat->allIn = false;
        GMUserData& u = seat->getGMUserData();
        u.waiting = true;
        u.inDeal = u.ready = false;
        seat->refreshStatus();
        hand.push_back(seat);
    }
    // Dealt players now come first, in the order of the message, followed by those waiting.
    // runEffectDealCard walks this list, so the order also decides who gets the cards first.
    seatedUsers = hand;
    refreshDisplayUser();
    // With two players the first to act has already put in the small blind, so half the big blind
    // is missing. With a bet of 100 that is 50. The next accepted bet replaces the value with the
    // server's own figure.
    if (ids.size() == 2 && mUserMe && mUserMe->getGMUserData().inDeal) minCallNextPlayer /= 2;
    showDealer(findUserbyID(seatedUsers, dealer));
    if (AvaPokerComp* seat = findUserbyID(seatedUsers, smallBlind)) {
        seat->setMoneyChange(mBet * 0.5);
        // The blinds go into the stacks as bets, so currCall already holds them when the raise
        // limit is worked out.
        displayPotMoney(placeOf(seat), mBet * 0.5, mBet * 0.5);
    }
    if (AvaPokerComp* seat = findUserbyID(seatedUsers, bigBlind)) {
        seat->setMoneyChange(mBet);
        displayPotMoney(placeOf(seat), mBet, mBet);
    }
    showTextWait(false);
    runEffectDealCard(myCards);
    // The first turn waits for the deal to finish, less a lead of kDealLead seconds. If nothing
    // remains, the turn starts at once.
    const float wait = float(dealMillis / 1000 - kDealLead);
    cancelFirstTurn();
    if (wait > 0) {
        eng::Action* later = runAction(eng::Sequence::create(eng::DelayTime::create(wait), eng::CallFunc::create([this, first] {
                                                                 onTurn(first, turnSeconds);
                                                             })));
        // The tag lets cancelFirstTurn find this delayed turn. A bet arriving earlier has to stop
        // it, or it would later hand the turn back to the first player.
        later->setTag(kTagFirstTurn);
    } else {
        onTurn(first, turnSeconds);
    }
    doEventTimeStartGame();
}

void PokerScene::runEffectDealCard(const std::string& myCards)
{
    std::vector<std::string> mine;
    for (const std::string& c : GMCommon::splitString(myCards, "#"))
        if (!c.empty()) mine.push_back(c);
    // Counts the cards really dealt, so skipped seats leave no gap in the timing.
    int k = 0;
    // Two rounds of one card per player, as at a real table, instead of two cards at once to each.
    for (int r = 1; r <= 2; ++r) {
        for (AvaPokerComp* seat : seatedUsers) {
            if (seat->getGMUserData().waiting) continue;
            const int p = placeOf(seat);
            if (p < 0) continue;
            GMAudio::getInstance()->poker_chia1Labai();
            eng::log("posPlayer: %d", p);
            // Each place owns two neighbouring entries: place 3 uses holeCards 6 and 7.
            GMCard* card = holeCards[2 * p + r - 1];
            // An animation left from an earlier hand would otherwise go on moving or turning the
            // card. The settings below also undo the shadow, scale and position it may have kept.
            card->stopAllActions();
            card->setPosition(deckPoint);
            card->enableShadown(false);
            card->setVisible(true);
            card->setScale(0.3f);
            card->setRotation(0);
            const float delay = float(k) * kDealStep;
            // My cards fly to their own spot, grow and turn over on landing. If the message
            // doesn't carry exactly two cards for me, mine are dealt like the opponents' and no
            // value is set.
            if (seat == mUserMe && mine.size() == 2) {
                const eng::Vec2 target((float(r) - 1.5f) * 30 + kMyHoleCards.x, kMyHoleCards.y);
                const std::string index = mine[size_t(r - 1)];
                card->runAction(eng::Sequence::create(
                    eng::DelayTime::create(delay),
                    eng::Spawn::create(eng::MoveTo::create(kDealMove, target), eng::ScaleTo::create(kDealMove, 0.5f)),
                    eng::CallFunc::create([card, index] {
                        card->setIndexHidden(index);
                        card->runEffectFlipCard();
                    })));
            } else {
                const eng::Vec2 target = cardPlaces[p] + eng::Vec2((float(r) - 1.5f) * 30, 0);
                card->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::MoveTo::create(kDealMove, target)));
            }
            ++k;
        }
    }
}

// ---- "2000" ----

void PokerScene::onGMEventBet(const GMJsonMessage& message)
{
    eng::log("PokerScene::onGMEventBet");
    if (!message.getSuccess()) {
        // Refused: say why, and while the turn is still mine give back my controls.
        showGMToast(GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY).front());
        // The pressed button, and the raise bar after a raise, were hidden on sending, so they
        // have to be shown again for a new try. Once the turn has passed on or the hand is ending,
        // they stay hidden.
        if (isMe(currentTurnId) && !endPending) refreshButtonUI();
        return;
    }
    GMJsonMessageData data(GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY).front());
    const double userId = data.readDouble();
    // The sign is dropped, so the amounts count the same whether they arrive as a gain or as a
    // loss.
    const double raise = std::fabs(data.readDouble());
    const double call = std::fabs(data.readDouble());
    const int type = data.readInt();
    const double total = data.readDouble();
    // This field isn't used, but it must be read to keep the following ones in step.
    data.readDouble();
    const double pot = data.readDouble();
    const double next = data.readDouble();
    const double toCall = data.readDouble();
    streetBet += raise;
    lastRaise = raise;
    potTotal = pot;
    potBox->setVisible(true);
    runEffectMoney(potLabel, pot);
    if (AvaPokerComp* seat = findUserbyID(seatedUsers, userId)) {
        const int place = placeOf(seat);
        if (type == kBetCall || type == kBetRaise || type == kBetAllIn) {
            seat->setMoneyChange(total);
            // The stack shows the total while currCall grows by this action's part. A call of 50
            // with a raise of 100 adds 150.
            displayPotMoney(place, total, call + raise);
        }
        setState(place, type);
        // Both flags are rewritten from this action. They must be set before onTurn below, which
        // uses them for the raise limit and the pre-action boxes.
        seat->folded = type == kBetFold;
        seat->allIn = type == kBetAllIn;
        if (seat == mUserMe && seat->folded) {
            // My folded cards stay on the table under a shadow; the next deal takes it off.
            for (int r = 0; r < 2; ++r)
                if (GMCard* card = getHoleCard(place, r)) card->enableShadown(true);
            if (eng::Sprite* picture = getHandTypePicture(place)) picture->setVisible(false);
        }
    }
    // Set before onTurn, since the buttons and a waiting check/fold choice depend on the amount to
    // call.
    minCallNextPlayer = toCall;
    // A bet that arrives during the opening delay makes the planned first turn out of date.
    cancelFirstTurn();
    onTurn(next, turnSeconds);
}

// ---- a running hand restored ----

void PokerScene::showAllCardsChauRia()
{
    for (int r = 1; r <= 2; ++r) {
        for (AvaPokerComp* seat : seatedUsers) {
            if (seat->getGMUserData().waiting) continue;
            const int p = placeOf(seat);
            if (p < 0) continue;
            GMCard* card = holeCards[2 * p + r - 1];
            card->stopAllActions();
            card->hiden();
            card->setVisible(true);
            card->setRotation(0);
            if (seat == mUserMe) {
                card->setPosition(eng::Vec2((float(r) - 1.5f) * 30 + kMyHoleCards.x, kMyHoleCards.y));
                card->setScale(0.5f);
            } else {
                card->setPosition(cardPlaces[p] + eng::Vec2((float(r) - 1.5f) * 30, 0));
                card->setScale(0.3f);
            }
        }
    }
}

// Rebuilds the table from the restore fields and one record per player. The turn comes last
// because it reads the stacks, flags and call amount filled in before it.
void PokerScene::processChauRia(const std::vector<GMUserPokerData>& records)
{
    // Starts the community cards from none, so that the whole restored board is laid out again.
    dealtCommunityCount = 0;
    displayListPotCenter(betShowAllMoney);
    dealComonCards(restoreBoard, true, 0);
    showAllCardsChauRia();
    potTotal = restorePot;
    potBox->setVisible(true);
    runEffectMoney(potLabel, restorePot);
    showDealer(findUserbyID(restoreDealer));
    for (const GMUserPokerData& r : records) {
        AvaPokerComp* seat = findUserbyID(seatedUsers, r.userId);
        if (!seat) continue;
        const int place = placeOf(seat);
        if (r.bet > 0) {
            seat->setMoneyChange(r.bet);
            // The full bet goes in as one addition, so the stack's currCall is right only if it
            // was empty before.
            displayPotMoney(place, r.bet, r.bet);
        }
        // Fold and all-in still affect the rest of the hand, so these two are brought back with
        // picture and flags; other last actions are passed over.
        if (r.lastAction == kBetFold || r.lastAction == kBetAllIn) {
            setState(place, r.lastAction);
            seat->folded = r.lastAction == kBetFold;
            seat->allIn = r.lastAction == kBetAllIn;
        }
    }
    // The call amount is worked out from the stacks here, so this has to follow the loop that
    // fills them and marks the folded seats.
    minCallNextPlayer = findMinCallNextPlayer();
    eng::log("minCallNextPlayerReconnect: %d", int(minCallNextPlayer));
    onTurn(restoreTurn, turnSeconds);
}
