/*
 * Builds the slot scene for one theme and turns button presses into calls on the reel set, the
 * popups or the message sender. createForGame() stores the game id after init(), so everything
 * that depends on the theme is built on the first onEnter(). There the layout and line popup come
 * first, then the effects, and then the reel set, which also subscribes to the room and starts the
 * jackpot poll. Toggle buttons keep their state in node tags. Pieces that could not be created
 * stay null, and the control handlers test for that before using them.
 */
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

// What differs between themes in pictures. The symbols entry is a printf pattern with a single %d,
// filled with 0 to symbolCount - 1, so a new row must keep that form.
struct Theme
{
    int game;
    const char* background;
    const char* symbols;
    int symbolCount;
};

// The table is static, so the returned pointer stays valid for the whole run. An id outside the
// table gives null, which createForGame() uses to refuse it.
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

// Decides two things in the layout: whether the x2 button exists, and whether the line count
// starts at 25 or 20.
bool hasDoubleUp(int game) { return game >= 63 && game <= 65; }

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

// Gives the label to its parent and returns it only for further styling. The result may be null,
// so callers test it before setting a tag or colour.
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
    // With the anchor at 0.3 of the height instead of 0.5, the text sits a fifth of its height
    // higher than if it were centred on the point.
    label->setAnchorPoint(eng::Vec2(0.5f, 0.3f));
    label->setPosition(at);
    label->setScale(scale);
    parent->addChild(label);
    return label;
}

// The trial and line buttons show their own press.
void ownPress(GMButtonFrame* button, std::function<void()> action)
{
    button->addTouchEventListener([button, action](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        using Type = eng::ui::Widget::TouchEventType;
        // Every event other than BEGAN restores the scale, so a cancelled touch does not leave the
        // button enlarged. The action runs on ENDED alone.
        button->setScale(type == Type::BEGAN ? 1.05f : 1.0f);
        if (type == Type::ENDED) action();
    });
}

}  // namespace

// ---- creation ----

GMSlot* GMSlot::createForGame(int game)
{
    // Checked before anything is allocated, so an unknown id costs nothing.
    if (!themeOf(game)) return nullptr;
    auto* slot = new GMSlot();
    if (!eng::autoreleaseIfInitialized(slot, slot->init())) return nullptr;
    // The id is not yet known while init() runs, so theme-dependent work must not move there.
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
    // Real and trial spins share one reply handler below, and so do the subscribe and change-room
    // replies. A change to either handler affects both commands.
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

eng::Node* GMSlot::themePicture(const char* name, eng::Node* parent, const eng::Vec2& at)
{
    GMImageViewFrame* view = GMImageViewFrame::create(kKeyLanQuePhuong, name);
    if (!view) return nullptr;
    view->setPosition(at);
    parent->addChild(view);
    return view;
}

void GMSlot::onEnter()
{
    GMBaseScene::onEnter();
    if (mLayer) return;  // built once; a scene entered again keeps its machine
    // Room and bet are set before anything is built, because the subscription sent in initRoller()
    // and the showRoom() call below read the room index.
    setRoomIndex(1);
    setGameBet(SlotSceneRules::betOfRoom(1));

    mLayer = eng::Layer::create();
    addChild(mLayer, 10);
    if (const Theme* theme = themeOf(getGameIndex())) {
        if (eng::ui::ImageView* background = eng::ui::ImageView::create(theme->background)) {
            background->setPosition(eng::Vec2(667, 375));
            // Added to the scene at the default order, so it lies behind mLayer, which is at 10.
            addChild(background);
        }
    }
    buildLayout();

    mLinePopup = SlotChonDongPopup::create();
    if (mLinePopup) {
        mLayer->addChild(mLinePopup, 555);
        // The popup is made before the reel set and the callback can run at any later time, so it
        // looks up mRolller when called instead of capturing it. Each new choice updates the reel
        // set, the count on the line button and the total bet together.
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
    // Must follow the creation of mLinePopup, which receives its lines in there. It also sends the
    // subscription, so the labels and effects are already in place by then.
    initRoller();
    showRoom(getRoomIndex());
    initSpine();
}

// Makes a button from the theme sheet, named after its frame. A null action leaves it without a
// click listener, as the trial and line buttons need because ownPress() gives them a touch
// listener instead.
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
    mHeader = themePicture("tamgioi_bgheader.png", mLayer, eng::Vec2(667, 694));
    mBottom = themePicture("tamgioi_bgbottom.png", mLayer, eng::Vec2(667, 84.76f));
    // The remaining controls hang on these three pictures. If one is missing, the button and label
    // members stay null.
    if (!mHeader || !mBottom || !mBackground) return;
    GMCommon::autoScaleNode(mHeader);
    GMCommon::autoScaleNode(mBottom);

    if (eng::Node* tray = themePicture("tamgioi_khaylinedong.png", mBottom, eng::Vec2(162.92f, 55.3f))) {
        mTrialButton = button("tamgioi_choi_thu_btn.png", tray, eng::Vec2(71.91f, 39.84f), nullptr);
        if (mTrialButton) {
            ownPress(mTrialButton, [this] { onTrialToggle(); });
            mTrialLabel = ttf(text("vostral_slot_choithu1"), 24, mTrialButton, eng::Vec2(72.41f, 33.36f));
            // The tag holds what the next press does: 1 turns trial mode on, 0 turns it off. It
            // matches mTrial starting as false.
            if (mTrialLabel) mTrialLabel->setTag(1);
        }
        mLineButton = button("tamgioi_chondong_btn.png", tray, eng::Vec2(225.9f, 39.84f), nullptr);
        if (mLineButton) {
            ownPress(mLineButton, [this] { onLineButton(); });
            ttf(text("slot_txt_line"), 24, mLineButton, eng::Vec2(99.35f, 33.36f));
            // Only a starting value; the line popup's callback replaces it with the size of the
            // chosen set.
            mLineCountLabel = ttf(hasDoubleUp(getGameIndex()) ? "25" : "20", 28, mLineButton, eng::Vec2(40, 33.36f));
            if (mLineCountLabel) mLineCountLabel->setTextColor(eng::Color4B(40, 255, 178, 255));
        }
    }
    themePicture("tamgioi_hukvang.png", mHeader, eng::Vec2(519.55f, 50.95f));
    mJackpotLabel = money(mHeader, eng::Vec2(689.95f, 53.97f), 0.75f);
    if (mJackpotLabel) mJackpotLabel->setName("0");
    if (eng::Node* total = themePicture("tamgioi_sp_dat.png", mBottom, eng::Vec2(423.34f, 56.28f)))
        mTotalBetLabel = money(total, eng::Vec2(98.53f, 42.51f), 0.6f);
    if (eng::Node* win = themePicture("tamgioi_spthang.png", mBottom, eng::Vec2(658.24f, 56.28f))) {
        mWinLabel = money(win, eng::Vec2(133.58f, 42.51f), 0.6f);
        if (hasDoubleUp(getGameIndex())) {
            mX2Button = button("tamgioi_x2btn.png", win, eng::Vec2(225.35f, 85.55f), &GMSlot::onX2Button);
            // There is nothing to double before a win, so the button starts disabled.
            if (mX2Button) mX2Button->setEnabled(false);
        }
    }
    mMoneyLabel = ttf("0", 28, mHeader, eng::Vec2(978.07f, 63.61f));
    if (mMoneyLabel) mMoneyLabel->setTextColor(eng::Color4B(kYellow));
    showMoney();
    mSpinButton = button("tamgioi_quay_btn.png", mBottom, eng::Vec2(1230.35f, 76.26f), &GMSlot::onSpinButton);
    mAutoSpinButton = button("tamgioi_tu_quay_btn1.png", mBottom, eng::Vec2(890.18f, 70.3f), &GMSlot::onAutoSpinToggle);
    // Tag 0 means off and 1 means on, here and on the fast button; the toggles read it to find the
    // next state.
    if (mAutoSpinButton) mAutoSpinButton->setTag(0);
    mFastButton = button("tamgioi_quay_x2.png", mBottom, eng::Vec2(1045.82f, 70.98f), &GMSlot::onFastToggle);
    if (mFastButton) mFastButton->setTag(0);

    // The two arrays are matched by position, and the loop count below must equal their length.
    // Buttons go down in steps of 80, so their heights are 581.9, 501.9, 421.9 and 341.9.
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
    // The frame is called "plus", yet this is the left-hand button and it runs onRoomDown().
    mRoomDown = button("tamgioi_btnplus.png", mHeader, eng::Vec2(279.29f, 63.61f), &GMSlot::onRoomDown);
}

std::vector<std::string> GMSlot::symbolNames() const
{
    std::vector<std::string> names;
    const Theme* theme = themeOf(getGameIndex());
    // Without a theme the loop does not start and the list is empty. Game 62 gives
    // "tamgioi_symbol#_2_0.png" to "tamgioi_symbol#_2_6.png". The "#" stays in the names here;
    // GMRolllerItem drops it when it loads the frame.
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
    // Lets the fixed size set below hold instead of the texture's own size, so that the frame
    // matches the 1059 by 509 given to the reel set.
    reelFrame->ignoreContentAdaptWithSize(false);
    reelFrame->setAnchorPoint(eng::Vec2::ZERO);
    reelFrame->setContentSize(eng::Size(1059, 509));
    reelFrame->setPosition(eng::Vec2(104, 141));
    mBackground->addChild(reelFrame, 100);

    mRolller = GMRolller::create();
    if (!mRolller) return;
    // Lets the reel set reach this scene as its delegate before it gets its data.
    mRolller->setGMSlot(this);
    reelFrame->addChild(mRolller, 10);
    const std::vector<std::string> names = symbolNames();
    // The last argument is the length of the same list that addAllItems() receives, so the two
    // cannot disagree.
    mRolller->initWithData(1059, 509, 3, 5, 180, 180, static_cast<int>(names.size()));
    mRolller->addAllItems(kKeyLanQuePhuong, names);
    // The reel set and the popup get the same table, so a line picked in the popup is one the reel
    // set knows.
    const std::vector<SlotLineData> lines = SlotLineTables::linesOf(getGameIndex());
    mRolller->addLines(lines);
    if (mLinePopup) mLinePopup->setLines(lines, lines);

    GMSendData::getInstance()->slot_Subscribe(getGameIndex(), getRoomIndex());
    GMSendData::getInstance()->slot_ChatHistory(getGameIndex());
    // Set before the first poll, since the -1 below asks at once. Game and room are read when the
    // request is sent, so a room change needs no new callback.
    mPot.setAsk([this] { GMSendData::getInstance()->slot_requestJackValues(getGameIndex(), getRoomIndex()); });
    updateHuvang1s(-1);
    schedule([this](float dt) { updateHuvang1s(dt); }, "updateHuvang1s");
}


// ---- controls ----

void GMSlot::onTrialToggle()
{
    if (!allowed(SlotSceneRules::Control::Trial) || !mTrialLabel) return;
    // Tag 1 turns trial on, after which the tag becomes 0 and the label changes to the other text;
    // the next press reverses all three.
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
    // The trial flag is read at the press, so a toggle counts from the next requested spin.
    if (mRolller) mRolller->requestRoll(mTrial);
}

void GMSlot::onAutoSpinToggle()
{
    // allowed() comes first because it also shows the player why the control is refused.
    if (!allowed(SlotSceneRules::Control::AutoSpin) || !mAutoSpinButton || !mRolller) return;
    const bool on = mAutoSpinButton->getTag() == 0;
    mAutoSpinButton->setTag(on ? 1 : 0);
    mAutoSpinButton->loadFrameTextureNormal(kKeyLanQuePhuong, on ? "tamgioi_tu_quay_btn2.png" : "tamgioi_tu_quay_btn1.png");
    mRolller->setIsAutoSpin(on);
    // With the reels at rest no spin is coming to an end, so the first one is requested here.
    // While they roll, only the flag is set, which avoids a second request. The argument false
    // asks for a real spin, not a trial.
    if (on && !mRolller->getIsRolling()) mRolller->requestRoll(false);
}

void GMSlot::onFastToggle()
{
    // Unlike the trial and auto-spin toggles, this one does not go through allowed(), so the speed
    // can be switched during a spin.
    if (!mFastButton || !mRolller) return;
    const bool fast = mFastButton->getTag() == 0;
    mFastButton->setTag(fast ? 1 : 0);
    mFastButton->loadFrameTextureNormal(kKeyLanQuePhuong, fast ? "tamgioi_quay_x2_dis.png" : "tamgioi_quay_x2.png");
    mRolller->setSpeed(fast);
}

void GMSlot::onX2Button()
{
    if (!allowed(SlotSceneRules::Control::DoubleUp) || !mX2Button) return;
    // Disabled before sending, so a quick second press cannot ask to double the same win twice.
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

// The scene keeps no pointer to the ranking and history lists, so this searches the layer's
// children by type and returns the first match. Before the first onEnter() there is no layer and
// the result is null.
SlotListPopup* GMSlot::getListPopup() const
{
    if (!mLayer) return nullptr;
    for (eng::Node* child : mLayer->getChildren())
        if (auto* list = dynamic_cast<SlotListPopup*>(child)) return list;
    return nullptr;
}

void GMSlot::onHelpButton()
{
    // Made on the first press and kept. If creation fails the pointer stays null, so the next
    // press tries again.
    if (!mHelpPopup && (mHelpPopup = SlotHuongDanPopup::create(this, getGameIndex()))) mLayer->addChild(mHelpPopup, 555);
    if (mHelpPopup) mHelpPopup->setVisible(true);
}

void GMSlot::onChatButton()
{
    if (mChatPopup) mChatPopup->setVisible(true);
}

void GMSlot::onGMEventChat(const GMJsonMessage& message)
{
    // Chat messages are dropped when the popup could not be created.
    if (mChatPopup) mChatPopup->onGMEventChat(message);
}

void GMSlot::onGMEventLichSuChat(const GMJsonMessage& message)
{
    if (mChatPopup) mChatPopup->onGMEventLichSuChat(message);
}

void GMSlot::onGameSetting()
{
    if (GMDialogSettingLieng* settings = GMDialogSettingLieng::create(this, true)) {
        // Added to the scene itself and not to mLayer, so its order is compared with that of the
        // whole layer.
        addChild(settings, kZoderShadowExtend + 1);
        settings->show();
    }
}

void GMSlot::onBackButtonKey()
{
    // Sent before the scene is replaced, while the game id and room index it needs are still at
    // hand.
    GMSendData::getInstance()->slot_UnSubscribe(getGameIndex(), getRoomIndex());
    GMCommon::replaceScene(this, GMRegistry::getInstance()->createScreen(GMRegistry::Screen::GameSelection));
}

