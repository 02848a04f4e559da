/*
 * Runs a floating slot window, one class serving two games that differ only in a theme record:
 * game number, picture sheet, name prefix and place on the screen. loadFinish builds the controls,
 * the roller and the win effects, and only then hooks the window up to events and the mini-game
 * manager. A spin leaves through the roller's requestRoll; its reply enters at onGMEventQuay,
 * which settles the charge, hands lines and symbols to the roller and keeps the win class and
 * amount for showResult. The pots of the three rooms are kept side by side, and only the current
 * room's is on show.
 */
#include "Classes/slots/GMMiniSlot.h"

#include "Classes/core/GMActionTextMoney.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMOwnMoney.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSendDataMiniGame.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/slots/GMRolller.h"
#include "Classes/slots/GMSlotConstants.h"
#include "Classes/slots/SlotChonDongPopup.h"
#include "Classes/slots/SlotHuongDanPopup.h"
#include "Classes/slots/SlotEffectRunner.h"
#include "Classes/slots/SlotLineTables.h"
#include "Classes/slots/SlotListPopup.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "Classes/ui/GMToast.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Hide.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <cmath>
#include <cstdio>

namespace {

const eng::Color3B kYellow(255, 255, 0);
const eng::Color4B kBlack(0, 0, 0, 255);

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

// May return null when the font gives no label, so callers test the result before they colour or
// place it.
eng::Label* boldLabel(const std::string& shown, float size, const eng::Color4B& outline)
{
    eng::Label* label = eng::Label::createWithTTF(shown, kFontSystem3Bold, size);
    if (label) label->enableOutline(outline, 2);
    return label;
}

}  // namespace

// The local static is built on the first call and lives as long as the process, so the returned
// reference stays valid for each window and factory that uses it.
const GMMiniSlot::Theme& GMMiniSlot::farm()
{
    static const Theme kFarm{20, kNameMiniNongTrai, kPathNongTrai, "nongtrai_", eng::Vec2(667, 375)};
    return kFarm;
}

const GMMiniSlot::Theme& GMMiniSlot::diamonds()
{
    static const Theme kDiamonds{21, kNameMiniThanQuay, kPathThanQuay, "tps_", eng::Vec2(697, 420)};
    return kDiamonds;
}

// The window comes back autoreleased: whoever asks for it has to add it to a parent or retain it
// before the pool drains. Its controls do not exist yet; loadFinish makes them.
GMMiniSlot* GMMiniSlot::make(const Theme& theme)
{
    auto* window = new GMMiniSlot(theme);
    window->autorelease();
    return window;
}

// The factories run make on each call, so nothing is built at registration and each opening gets a
// new window.
void GMMiniSlot::registerInRegistry()
{
    GMRegistry* registry = GMRegistry::getInstance();
    registry->setMiniGameFactory(kNameMiniNongTrai, [] { return static_cast<eng::Node*>(make(farm())); });
    registry->setMiniGameFactory(kNameMiniThanQuay, [] { return static_cast<eng::Node*>(make(diamonds())); });
}

void GMMiniSlot::initLoadingPlist()
{
    mListPlist.push_back(mTheme.sheet);
    // The line choice draws from the full-screen slots' sheet, which has a key of its own.
    if (!GMImageManager::getInstance()->plistLoaded(kPathLanQuePhuong)) mQueuePlist.emplace_back(kPathLanQuePhuong, kKeyLanQuePhuong);
}

// ---- building ----

GMButtonFrame* GMMiniSlot::zoomButton(const char* name, const eng::Vec2& at, void (GMMiniSlot::*action)())
{
    // A missing picture yields null instead of a button; the window then simply lacks that
    // control, and code that uses the stored pointers has to allow for it.
    GMButtonFrame* button = GMButtonFrame::create(mTheme.sheet, picture(name));
    if (!button) return nullptr;
    button->setZoomScale(0.05f);
    button->setPressedActionEnabled(true);
    button->setPosition(at);
    button->setName(picture(name));
    // The listener holds a bare this, which works because the button hangs below the window
    // through mBackground and is released along with it.
    button->addClickEventListener([this, action](eng::Ref*) { (this->*action)(); });
    mBackground->addChild(button);
    return button;
}

// The press effect is done by hand: BEGAN enlarges the button to 1.05 and any other event puts it
// back to 1. Only ENDED runs the action, so a touch that is given up leaves no trace.
GMButtonFrame* GMMiniSlot::pressButton(const char* name, const eng::Vec2& at, void (GMMiniSlot::*action)())
{
    GMButtonFrame* button = GMButtonFrame::create(mTheme.sheet, picture(name), mTheme.sheet, picture(name));
    if (!button) return nullptr;
    button->setPosition(at);
    button->setName(picture(name));
    button->addTouchEventListener([this, button, action](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        using Type = eng::ui::Widget::TouchEventType;
        button->setScale(type == Type::BEGAN ? 1.05f : 1.0f);
        if (type == Type::ENDED) (this->*action)();
    });
    mBackground->addChild(button);
    return button;
}

// Accepts a null button, so loadFinish can pass on the result of a button maker untested. The
// label is centred in the button's own coordinates and becomes its child, so it scales with the
// press effect.
eng::Label* GMMiniSlot::buttonLabel(GMButtonFrame* button, const std::string& shown, float size, const eng::Color4B& outline)
{
    if (!button) return nullptr;
    eng::Label* label = boldLabel(shown, size, outline);
    if (!label) return nullptr;
    label->setPosition(eng::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
    button->addChild(label);
    return label;
}

void GMMiniSlot::loadFinish()
{
    setGameIndex(mTheme.game);
    mBackground = GMImageManager::getInstance()->sprite(mTheme.sheet, picture("brg.png"));
    // An empty sprite stands in for a missing background because everything below adds children to
    // mBackground without testing it.
    if (!mBackground) mBackground = eng::Sprite::create();
    mBackground->setPosition(mTheme.backgroundAt);
    addChild(mBackground);

    mQuitButton = zoomButton("btn_quit.png", eng::Vec2(549.19f, 476.98f), &GMMiniSlot::Close);
    mHonoursButton = zoomButton("icon_xep_hang_2.png", eng::Vec2(586.23f, 332.07f), &GMMiniSlot::onHonoursButton);
    mHistoryButton = zoomButton("icon_thoi_gian_2.png", eng::Vec2(586.23f, 245.79f), &GMMiniSlot::onHistoryButton);
    mHelpButton = zoomButton("icon_giai_dap_2.png", eng::Vec2(586.23f, 158.79f), &GMMiniSlot::onHelpButton);
    mSpinButton = zoomButton("btn_quay_2.png", eng::Vec2(275.85f, -4.1f), &GMMiniSlot::onSpinButton);
    mAutoSpinButton = pressButton("btn_tu_quay_2.png", eng::Vec2(434.3f, 30.72f), &GMMiniSlot::onAutoSpinToggle);
    // The button's tag is the auto-spin state, 0 for off and 1 for on; onAutoSpinToggle reads it
    // to decide which way to switch.
    if (mAutoSpinButton) mAutoSpinButton->setTag(0);
    mAutoLabel = buttonLabel(mAutoSpinButton, text("vostral_slot_tuquay0"), 20, eng::Color4B(35, 114, 175, 255));
    if (mAutoLabel) mAutoLabel->setName("lb");
    mFastButton = pressButton("btn_quay_nhanh_2.png", eng::Vec2(116.23f, 30.72f), &GMMiniSlot::onFastToggle);
    mFastLabel = buttonLabel(mFastButton, text("vostral_slot_quaynhanh0"), 20, eng::Color4B(58, 131, 0, 255));
    // Fast mode keeps its state on the label instead of the button, again 0 for off and 1 for on.
    if (mFastLabel) mFastLabel->setTag(0);
    const float roomY[] = {325.86f, 226.46f, 126.33f};
    const char* roomText[] = {"100", "1K", "10K"};
    // The loop index is the room number used throughout: it also selects the entry of kBets,
    // mRoomPots and mRoomLabels, so the order of the three texts has to match those tables.
    for (int room = 0; room < 3; ++room) {
        mRoomButtons[room] = GMButtonFrame::create(mTheme.sheet, picture("btn_muc_tien.png"), mTheme.sheet, picture("btn_muc_tien.png"));
        GMButtonFrame* button = mRoomButtons[room];
        if (!button) continue;
        button->setPosition(eng::Vec2(-51, roomY[room]));
        button->setName(picture("btn_muc_tien.png") + std::to_string(room));
        button->addTouchEventListener([this, button, room](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            using Type = eng::ui::Widget::TouchEventType;
            button->setScale(type == Type::BEGAN ? 1.05f : 1.0f);
            if (type == Type::ENDED) onRoom(room);
        });
        mBackground->addChild(button);
        mRoomLabels[room] = buttonLabel(button, roomText[room], 24, eng::Color4B(94, 15, 203, 255));
        // Room 0 starts lit because the bet and room index set further down select it.
        if (mRoomLabels[room]) mRoomLabels[room]->setColor(room == 0 ? kYellow : eng::Color3B::WHITE);
    }
    mLineButton = pressButton("btn_chondong.png", eng::Vec2(-49.65f, 19.97f), &GMMiniSlot::onLineButton);
    mLineCountLabel = buttonLabel(mLineButton, "20", 34, eng::Color4B(153, 1, 122, 255));

    mRoomPots = {0, 0, 0};
    // Bet and room index always change as a pair, here and in onRoom: onRoom recognises the
    // current room by its bet, while the pots are looked up by index.
    setGameBet(kBets[0]);
    setRoomIndex(0);
    if (eng::Sprite* box = GMImageManager::getInstance()->sprite(mTheme.sheet, picture("text_box.png"))) {
        box->setPosition(eng::Vec2(279.66f, 431.64f));
        mBackground->addChild(box);
        if ((mPotLabel = boldLabel("0", 20, kBlack))) {
            mPotLabel->setColor(kYellow);
            mPotLabel->setPosition(eng::Vec2(box->getContentSize().width / 2, box->getContentSize().height / 2));
            box->addChild(mPotLabel);
        }
    }

    // Has to be made before initRoller runs, which fills it with the game's lines. The roller does
    // not exist at this point, hence the test inside the call-back.
    if ((mLinePopup = SlotChonDongPopup::createFloating())) {
        addChild(mLinePopup, 555);
        mLinePopup->setCallbackSelected([this](const std::vector<SlotLineData>& lines) {
            if (mRolller) mRolller->setLineSelected(lines);
            if (mLineCountLabel) mLineCountLabel->setString(std::to_string(lines.size()));
        });
    }
    initRoller();
    initEffect();
    MiniGameManager::getInstance()->addEventTouchMiniGame(this);
    addTouchMoveListerner(mBackground);
    MiniGameManager::getInstance()->changeZOrderMiniGame(this);
    // Events are connected after the roller, labels and effects are in place, so a handler does
    // not meet a half-built window.
    registerGMEvent(getGMSceneTarget());
    if (GMBaseScene* scene = getGMSceneTarget()) scene->hidenDialogWaitingMiniGame();
    setVisible(true);
}

// Without an area or a roller this returns before the subscription and the pot timer, which is why
// the handlers and buttons test mRolller first.
void GMMiniSlot::initRoller()
{
    GMImageViewFrame* area = GMImageViewFrame::createTransparent();
    if (!area) return;
    // Keeps the widget from taking its size from its picture; otherwise the size set on the next
    // line would not hold.
    area->ignoreContentAdaptWithSize(false);
    area->setContentSize(eng::Size(436, 340));
    area->setAnchorPoint(eng::Vec2::ZERO);
    area->setPosition(eng::Vec2(58, 64.27f));
    mBackground->addChild(area, 100);
    mRolller = GMRolller::create();
    if (!mRolller) return;
    area->addChild(mRolller, 10);
    mRolller->setGMSlot(this);
    std::vector<std::string> names;
    // Builds six frame names from the theme's prefix, for the farm "nongtrai_item#0.png" to
    // "nongtrai_item#5.png". The last argument of initWithData below is the same six, and its
    // first two repeat the area's size, so change them together.
    for (int i = 0; i < 6; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "%sitem#%d.png", mTheme.prefix, i);
        names.push_back(name);
    }
    mRolller->initWithData(436, 340, 3, 3, 180, 180, 6);
    mRolller->addAllItems(mTheme.sheet, names);
    const std::vector<SlotLineData> lines = SlotLineTables::linesOf(mTheme.game);
    mRolller->addLines(lines);
    if (mLinePopup) mLinePopup->setLines(lines, lines);

    GMSendDataMiniGame::getInstance()->slot_Subscribe(mTheme.game);
    // The number is copied so that the stored request function does not need the window.
    const int game = mTheme.game;
    mPot.setAsk([game] { GMSendDataMiniGame::getInstance()->slot_JAckValues(game); });
    // A negative time asks for the pots at once, so the first values need not wait for the timer
    // scheduled below.
    updateHuvang1s(-1);
    schedule([this](float dt) { updateHuvang1s(dt); }, "updateHuvang1s");
}

// The order of the table is fixed by showResult, which picks by index: 0 for an ordinary win, 1
// for win class 3, 2 for class 1 and 3 for class 2.
void GMMiniSlot::initEffect()
{
    struct Effect
    {
        const char* name;
        eng::Vec2 at;
        float size;
        eng::Vec2 labelAt;
    } effects[] = {
        {"hucongtien.png", {274.56f, 251.98f}, 40, {221, 82}},
        {"hunohu.png", {278.4f, 300.22f}, 48, {203.81f, 23.89f}},
        {"huthanglon.png", {280.27f, 254.67f}, 44, {257.83f, 145.43f}},
        {"husieulon.png", {280.27f, 254.67f}, 44, {257.83f, 145.43f}},
    };
    for (int i = 0; i < 4; ++i) {
        eng::Sprite* effect = GMImageManager::getInstance()->sprite(mTheme.sheet, picture(effects[i].name));
        // As with the background, an empty sprite replaces a missing picture, so the amount can
        // still be shown.
        if (!effect) effect = eng::Sprite::create();
        effect->setPosition(effects[i].at);
        effect->setVisible(false);
        mBackground->addChild(effect, 888);
        if (eng::Label* money = boldLabel("", effects[i].size, kBlack)) {
            money->setColor(kYellow);
            // No member keeps this label; its name is the handle for finding it again under the
            // effect sprite.
            money->setName("lbMoney");
            money->setPosition(effects[i].labelAt);
            effect->addChild(money);
        }
        mEffects[i] = effect;
    }
}

// ---- requests and replies ----

void GMMiniSlot::subscribeRequest()
{
    // Puts the window back into a state where it can spin: it subscribes again, drops the mark of
    // a bet still awaiting its reply and enables the button. The mark has to go before the new
    // request, with which a running auto-spin carries on.
    GMSendDataMiniGame::getInstance()->slot_Subscribe(mTheme.game);
    if (!mRolller) return;
    mRolller->setIsSendedBet(false);
    updateButtonStateSpin(true, mRolller->getIsAutoSpin());
    if (mRolller->getIsAutoSpin()) mRolller->requestRoll(false);
}

// Negative seconds mean "ask now"; any other value is passed on as elapsed time, and mPot decides
// when the next request is due.
void GMMiniSlot::updateHuvang1s(float seconds)
{
    if (seconds < 0) mPot.askNow();
    else mPot.tick(seconds);
}

// Expects exactly three values in room order: "500,6000,70000" gives room 0 the 500 and room 2 the
// 70000. With any other count it returns false and the earlier pots stay.
bool GMMiniSlot::readPots(const std::string& jackpots)
{
    const std::vector<std::string> parts = GMJsonMessageData::split(jackpots, ',');
    if (parts.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i) {
        const double value = GMJsonMessageData::parseDouble(parts[i]);
        // Infinite, not-a-number and absurdly large values become 0, so they never reach the pot
        // label.
        mRoomPots[i] = std::isfinite(value) && std::fabs(value) < 1e300 ? value : 0;
    }
    return true;
}

void GMMiniSlot::onGMEventSubscribe(const std::string& jackpots, double money)
{
    // Shown without counting up, unlike the later updates. The balance below is taken over even
    // when the pots could not be read.
    if (readPots(jackpots)) updateJackValues(mRoomPots[static_cast<size_t>(getRoomIndex())], false);
    GMCommon* common = GMCommon::getInstance();
    common->notificationUpdateMoney(money, common->mMe.mMoney2);
}

void GMMiniSlot::onGMEventUpdateHu(const std::string& jackpots)
{
    if (readPots(jackpots)) updateJackValues(mRoomPots[static_cast<size_t>(getRoomIndex())], true);
}

// mShownPot moves only when show reports success, so it keeps matching what the label displays and
// the next animation starts from there.
void GMMiniSlot::updateJackValues(double value, bool animate)
{
    if (SlotPot::show(mPotLabel, mShownPot, value, animate)) mShownPot = value;
}

void GMMiniSlot::onGMEventQuay(bool success, const std::string& fields)
{
    if (!mRolller) return;
    if (!success) {
        GMJsonMessageData data(fields);
        // Read only to step past the leading number; the text for the player is the field after
        // it.
        data.readInt();
        refusedSpin(data.readUTF(), false);
        return;
    }
    const SlotSpinResult result = SlotSpinResult::parseFloating(fields, static_cast<int>(mRolller->getLineAlls().size()));
    mRolller->setIsSendedBet(false);
    // No symbols means the reply could not be used. The balance has not been touched yet, so
    // refusedSpin is told to ask the server for it.
    if (result.symbols.empty()) {
        refusedSpin(text("slot_ketqua_loi"), true);
        return;
    }
    mWinClass = result.winClass;
    mMoneyExchange = result.won;
    GMCommon* common = GMCommon::getInstance();
    const double held = common->mMe.mMoney1;
    // Only the charge is taken off here: with 10000 held and 100 charged, settle receives 9900 and
    // the old 10000. The win is not added; showResult asks for the new balance once the result is
    // on show.
    common->notificationUpdateMoney(GMOwnMoney::settle(held - result.charged, held), common->mMe.mMoney2);
    mRolller->setLinesWin(result.lines);
    // By now the charge is already booked, so a failure here also has to fetch the real balance.
    if (!mRolller->setSymbols(result.symbols)) {
        refusedSpin(text("slot_ketqua_loi"), true);
        return;
    }
    // The spin's pot is its own room's: after a room change it is not this room's.
    if (mSpinRoom == getRoomIndex()) updateJackValues(result.jackpot, true);
}

// Common exit for a spin that will not be shown. It uses mRolller untested, relying on
// onGMEventQuay having returned early without one. Auto-spin is switched off so that a refusal,
// such as one for lack of money, is not repeated endlessly.
void GMMiniSlot::refusedSpin(const std::string& reason, bool askBalance)
{
    mRolller->setIsSendedBet(false);
    showGMToast(reason);
    updateButtonStateSpin(true, mRolller->getIsAutoSpin());
    autoSpinOff();
    // A result the reels could not show may still have been charged.
    if (askBalance) GMSendData::getInstance()->requestCurrentMoney();
}

void GMMiniSlot::updateButtonStateSpin(bool enable, bool)
{
    // Disabling the button marks the start of a spin, so this is where its room is noted.
    // onGMEventQuay compares it later, as the player may change rooms before the reply arrives.
    if (!enable) mSpinRoom = getRoomIndex();
    if (!mSpinButton) return;
    mSpinButton->setOpacity(enable ? 255 : 150);
    mSpinButton->setTouchEnabled(enable);
}

// ---- the result ----

float GMMiniSlot::showResult()
{
    // Returns how many seconds the result is held. Each hold equals the sum of the first numbers
    // of its steps: 0.2+1+1+1+1+0.8 = 5 for class 3, 0.2+1+1+0.8 = 3 for classes 1 and 2, and
    // 0.1+0.45+0.45 = 1 otherwise. Change steps and hold together.
    const double won = mMoneyExchange;
    float hold = 1.0f;
    switch (mWinClass) {
    case 3:
        runEffect(mEffects[1], won, {{0.2f, 1}, {1, 0.95f}, {1, 1}, {1, 0.95f}, {1, 1}, {0.8f, 0.95f}});
        hold = 5.0f;
        break;
    case 2:
    case 1:
        runEffect(mEffects[mWinClass == 2 ? 3 : 2], won, {{0.2f, 1}, {1, 0.95f}, {1, 1}, {0.8f, 0.95f}});
        hold = 3.0f;
        break;
    default:
        // A spin without a win plays nothing but still holds for one second.
        if (won > 0) runEffect(mEffects[0], won, {{0.1f, 1}, {0.45f, 0.95f}, {0.45f, 1}});
        break;
    }
    // A losing spin needs no request, since onGMEventQuay has already booked its charge.
    if (won > 0 && getGameBet() > 0) GMSendData::getInstance()->requestCurrentMoney();
    return hold;
}

void GMMiniSlot::runEffect(eng::Sprite* effect, double won, const SlotEffectRunner::Steps& steps)
{
    if (!effect) return;
    // The fraction is cut off, not rounded: a win of 1500.75 is shown as 1500, with its digits
    // grouped by addDot.
    SlotEffectRunner::setAmount(effect, "+" + GMCommon::addDot(std::trunc(won)));
    SlotEffectRunner::play(effect, steps);
}

// ---- controls ----

void GMMiniSlot::showGMToast(const std::string& shown)
{
    // The sound plays only when showPanelToast reports that the toast was really shown.
    if (showPanelToast(mBackground, kNameToast, eng::Vec2(275.85f, -4.1f), shown, kToastSeconds, false))
        GMAudio::getInstance()->showToast();
}

void GMMiniSlot::onSpinButton()
{
    if (mRolller) mRolller->requestRoll(false);
}

// Button tag, roller flag and label text describe the same state and are reset together; changing
// one alone would make the next press switch the wrong way.
void GMMiniSlot::autoSpinOff()
{
    if (mAutoSpinButton) mAutoSpinButton->setTag(0);
    if (mRolller) mRolller->setIsAutoSpin(false);
    if (mAutoLabel) mAutoLabel->setString(text("vostral_slot_tuquay0"));
}

void GMMiniSlot::onAutoSpinToggle()
{
    if (!mAutoSpinButton || !mRolller) return;
    if (mAutoSpinButton->getTag() == 1) {
        autoSpinOff();
        return;
    }
    mAutoSpinButton->setTag(1);
    if (mAutoLabel) mAutoLabel->setString(text("vostral_slot_tuquay1"));
    mRolller->setIsAutoSpin(true);
    // While the reels are still turning no second request is sent on top of the running spin.
    if (!mRolller->getIsRolling()) mRolller->requestRoll(false);
}

void GMMiniSlot::onFastToggle()
{
    if (!mFastLabel || !mRolller) return;
    const bool fast = mFastLabel->getTag() == 0;
    mFastLabel->setTag(fast ? 1 : 0);
    mFastLabel->setString(text(fast ? "vostral_slot_quaynhanh1" : "vostral_slot_quaynhanh0"));
    mRolller->setSpeed(fast);
}

void GMMiniSlot::onRoom(int room)
{
    // The range test comes first because the room then indexes kBets. Pressing the room already
    // chosen is ignored.
    if (room < 0 || room > 2 || kBets[static_cast<size_t>(room)] == getGameBet()) return;
    // The bet may not change under a running auto-spin. A single spin does not block the change;
    // mSpinRoom keeps its pot apart from the new room's.
    if (mRolller && mRolller->getIsAutoSpin()) {
        showGMToast(text("slot_chuyencuoc0"));
        return;
    }
    for (int i = 0; i < 3; ++i)
        if (mRoomLabels[i]) mRoomLabels[i]->setColor(i == room ? kYellow : eng::Color3B::WHITE);
    setGameBet(kBets[static_cast<size_t>(room)]);
    setRoomIndex(room);
    // Set without animation: the difference between two rooms' pots is not a growing pot.
    updateJackValues(mRoomPots[static_cast<size_t>(room)], false);
}

void GMMiniSlot::onLineButton()
{
    // The window comes to the front even if the choice of lines is then refused.
    MiniGameManager::getInstance()->changeZOrderMiniGame(this);
    if (mRolller && mRolller->getIsAutoSpin()) {
        showGMToast(text("slot_chondong_tuquay"));
        return;
    }
    if (mLinePopup) mLinePopup->setVisible(true);
}

void GMMiniSlot::openList(bool history)
{
    MiniGameManager::getInstance()->changeZOrderMiniGame(this);
    using Kind = SlotPopupRules::Kind;
    // A new list is made on each press, in contrast to the help popup, which is made once and
    // shown again.
    if (SlotListPopup* list = SlotListPopup::create(getGMSceneTarget(), mTheme.game,
                                                    history ? Kind::FloatingHistory : Kind::FloatingHonours))
        addChild(list, 555);
}

void GMMiniSlot::onHistoryButton() { openList(true); }

void GMMiniSlot::onHonoursButton() { openList(false); }

// Finds the first list among the children, as no member points to it; null when none is open.
SlotListPopup* GMMiniSlot::getListPopup() const
{
    for (eng::Node* child : getChildren())
        if (auto* list = dynamic_cast<SlotListPopup*>(child)) return list;
    return nullptr;
}

void GMMiniSlot::onHelpButton()
{
    MiniGameManager::getInstance()->changeZOrderMiniGame(this);
    // Made on the first press and kept as a child afterwards. If creation fails the pointer stays
    // null and the next press tries again.
    if (!mHelpPopup && (mHelpPopup = SlotHuongDanPopup::create(getGMSceneTarget(), mTheme.game))) addChild(mHelpPopup, 555);
    if (mHelpPopup) mHelpPopup->setVisible(true);
}
