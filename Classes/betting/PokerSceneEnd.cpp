// How a Poker hand moves from street to street and ends: the board, the pots in the middle, my
// hand type, the chips flying in and out, the showdown with the best five cards lifted out, and
// the reset 7 s after the end (leavers stood up, waiting players seated, my top-up).
#include "Classes/betting/PokerScene.h"

#include "Classes/betting/AvaPokerComp.h"
#include "Classes/betting/CustomImageView.h"
#include "Classes/betting/GMBettingTableKit.h"
#include "Classes/betting/GMThreeCardEffects.h"
#include "Classes/betting/PokerRaiseBar.h"
#include "Classes/betting/PokerRequest.h"
#include "Classes/betting/PopupPokerGetChip.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "Classes/screens/GMSelectGame.h"
#include "Classes/tables/GMCard.h"
#include "Classes/tables/GMTableSeating.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <cmath>

namespace {

const eng::Vec2 kMyHandType(123.43f, -111.01f);

// Splits a '#' list and drops empty entries, so "7#12#" gives two. An empty entry in the middle
// closes up and shifts the ones after it, so a list whose positions carry meaning, such as the pot
// amounts, is split directly instead.
std::vector<std::string> entries(const std::string& text)
{
    std::vector<std::string> out;
    if (text.empty()) return out;
    for (const std::string& e : GMCommon::splitString(text, "#"))
        if (!e.empty()) out.push_back(e);
    return out;
}

// Builds a delayed call for the caller to run on a node. The call belongs to that node: stopping
// the node's actions before the delay is over drops it, which clearTable relies on.
eng::FiniteTimeAction* after(float seconds, const std::function<void()>& then)
{
    return eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create(then));
}

}  // namespace

// ---- pots and the board ----

void PokerScene::displayListPotCenter(const std::string& pots)
{
    // An empty text means no news about the pots: the labels and potsListed stay as they are.
    if (pots.empty()) return;
    // The labels are built anew from each text. The table layer owns them and potLabels only
    // points at them, so the list is emptied right after they are removed.
    for (eng::Label* label : potLabels) {
        label->setVisible(false);
        label->removeFromParent();
    }
    potLabels.clear();
    // Pots the last text already listed show again at once; new ones 1 s later.
    const std::vector<std::string> amounts = GMCommon::splitString(pots, "#");
    // Taken before potsListed is overwritten below. After "100#50", a text "100#50#30" gives known
    // = 2: pots 0 and 1 show at once and pot 2 waits.
    const size_t known = potsListed;
    for (size_t j = 0; j < amounts.size(); ++j) {
        // Fractions are cut off before the test, so an amount below 1 gets no label.
        const double amount = std::floor(GMCommon::strTodouble(amounts[j]));
        if (amount > 0) createPotCenter(int(j), amount, j >= known);
    }
    potsListed = amounts.size();
}

// Builds one pot as a label with its four chips as children, so hiding, showing or removing the
// label takes the chips along.
void PokerScene::createPotCenter(int pot, double amount, bool delayed)
{
    // Nine places in the middle: a pot beyond them is not shown.
    if (pot < 0 || pot >= kPots) return;
    eng::Label* label = GMDialogParts::label(GMCommon::convertMoney(amount), kFontSystem3Italic, 20);
    label->setName(kNamePotLabel);
    label->setTextColor(eng::Color4B(255, 255, 0, 255));
    label->setPosition(potPlaces[pot]);
    tableLayer->addChild(label, 100);
    potLabels.push_back(label);
    // Measured once the label has its text, as the chips are centred over that width.
    const float middle = label->getContentSize().width / 2;
    // The chips overlap in steps of 5, at heights 35, 40, 45 and 50 within the label; each later
    // one is drawn over the one before.
    for (int i = 1; i <= 4; ++i) {
        eng::Sprite* chip = GMDialogParts::sprite(kKeyPoker, "poker_chip" + std::to_string(i) + ".png");
        chip->setPosition(eng::Vec2(middle, float(5 * i + 30)));
        label->addChild(chip);
    }
    // The 1 s wait matches the pause after which the "1112" and "1114" handlers send the bet chips
    // to the middle.
    if (!delayed) return;
    label->setVisible(false);
    label->runAction(eng::Sequence::create(eng::DelayTime::create(1.0f), eng::Show::create()));
}

// Deals the entries from index first onwards to the next free board places. A street passes first
// = 0, so its whole text counts as new cards; the end passes the full board with first =
// dealtCommunityCount. With three cards dealt and five listed, entries 3 and 4 go to places 3 and
// 4.
void PokerScene::dealComonCards(const std::string& cards, bool atOnce, int first)
{
    const std::vector<std::string> list = entries(cards);
    const int n = int(list.size());
    for (int index = std::max(0, first); index < n; ++index) {
        // A board holds five cards: what comes after them is not shown.
        if (dealtCommunityCount >= kBoardCards) break;
        eng::log("cardID: %s", list[size_t(index)].c_str());
        // The place comes from the running count, not from index, so a street's entry 0 lands
        // after the cards already on the board.
        GMCard* card = communityCards[dealtCommunityCount];
        const eng::Vec2 target = boardPlace(dealtCommunityCount);
        ++dealtCommunityCount;
        // A deal still running on this card would go on moving or flipping it after the new values
        // are set.
        card->stopAllActions();
        card->setVisible(true);
        card->enableShadown(false);
        if (atOnce) {
            card->setIndex(list[size_t(index)]);
            card->setPosition(target);
            continue;
        }
        const std::string id = list[size_t(index)];
        card->hiden();
        card->setPosition(deckPoint);
        // The waits add up so that the cards of one call flip together: (index - first) + 1 +
        // (first + n - index) steps of 0.2 s is (n + 1) * 0.2 s for each. Three new cards turn at
        // 0.8 s; a five-card list turns at 1.2 s, whatever first is.
        card->runAction(eng::Sequence::create(eng::DelayTime::create(float(index - first) * 0.2f), eng::MoveTo::create(0.2f, target),
                                              eng::DelayTime::create(float(first + n - index) * 0.2f),
                                              eng::CallFunc::create([card, id] {
                                                  // The value is given only here, just before the
                                                  // flip. The action runs on the card itself, so the
                                                  // captured pointer is valid when this is called.
                                                  card->setIndexHidden(id);
                                                  card->runEffectFlipCard();
                                              })));
    }
}

// Types 11 and 12 share one picture. Type 0, negative types and those above 12 give an empty name,
// on which showTypeHandOfPlayer shows nothing.
std::string PokerScene::getTypeOfHand(int type)
{
    if (type >= 1 && type <= 10) return "binh_chix" + std::to_string(type) + "a.png";
    if (type == 11 || type == 12) return "binh_chix11a.png";
    return "";
}

void PokerScene::showTypeHandOfPlayer(int place, int type)
{
    const std::string frame = getTypeOfHand(type);
    eng::Sprite* picture = getHandTypePicture(place);
    if (type < 0 || frame.empty() || !picture) return;
    if (eng::SpriteFrame* f = GMImageManager::getInstance()->spriteFrame(kKeyBinh, frame)) picture->setSpriteFrame(f);
    picture->setName(frame);
    // Frame and scale are set before the placing below, which measures the picture's width.
    picture->setScale(0.8f);
    // Above the cards of a place in the table's lower half; below those of a place in its upper
    // half, whose name plate stands just above its cards. Down there the two places nearest the
    // middle would reach over the ends of the pot box, so their banners move out past it.
    eng::Vec2 at = cardPlaces[place] + eng::Vec2(0, cardPlaces[place].y > 0 ? -40.0f : 40.0f);
    // Example: with a pot box 200 wide at x = 0 and a picture 100 wide, clear is 100 + 50 + 5 =
    // 155. A banner at x = 60 moves to 155, one at -60 to -155, and one at exactly 0 goes right.
    if (cardPlaces[place].y > 0 && potBox) {
        const float clear = potBox->getBoundingBox().size.width / 2 + picture->getBoundingBox().size.width / 2 + 5;
        if (std::fabs(at.x - potBox->getPositionX()) < clear)
            at.x = potBox->getPositionX() + (at.x < potBox->getPositionX() ? -clear : clear);
    }
    picture->setPosition(mUserMe && place == 0 ? kMyHandType : at);
    // Drops an earlier fade so that this one starts from nothing. The run takes 5 s; started 1 s
    // after the end of a hand, it is over 1 s before the reset at 7 s.
    picture->stopAllActions();
    picture->setVisible(true);
    picture->setCascadeOpacityEnabled(true);
    picture->setOpacity(0);
    picture->runAction(eng::Sequence::create(eng::FadeIn::create(0.5f), eng::DelayTime::create(4.0f), eng::FadeOut::create(0.5f)));
}

// ---- chips and money ----

void PokerScene::runEffectChipIn(bool endOfHand)
{
    GMAudio::getInstance()->chipIn();
    // The second sound falls at the moment the stacks are emptied below.
    if (endOfHand) runAction(after(0.5f, [] { GMAudio::getInstance()->chipIn(); }));
    for (CustomImageView* stack : betStacks) {
        // Places with no bet on show send no chips.
        if (!(stack->getDisplayValue() > 0)) continue;
        // Chip 4 leaves first, after 0.1 s, and chip 1 last, after 0.4 s, landing at 0.55 s.
        for (int n = 4; n >= 1; --n) {
            eng::Sprite* chip = GMDialogParts::sprite(kKeyPoker, "poker_chip" + std::to_string(n) + ".png");
            chip->setName(kNameFlyingChip);
            chip->setPosition(stack->getPosition());
            tableLayer->addChild(chip, 100);
            // The chips aim at the newest pot, using the same 5n + 30 steps as the chips in
            // createPotCenter, or at the pot box when no pot label exists. The pots must therefore
            // be listed before this runs.
            const eng::Vec2 to =
                potLabels.empty() ? potBox->getPosition() : potLabels.back()->getPosition() + eng::Vec2(0, float(5 * n + 30));
            chip->runAction(eng::Sequence::create(eng::DelayTime::create(float(5 - n) * 0.1f), eng::MoveTo::create(0.15f, to),
                                                  eng::RemoveSelf::create()));
        }
        // Between streets this method only flies chips and leaves the stacks alone; at the end of
        // the hand it empties them too. The call runs on the stack, so clearTable can cancel it
        // there.
        if (!endOfHand) continue;
        stack->runAction(after(0.5f, [stack] {
            stack->setVisible(false);
            stack->setMoney(0, 0);
        }));
    }
}

// Sends the chips of the won pots to the winner's seat. The text lists indexes into potLabels, not
// amounts: "0#2" with two labels on the table flies only index 0. An index with no label is
// skipped.
void PokerScene::runEffectMoneyWin(int place, const std::string& pots)
{
    if (place < 0 || place >= kSeats) return;
    for (const std::string& entry : entries(pots)) {
        const int pot = GMCommon::strToInt(entry);
        if (pot < 0 || pot >= int(potLabels.size())) continue;
        eng::Label* label = potLabels[size_t(pot)];
        // A delayed Show still waiting on the label would bring it back after the Hide. The 0.6 s
        // is also when the last chip, n = 1, sets off.
        label->stopAllActions();
        label->runAction(eng::Sequence::create(eng::DelayTime::create(0.6f), eng::Hide::create()));
        for (int n = 4; n >= 1; --n) {
            eng::Sprite* chip = GMDialogParts::sprite(kKeyPoker, "poker_chip" + std::to_string(n) + ".png");
            chip->setName(kNameFlyingChip);
            chip->setPosition(label->getPosition() + eng::Vec2(0, float(5 * n + 16)));
            // The chips wait unseen over the label and fade in only as they take off, so the
            // staggered starts do not show a second pile.
            chip->setOpacity(0);
            tableLayer->addChild(chip, 100);
            chip->runAction(eng::Sequence::create(
                eng::DelayTime::create(float(5 - n) * 0.15f),
                eng::Spawn::create(eng::MoveTo::create(0.2f, seatPlaces[place]), eng::FadeIn::create(0.05f)),
                eng::DelayTime::create(0.1f), eng::RemoveSelf::create()));
        }
    }
}

void PokerScene::runEffectMoneyOfPlayer(int place, double amount)
{
    if (place < 0 || place >= kSeats) return;
    GMThreeCardEffects::flyMoney(tableLayer, amount, seatPlaces[place], kNameMoneyEffect, 101);
}

void PokerScene::runEffectLightWin(AvaPokerComp* seat) { GMThreeCardEffects::lightWin(seat, kNameLight); }

// ---- the showdown ----

void PokerScene::openCardsOfPlayer(double userId, const std::string& cards, bool atOnce)
{
    const std::vector<std::string> list = entries(cards);
    AvaPokerComp* seat = findUserbyID(userId);
    if (list.empty() || !seat) return;
    const int p = placeOf(seat);
    if (p < 0) return;
    // Two cards a player: more are not shown.
    for (size_t i = 0; i < list.size() && i < 2; ++i) {
        eng::log("cardID: %s", list[i].c_str());
        // The hole cards lie in pairs by place: place 3 has indexes 6 and 7.
        GMCard* card = holeCards[2 * size_t(p) + i];
        card->setVisible(true);
        const std::string id = list[i];
        if (isMe(userId) && atOnce) {
            card->setIndex(id);
            continue;
        }
        card->runAction(after(float(i) * 0.1f, [card, id] {
            card->setIndexHidden(id);
            card->runEffectFlipCard();
        }));
    }
}

// Shades the board and the player's two cards, then takes the shade off those named in the list.
// With fewer than five entries nothing changes, so no hand is left half marked.
void PokerScene::showStrongestCard(int place, const std::string& cards)
{
    const std::vector<std::string> list = entries(cards);
    if (list.size() < 5 || place < 0 || place >= kSeats) return;
    std::vector<GMCard*> seven(std::begin(communityCards), std::end(communityCards));
    seven.push_back(holeCards[2 * place]);
    seven.push_back(holeCards[2 * place + 1]);
    for (GMCard* card : seven) card->enableShadown(true);
    for (const std::string& entry : list) {
        const int index = GMCommon::strToInt(entry);
        for (GMCard* card : seven) {
            // Only a visible card with a positive index can match, so an unused board place stays
            // shaded. The break lets one entry clear one card.
            if (card->isVisible() && card->getIndex() == index && index > 0) {
                card->enableShadown(false);
                break;
            }
        }
    }
}

// ---- "1112" ----

void PokerScene::onGMEventGetPoker(const GMJsonMessage& message)
{
    eng::log("PokerScene::onGMEventGetPoker");
    eng::log("%s == ", message.readDataReceiver().c_str());
    // A refusal carries a text in its first part; it is shown and the hand stays as it was.
    if (!message.getSuccess()) {
        showDialogServer(GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY).front(), nullptr);
        return;
    }
    GMJsonMessageData data(GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY).front());
    // The fields are read in the order they were sent: next player, pots, new cards, my hand's
    // score.
    const double next = data.readDouble();
    const std::string betWinList = data.readUTF();
    const std::string pokerPickUp = data.readUTF();
    const int point = std::max(0, data.readInt());
    eng::log("calculatePoint: %d", point);
    eng::log("betWinList=%s ", betWinList.c_str());
    eng::log("pokerPickUp=%s ", pokerPickUp.c_str());
    for (CustomImageView* stack : betStacks) stack->currCall = 0;
    displayListPotCenter(betWinList);
    dealComonCards(pokerPickUp, false, 0);
    // The hundreds of the score are the hand type: 215 gives 215 / 100 = 2. A score from 1 to 99
    // gives type 0, which has no picture.
    if (mUserMe && std::find(seatedUsers.begin(), seatedUsers.end(), mUserMe) != seatedUsers.end() && point > 0 &&
        !mUserMe->folded)
        showTypeHandOfPlayer(placeOf(mUserMe), point / 100);
    // Kept by value, because streetBet is cleared below, long before the delayed step looks at it.
    const bool betThisStreet = streetBet > 0;
    runAction(after(1.0f, [this, betThisStreet] {
        resetState(false);
        if (betThisStreet) runEffectChipIn(false);
    }));
    // The old street's bets, buttons and pre-action boxes are dealt with before onTurn, which sets
    // up the next player. The message holds no turn length, so the stored turnSeconds is used
    // again.
    streetBet = minCallNextPlayer = 0;
    disableButtonUI();
    hideWaitingButton();
    cancelFirstTurn();
    onTurn(next, turnSeconds);
}

// ---- "1114" ----

void PokerScene::onGMEventEndGame(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        const std::string text = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY).front();
        GMSendData::getInstance()->leaveTable(mMatchId);
        goToLobbyShowing(text);
        return;
    }
    doEventTimeGameOver();
    // Stays set until clearTable clears it.
    endPending = true;
    runAction(after(1.0f, [this] {
        resetState(true);
        runEffectChipIn(true);
    }));
    cancelFirstTurn();
    onTurn(-1, -1);
    bottomBar->setVisible(false);
    disableButtonUI();
    hideWaitingButton();
    showTextWait(false);
    // A second end message within the 7 s replaces the waiting reset instead of adding another.
    stopAllActionsByTag(kTagReset);
    // Scheduled before the message is taken apart, so the table is also reset when the player part
    // is missing and the method returns early.
    eng::Action* reset = runAction(after(kResetDelay, [this] { clearTable(); }));
    reset->setTag(kTagReset);

    const std::vector<std::string> parts = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    if (parts.size() < 2) return;
    GMJsonMessageData head(parts[0]);
    // Three numbers stand before the board; they are read only to move the reader past them.
    head.readDouble();
    head.readDouble();
    head.readDouble();
    const std::string board = head.readUTF();
    const std::string betWinList = head.readUTF();
    displayListPotCenter(betWinList);
    // The end sends the whole board, so the cards already lying there are skipped and an early
    // finish deals the rest.
    dealComonCards(board, false, dealtCommunityCount);
    eng::log("communityCards=%s ", board.c_str());
    eng::log("betWinList=%s ", betWinList.c_str());

    std::vector<GMUserPokerDataEnd> rows;
    if (!parts[1].empty()) {
        // One row a player, the first (as every table reads its end rows).
        for (const std::string& text : GMTableSeating::recordTexts(parts[1])) {
            GMJsonMessageData data(text);
            GMUserPokerDataEnd row;
            // Each read moves on to the next field, so this order must match the message.
            // moneyIndex lists the pots won, pokerToString the hole cards and pokerResultToString
            // the best five.
            row.userId = data.readDouble();
            row.moneyChange = data.readDouble();
            row.newMoney = data.readDouble();
            row.leaveCode = data.readInt();
            row.leaves = data.readBool();
            row.balance = data.readDouble();
            row.moneyIndex = data.readUTF();
            row.handType = data.readInt();
            row.pokerToString = data.readUTF();
            row.pokerResultToString = data.readUTF();
            eng::log("%.0f.moneyIndex=%s ", row.userId, row.moneyIndex.c_str());
            eng::log("%.0f.pokerToString=%s ", row.userId, row.pokerToString.c_str());
            eng::log("%.0f.pokerResultToString=%s ", row.userId, row.pokerResultToString.c_str());
            rows.push_back(std::move(row));
        }
    }
    GMCommon* common = GMCommon::getInstance();
    for (const GMUserPokerDataEnd& row : rows) {
        AvaPokerComp* seat = findUserbyID(row.userId);
        // A row for a player with no seat here is passed over.
        if (!seat) continue;
        const int place = placeOf(seat);
        const bool mine = seat == mUserMe;
        // Holds the seat for the 2 s until the payout, even if it is taken off the table
        // meanwhile. The row is copied for the same reason: rows is gone by then.
        eng::RefPtr<AvaPokerComp> keep(seat);
        runAction(after(2.0f, [this, keep, place, row, mine] {
            runEffectMoneyWin(place, row.moneyIndex);
            runEffectMoneyOfPlayer(place, row.moneyChange);
            keep->getGMUserData().money = row.newMoney;
            if (row.moneyChange > 0) runEffectLightWin(keep.get());
            keep->refreshMoney();
            if (!mine) return;
            if (row.moneyChange > 0) GMAudio::getInstance()->poker_win();
            else if (row.moneyChange < 0) GMAudio::getInstance()->poker_lose();
        }));
        if (mine) {
            // mMoneyType tells which of my two balances this table plays with; a negative value is
            // stored as 0.
            GM_ME_Data& me = common->mMe;
            (me.mMoneyType ? me.mMoney1 : me.mMoney2) = row.balance > 0 ? row.balance : 0;
            GMSupport::getInstance()->logAddSoVanDanh();
            const std::string best = row.pokerResultToString;
            // showStrongestCard compares values, so it must come after the board has them: a
            // five-card board starts its flip at 1.2 s.
            runAction(after(2.0f, [this, place, best] { showStrongestCard(place, best); }));
        }
        // A positive code takes the player off at the reset: me through mustLeave, another player
        // through leavingUsers. The code is kept in leaveReason, which clearTable reads to choose
        // my message.
        if (row.leaveCode > 0) {
            seat->getGMUserData().leaveReason = row.leaveCode;
            if (mine) {
                mustLeave = true;
            } else {
                if (std::find(leavingUsers.begin(), leavingUsers.end(), seat) == leavingUsers.end()) leavingUsers.push_back(seat);
                eng::log("user will leave table :: %s", seat->getGMUserData().name.c_str());
            }
        }
        // The search keeps a seat from being listed twice when its row has both a leave code and
        // this flag. Here my own seat can be listed too.
        if (row.leaves && std::find(leavingUsers.begin(), leavingUsers.end(), seat) == leavingUsers.end())
            leavingUsers.push_back(seat);
        const bool iPlay = mUserMe && !mUserMe->folded;
        const bool shows = rows.size() < 3 ? iPlay && !seat->folded : mUserMe && !seat->folded;
        if (shows) {
            const double id = row.userId;
            const int type = row.handType;
            const std::string cards = row.pokerToString;
            runAction(after(1.0f, [this, place, type, id, cards] {
                showTypeHandOfPlayer(place, type);
                openCardsOfPlayer(id, cards, true);
            }));
        }
    }
}

// ---- the reset ----

void PokerScene::resetAllCards()
{
    // The cards are kept and hidden, not removed, as the next hand deals the same objects again.
    for (GMCard* card : communityCards) {
        card->reset();
        card->setVisible(false);
    }
    for (GMCard* card : holeCards) {
        card->reset();
        card->setVisible(false);
    }
}

// Brings the table back to rest between hands. The order matters: forced exit, clearing, leavers
// up, my top-up, then watchers into the free seats. Each way out to the lobby returns at once,
// skipping the later steps.
void PokerScene::clearTable()
{
    // Drops the scene's remaining delayed steps, so that no effect of the old hand touches the
    // cleared table.
    stopAllActions();
    if (mustLeave) {
        // Reason 2 is the one that comes with a time-out message.
        const bool timedOut = mUserMe && mUserMe->getGMUserData().leaveReason == 2;
        if (timedOut) goToLobbyWithToast("leave_table_time_out");
        else goToLobby();
        return;
    }
    potTotal = 0;
    endPending = false;
    mLeaveState = -1;
    streetBet = 0;
    // The next board must start at place 0 again.
    dealtCommunityCount = 0;
    mIsPlaying = false;
    resetAllCards();
    resetState(true);
    dealerButton->setVisible(false);
    lastRaise = 0;
    potBox->setVisible(false);
    // An action still running on the label could write an amount back after the text is emptied.
    potLabel->stopAllActions();
    potLabel->setString("");
    mPotShown = 0;
    for (eng::Sprite* picture : handTypePictures) picture->setVisible(false);
    for (eng::Label* label : potLabels) {
        label->setVisible(false);
        label->removeFromParent();
    }
    potLabels.clear();
    // With nothing listed, the next hand's first pots count as new and wait for the chips.
    potsListed = 0;
    for (CustomImageView* stack : betStacks) {
        // Stopped first, so that a delayed emptying from runEffectChipIn cannot reach into the
        // next hand.
        stack->stopAllActions();
        stack->currCall = 0;
        stack->setVisible(false);
        stack->setMoney(0, 0);
    }
    for (AvaPokerComp* seat : allSeats) seat->folded = seat->allIn = false;

    if (!leavingUsers.empty()) GMAudio::getInstance()->userLeaveTable();
    const bool iLeave = GMTableSeating::standUpLeavers(leavingUsers, seatedUsers, mUserMe, [](AvaPokerComp* seat) {
        eng::RefPtr<AvaPokerComp> keep(seat);
        seat->onUserStandUp();
    });

    bool toppedUp = false;
    if (mUserMe && !(mUserMe->getCurrMoney() > mBet)) {
        if (!buyInPopup->isAutoTopUp()) {
            cbMySitDown();
        } else {
            const int zone = GMCommon::getInstance()->mMe.mZoneID;
            // Example: with a bet of 100 and zone limits of 20 and 200, least is 2000 and most
            // 20000. A balance of 30000 brings 20000, one of 5000 brings all 5000, and one of 1500
            // ends in cbMeNotEnoughMoney.
            const double most = mBet * GMSelectGame::GetkMaxZoneByID(zone);
            const double least = mBet * GMSelectGame::GetkMinZoneByID(zone);
            const double have = balance();
            if (have >= most) {
                PokerRequest::getInstance()->requestBringMoney(mMatchId, most);
                toppedUp = true;
            } else if (have >= least) {
                PokerRequest::getInstance()->requestBringMoney(mMatchId, have);
                toppedUp = true;
            } else {
                cbMeNotEnoughMoney();
                return;
            }
        }
    }
    // A top-up just requested keeps me at the table.
    if (iLeave && !toppedUp) {
        goToLobby();
        return;
    }
    // Runs after the leavers have stood up, so their seats can be given out. When the watcher is
    // me, mUserMe is set before onMySitDownSuccess is called.
    GMTableSeating::seatWatchers(mListObserver, allSeats, seatedUsers, "PokerScene", [this] { return firstEmptySeat(); },
                                 [this](AvaPokerComp* seat, const GMUserData& watcher) {
                                     seat->onUserSitdownSuccess(GMUserPokerData::fromSeatData(watcher));
                                     seat->refreshStatus();
                                     if (!isMe(watcher.userId)) return;
                                     mUserMe = seat;
                                     onMySitDownSuccess();
                                 });
    refreshDisplayUser();
    for (AvaPokerComp* seat : allSeats) {
        seat->resetCardEndGame();
        if (seat->getGMUserData().userId > 0) seat->refreshMoney();
    }
    // The wait notice needs two players and a seat of my own; a watcher does not get it.
    if (getNumberUser() >= 2 && mUserMe) showTextWait(true, keyText("txt_notice_wait"));
    hideWaitingButton();
    // A choice ticked in advance holds for one hand only.
    setBoxState(cbCheckFold, false);
    setBoxState(cbCallAny, false);
}
