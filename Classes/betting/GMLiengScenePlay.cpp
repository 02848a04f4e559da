// The Lieng betting round: the start of a deal, my turn with its buttons, raise slider and
// pre-action boxes, the bet requests, every player's action, and the game restored on rejoin.
#include "Classes/betting/GMLiengScene.h"

#include "Classes/betting/GMBaCayCard.h"
#include "Classes/betting/GMBaCayUser.h"
#include "Classes/betting/GMBettingTableKit.h"
#include "Classes/betting/GMCardInGameBaCay.h"
#include "Classes/betting/GMLiengGetChip.h"
#include "Classes/betting/GMLiengPopupOpenCard.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSendData.h"
#include "Classes/tables/GMSliderBet.h"
#include "Classes/tables/GMTableSeating.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMCheckBoxFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds the betting widgets, sends my choices to the server and applies its answers to seats, pot
// and buttons. A deal runs from onGMEventSTARTGAME through callbackAfterDealCard to myTurn. A
// button then sends a request, and onGMEventBET books the result and names the next player. A
// request alone moves no money; that waits for the server's message. The steps share lCurTurn,
// lastBetMoney, FirstTurn and the two pre-action flags. The handlers use the widgets without null
// checks, so initButtonUI and createCheckbox must run before the first message.
constexpr int kTagButtonLabel = 0;
constexpr int kStyleFixed = 10;

}  // namespace

// ---- widgets ----

GMButtonFrame* GMLiengScene::createButton(int style, const std::string& text, const std::function<void()>& callback)
{
    // The style number is part of the image name, except for kStyleFixed, which borrows the image
    // of style 2 and stretches it to a size of its own.
    const std::string frame = style == kStyleFixed ? "phom_btn_x2.png" : "phom_btn_x" + std::to_string(style) + ".png";
    GMButtonFrame* button = GMButtonFrame::create(kKeyPhom, frame, kKeyPhom, frame);
    if (style == kStyleFixed) {
        // The widget must stop taking its size from the image before setContentSize, or the fixed
        // size would not hold.
        button->ignoreContentAdaptWithSize(false);
        button->setScale9Enabled(true);
        button->setContentSize(eng::Size(115, 69));
    } else {
        // The label is a child, so it fades with the button only if opacity cascades.
        button->setCascadeOpacityEnabled(true);
    }
    eng::Label* label = GMDialogParts::label(text, kFontSystem3Bold, 30);
    label->setTag(kTagButtonLabel);
    // Read after the style branch, so that the label is centred in the final size, 115 by 69 for
    // the fixed style.
    const eng::Size size = button->getContentSize();
    label->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    button->addChild(label);
    button->addTouchEventListener([this, button, callback](eng::Ref*, eng::ui::Widget::TouchEventType t) {
        // Opacity doubles as the enabled state, so setting it back to 255 is all it takes to make
        // a button work again. The test runs on each touch event, so a button dimmed between press
        // and release does not fire.
        if (button->getOpacity() < 200) return;  // the dimmed look takes no touch
        using T = eng::ui::Widget::TouchEventType;
        button->setScale(t == T::BEGAN ? 1.05f : 1.0f);
        GMCommon::autoScaleNode(button);
        if (t != T::ENDED) return;
        // The callback may drop the last outside reference to the scene; this one keeps it alive
        // until the handler returns.
        eng::RefPtr<GMLiengScene> keep(this);
        if (callback) callback();
    });
    addChild(button, 3);
    button->setVisible(false);
    GMCommon::autoScaleNode(button);
    mButtons.push_back(button);
    return button;
}

// Creates the buttons, slider and pot box once. The buttons and the slider start hidden, and
// myTurn brings them up.
void GMLiengScene::initButtonUI()
{
    GMCommon* common = GMCommon::getInstance();
    const float width = getVisibleSize().width;
    btnLatBai = createButton(kStyleFixed, common->getStringforKey("btnLatBai"), [this] { callbackBtnLatBai(); });
    btnTo = createButton(2, common->getStringforKey("btnTo"), [this] { callbackBtnTo(); });
    btnTheo = createButton(1, common->getStringforKey("btnTheo"), [this] { callbackBtnTheo(); });
    btnUp = createButton(1, common->getStringforKey("btnUp"), [this] { callbackBtnBo(); });
    const std::pair<GMButtonFrame*, eng::Vec2> places[] = {{btnLatBai, {width / 2, 35}},
                                                            {btnTo, {1210, 35}},
                                                            {btnTheo, {975, 35}},
                                                            {btnUp, {200, 35}}};
    // Runs parallel to places: entry i of both arrays must mean the same button.
    const char* names[] = {kNameLatBai, kNameTo, kNameTheo, kNameUp};
    for (int i = 0; i < 4; ++i) {
        places[i].first->setPosition(places[i].second);
        places[i].first->setName(names[i]);
        // Replaces the order of 3 that createButton gave, which lifts the buttons above the slider
        // at 8.
        places[i].first->setLocalZOrder(199);
    }

    mSlider = GMSliderBet::create();
    mSlider->setPosition(eng::Vec2(width, 0));
    mSlider->setVisible(false);
    mSlider->setCallbackSliderBet([this](double amount) { callbackSliderBet(amount); });
    addChild(mSlider, 8);

    potBox = GMBettingTableKit::makePotBox(tableLayer, eng::Vec2(5.86f, 124.75f), kNamePotBox, kNamePot, potLabel);
}

// Builds the two boxes that let a player choose his action before his turn. Their listeners only
// set flags; onGMEventBET acts on them when the turn arrives.
void GMLiengScene::createCheckbox()
{
    GMCommon* common = GMCommon::getInstance();
    const float width = getVisibleSize().width;
    auto make = [&](const char* name, const eng::Vec2& at, const char* key, bool textOnTheRight) {
        GMCheckBoxFrame* box = GMCheckBoxFrame::create(kKeyRes, "remember1.png", kKeyRes, "remember2.png");
        box->setName(name);
        box->setPosition(at);
        box->setVisible(false);
        GMCommon::autoScaleNode(box);
        addChild(box, 3);
        eng::Label* label = GMDialogParts::label(common->getStringforKey(key), kFontSystem3Bold, 36);
        // The left box's text to its right; the right box's to its left, mirrored, as a text to
        // its right would run past the screen's edge.
        label->setAnchorPoint(eng::Vec2(textOnTheRight ? 0.0f : 1.0f, 0.5f));
        // The left text starts 75 from its box's left edge, and the right text ends 75 from its
        // box's right edge: in a box 60 wide that is x = -15.
        label->setPosition(eng::Vec2(textOnTheRight ? 75.0f : box->getContentSize().width - 75.0f, 28));
        label->setTextColor(eng::Color4B(kColorEffectText.r, kColorEffectText.g, kColorEffectText.b, kColorEffectText.a));
        label->enableOutline(eng::Color4B::BLACK, 2);
        box->addChild(label);
        return box;
    };
    cbAlwaysFold = make(kNameAlwaysFold, eng::Vec2(150, 50), "btnUp", true);
    cbAlwaysCall = make(kNameAlwaysCall, eng::Vec2(width - 220, 50), "cb_theo_moi_cuoc", false);
    // Each choice excludes the other.
    cbAlwaysFold->addEventListener([this](eng::Ref*, eng::ui::CheckBox::EventType t) {
        AlwaysFold = t == eng::ui::CheckBox::EventType::SELECTED;
        if (AlwaysFold && cbAlwaysCall->isSelected()) {
            // Both the tick and the flag of the other box are cleared, because the flag is what
            // onGMEventBET reads and the tick is only what the player sees.
            cbAlwaysCall->setSelected(false);
            AlwaysCall = false;
        }
    });
    cbAlwaysCall->addEventListener([this](eng::Ref*, eng::ui::CheckBox::EventType t) {
        AlwaysCall = t == eng::ui::CheckBox::EventType::SELECTED;
        if (AlwaysCall && cbAlwaysFold->isSelected()) {
            cbAlwaysFold->setSelected(false);
            AlwaysFold = false;
        }
    });
}

// Hiding leaves the two flags as they are, so a choice survives while the boxes are out of sight.
// Showing copies the flags back into the ticks.
void GMLiengScene::showCheckboxes(bool show)
{
    cbAlwaysFold->setVisible(show);
    cbAlwaysCall->setVisible(show);
    if (!show) return;
    cbAlwaysFold->setSelected(AlwaysFold);
    cbAlwaysCall->setSelected(AlwaysCall);
}

// Reads the text that myTurn last put on btnTheo, found by the label's tag. The result is empty if
// there is no such label.
std::string GMLiengScene::getCallLabel() const
{
    auto* label = dynamic_cast<eng::Label*>(btnTheo->getChildByTag(kTagButtonLabel));
    return label ? label->getString() : "";
}

// Hides the turn controls but always leaves btnLatBai visible. A caller that wants it gone must
// hide it afterwards, as callbackBtnBo does. Opacity is not touched.
void GMLiengScene::hidenUI()
{
    for (GMButtonFrame* b : {btnTo, btnTheo, btnUp, btnLatBai}) b->setVisible(false);
    btnLatBai->setVisible(true);
    showTextWait(false);
    mSlider->setVisible(false);
}

void GMLiengScene::blockTouchByTime(float seconds)
{
    // The older timer has to go first, or it would free touch too early. With a block of 3 seconds
    // renewed after 2, touch returns at 5 seconds and not at 3.
    stopAllActionsByTag(kTagBlockTouch);
    setIsTouch(false);
    eng::Action* unblock =
        runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create([this] { setIsTouch(true); })));
    unblock->setTag(kTagBlockTouch);
}

// Tells whether an action may still be sent for me. Delayed code asks again through this, since
// the turn or the deal can end while it waits.
bool GMLiengScene::myTurnNow() const
{
    return mUserMe && mUserMe->getGMUserData().inDeal && isMe(lCurTurn) && !endPending;
}

// ---- my turn ----

double GMLiengScene::raiseMaximum(double amountToCall) const
{
    const double mine = mUserMe->getGMUserData().money;
    // A result of -1 means no raise is possible. Money exactly equal to the call gives -1 too, as
    // nothing would be left to raise with.
    if (!(mine > 0) || mine <= amountToCall) return -1;
    // Starts below zero to tell "no opponent found" from "the richest opponent has 0".
    double richest = -1;
    for (GMBaCayUser* seat : seatedUsers) {
        if (seat == mUserMe || !seat->getGMUserData().inDeal || seat->getIsFold()) continue;
        richest = std::max(richest, seat->getGMUserData().money);
    }
    if (richest < 0) return mine;  // nobody else in the game
    const double afterCall = mine - lastBetMoney;
    if (richest >= afterCall) return mine < lastBetMoney ? -1 : afterCall;
    // If the opponents still in have no money left, there is nobody to raise against.
    return richest > 0 ? richest : -1;
}

// Opens the controls for my turn and does nothing for a player outside the deal. All buttons are
// first set to full opacity, because dimming from an earlier turn would otherwise remain; those
// that don't apply are dimmed again below.
void GMLiengScene::myTurn(double amountToCall, double)
{
    if (!mUserMe || !mUserMe->getGMUserData().inDeal) return;
    if (mOpenCard->isVisible()) mOpenCard->setVisible(false);
    for (GMButtonFrame* b : {btnTo, btnTheo, btnUp, btnLatBai}) {
        b->setVisible(true);
        b->setOpacity(255);
    }
    showCheckboxes(false);
    // FirstTurn stays true until somebody does more than pass, and while it does the button
    // carries the other text.
    if (auto* label = dynamic_cast<eng::Label*>(btnTheo->getChildByTag(kTagButtonLabel)))
        label->setString(GMCommon::getInstance()->getStringforKey(FirstTurn ? "btnNhuong" : "btnCall"));
    if (openedCards.size() >= 2) btnLatBai->setOpacity(kDimmed);
    const double maximum = raiseMaximum(amountToCall);
    // Without room to raise, only btnTo and the slider are taken away; calling and folding stay
    // possible.
    if (maximum < 0) {
        btnTo->setOpacity(kDimmed);
        mSlider->setVisible(false);
        return;
    }
    mSlider->setRaiseMoney(mBet, maximum);
    mSlider->setVisible(true);
    // The slider starts at 0: the raise waits for a move.
    if (!(mSlider->mCurrentMoney > amountToCall)) btnTo->setOpacity(kDimmed);
}

// Lifts the dimming that myTurn put on btnTo once the amount is above 0, and restores it at 0.
// Outside my turn the button is left alone.
void GMLiengScene::callbackSliderBet(double amount)
{
    eng::log("betValue: %ld", long(amount));
    if (isMe(lCurTurn)) btnTo->setOpacity(amount <= 0 ? kDimmed : 255);
}

// The three action buttons share one request: 0 calls or passes, a positive amount raises and -1
// folds. The controls are hidden before sending, so a second tap cannot send a second bet.
void GMLiengScene::callbackBtnTheo()
{
    hidenUI();
    GMSendData::getInstance()->bet(kZone, mMatchId, 0);
    if (mUserMe) mUserMe->nextTURN();
    GMAudio::getInstance()->buttonClick();
}

void GMLiengScene::callbackBtnTo()
{
    hidenUI();
    // An untouched slider falls back to the table's bet: with mBet 100, a slider at 0 sends 100
    // and one at 300 sends 300.
    const double amount = mSlider->mCurrentMoney > 0 ? mSlider->mCurrentMoney : mBet;
    lastRaise = amount;
    GMSendData::getInstance()->bet(kZone, mMatchId, amount);
    if (mUserMe) mUserMe->nextTURN();
    GMAudio::getInstance()->buttonClick();
}

void GMLiengScene::callbackBtnBo()
{
    hidenUI();
    GMSendData::getInstance()->bet(kZone, mMatchId, -1);
    if (mUserMe) mUserMe->nextTURN();
    GMAudio::getInstance()->buttonClick();
    // Must follow hidenUI, which shows this button again.
    btnLatBai->setVisible(false);
}

// ---- "1108" ----

void GMLiengScene::onGMEventSTARTGAME(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    // If the end of the last deal is still pending, the table is reset before any value of the new
    // deal is stored.
    if (endPending) onReset();
    GMJsonMessageData data(message.readDataReceiver());
    lCurTurn = data.readDouble();
    myCards = data.readUTF();
    myCardList.clear();
    for (const std::string& id : GMCommon::splitString(myCards, "#"))
        if (!id.empty()) myCardList.push_back(id);
    myPoint = data.readInt();
    const int turnMillis = data.readInt();
    std::vector<double> ids;
    for (const std::string& id : GMCommon::splitString(data.readUTF(), "#"))
        if (!id.empty()) ids.push_back(GMCommon::strTodouble(id));
    showTextWait(false);
    mIsPlaying = true;
    potBox->setVisible(true);
    GMAudio::getInstance()->bacay_start();
    // With fewer than two players named, no ante is taken and no cards are dealt.
    if (ids.size() < 2) return;

    std::vector<GMBaCayUser*> front;
    for (double id : ids) {
        GMBaCayUser* seat = findUserbyID(id);
        // Ids without a seat and repeated ids are passed over, so nobody pays the ante twice.
        if (!seat || std::find(front.begin(), front.end(), seat) != front.end()) continue;
        GMUserData& u = seat->getGMUserData();
        u.waiting = false;
        u.inDeal = true;
        u.ready = false;
        seat->refreshStatus();
        // Stored before the ante is taken, because onGMEventBET later subtracts a player's whole
        // bet from this figure. With 1000 and an ante of 100 the seat shows 900, and a total bet
        // of 300 brings it to 700.
        seat->setMoneyStart(u.money);
        seat->effectUpdateMoney(u.money, u.money - mBet);
        u.money -= mBet;
        setValueBetUser(seat, mBet);
        front.push_back(seat);
    }
    // Everyone seated but not named in the message waits for the next deal and is placed behind
    // the players.
    for (GMBaCayUser* seat : seatedUsers) {
        if (std::find(front.begin(), front.end(), seat) != front.end()) continue;
        GMUserData& u = seat->getGMUserData();
        u.waiting = true;
        u.inDeal = u.ready = false;
        seat->refreshStatus();
        front.push_back(seat);
    }
    // The list now follows the message's order, and the display is refreshed and the cards dealt
    // only after that.
    seatedUsers = front;
    refreshDisplayUser();
    // The pot opens with one ante for each player: 100 from four players makes 400.
    runUpdateMoneyCenterPot(potLabel, mBet * getNumberUserPlaying());
    mDealer->setIsGameBacay(false);
    mDealer->setDealCard(allSeats, myCards);
    mDealer->dealCard();
    blockTouchByTime(kDealBlockSeconds);
    // The division is between integers, so 15900 milliseconds become 15 seconds.
    if (GMBaCayUser* first = findUserbyID(lCurTurn)) first->turnMe(float(turnMillis / 1000));
    doEventTimeStartGame();
}

void GMLiengScene::callbackAfterDealCard()
{
    if (!mUserMe || !mUserMe->getGMUserData().inDeal) return;
    runAction(eng::Sequence::create(eng::DelayTime::create(0.5f), eng::CallFunc::create([this] {
                                        if (!mUserMe || !mUserMe->getGMUserData().inDeal || endPending) return;
                                        showCheckboxes(true);
                                        if (isMe(lCurTurn)) myTurn(0);
                                        showPoint(mUserMe, myPoint);
                                        btnLatBai->setVisible(true);
                                        btnLatBai->setOpacity(255);
                                    })));
}

// ---- "2000" ----

void GMLiengScene::onGMEventBET(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    // Fields are read by position, so even those that are only logged must be read, and in this
    // order. The first id is the player who acted; lCurTurn is the one who acts next.
    const double userId = data.readDouble();
    const double curCallMoney = data.readDouble();
    const double minCurCallMoney = data.readDouble();
    int type = data.readInt();
    const double totalCallCurPlayer = data.readDouble();
    const double totalCallTable = data.readDouble();
    lCurTurn = data.readDouble();
    lastBetMoney = data.readDouble();
    const int totalRoundCurrPlayer = data.readInt();
    eng::log("curCallMoney: %f", curCallMoney);
    eng::log("minCurCallMoney: %f", minCurCallMoney);
    eng::log("type: %d", type);
    eng::log("totalCallCurPlayer: %f", totalCallCurPlayer);
    eng::log("totalCallTable: %f", totalCallTable);
    eng::log("lCurTurn: %f", lCurTurn);
    eng::log("lastBetMoney: %f", lastBetMoney);
    eng::log("totalRoundCurrPlayer: %d", totalRoundCurrPlayer);

    runUpdateMoneyCenterPot(potLabel, totalCallTable);
    if (GMBaCayUser* seat = findUserbyID(userId)) {
        seat->nextTURN();
        // A call before anyone has bet is shown as a pass: no chips fly, and FirstTurn stays true
        // for the next player.
        if (FirstTurn && type == kBetCall) {
            showStatus(seat, kBetNhuong);
        } else {
            showStatus(seat, type);
            FirstTurn = false;
            if (type >= 0) runEffectChipIn(seat, curCallMoney, type);
        }
        if (type >= 0) {
            GMUserData& u = seat->getGMUserData();
            // Worked out from the start money and the total bet, not by subtracting the latest
            // amount, so an error cannot build up from bet to bet.
            double money = seat->getMoneyStart() - totalCallCurPlayer;
            if (!(money > 0)) {
                // Only an exact 0 counts as all in: 1000 at the start and 1000 bet. A total above
                // the start money is just held at 0 and keeps its type.
                if (money == 0) type = kBetAllIn;
                money = 0;
            }
            seat->effectUpdateMoney(u.money, money);
            u.money = money;
        }
        setValueBetUser(seat, totalCallCurPlayer);
        // A negative type is a fold. My own cards stay on the table under a shadow, while another
        // player's hand goes through upBai.
        if (type < 0) {
            seat->setIsFold(true);
            if (seat == mUserMe) {
                hidenUI();
                btnLatBai->setOpacity(kDimmed);
                for (GMBaCayCard* card : mDealer->listCardHandByID(0)) card->enableShadown(true);
            } else {
                mDealer->upBai(seat);
            }
        }
        if (mUserMe && mUserMe->getGMUserData().inDeal && seat != mUserMe) showCheckboxes(true);
    }
    GMBaCayUser* next = findUserbyID(lCurTurn);
    if (next) next->turnMe(kTurnSeconds);
    bool preAction = false;
    if (next && next == mUserMe) {
        if (AlwaysCall || AlwaysFold) {
            preAction = true;
            // Copied now, so that changing the boxes during the delay does not swap the action.
            const bool call = AlwaysCall;
            // A pre-action still waiting from an earlier message is dropped, so at most one is
            // pending.
            stopAllActionsByTag(kTagPreAction);
            // Sent only while it is still my turn and no end came meanwhile.
            eng::Action* later = runAction(eng::Sequence::create(
                eng::DelayTime::create(kPreActionDelay), eng::CallFunc::create([this, call] {
                    if (!myTurnNow()) return;
                    if (call) callbackBtnTheo();
                    else callbackBtnBo();
                })));
            later->setTag(kTagPreAction);
        } else {
            myTurn(lastBetMoney, type);
        }
    }
    // A seated player's bet has normally cleared FirstTurn above. This also covers a bet whose
    // player has no seat here, and a first call retyped as all in.
    if (!preAction && type != kBetCall) FirstTurn = false;
}

// ---- "3" ----

void GMLiengScene::onGMEventReconnect(const GMJsonMessage& message)
{
    std::vector<std::string> parts;
    if (!GMTableSeating::readParts(*this, message, 2, parts)) return;
    GMJsonMessageData table(parts[0]);
    const bool moneyType = GMTableSeating::readRejoinHead(*this, table);
    mMaxPlayers = table.readInt();
    mIsPlaying = table.readBool();
    lCurTurn = table.readDouble();
    const double pot = table.readDouble();
    myCards = table.readUTF();
    const int turnMillis = table.readInt();
    myCardList.clear();
    for (const std::string& id : GMCommon::splitString(myCards, "#"))
        if (!id.empty()) myCardList.push_back(id);
    disPlayTable(mTableNumber, mBet, moneyType);
    disPlayTable2(mTableNumber);
    GMLiengGetChip::lminMoney = mBet;

    std::vector<GMUserData> records = readPlayers(parts[1], true);
    for (size_t i = 0; i < records.size(); ++i) {
        GMUserData& u = records[i];
        if (i == 0) lIdOwner = u.userId;
        // The first record is the owner, but the host mark appears only between deals.
        u.host = i == 0 && !mIsPlaying;
        u.inDeal = mIsPlaying;
        if (mIsPlaying) u.waiting = false;
    }
    addUser(records);
    // A rejoin record carries the money from the start of the game in gameAmount1. The seats must
    // be filled by addUser first.
    for (GMBaCayUser* seat : seatedUsers) seat->setMoneyStart(seat->getGMUserData().gameAmount1);
    refreshDisplayUser();
    if (mIsPlaying) {
        potBox->setVisible(true);
        // Needs the seats and lCurTurn in place, as it deals the hands to the seats and reopens
        // the turn.
        restoreRunningGame(true, pot, float(turnMillis / 1000));
    }
    if (!mUserMe)
        for (GMBaCayUser* seat : allSeats) seat->setDisplaySisdown();
    if (!mIsPlaying && getNumberUser() >= 2) showTextWait(true);
    forceCloseAllDialog();
}
