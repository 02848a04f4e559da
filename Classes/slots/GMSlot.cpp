#include "Classes/slots/GMSlot.h"

#include "Classes/core/GMActionTextMoney.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/slots/GMRolller.h"
#include "Classes/slots/SlotChatPopup.h"
#include "Classes/slots/SlotChonDongPopup.h"
#include "Classes/slots/SlotHuongDanPopup.h"
#include "Classes/slots/SlotLichsudanhPopup.h"
#include "Classes/slots/SlotXepHangPopup.h"
#include "Classes/slots/SlotLineTables.h"
#include "Classes/slots/SlotMiniGame61.h"
#include "Classes/slots/SlotMiniGame63.h"
#include "Classes/slots/SlotX2Game63.h"
#include "Classes/slots/SlotReelRules.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogSettingLieng.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Hide.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/Layout.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "engine/text/LabelBMFont.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr char kMoneyFont[] = "fonts/slot_money-export.fnt";
const eng::Color3B kYellow(255, 255, 0);

struct Theme
{
    int game;
    const char* background;
    const char* symbols;
    int symbolCount;
};

const Theme* themeOf(int game)
{
    static const Theme kThemes[] = {
        {61, "loading/selectgame_bg.png", "tamgioi_symbol#_1_%d.png", 7},
        {62, "bgslot/tamgioi_bg_sparta.png", "tamgioi_symbol#_2_%d.png", 7},
        {63, "bgslot/tamgioi_bg_tiengioi.png", "tamgioi_symbol#_3_%d.png", 11},
        {64, "bgslot/tamgioi_bg_tiengioi.png", "aladin_item#_%d.png", 11},
        {65, "loading/selectgame_bg.png", "chuadao_item#_%d.png", 11},
    };
    for (const Theme& theme : kThemes)
        if (theme.game == game) return &theme;
    return nullptr;
}

bool hasDoubleUp(int game) { return game >= 63 && game <= 65; }

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

eng::Label* ttf(const std::string& shown, float size, eng::Node* parent, const eng::Vec2& at)
{
    eng::Label* label = eng::Label::createWithTTF(shown, kFontSystem3Bold, size);
    if (!label) return nullptr;
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

eng::LabelBMFont* money(eng::Node* parent, const eng::Vec2& at, float scale)
{
    eng::LabelBMFont* label = eng::LabelBMFont::create("0", kMoneyFont);
    if (!label) return nullptr;
    label->setAnchorPoint(eng::Vec2(0.5f, 0.3f));
    label->setPosition(at);
    label->setScale(scale);
    parent->addChild(label);
    return label;
}

// A picture of the theme's sheet placed in its parent.
eng::Node* frame(const char* name, eng::Node* parent, const eng::Vec2& at)
{
    GMImageViewFrame* view = GMImageViewFrame::create(kKeyLanQuePhuong, name);
    if (!view) return nullptr;
    view->setPosition(at);
    parent->addChild(view);
    return view;
}

// The trial and line buttons show their own press.
void ownPress(GMButtonFrame* button, std::function<void()> action)
{
    button->addTouchEventListener([button, action](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        using Type = eng::ui::Widget::TouchEventType;
        button->setScale(type == Type::BEGAN ? 1.05f : 1.0f);
        if (type == Type::ENDED) action();
    });
}

}  // namespace

// ---- creation ----

GMSlot* GMSlot::createForGame(int game)
{
    if (!themeOf(game)) return nullptr;
    auto* slot = new GMSlot();
    if (!eng::autoreleaseIfInitialized(slot, slot->init())) return nullptr;
    slot->setGameIndex(game);
    slot->setGameAsset(1);
    return slot;
}

GMSlot* GMSlot::createLanQuePhuong() { return createForGame(61); }
GMSlot* GMSlot::createSparta() { return createForGame(62); }
GMSlot* GMSlot::createTienGioi() { return createForGame(63); }
GMSlot* GMSlot::createAladin() { return createForGame(64); }
GMSlot* GMSlot::createChuaDao() { return createForGame(65); }

void GMSlot::registerInRegistry()
{
    GMRegistry* registry = GMRegistry::getInstance();
    registry->setZoneSceneFactory(61, [] { return static_cast<GMBaseScene*>(createLanQuePhuong()); });
    registry->setZoneSceneFactory(62, [] { return static_cast<GMBaseScene*>(createSparta()); });
    registry->setZoneSceneFactory(63, [] { return static_cast<GMBaseScene*>(createTienGioi()); });
    registry->setZoneSceneFactory(64, [] { return static_cast<GMBaseScene*>(createAladin()); });
    registry->setZoneSceneFactory(65, [] { return static_cast<GMBaseScene*>(createChuaDao()); });
}

bool GMSlot::init()
{
    if (!GMBaseScene::init()) return false;
    setEnableMiniGame(true);
    return true;
}

void GMSlot::registerGMEvent()
{
    GMBaseScene::registerGMEvent();
    addGMEvent(EVENT_UPDATE_MY_MONEY, [this](GMJsonMessage m) { onGMEventUpdateMoney(m); });
    addGMEvent(CMD_SLOT_SPIN, [this](GMJsonMessage m) { onGMEventQuay(m); });
    addGMEvent(CMD_SLOT_TRIAL_SPIN, [this](GMJsonMessage m) { onGMEventQuay(m); });
    addGMEvent(CMD_SLOT_JACKPOTS, [this](GMJsonMessage m) { onGMEventUpdateHu(m); });
    addGMEvent(CMD_SLOT_DOUBLE_UP, [this](GMJsonMessage m) { onGMEventX2Win(m); });
    addGMEvent(CMD_SLOT_SUBSCRIBE, [this](GMJsonMessage m) { onGMEventRoomSubscribe(m); });
    addGMEvent(CMD_SLOT_CHANGE_ROOM, [this](GMJsonMessage m) { onGMEventRoomSubscribe(m); });
    addGMEvent(CMD_SLOT_CHAT, [this](GMJsonMessage m) { onGMEventChat(m); });
    addGMEvent(CMD_SLOT_CHAT_HISTORY, [this](GMJsonMessage m) { onGMEventLichSuChat(m); });
}

// ---- building ----

void GMSlot::onEnter()
{
    GMBaseScene::onEnter();
    if (mLayer) return;  // built once; a scene entered again keeps its machine
    setRoomIndex(1);
    setGameBet(SlotSceneRules::betOfRoom(1));

    mLayer = eng::Layer::create();
    addChild(mLayer, 10);
    if (const Theme* theme = themeOf(getGameIndex())) {
        if (eng::ui::ImageView* background = eng::ui::ImageView::create(theme->background)) {
            background->setPosition(eng::Vec2(667, 375));
            addChild(background);
        }
    }
    buildLayout();

    mLinePopup = SlotChonDongPopup::create();
    if (mLinePopup) {
        mLayer->addChild(mLinePopup, 555);
        mLinePopup->setCallbackSelected([this](const std::vector<SlotLineData>& lines) {
            if (mRolller) mRolller->setLineSelected(lines);
            if (mLineCountLabel) mLineCountLabel->setString(std::to_string(lines.size()));
            showTotalBet();
        });
    }
    if ((mChatPopup = SlotChatPopup::create(getGameIndex()))) mLayer->addChild(mChatPopup, 555);
    mFreeSpins = SlotSceneRules::initialFreeSpins();
    initEffects();

    addSignalPing(eng::Vec2::ZERO);
    addMiniGame(eng::Vec2(53, 175));
    initRoller();
    showRoom(getRoomIndex());
    initSpine();
}

GMButtonFrame* GMSlot::button(const char* frameName, eng::Node* parent, const eng::Vec2& at, void (GMSlot::*action)())
{
    GMButtonFrame* made = GMButtonFrame::create(kKeyLanQuePhuong, frameName);
    if (!made) return nullptr;
    made->setPressedActionEnabled(true);
    made->setZoomScale(0.05f);
    made->setPosition(at);
    made->setName(frameName);
    if (action) made->addClickEventListener([this, action](eng::Ref*) { (this->*action)(); });
    parent->addChild(made);
    return made;
}

void GMSlot::buildLayout()
{
    mBackground = GMImageViewFrame::create();
    if (mBackground) {
        mBackground->loadTexture("bgslot/tamgioi_bg2.png");
        mBackground->setPosition(eng::Vec2(679.87f, 370.02f));
        GMCommon::autoScaleNode(mBackground);
        mLayer->addChild(mBackground);
    }
    mHeader = frame("tamgioi_bgheader.png", mLayer, eng::Vec2(667, 694));
    mBottom = frame("tamgioi_bgbottom.png", mLayer, eng::Vec2(667, 84.76f));
    if (!mHeader || !mBottom || !mBackground) return;
    GMCommon::autoScaleNode(mHeader);
    GMCommon::autoScaleNode(mBottom);

    if (eng::Node* tray = frame("tamgioi_khaylinedong.png", mBottom, eng::Vec2(162.92f, 55.3f))) {
        mTrialButton = button("tamgioi_choi_thu_btn.png", tray, eng::Vec2(71.91f, 39.84f), nullptr);
        if (mTrialButton) {
            ownPress(mTrialButton, [this] { onTrialToggle(); });
            mTrialLabel = ttf(text("vostral_slot_choithu1"), 24, mTrialButton, eng::Vec2(72.41f, 33.36f));
            if (mTrialLabel) mTrialLabel->setTag(1);
        }
        mLineButton = button("tamgioi_chondong_btn.png", tray, eng::Vec2(225.9f, 39.84f), nullptr);
        if (mLineButton) {
            ownPress(mLineButton, [this] { onLineButton(); });
            ttf(text("slot_txt_line"), 24, mLineButton, eng::Vec2(99.35f, 33.36f));
            mLineCountLabel = ttf(hasDoubleUp(getGameIndex()) ? "25" : "20", 28, mLineButton, eng::Vec2(40, 33.36f));
            if (mLineCountLabel) mLineCountLabel->setTextColor(eng::Color4B(40, 255, 178, 255));
        }
    }
    frame("tamgioi_hukvang.png", mHeader, eng::Vec2(519.55f, 50.95f));
    mJackpotLabel = money(mHeader, eng::Vec2(689.95f, 53.97f), 0.75f);
    if (mJackpotLabel) mJackpotLabel->setName("0");
    if (eng::Node* total = frame("tamgioi_sp_dat.png", mBottom, eng::Vec2(423.34f, 56.28f)))
        mTotalBetLabel = money(total, eng::Vec2(98.53f, 42.51f), 0.6f);
    if (eng::Node* win = frame("tamgioi_spthang.png", mBottom, eng::Vec2(658.24f, 56.28f))) {
        mWinLabel = money(win, eng::Vec2(133.58f, 42.51f), 0.6f);
        if (hasDoubleUp(getGameIndex())) {
            mX2Button = button("tamgioi_x2btn.png", win, eng::Vec2(225.35f, 85.55f), &GMSlot::onX2Button);
            if (mX2Button) mX2Button->setEnabled(false);
        }
    }
    mMoneyLabel = ttf("0", 28, mHeader, eng::Vec2(978.07f, 63.61f));
    if (mMoneyLabel) mMoneyLabel->setTextColor(eng::Color4B(kYellow));
    showMoney();
    mSpinButton = button("tamgioi_quay_btn.png", mBottom, eng::Vec2(1230.35f, 76.26f), &GMSlot::onSpinButton);
    mAutoSpinButton = button("tamgioi_tu_quay_btn1.png", mBottom, eng::Vec2(890.18f, 70.3f), &GMSlot::onAutoSpinToggle);
    if (mAutoSpinButton) mAutoSpinButton->setTag(0);
    mFastButton = button("tamgioi_quay_x2.png", mBottom, eng::Vec2(1045.82f, 70.98f), &GMSlot::onFastToggle);
    if (mFastButton) mFastButton->setTag(0);

    const char* side[] = {"tamgioi_btn_vinhdanh.png", "tamgioi_btn_lichsu.png", "tamgioi_btn_help.png",
                          "tamgioi_btn_chat.png"};
    void (GMSlot::*sideActions[])() = {&GMSlot::onRankingButton, &GMSlot::onHistoryButton, &GMSlot::onHelpButton,
                                       &GMSlot::onChatButton};
    for (int i = 0; i < 4; ++i)
        button(side[i], mBackground, eng::Vec2(1245.38f, 581.9f - 80.0f * static_cast<float>(i)), sideActions[i]);

    mBackButton = button("tamgioi_btn_back.png", mHeader, eng::Vec2(56.48f, 63.82f), &GMSlot::onBackButtonKey);
    mMenuButton = button("tamgioi_btn_menu.png", mHeader, eng::Vec2(1274.61f, 63.82f), &GMSlot::onGameSetting);
    mBetLabel = ttf("100", 28, mHeader, eng::Vec2(366.63f, 63.61f));
    if (mBetLabel) mBetLabel->setTextColor(eng::Color4B(kYellow));
    mRoomUp = button("tamgioi_btnadd.png", mHeader, eng::Vec2(453.11f, 63.61f), &GMSlot::onRoomUp);
    mRoomDown = button("tamgioi_btnplus.png", mHeader, eng::Vec2(279.29f, 63.61f), &GMSlot::onRoomDown);
}

std::vector<std::string> GMSlot::symbolNames() const
{
    std::vector<std::string> names;
    const Theme* theme = themeOf(getGameIndex());
    for (int i = 0; theme && i < theme->symbolCount; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, theme->symbols, i);
        names.push_back(name);
    }
    return names;
}

void GMSlot::initRoller()
{
    if (!mBackground) return;
    GMImageViewFrame* reelFrame = GMImageViewFrame::createTransparent();
    if (!reelFrame) return;
    reelFrame->loadTexture("bgslot/tamgioi_bg_slots.png");
    reelFrame->ignoreContentAdaptWithSize(false);
    reelFrame->setAnchorPoint(eng::Vec2::ZERO);
    reelFrame->setContentSize(eng::Size(1059, 509));
    reelFrame->setPosition(eng::Vec2(104, 141));
    mBackground->addChild(reelFrame, 100);

    mRolller = GMRolller::create();
    if (!mRolller) return;
    mRolller->setGMSlot(this);
    reelFrame->addChild(mRolller, 10);
    const std::vector<std::string> names = symbolNames();
    mRolller->initWithData(1059, 509, 3, 5, 180, 180, static_cast<int>(names.size()));
    mRolller->addAllItems(kKeyLanQuePhuong, names);
    const std::vector<SlotLineData> lines = SlotLineTables::linesOf(getGameIndex());
    mRolller->addLines(lines);
    if (mLinePopup) mLinePopup->setLines(lines, lines);

    GMSendData::getInstance()->slot_Subscribe(getGameIndex(), getRoomIndex());
    GMSendData::getInstance()->slot_ChatHistory(getGameIndex());
    mPollClock = 0;
    updateHuvang1s(-1);
    schedule([this](float dt) { updateHuvang1s(dt); }, "updateHuvang1s");
}

// ---- rooms, bets and money ----

void GMSlot::showRoom(int room)
{
    if (mBetLabel) mBetLabel->setString(SlotSceneRules::betLabel(room));
    showTotalBet();
}

void GMSlot::showTotalBet()
{
    if (!mTotalBetLabel || !mRolller) return;
    mTotalBetLabel->setString(GMCommon::addDot(getGameBet() * static_cast<double>(mRolller->getLineSelected().size())));
}

void GMSlot::showMoney()
{
    if (mMoneyLabel) mMoneyLabel->setString(GMCommon::addDot(GMCommon::getInstance()->mMe.mMoney1));
}

SlotSceneRules::State GMSlot::controlState() const
{
    SlotSceneRules::State state;
    state.autoSpin = mRolller && mRolller->getIsAutoSpin();
    state.trial = mTrial;
    state.room = getRoomIndex();
    state.spinUnderWay = mRolller && (mRolller->getIsSendedBet() || mRolller->getIsRolling());
    state.roomChangeUnderWay = isRoomChangeInFlight();
    return state;
}

bool GMSlot::allowed(SlotSceneRules::Control control)
{
    const SlotSceneRules::Refusal refusal = SlotSceneRules::check(control, controlState());
    if (refusal.refused && refusal.toastKey) showGMToast(text(refusal.toastKey));
    return !refusal.refused;
}

void GMSlot::changeRoom(int room)
{
    const int old = getRoomIndex();
    mRoomBefore = old;
    setRoomIndex(room);
    setGameBet(SlotSceneRules::betOfRoom(room));
    showRoom(room);
    if (mJackpotLabel) mJackpotLabel->setName("0");
    updateHuvang1s(-1);
    GMSendData::getInstance()->slot_ChangeRoom(getGameIndex(), old, room);
}

void GMSlot::onRoomUp()
{
    if (allowed(SlotSceneRules::Control::RoomUp)) changeRoom(getRoomIndex() + 1);
}

void GMSlot::onRoomDown()
{
    if (allowed(SlotSceneRules::Control::RoomDown)) changeRoom(getRoomIndex() - 1);
}

int GMSlot::getFreeSpin() const { return SlotSceneRules::freeSpinOf(mFreeSpins, getGameBet()); }

void GMSlot::updateFreeSpinByBet(double bet, int count) { SlotSceneRules::setFreeSpin(mFreeSpins, bet, count); }

void GMSlot::forceSetLines(const std::vector<int>& ids)
{
    if (!mRolller || !mLinePopup) return;
    const std::vector<SlotLineData> all = mRolller->getLineAlls();
    std::vector<SlotLineData> chosen;
    for (int id : ids)
        for (const SlotLineData& line : all)
            if (line.id == id) {
                chosen.push_back(line);
                break;
            }
    mLinePopup->setLinesSelected(chosen);
}

// ---- controls ----

void GMSlot::onTrialToggle()
{
    if (!allowed(SlotSceneRules::Control::Trial) || !mTrialLabel) return;
    mTrial = mTrialLabel->getTag() == 1;
    mTrialLabel->setTag(mTrial ? 0 : 1);
    mTrialLabel->setString(text(mTrial ? "vostral_slot_choithu0" : "vostral_slot_choithu1"));
}

void GMSlot::onLineButton()
{
    if (allowed(SlotSceneRules::Control::Lines) && mLinePopup) mLinePopup->setVisible(true);
}

void GMSlot::onSpinButton()
{
    if (mRolller) mRolller->requestRoll(mTrial);
}

void GMSlot::onAutoSpinToggle()
{
    if (!allowed(SlotSceneRules::Control::AutoSpin) || !mAutoSpinButton || !mRolller) return;
    const bool on = mAutoSpinButton->getTag() == 0;
    mAutoSpinButton->setTag(on ? 1 : 0);
    mAutoSpinButton->loadFrameTextureNormal(kKeyLanQuePhuong, on ? "tamgioi_tu_quay_btn2.png" : "tamgioi_tu_quay_btn1.png");
    mRolller->setIsAutoSpin(on);
    if (on && !mRolller->getIsRolling()) mRolller->requestRoll(false);
}

void GMSlot::onFastToggle()
{
    if (!mFastButton || !mRolller) return;
    const bool fast = mFastButton->getTag() == 0;
    mFastButton->setTag(fast ? 1 : 0);
    mFastButton->loadFrameTextureNormal(kKeyLanQuePhuong, fast ? "tamgioi_quay_x2_dis.png" : "tamgioi_quay_x2.png");
    mRolller->setSpeed(fast);
}

void GMSlot::onX2Button()
{
    if (!allowed(SlotSceneRules::Control::DoubleUp) || !mX2Button) return;
    mX2Button->setEnabled(false);
    GMSendData::getInstance()->slot_X2Win(getGameIndex(), getRoomIndex());
}

void GMSlot::onRankingButton()
{
    if (SlotListPopup* ranking = SlotXepHangPopup::create(this, getGameIndex())) mLayer->addChild(ranking, 555);
}

void GMSlot::onHistoryButton()
{
    if (SlotListPopup* history = SlotLichsudanhPopup::create(this, getGameIndex())) mLayer->addChild(history, 555);
}

SlotListPopup* GMSlot::getListPopup() const
{
    if (!mLayer) return nullptr;
    for (eng::Node* child : mLayer->getChildren())
        if (auto* list = dynamic_cast<SlotListPopup*>(child)) return list;
    return nullptr;
}

void GMSlot::onHelpButton()
{
    if (!mHelpPopup && (mHelpPopup = SlotHuongDanPopup::create(this, getGameIndex()))) mLayer->addChild(mHelpPopup, 555);
    if (mHelpPopup) mHelpPopup->setVisible(true);
}

void GMSlot::onChatButton()
{
    if (mChatPopup) mChatPopup->setVisible(true);
}

void GMSlot::onGMEventChat(const GMJsonMessage& message)
{
    if (mChatPopup) mChatPopup->onGMEventChat(message);
}

void GMSlot::onGMEventLichSuChat(const GMJsonMessage& message)
{
    if (mChatPopup) mChatPopup->onGMEventLichSuChat(message);
}

void GMSlot::onGameSetting()
{
    if (GMDialogSettingLieng* settings = GMDialogSettingLieng::create(this, true)) {
        addChild(settings, kZoderShadowExtend + 1);
        settings->show();
    }
}

void GMSlot::onBackButtonKey()
{
    GMSendData::getInstance()->slot_UnSubscribe(getGameIndex(), getRoomIndex());
    GMCommon::replaceScene(this, GMRegistry::getInstance()->createScreen(GMRegistry::Screen::GameSelection));
}

// ---- the reel set's delegate ----

float GMSlot::showResult()
{
    if (mFreeSpinsWon > 0) showFreeSpinEffect(mFreeSpinsWon);
    showFreeSpinNumber(getFreeSpin());
    const double win = mResult.won;
    switch (mResult.winClass) {
    case 3: showNoHuEffect(win); break;
    case 2: showSieuLonEffect(win); break;
    case 1: showThangLonEffect(win); break;
    default:
        if (win > 0) showWinMoneyEffect(win);
        break;
    }
    float hold = mResult.hold();
    if (mBonus.game != SlotBonusRules::Game::None) {
        hold = 2.5f;
        switch (getGameIndex()) {
        case 61:
        case 62: showBonusEffect61(); break;
        case 63: showBonusEffect63(); break;
        default: showBonusEffect64(); break;
        }
    } else {
        finishResult(win);
    }
    return hold;
}

void GMSlot::finishResult(double shownWin)
{
    if (mWinLabel) mWinLabel->setString(GMCommon::addDot(shownWin));
    if (mX2Button) mX2Button->setEnabled(mX2Button->getTag() > 0);
    if (shownWin > 0 && getGameBet() > 0) GMSendData::getInstance()->requestCurrentMoney();
}

void GMSlot::onBonusFinish()
{
    mBonusPlaying = false;
    if (mX2Button) mX2Button->setEnabled(mX2Button->getTag() > 0);
    if (mWinLabel) mWinLabel->setString(GMCommon::addDot(mResult.won + mBonusWin));
    if (getGameBet() > 0) GMSendData::getInstance()->requestCurrentMoney();
    if (mRolller && mRolller->getIsAutoSpin()) mRolller->requestRoll(false);
}

void GMSlot::onX2Finish(double amount)
{
    // The balance is asked for however the double-up ended: the stake left it on the server.
    GMSendData::getInstance()->requestCurrentMoney();
    if (mWinLabel) mWinLabel->setString(GMCommon::addDot(amount));
    if (mRolller && mRolller->getIsAutoSpin()) mRolller->requestRoll(false);
}

void GMSlot::runBonusEffect(std::function<void()> open)
{
    if (!mBonusEffect) {
        open();
        return;
    }
    mBonusEffect->stopAllActions();
    mBonusEffect->setVisible(true);
    mBonusEffect->setScale(0);
    eng::Node* picture = mBonusEffect;
    mBonusEffect->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.0f), eng::ScaleTo::create(1.1f, 0.95f),
                                                  eng::ScaleTo::create(1.1f, 1.0f), eng::CallFunc::create([picture, open] {
                                                      picture->setVisible(false);
                                                      open();
                                                  })));
}

void GMSlot::showBonusEffect61()
{
    const std::string data = mBonus.data;
    const double total = mBonusWin;
    runBonusEffect([this, data, total] {
        if (mMini61) mMini61->showMiniGameWitDatas(data, total);
        else onBonusFinish();
    });
}

void GMSlot::showBonusEffect63()
{
    const std::string data = mBonus.data;
    const double total = mBonusWin;
    runBonusEffect([this, data, total] {
        if (mMini63) mMini63->showMiniGameWitDatas(data, total);
        else onBonusFinish();
    });
}

void GMSlot::showBonusEffect64()
{
    const SlotBonusRules::Choice choice = mBonus;
    const double total = mBonusWin;
    runBonusEffect([this, choice, total] {
        switch (choice.game) {
        case SlotBonusRules::Game::Board12:
            if (mMini63) return mMini63->showMiniGameWitDatas(choice.data, total);
            break;
        case SlotBonusRules::Game::Ladder:
            if (mMini64) return mMini64->showMiniGameWitDatas(choice.data, total);
            break;
        case SlotBonusRules::Game::Board24:
            if (mMini61) return mMini61->showMiniGameWitDatas(choice.data, total);
            break;
        case SlotBonusRules::Game::None: break;
        }
        onBonusFinish();
    });
}

void GMSlot::initBonusGames()
{
    const int game = getGameIndex();
    auto add = [this](eng::Node* window) {
        if (window) mLayer->addChild(window, 333);
    };
    if (game != 63) {
        mMini61 = SlotMiniGame61::create();
        add(mMini61);
        if (mMini61) mMini61->setCallbackFinish([this] { onBonusFinish(); });
    }
    if (game >= 63) {
        mMini63 = SlotMiniGame63::create();
        add(mMini63);
        if (mMini63) mMini63->setCallbackFinish([this] { onBonusFinish(); });
        mX2 = SlotX2Game63::create();
        add(mX2);
        if (mX2) {
            mX2->setGameIndex(game);
            mX2->setCallbackFinish([this](double amount) { onX2Finish(amount); });
        }
    }
    if (game >= 64) {
        mMini64 = SlotMiniGame64::create();
        add(mMini64);
        if (mMini64) mMini64->setCallbackFinish([this] { onBonusFinish(); });
    }
}

void GMSlot::updateButtonStateSpin(bool enable, bool)
{
    if (mSpinButton) mSpinButton->setEnabled(enable);
    if (!enable && mX2Button) mX2Button->setEnabled(false);
}

bool GMSlot::hasMiniGame() { return mBonusPlaying; }

// ---- handlers ----

void GMSlot::onGMEventUpdateMoney(const GMJsonMessage&) { showMoney(); }

void GMSlot::onGMEventQuay(const GMJsonMessage& message)
{
    if (!mRolller) return;
    mRolller->setIsSendedBet(false);
    if (!message.getSuccess()) {
        showGMToast(message.readDataReceiver());
        refusedSpin();
        return;
    }
    const bool trial = message.getCMD() == CMD_SLOT_TRIAL_SPIN;
    mResult = SlotSpinResult::parse(message.readDataReceiver(), static_cast<int>(mRolller->getLineAlls().size()));
    mWinClass = mResult.winClass;
    mCharged = mResult.charged;
    mMoneyExchange = mResult.won;
    // A bonus text the theme cannot open counts as no bonus: the result ends as any other.
    mBonus = SlotBonusRules::choose(getGameIndex(), mResult.bonus);
    if (mBonus.game == SlotBonusRules::Game::None) mResult.bonus.clear();
    mBonusText = mResult.bonus;
    mBonusWin = mResult.bonusWin;
    if (mX2Button) mX2Button->setTag(mResult.doubleUp);
    mRolller->setLinesWin(mResult.lines);
    if (!mRolller->setSymbols(mResult.symbols)) {
        // A result the reels cannot show is a refused spin; the server may have charged it.
        refusedSpin();
        GMSendData::getInstance()->requestCurrentMoney();
        return;
    }
    mBonusPlaying = mBonus.game != SlotBonusRules::Game::None;
    if (!trial) updateJackValues(mResult.jackpot, true);
    GMCommon* common = GMCommon::getInstance();
    const SlotSpinResult::Booking booking = mResult.book(trial, getFreeSpin(), common->mMe.mMoney1);
    if (booking.balanceChanged) common->notificationUpdateMoney(booking.balance, common->mMe.mMoney2);
    mFreeSpinsWon = booking.freeSpinsWon;
    showFreeSpinNumber(booking.freeSpinsShown);
    updateFreeSpinByBet(getGameBet(), booking.freeSpinsStored);
}

void GMSlot::refusedSpin()
{
    updateButtonStateSpin(true, mRolller->getIsAutoSpin());
    if (mAutoSpinButton) {
        mAutoSpinButton->setTag(0);
        mAutoSpinButton->loadFrameTextureNormal(kKeyLanQuePhuong, "tamgioi_tu_quay_btn1.png");
    }
    mRolller->setIsAutoSpin(false);
}

void GMSlot::onGMEventX2Win(const GMJsonMessage& message)
{
    if (!mX2) return;
    if (!message.getSuccess()) {
        mX2->setVisible(false);
        showGMToast(message.readDataReceiver());
        // The stake may have left the balance on the server.
        GMSendData::getInstance()->requestCurrentMoney();
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    data.readDouble();
    const double amount = data.readDouble();
    const int left = data.readInt();
    mX2->showMiniGameWitDatas(std::isfinite(amount) && std::fabs(amount) < DBL_MAX ? amount : 0, left, getRoomIndex());
}

void GMSlot::onGMEventUpdateHu(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    const double value = GMCommon::strTodouble(message.readDataReceiver());
    if (std::isfinite(value)) updateJackValues(value, true);
}

void GMSlot::updateHuvang1s(float seconds)
{
    if (seconds < 0) {
        // Asked at once; the clock starts again from 0 so the next request follows 2 s later.
        GMSendData::getInstance()->slot_requestJackValues(getGameIndex(), getRoomIndex());
        mPollClock = 0;
        return;
    }
    mPollClock += seconds;
    if (mPollClock >= 2.0f) {
        GMSendData::getInstance()->slot_requestJackValues(getGameIndex(), getRoomIndex());
        mPollClock = 0;
    }
}

void GMSlot::updateJackValues(double value, bool animate)
{
    if (!mJackpotLabel) return;
    const double old = GMCommon::strTodouble(mJackpotLabel->getName());
    if (old == value) return;
    mJackpotLabel->setName(GMCommon::doubleToStr(value));
    mJackpotLabel->stopAllActions();
    if (animate && old > 0)
        mJackpotLabel->runAction(GMActionTextMoney::create(0.5f, old, value, false));
    else
        mJackpotLabel->setString(GMCommon::addDot(value));
}

void GMSlot::onGMEventRoomSubscribe(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        // A refused room change: back to the room the player was in.
        if (message.getCMD() == CMD_SLOT_CHANGE_ROOM && mRoomBefore != getRoomIndex()) {
            setRoomIndex(mRoomBefore);
            setGameBet(SlotSceneRules::betOfRoom(mRoomBefore));
            showRoom(mRoomBefore);
            if (mJackpotLabel) mJackpotLabel->setName("0");
            updateHuvang1s(-1);
            showFreeSpinNumber(getFreeSpin());
            showGMToast(message.readDataReceiver());
        }
        return;
    }
    mRoomBefore = getRoomIndex();
    SlotSceneRules::Subscription reply;
    const int lineCount = mRolller ? static_cast<int>(mRolller->getLineAlls().size()) : 0;
    if (!SlotSceneRules::parseSubscription(message.readDataReceiver(), lineCount, reply)) {
        eng::log("GMSlot::onGMEventRoomSubscribe unreadable reply ignored");
        return;
    }
    GMCommon::getInstance()->mMe.mMoney1 = reply.balance;
    showMoney();
    // The room's free spins are those of its bet: a spin knows from them whether it was free.
    updateFreeSpinByBet(getGameBet(), reply.freeSpins);
    showFreeSpinNumber(reply.freeSpins);
    if (reply.freeSpins > 0 && !reply.lineIds.empty()) forceSetLines(reply.lineIds);
}

// ---- effects ----

void GMSlot::initEffects()
{
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    const char* pictures[] = {"tamgioi_hohu_effect.png", "tamgioi_thanglon_effect.png", "tamgioi_sieulon_effect.png"};
    for (int i = 0; i < 3; ++i) {
        eng::ui::Layout* panel = eng::ui::Layout::create();
        panel->setContentSize(visible);
        panel->setBackGroundColorType(eng::ui::Layout::BackGroundColorType::SOLID);
        panel->setBackGroundColor(eng::Color3B::BLACK);
        panel->setBackGroundColorOpacity(150);
        panel->setVisible(false);
        mLayer->addChild(panel, 666);
        eng::Node* container = eng::Node::create();
        container->setPosition(eng::Vec2(667, 375));
        GMCommon::autoScaleNode(container);
        panel->addChild(container);
        if (eng::Node* light = frame("tamgioi_win_light.png", container, eng::Vec2::ZERO)) {
            light->setAnchorPoint(eng::Vec2(0.52f, 0.48f));
            light->runAction(eng::RepeatForever::create(
                eng::Sequence::create(eng::RotateTo::create(2.0f, 180), eng::RotateTo::create(2.0f, 360))));
        }
        eng::Node* picture = frame(pictures[i], container, eng::Vec2::ZERO);
        if (!picture) continue;
        if (eng::LabelBMFont* amount = eng::LabelBMFont::create("", "fonts/font_vang.fnt")) {
            amount->setName("lbMoney");
            amount->setScale(1.2f);
            amount->setPosition(i == 0 ? eng::Vec2(224.55f, 222.33f) : eng::Vec2(226.55f, 200.33f));
            picture->addChild(amount);
        }
        mClassEffects[i] = picture;
    }
    if (!mBackground) return;
    mSmallWin = eng::LabelBMFont::create("+0", "fonts/font_vang.fnt");
    if (mSmallWin) {
        mSmallWin->setAnchorPoint(eng::Vec2(0.5f, 0.25f));
        mSmallWin->setPosition(eng::Vec2(633, 235.51f));
        mSmallWin->setVisible(false);
        mBackground->addChild(mSmallWin, 333);
    }
    mFreeSpinEffect = frame("tamgioi_freespin_effect.png", mBackground, eng::Vec2(633, 420));
    if (mFreeSpinEffect) {
        mFreeSpinEffect->setLocalZOrder(333);
        mFreeSpinEffect->setVisible(false);
        if (eng::LabelBMFont* count = eng::LabelBMFont::create("", "fonts/font_vang.fnt")) {
            count->setName("lbMoney");
            count->setAnchorPoint(eng::Vec2(0.5f, 0.25f));
            count->setPosition(eng::Vec2(354.09f, 197.31f));
            mFreeSpinEffect->addChild(count);
        }
    }
    mBonusEffect = frame("tamgioi_bonus_effect.png", mBackground, eng::Vec2(633, 420));
    if (mBonusEffect) {
        mBonusEffect->setLocalZOrder(333);
        mBonusEffect->setVisible(false);
    }
    mFreeSpinBadge = frame("tamgioi_bg_freespins.png", mBackground, eng::Vec2(633, 160));
    if (mFreeSpinBadge) {
        mFreeSpinBadge->setLocalZOrder(445);
        mFreeSpinBadge->setVisible(false);
        eng::Label* caption = eng::Label::createWithTTF(text("slot_freespins"), kFontSystem3Medium, 20);
        eng::Label* count = eng::Label::createWithTTF("", kFontSystem3Medium, 20);
        if (caption && count) {
            caption->setAnchorPoint(eng::Vec2(0, 0.5f));
            caption->setPosition(eng::Vec2(220.05f, 19.5f));
            mFreeSpinBadge->addChild(caption);
            count->setName("lbMoney");
            count->setAnchorPoint(eng::Vec2(0, 0.5f));
            count->setPosition(eng::Vec2(220.05f + caption->getContentSize().width, 19.5f));
            mFreeSpinBadge->addChild(count);
        }
    }
    initBonusGames();
}

void GMSlot::runClassEffect(eng::Node* picture, double win, const std::vector<std::pair<float, float>>& steps)
{
    if (!picture || !picture->getParent() || !picture->getParent()->getParent()) return;
    eng::Node* panel = picture->getParent()->getParent();
    picture->stopAllActions();
    if (auto* amount = dynamic_cast<eng::LabelBMFont*>(picture->getChildByName("lbMoney")))
        amount->setString("+" + GMCommon::addDot(win));
    panel->setVisible(true);
    picture->setScale(0);
    std::vector<eng::FiniteTimeAction*> sequence = {eng::ScaleTo::create(0.2f, 1.0f)};
    for (const auto& [seconds, scale] : steps) sequence.push_back(eng::ScaleTo::create(seconds, scale));
    sequence.push_back(eng::CallFunc::create([panel] { panel->setVisible(false); }));
    picture->runAction(eng::Sequence::createFromList(sequence));
}

void GMSlot::showThangLonEffect(double win) { runClassEffect(mClassEffects[1], win, {{0.95f, 0.95f}, {0.95f, 1.0f}, {0.95f, 0.95f}}); }

void GMSlot::showSieuLonEffect(double win) { runClassEffect(mClassEffects[2], win, {{0.95f, 0.95f}, {0.95f, 1.0f}, {0.95f, 0.95f}}); }

void GMSlot::showNoHuEffect(double win)
{
    runClassEffect(mClassEffects[0], win, {{1.2f, 0.95f}, {1.2f, 1.0f}, {1.2f, 0.95f}, {1.2f, 1.0f}});
}

void GMSlot::showWinMoneyEffect(double win)
{
    if (!mSmallWin) return;
    mSmallWin->stopAllActions();
    mSmallWin->setString("+" + GMCommon::addDot(win));
    mSmallWin->setVisible(true);
    mSmallWin->setScale(0);
    mSmallWin->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1f, 1.0f), eng::DelayTime::create(0.9f),
                                               eng::Hide::create()));
}

void GMSlot::showFreeSpinEffect(int count)
{
    if (!mFreeSpinEffect) return;
    mFreeSpinEffect->stopAllActions();
    if (auto* label = dynamic_cast<eng::LabelBMFont*>(mFreeSpinEffect->getChildByName("lbMoney")))
        label->setString("+" + std::to_string(count));
    mFreeSpinEffect->setVisible(true);
    mFreeSpinEffect->setScale(0);
    mFreeSpinEffect->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.0f), eng::ScaleTo::create(1.15f, 0.95f),
                                                     eng::ScaleTo::create(1.15f, 1.0f), eng::Hide::create()));
}

void GMSlot::showFreeSpinNumber(int count)
{
    if (!mFreeSpinBadge) return;
    if (auto* label = dynamic_cast<eng::Label*>(mFreeSpinBadge->getChildByName("lbMoney")))
        label->setString(std::to_string(count));
    mFreeSpinBadge->setVisible(count > 0);
}
