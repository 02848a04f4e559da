/*
 * Drives a prize wheel by request and reply: loadFinish builds the window, registers kHandlers and
 * subscribes, and ResponseInfo then fills the disc, the pot and the package buttons. A spin runs
 * from onSpinButton through ResponseSpin, onResultSpin and showResultSpin; the spin button is
 * disabled at the request and given back when the result has faded or the spin comes to nothing.
 * mSpins keeps the server's count, and showSpins must follow a change to it for the label to
 * agree. The disc carries either the idle motion or a winning turn, and starting one stops the
 * other.
 */
#include "Classes/slots/VongQuayMayMan.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMOwnMoney.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSendDataMiniGame.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/minigames/MiniGameHandlers.h"
#include "Classes/screens/BannerImageView.h"
#include "Classes/slots/PopupHistoryVQMM.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseRate.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <cstdio>

namespace {

// Registration and removal both walk this table, so a command added here is also taken off the
// scene again.
const MiniGameHandler<VongQuayMayMan> kHandlers[] = {
    {CMD_WHEEL_INFO, &VongQuayMayMan::ResponseInfo},
    {CMD_WHEEL_SPIN, &VongQuayMayMan::ResponseSpin},
    {CMD_WHEEL_HISTORY, &VongQuayMayMan::ResponseHistory},
    {CMD_WHEEL_SPIN_COUNT, &VongQuayMayMan::ResponseGetSpin},
    {CMD_WHEEL_POT_UPDATE, &VongQuayMayMan::ResponseUpdatePot},
};

constexpr char kNotEnoughSpins[] = "Không đủ lượt quay, vui lòng mua thêm!";

// Falls back to an empty sprite when the sheet has no such picture, so callers can place it and
// add children without a null check.
eng::Sprite* picture(const char* name)
{
    eng::Sprite* sprite = GMImageManager::getInstance()->sprite(VongQuayMayMan::kSheet, name);
    return sprite ? sprite : eng::Sprite::create();
}

}  // namespace

// ---- one prize ----

VongQuayItem* VongQuayItem::create()
{
    auto* item = new VongQuayItem();
    return eng::autoreleaseIfInitialized(item, item->init());
}

bool VongQuayItem::init()
{
    if (!eng::Node::init()) return false;
    mPicture = BannerImageView::create();
    if (!mPicture) return false;
    mPicture->setBannerSize(eng::Size(72, 160));
    mPicture->setTouchEnable(false);
    addChild(mPicture);
    return true;
}

// Needs the picture node that init makes, so call it on an item obtained from create().
void VongQuayItem::initWithData(const VongQuayItemData& prize)
{
    mPrize = prize;
    mPicture->loadBannerUrl(prize.picture);
}

// ---- the window ----

VongQuayMayMan* VongQuayMayMan::make()
{
    auto* window = new VongQuayMayMan();
    window->autorelease();
    return window;
}

void VongQuayMayMan::registerInRegistry()
{
    GMRegistry::getInstance()->setMiniGameFactory(kNameMiniVongQuay, [] { return static_cast<eng::Node*>(make()); });
}

void VongQuayMayMan::initLoadingPlist() { mListPlist.push_back(kSheet); }

void VongQuayMayMan::registerGMEvent(GMBaseScene* scene) { addMiniGameHandlers(scene, this, kHandlers); }

void VongQuayMayMan::removeAllGMEvent(GMBaseScene* scene) { removeMiniGameHandlers(scene, kHandlers); }

void VongQuayMayMan::subscribeRequest() { GMSendDataMiniGame::getInstance()->subcribe(kGameName, 0); }

// Ends the subscription made by loadFinish or subscribeRequest before the base class closes the
// window.
void VongQuayMayMan::Close()
{
    GMSendDataMiniGame::getInstance()->unSubcribe(kGameName, 0);
    BaseMiniGame::Close();
}

// Makes a button that runs the given member function when a touch ends on it. The frame name also
// becomes the node name, and the round backing is a child at order -1 so that it draws behind the
// button's own picture. Returns null when the button cannot be made.
GMButtonFrame* VongQuayMayMan::sideButton(const char* frame, const eng::Vec2& at, void (VongQuayMayMan::*action)())
{
    GMButtonFrame* button = GMButtonFrame::create(kSheet, frame);
    if (!button) return nullptr;
    button->setPosition(at);
    button->setName(frame);
    if (eng::Sprite* behind = GMImageManager::getInstance()->sprite(kKeyRes, "res_button_bg.png")) {
        behind->setPosition(eng::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
        button->addChild(behind, -1);
    }
    button->addTouchEventListener([this, action](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED) (this->*action)();
    });
    mBackground->addChild(button);
    return button;
}

void VongQuayMayMan::loadFinish()
{
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    mBackground = picture("vqmm_bg_big.png");
    mBackground->setPosition(eng::Vec2(visible.width / 2, visible.height / 2 + 150));
    addChild(mBackground);
    mLightRunner = eng::Node::create();
    mBackground->addChild(mLightRunner);

    mCloseButton = sideButton("vqmm_close.png", eng::Vec2(510.63f, 319.42f), &VongQuayMayMan::Close);
    mHistoryButton = sideButton("vqmm_btn2.png", eng::Vec2(-26.25f, 339.06f), &VongQuayMayMan::showPopupHistory);

    eng::Sprite* potPanel = GMImageManager::getInstance()->sprite(kKeyGameData, "data_hukvang2.png");
    if (!potPanel) potPanel = eng::Sprite::create();
    potPanel->setPosition(eng::Vec2(-62.71f, 211.81f));
    mBackground->addChild(potPanel);
    GMImageViewFrame* potFrame = GMImageViewFrame::create(kKeyRes, "res_time_hukvang.png");
    if (potFrame) {
        potFrame->setScale9Enabled(true);
        potFrame->setContentSize(eng::Size(120, 30));
        potFrame->setPosition(eng::Vec2(68.47f, 19.82f));
        potPanel->addChild(potFrame);
        if ((mPotLabel = eng::Label::createWithTTF("0", kFontSystem3Medium, 18))) {
            mPotLabel->setTextColor(eng::Color4B(255, 248, 169, 255));
            mPotLabel->setPosition(eng::Vec2(60, 15));
            potFrame->addChild(mPotLabel);
        }
    }

    const eng::Size size = mBackground->getContentSize();
    const eng::Vec2 discAt(0.49f * size.width, 0.4f * size.height);
    mLight1 = picture("vqmm_light1.png");
    mLight2 = picture("vqmm_light2.png");
    mDisc = picture("vqmm_BIG_duoi.png");
    // The three share one centre, and the order of adding puts both lights beneath the disc. The
    // needle, the spin button and the result frame take orders 2, 3 and 4 to stay above them.
    for (eng::Sprite* part : {mLight1, mLight2, mDisc}) {
        part->setPosition(discAt);
        mBackground->addChild(part);
    }
    eng::Sprite* needle = picture("vqmm_kim2.png");
    needle->setPosition(eng::Vec2(0.5f * size.width, 0.76f * size.height));
    mBackground->addChild(needle, 2);

    mSpinButton = GMButtonFrame::create(kSheet, "vqmm_quay.png", kSheet, "vqmm_quay.png");
    if (mSpinButton) {
        mSpinButton->setPosition(discAt);
        mSpinButton->setName("vqmm_quay.png");
        if ((mSpinsLabel = eng::Label::createWithTTF("", kFontSystem3Bold, 20))) {
            mSpinsLabel->setTextColor(eng::Color4B(255, 0, 0, 255));
            mSpinsLabel->setPosition(eng::Vec2(73, 56.5f));
            mSpinButton->addChild(mSpinsLabel);
        }
        mSpinButton->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            using Type = eng::ui::Widget::TouchEventType;
            mSpinButton->setScale(type == Type::BEGAN ? 1.05f : 1.0f);
            if (type == Type::ENDED) onSpinButton();
        });
        mBackground->addChild(mSpinButton, 3);
    }

    mResultFrame = GMImageViewFrame::create(kSheet, "vqmm_result.png");
    if (!mResultFrame) mResultFrame = GMImageViewFrame::create();
    mResultFrame->setScale9Enabled(true);
    mResultFrame->setContentSize(eng::Size(560, 200));
    mResultFrame->setPosition(discAt);
    // Lets the prize picture inside fade with the frame; without it the picture would stay visible
    // while the frame is at opacity 0.
    mResultFrame->setCascadeOpacityEnabled(true);
    mResultFrame->setOpacity(0);
    mBackground->addChild(mResultFrame, 4);
    if ((mResultPicture = BannerImageView::create())) {
        mResultPicture->setBannerSize(eng::Size(90, 200));
        mResultPicture->setTouchEnable(false);
        // Half of the frame's 560 width, and 30 below the middle of its 200 height.
        mResultPicture->setPosition(eng::Vec2(280, 100 - 30));
        mResultFrame->addChild(mResultPicture);
    }

    // Has to come after the lights, the disc and the runner are made, since the idle animation
    // uses them without a check.
    doBlinkLed();
    MiniGameManager::getInstance()->addEventTouchMiniGame(this);
    addTouchMoveListerner(mBackground);
    MiniGameManager::getInstance()->changeZOrderMiniGame(this);
    // Handlers go in before the subscription, so that the first reply finds them in place.
    registerGMEvent(getGMSceneTarget());
    GMSendDataMiniGame::getInstance()->subcribe(kGameName, 0);
}

// ---- the idle animation ----

void VongQuayMayMan::doStopBlinkLed()
{
    // The runner must stop along with the lights, or its next step would start a new fade on them.
    // This also stops a winning turn on the disc, including its pending result.
    for (eng::Node* node : {mLightRunner, static_cast<eng::Node*>(mDisc), static_cast<eng::Node*>(mLight1),
                            static_cast<eng::Node*>(mLight2)})
        if (node) node->stopAllActions();
    // A fade cut short leaves a light half transparent, so both return to full opacity.
    for (eng::Sprite* light : {mLight1, mLight2}) {
        light->setOpacity(255);
        light->setVisible(true);
    }
}

// Starts the idle state from a known point by stopping whatever ran before. It is called when the
// window is built and again as the last step of a winning turn, where stopping the disc's actions
// cuts off nothing still to come.
void VongQuayMayMan::doBlinkLed()
{
    doStopBlinkLed();
    eng::Sprite* one = mLight1;
    eng::Sprite* two = mLight2;
    // The sequence runs on mLightRunner, so a plain fade in it would act on that node and not on a
    // light. Wrapping the fade in a call-back starts it on the light itself, after stopping that
    // light's earlier fade so that two never compete.
    auto fade = [](eng::Sprite* light, bool in) {
        return eng::CallFunc::create([light, in] {
            light->stopAllActions();
            light->runAction(in ? static_cast<eng::Action*>(eng::FadeIn::create(2)) : eng::FadeOut::create(2));
        });
    };
    // Fades last 2 s and the waits 2.5 s, so a light rests for half a second before the pair
    // swaps; a full cycle takes 5 s.
    mLightRunner->runAction(eng::RepeatForever::create(
        eng::Sequence::create(fade(one, false), fade(two, true), eng::DelayTime::create(2.5f), fade(one, true),
                              fade(two, false), eng::DelayTime::create(2.5f))));
    // Between spins the disc ticks on by ten degrees in 0.2 s and then rests for a second.
    mDisc->runAction(eng::RepeatForever::create(eng::Sequence::create(eng::RotateBy::create(0.2f, -10), eng::DelayTime::create(1))));
}

// ---- replies ----

void VongQuayMayMan::toast(const std::string& text)
{
    if (GMBaseScene* scene = getGMSceneTarget()) scene->showGMToast(text);
}

// Shows mSpins.shown() and not the server's count directly, because a spin just won is held back
// until its result appears.
void VongQuayMayMan::showSpins()
{
    if (mSpinsLabel) mSpinsLabel->setString(std::to_string(mSpins.shown()));
}

void VongQuayMayMan::setPackagesTouchable(bool touchable)
{
    for (GMButtonFrame* button : mPackageButtons) button->setTouchEnabled(touchable);
}

// Success gives the buttons back even if the fields turn out unreadable; in that case the counts,
// prizes and packages on display stay as they were.
void VongQuayMayMan::ResponseInfo(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    setPackagesTouchable(true);
    if (mSpinButton) mSpinButton->setEnabled(true);
    const auto info = VongQuayRules::parseInfo(message.readDataReceiver());
    if (!info) return;
    mSpins.server = info->spins;
    if (mPotLabel) mPotLabel->setString(GMCommon::addDot(info->pot));
    showSpins();
    initBigSpin(info->prizes);
    initGetSpinUI(info->packages);
    // Reveals the window once, on the first readable info. If no scene is running yet, mFirstInfo
    // stays true and a later reply tries again.
    if (mFirstInfo && eng::Director::getInstance()->getRunningScene()) {
        if (GMBaseScene* scene = getGMSceneTarget()) scene->hidenDialogWaitingMiniGame();
        setVisible(true);
        mFirstInfo = false;
    }
}

void VongQuayMayMan::initBigSpin(const std::vector<VongQuayItemData>& prizes)
{
    // Prizes are laid out a single time, and just when the list has exactly kPrizes entries,
    // because the angles in placeItem and stopAngle assume a full disc. Later info replies leave
    // the disc alone, which keeps the indexes used by a running turn valid.
    if (!mPrizes.empty() || prizes.size() != VongQuayRules::kPrizes) return;
    const eng::Size disc = mDisc->getContentSize();
    for (int n = 0; n < VongQuayRules::kPrizes; ++n) {
        VongQuayItem* item = VongQuayItem::create();
        if (!item) continue;
        item->initWithData(prizes[static_cast<size_t>(n)]);
        const VongQuayRules::Placement place = VongQuayRules::placeItem(n, disc.width, disc.height);
        item->setPosition(place.at);
        item->setRotation(place.rotation);
        mDisc->addChild(item);
        mItems.push_back(item);
    }
    mPrizes = prizes;
}

GMButtonFrame* VongQuayMayMan::createButtonGetSpin(const VongQuayGetSpinData& package)
{
    GMButtonFrame* button = GMButtonFrame::create(kKeyPhom, "phom_btn_x4.png", kKeyPhom, "phom_btn_x4.png");
    if (!button) return nullptr;
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(eng::Size(160, 65));
    const std::string title = GMCommon::convertMoney(package.price) + " " +
                              GMCommon::getInstance()->getStringforKey("mney_boom") + "\n" +
                              std::to_string(package.spins) + " Lượt";
    if (eng::Label* label = eng::Label::createWithTTF(title, kFontSystem3Bold, 20, eng::Size::ZERO, eng::TextHAlignment::CENTER)) {
        label->enableOutline(eng::Color4B(54, 90, 48, 150), 2);
        label->setPosition(eng::Vec2(80, 32.5f));
        button->addChild(label);
    }
    // The package is captured by value because the list it comes from is local to ResponseInfo and
    // is gone by the time of a tap.
    button->addTouchEventListener([this, button, package](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        using Type = eng::ui::Widget::TouchEventType;
        button->setScale(type == Type::BEGAN ? 1.05f : 1.0f);
        if (type == Type::ENDED) onTouchBtnGetSpin(package);
    });
    return button;
}

// Rebuilds the buttons on each readable info reply. The old ones leave the background before the
// list is cleared, since the list is what finds them.
void VongQuayMayMan::initGetSpinUI(const std::vector<VongQuayGetSpinData>& packages)
{
    for (GMButtonFrame* button : mPackageButtons) button->removeFromParent();
    mPackageButtons.clear();
    const std::vector<eng::Vec2> places =
        VongQuayRules::packageLayout(static_cast<int>(packages.size()), mBackground->getContentSize().width / 2);
    // Runs over the places and not the packages: the layout is capped at kMaxPackages, so packages
    // beyond that get no button, and packages[i] stays in range.
    for (size_t i = 0; i < places.size(); ++i) {
        GMButtonFrame* button = createButtonGetSpin(packages[i]);
        if (!button) continue;
        button->setPosition(places[i]);
        mBackground->addChild(button);
        mPackageButtons.push_back(button);
    }
}

// Blocks all packages until ResponseGetSpin or a successful info reply, so a second tap cannot
// send another purchase meanwhile.
void VongQuayMayMan::onTouchBtnGetSpin(const VongQuayGetSpinData& package)
{
    setPackagesTouchable(false);
    GMSendDataMiniGame::getInstance()->vqmmGetSpin(package.spins);
}

// The fields depend on the outcome: a refusal starts with the text to show, while a success starts
// with the new spin total, followed by the money pair. They are read in sequence, so the total
// must be taken before publishNextPair.
void VongQuayMayMan::ResponseGetSpin(const GMJsonMessage& message)
{
    setPackagesTouchable(true);
    GMJsonMessageData fields(message.readDataReceiver());
    if (!message.getSuccess()) {
        toast(fields.readUTF());
        return;
    }
    // The reply carries a total and not a gain, so the old count is kept for the message: going
    // from 3 to 13 announces 10 spins.
    const int old = mSpins.server;
    mSpins.server = fields.readInt();
    showSpins();
    GMOwnMoney::publishNextPair(fields);
    char text[96];
    std::snprintf(text, sizeof text, "Bạn được cộng %d lượt quay!", mSpins.server - old);
    toast(text);
}

// Tests the server's count, so with none left the player gets a message and no request is sent.
// Otherwise the button stays disabled while the reply, the turn and the result follow.
void VongQuayMayMan::onSpinButton()
{
    if (mSpins.server < 1) {
        toast(kNotEnoughSpins);
        return;
    }
    mSpinButton->setEnabled(false);
    GMSendDataMiniGame::getInstance()->vqmmSpin();
}

// A refusal carries a text and gives the button back at once. A success carries the spins left and
// then the prize id, in that order.
void VongQuayMayMan::ResponseSpin(const GMJsonMessage& message)
{
    GMJsonMessageData fields(message.readDataReceiver());
    if (!message.getSuccess()) {
        if (mSpinButton) mSpinButton->setEnabled(true);
        toast(fields.readUTF());
        return;
    }
    mSpins.server = fields.readInt();
    showSpins();
    onResultSpin(fields.readInt());
}

void VongQuayMayMan::onResultSpin(int prizeId)
{
    size_t at = mPrizes.size();
    for (size_t i = 0; i < mPrizes.size(); ++i)
        if (mPrizes[i].prizeId == prizeId) {
            at = i;
            break;
        }
    // With an id that is not on the disc there is nothing to turn to, and no later step would
    // enable the button, so it is done here.
    if (at == mPrizes.size()) {
        if (mSpinButton) mSpinButton->setEnabled(true);
        return;
    }
    const VongQuayItemData prize = mPrizes[at];
    // The server's count holds the won spin already: it shows once the result does.
    mSpins.extraTurning = prize.type == 2;
    showSpins();
    // Ends the idle ticking, and also the idle restart still pending from an earlier spin: the
    // button returns about 2.8 s after a result, well before the 10 s restart.
    mDisc->stopAllActions();
    // Taking off 4320, twelve full turns, shortens the spin without changing where it rests. Index
    // 0 gives 7020 - 4320 = 2700, seven turns and a half, which lifts the prize from the bottom of
    // the disc to the top.
    auto* turn = eng::EaseInOut::create(
        eng::RotateTo::create(VongQuayRules::kSpinSeconds, VongQuayRules::stopAngle(static_cast<int>(at)) - 4320), 3);
    // The prize is captured by value, so the result shows the one this turn was started for.
    auto* sequence = eng::Sequence::create(turn, eng::CallFunc::create([this, prize] { showResultSpin(prize); }),
                                           eng::DelayTime::create(kIdleRestartSeconds),
                                           eng::CallFunc::create([this] { doBlinkLed(); }));
    sequence->setTag(kTagTurn);
    mDisc->runAction(sequence);
}

void VongQuayMayMan::showResultSpin(const VongQuayItemData& prize)
{
    // Types 0 and 1 change the balance, so a fresh one is requested; type 2 is a won spin and
    // concerns just the count.
    if (prize.type < 2) GMSendData::getInstance()->requestCurrentMoney();
    // Cleared before showSpins, so the label now includes a spin won by this turn.
    mSpins.extraTurning = false;
    showSpins();
    if (mResultPicture) mResultPicture->loadBannerUrl(prize.picture);
    mResultFrame->stopAllActions();
    // The button comes back when the frame has faded, after 0.15 + 2.5 + 0.15 = 2.8 s, so the next
    // result cannot overlap this one.
    mResultFrame->runAction(eng::Sequence::create(eng::FadeIn::create(0.15f), eng::DelayTime::create(2.5f),
                                                  eng::FadeOut::create(0.15f), eng::CallFunc::create([this] {
                                                      if (mSpinButton) mSpinButton->setEnabled(true);
                                                  })));
}

void VongQuayMayMan::ResponseUpdatePot(const GMJsonMessage& message)
{
    if (!message.getSuccess() || !mPotLabel) return;
    GMJsonMessageData fields(message.readDataReceiver());
    // Passes the amount through finite before formatting, as it comes straight from the message.
    mPotLabel->setString(GMCommon::addDot(GMJsonMessageData::finite(fields.readDouble())));
}

// ---- history ----

void VongQuayMayMan::showPopupHistory()
{
    GMBaseScene* scene = getGMSceneTarget();
    if (!scene) return;
    // A popup already open is brought to the front, so a second one is not made and no new request
    // is sent.
    if (auto* open = dynamic_cast<BaseMiniGame*>(scene->getChildByName(kNameHistory))) {
        MiniGameManager::getInstance()->changeZOrderMiniGame(open);
        return;
    }
    PopupHistoryVQMM* popup = PopupHistoryVQMM::make();
    // The name is what ResponseHistory searches for, so it has to be set before the request goes
    // out.
    popup->setName(kNameHistory);
    scene->addChild(popup);
    popup->init(scene);
    GMSendDataMiniGame::getInstance()->vqmmHistory();
}

void VongQuayMayMan::ResponseHistory(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMBaseScene* scene = getGMSceneTarget();
    auto* popup = scene ? dynamic_cast<PopupHistoryVQMM*>(scene->getChildByName(kNameHistory)) : nullptr;
    // The player may have closed the popup before the reply came; the history is then dropped.
    if (!popup) return;
    popup->setDatas(PopupHistoryVQMM::parse(message.readDataReceiver()));
}
