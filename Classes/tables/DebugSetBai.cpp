/*
 * Moves 52 cards between a grid and four hands, sends the finished hands for one match and stores
 * them for the next time the tool is built. A tap ends in onTouchEnded, which gives the card to
 * restoreCards or push_backCardsToGoals; both finish in refreshButton, so OK follows the state of
 * the hands. mHands is the only record of what is placed: a card of mDeck found in no hand counts
 * as lying in the grid. init has to build the deck and the buttons before loadCards, which uses
 * both.
 */
#include "Classes/tables/DebugSetBai.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMSendData.h"
#include "Classes/tables/GMCard.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/events/Touch.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <set>

namespace {

constexpr float kCardScale = 0.47f;
constexpr float kRowY[] = {45, 135, 225, 315};

// The index runs from 1 to 52, 13 to a row; a larger one would read past kRowY. Index 14 gives row
// 1, column 1, so x = 0.5 * 70 + 190 = 225 and y = 135.
eng::Vec2 gridPlace(int index)
{
    const int row = (index - 1) / 13, column = (index - 1) % 13 + 1;
    return {(column - 0.5f) * 70 + 190, kRowY[row]};
}

std::string joined(const std::vector<GMCard*>& cards, std::string (*text)(const GMCard*))
{
    std::string out;
    for (const GMCard* card : cards) {
        // The comma goes in only once there is text before it, so an empty hand gives an empty
        // string.
        if (!out.empty()) out += ",";
        out += text(card);
    }
    return out;
}

}  // namespace

DebugSetBai* DebugSetBai::create()
{
    auto* tool = new DebugSetBai();
    return eng::autoreleaseIfInitialized(tool, tool->init());
}

DebugSetBai::~DebugSetBai() = default;

GMButtonFrameWithLabel* DebugSetBai::makeButton(const std::string& title, const eng::Vec2& position)
{
    GMButtonFrameWithLabel* button = GMButtonFrameWithLabel::create(kKeyPhom, "phom_btn_x2.png");
    button->setScale9Enabled(true);
    button->setContentSize(eng::Size(144, 55));
    button->setPosition(position);
    button->setTitleFontSize(30);
    button->setTitleText(title);
    button->setTitleFontPath(kFontSystem3Bold);
    addChild(button);
    return button;
}

bool DebugSetBai::init()
{
    if (!eng::ui::Layout::init()) return false;
    GMDialogParts::makeBackdrop(this, 150);

    mBtnClose = GMButtonFrameWithLabel::create(kKeySysDialog, "sys_close1.png");
    mBtnClose->setPosition(eng::Vec2(1245.82f, 685.53f));
    addChild(mBtnClose);
    GMDialogParts::onPress(mBtnClose, [this] { setVisible(false); });
    mBtnOK = makeButton("OK", eng::Vec2(1185, 100));
    GMDialogParts::onPress(mBtnOK, [this] { callBackYes(); });
    mBtnReset = makeButton("Reset", eng::Vec2(95, 150));
    GMDialogParts::onPress(mBtnReset, [this] { onReset(); });
    mBtnAutoFill = makeButton("Auto Fill", eng::Vec2(95, 50));
    GMDialogParts::onPress(mBtnAutoFill, [this] { onAutoSet(); });
    // OK stays off until refreshButton finds all hands full, which loadCards may already bring
    // about below.
    mBtnOK->setEnabled(false);

    for (int index = 1; index <= 52; ++index) {
        GMCard* card = GMCard::create();
        card->setIndex(index);
        card->setScale(kCardScale);
        card->setPosition(gridPlace(index));
        // The grid place is also kept on the card itself, where restoreCards and onReset read it
        // to send the card home.
        card->setGMDefautlPos(gridPlace(index));
        addChild(card);
        mDeck.push_back(card);
    }
    for (size_t h = 0; h < kHands; ++h) {
        eng::Label* label = eng::Label::createWithTTF(std::to_string(h + 1), kFontSystem3ItalicBold, 44);
        if (!label) continue;  // no font: the hands go without their numbers
        // The same height as layoutHand gives the hand: 675 for the first, 585 for the second.
        label->setPosition(eng::Vec2(95, 675 - 90 * float(h)));
        addChild(label);
    }
    // This comes last because it looks cards up in mDeck and ends in refreshButton, which needs
    // mBtnOK.
    loadCards();
    return true;
}

// The answer's handler goes on the scene that holds the tool whenever it enters, so that a scene
// that left and came back still hears it.
void DebugSetBai::onEnter()
{
    eng::ui::Layout::onEnter();
    // The walk ends at the topmost node. If that is no GMBaseScene, no handler is added and the
    // server's answer goes unheard here.
    eng::Node* top = this;
    while (top->getParent()) top = top->getParent();
    if (auto* scene = dynamic_cast<GMBaseScene*>(top))
        scene->addGMEvent(CMD_SET_CARDS, [this](const GMJsonMessage& m) { onGMEventSetCards(m); });
}

bool DebugSetBai::onTouchBegan(eng::Touch* touch, eng::Event* event)
{
    // Closing only hides the tool, so a hidden one has to refuse touches itself.
    return isVisible() && eng::ui::Layout::onTouchBegan(touch, event);
}

void DebugSetBai::onTouchEnded(eng::Touch* touch, eng::Event* event)
{
    eng::ui::Layout::onTouchEnded(touch, event);
    const eng::Vec2 at = touch->getLocation();
    // Placed cards are tried before the grid. The return right after restoreCards is needed, as
    // that call erases from the vector being walked.
    for (auto& hand : mHands)
        for (GMCard* card : hand)
            if (card->getBoundingBox().containsPoint(at)) return restoreCards(card);
    for (GMCard* card : mDeck)
        if (handOf(card) < 0 && card->getBoundingBox().containsPoint(at)) return push_backCardsToGoals(card);
}

// The card's hand, 0 to 3, or -1 when it is still in the grid.
int DebugSetBai::handOf(const GMCard* card) const
{
    for (size_t h = 0; h < kHands; ++h)
        if (std::find(mHands[h].begin(), mHands[h].end(), card) != mHands[h].end()) return int(h);
    return -1;
}

// Positions follow the order in the vector, so a removed card's gap closes on the next call. Hand
// 0 lies at y = 675 and hand 3 at 405, above the grid's top row at 315.
void DebugSetBai::layoutHand(size_t hand)
{
    for (size_t i = 0; i < mHands[hand].size(); ++i)
        mHands[hand][i]->setPosition(eng::Vec2((float(i) + 0.5f) * 70 + 190, (7.5f - float(hand)) * 90));
}

void DebugSetBai::push_backCardsToGoals(GMCard* card)
{
    // This check keeps a card from standing in two hands or twice in one.
    if (!card || handOf(card) >= 0) return;
    for (size_t h = 0; h < kHands; ++h) {
        if (mHands[h].size() >= kHandSize) continue;
        mHands[h].push_back(card);
        layoutHand(h);
        break;
    }
    refreshButton();
}

void DebugSetBai::restoreCards(GMCard* card)
{
    if (!card) return;
    const int h = handOf(card);
    if (h >= 0) {
        auto& hand = mHands[size_t(h)];
        // handOf has just found the card in this hand, so find cannot return end here.
        hand.erase(std::find(hand.begin(), hand.end(), card));
        layoutHand(size_t(h));
    }
    card->setPosition(card->getGMDefautlPos());
    refreshButton();
}

void DebugSetBai::refreshButton()
{
    mBtnOK->setEnabled(std::all_of(mHands.begin(), mHands.end(), [](auto& hand) { return hand.size() == kHandSize; }));
}

// Cards go in deck order and those already placed stay where they are. From empty hands, the first
// gets 1 to 13 and the second 14 to 26; 52 cards fill the 4 * 13 places exactly, so OK ends up
// enabled.
void DebugSetBai::onAutoSet()
{
    for (GMCard* card : mDeck)
        if (handOf(card) < 0) push_backCardsToGoals(card);
}

void DebugSetBai::onReset()
{
    for (auto& hand : mHands) {
        for (GMCard* card : hand) card->setPosition(card->getGMDefautlPos());
        // The hand is emptied in one go after its cards are moved; calling restoreCards in the
        // loop would change the vector under it.
        hand.clear();
    }
    mBtnOK->setEnabled(false);
}

// The message holds the match, the zone and then the four hands, in that order. OK goes off before
// sending against a second press, and onGMEventSetCards turns it on again. The hands are saved at
// once, whatever the server answers.
void DebugSetBai::callBackYes()
{
    mBtnOK->setEnabled(false);
    GMJsonMessage m(CMD_SET_CARDS);
    m.writeDouble(mMatchID);
    m.writeInt(GMCommon::getInstance()->mMe.mZoneID);
    for (const auto& hand : mHands) m.writeUTF(getListCardsIndex(hand));
    GMSendData::getInstance()->send(m);
    saveCards();
}

// A refusal leaves the tool open with its cards in place, so the hands can be changed and sent
// again.
void DebugSetBai::onGMEventSetCards(const GMJsonMessage& message)
{
    if (message.getSuccess()) {
        setVisible(false);
        GMEngine::getInstance()->displayMessage(kSuccess);
    } else {
        GMEngine::getInstance()->displayMessage(kFailure);
    }
    mBtnOK->setEnabled(true);
}

std::string DebugSetBai::getListCardsIndex(const std::vector<GMCard*>& cards)
{
    return joined(cards, [](const GMCard* c) { return c->getNameDebug(); });
}

std::string DebugSetBai::getListCardsSave(const std::vector<GMCard*>& cards)
{
    return joined(cards, [](const GMCard* c) { return std::to_string(c->getIndex()); });
}

void DebugSetBai::saveCards()
{
    std::string text;
    // Hands are parted by "#" and cards by ",", with no "#" before the first: "1,2,...#14,15,...".
    // loadCards splits in the same order, so the two must change together.
    for (size_t h = 0; h < kHands; ++h) text += (h ? "#" : "") + getListCardsSave(mHands[h]);
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setStringForKey(kStoreKey, text);
    store->flush();
}

// The stored text is read with care: a card already placed, a text that is no card index, and
// anything past a hand's 13 cards are skipped.
void DebugSetBai::loadCards()
{
    const std::string text = eng::UserDefault::getInstance()->getStringForKey(kStoreKey, "");
    if (text.empty()) return;
    const std::vector<std::string> parts = GMCommon::splitString(text, "#");
    // Anything but four parts is dropped whole, and the hands stay empty.
    if (parts.size() != kHands) return;
    std::set<int> placed;
    for (size_t h = 0; h < kHands; ++h) {
        for (const std::string& item : GMCommon::splitString(parts[h], ",")) {
            if (mHands[h].size() >= kHandSize) break;
            // Two digits at most keep the number small. Other text becomes 0, an index no card of
            // the deck has, so it ends as nullptr and is skipped.
            const bool digits = !item.empty() && item.size() <= 2 && std::all_of(item.begin(), item.end(), ::isdigit);
            const int index = digits ? GMCommon::strToInt(item) : 0;
            GMCard* card = GMCard::isCardIndex(index) && !placed.count(index) ? findCardByIndex(index) : nullptr;
            if (!card) continue;
            // The number is remembered, not the text, so "7" and "07" count as the same card.
            placed.insert(index);
            mHands[h].push_back(card);
        }
        layoutHand(h);
    }
    refreshButton();
}

GMCard* DebugSetBai::findCardByIndex(int index) const
{
    for (GMCard* card : mDeck)
        if (card->getIndex() == index) return card;
    return nullptr;
}
