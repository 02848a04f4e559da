// The table's time-in-game rewards (the counter under the event-list button, the commits "106" and
// the reward requests "107") and its jackpot badge (the zone's jackpot "111", its daily window
// "113" and the wins "112"). Both exist only while the server's configuration enables them.
#include "Classes/account/GMEventUI3InGame.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/GMTextTemplate.h"
#include "Classes/tables/GMBaseGameScene.h"
#include "Classes/tables/GMBaseUser.h"
#include "Classes/tables/GMHukVangInGame2.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMToast.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/text/Label.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

// The switch is asked again at each use, so nothing here keeps a copy of it that could go stale.
bool extrasOn() { return GMCommon::getInstance()->getEnableChangeRevedoz(); }

// A null seat counts as not in the deal, so callers pass GetmUserMe() straight in: for a watcher
// it may be null, and a watcher's seconds must not count.
bool seatInDeal(GMBaseUser* seat) { return seat && seat->getGMUserData().inDeal; }

}  // namespace

// Two separate conditions apply. The switch governs the counter and the badge, while the money
// type and the zone's entry govern the jackpot requests. With the switch off the requests may
// still go out, and the value handler then drops the replies.
void GMBaseGameScene::addTableExtras()
{
    GMCommon* common = GMCommon::getInstance();
    if (extrasOn()) {
        addEventListUI();
        schedule([this](float dt) { updateTimeInGame(dt); }, 1.0f, kTimerTimeInGame);
        // The badge is built once; a later call finds it and adds no second one, as addEventListUI
        // does for its button.
        if (!mHukVang) {
            mHukVang = GMHukVangInGame2::create();
            if (mHukVang) {
                addChild(mHukVang, kZoderShadowExtend - 1);
                GMCommon::autoScaleNode(mHukVang);
                // The badge stays hidden until a first jackpot value arrives, so it never appears
                // without a number; onGMEventHukVangValue shows it.
                mHukVang->setVisible(false);
                mHukVang->setCanMove(true);
                mHukVang->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
                    // A new touch clears the moving flag. If the flag is set again by the time the
                    // touch ends, the touch was a drag and opens nothing.
                    if (type == eng::ui::Widget::TouchEventType::BEGAN) mHukVang->setMoving(false);
                    if (type != eng::ui::Widget::TouchEventType::ENDED || mHukVang->getMoving()) return;
                    // Setting the flag here means another end event without a new touch before it
                    // does not open the window again.
                    mHukVang->setMoving(true);
                    const eng::Vec2 position = mHukVang->getPosition();
                    eng::log("mHukVang::pos::x=%f y=%f", position.x, position.y);
                    onShowHukVangInfo();
                });
            }
        }
    }
    // A zone missing from the jackpot table has no jackpot.
    const auto marked = common->mZoneJackpot.find(common->mMe.mZoneID);
    if (common->mMe.mMoneyType && marked != common->mZoneJackpot.end() && marked->second) {
        schedule([this](float dt) { updateHukVangPots(dt); }, 6.0f, kTimerHukVangPots);
        // Asked at once so the badge need not wait for the six-second timer. The value is then
        // polled, while the daily window is requested only here.
        GMSendData::getInstance()->getHukVangValue();
        GMSendData::getInstance()->getHukVangDetail();
    }
    // The counter exists only with the switch on, and so does asking for its state.
    if (extrasOn()) startGameCommitTime();
}

void GMBaseGameScene::registerExtrasEvents()
{
    // These handlers are registered whatever the switches say, so each must cope by itself with a
    // missing badge or counter. This one goes through the virtual call, so a game scene's override
    // receives the reply.
    addGMEvent(CMD_COMMIT_TIME_IN_GAME, [this](const GMJsonMessage& m) { onEventGMCommitInGame(m); });
    addGMEvent(EVENT_CONFIRM_TIME_CALLEVENT, [this](const GMJsonMessage& m) { onGMEventConfirmTimeInGame(m); });
    addGMEvent(CMD_ZONE_JACKPOT, [this](const GMJsonMessage& m) { onGMEventHukVangValue(m); });
    addGMEvent(CMD_JACKPOT_WON, [this](const GMJsonMessage& m) { onGMEventHUKVANG_FIRE(m); });
    addGMEvent(kEventTimeInGameNextStep, [this](const GMJsonMessage& m) { onGMEventTimeInGameNextStep(m); });
    addGMEvent(CMD_JACKPOT_DETAIL, [this](const GMJsonMessage& m) { onGMEventHUKVANG_DETAIL(m); });
}

// ---- the event-list button and the counter ----

void GMBaseGameScene::addEventListUI()
{
    if (mBtnEventList) return;
    // On a frame 2436 wide the button and its window both move 40 to the right: the button's x
    // goes from 50 to 90 and the window's from 20 to 60.
    const float offset = eng::Director::getInstance()->getFrameSize().width == 2436 ? 40.0f : 0.0f;
    mBtnEventList = GMButtonFrame::create(kKeyGameData, "data_xgit1.png", kKeyGameData, "data_xgit1.png");
    if (!mBtnEventList) return;
    mBtnEventList->setName(kNameEventList);
    mBtnEventList->setPosition(offset + 50, 50);
    addChild(mBtnEventList, kZoderShadowExtend - 2);
    GMCommon::autoScaleNode(mBtnEventList);
    GMSupport::addEffectLight(mBtnEventList, eng::Vec2(38.04f, 48.85f));

    const eng::Size size = mBtnEventList->getContentSize();
    mLbTimeInGame = GMDialogParts::label("00:00", kFontSystem3Medium, 20);
    mLbTimeInGame->setPosition(size.width / 2, 5);
    mBtnEventList->addChild(mLbTimeInGame);
    eng::Sprite* giftMark = GMDialogParts::sprite(kKeyGameData, "data_xgit2.png");
    giftMark->setPosition(62.5f, 52.47f);
    // The mark starts hidden with a count of 0. Its label is handed to the event window in the
    // badge list below.
    giftMark->setVisible(false);
    mBtnEventList->addChild(giftMark);
    mLbNewGift = GMDialogParts::label("0", kFontSystem3Medium, 20);
    mLbNewGift->setPosition(18.84f, 19.29f);
    giftMark->addChild(mLbNewGift);

    // The window lists the events; until it is registered the counter still counts.
    GMRegistry::BadgeLabels badges;
    badges.pushBack(mLbNewGift);
    if (eng::Node* window = keptPanel(mEventWindow, GMEventUI3InGame::kPanelName, kZoderShadowExtend - 3, false,
                                      badges)) {
        // With the anchor at the lower left corner, the position below places that corner,
        // whatever the window's size.
        window->setAnchorPoint(eng::Vec2(0, 0));
        window->setPosition(offset + 20, 80);
        window->setVisible(false);
    }
    GMDialogParts::onPress(mBtnEventList, [this] {
        // Looked up at the press, not when the button is built: without a window the press only
        // shows a toast, otherwise it toggles the window.
        if (!mEventWindow) {
            showGMToast(GMCommon::getInstance()->getStringforKey("func_comingsoon"));
            return;
        }
        mEventWindow->setVisible(!mEventWindow->isVisible());
    });
}

void GMBaseGameScene::refreshDisplayTime()
{
    if (!mLbTimeInGame) return;
    // A count still below 0, before the server's state is known, shows as 00:00. Minutes are not
    // carried into hours: 75 shows as 01:15 and 3725 as 62:05.
    const int seconds = mTimeInGameCount > 0 ? mTimeInGameCount : 0;
    char text[24];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    mLbTimeInGame->setString(text);
}

// ---- counting ----

void GMBaseGameScene::startGameCommitTime()
{
    // A commit of 0 serves as the question for the current state, and its reply sets the count and
    // the target. A count already above 0 is kept and nothing is asked.
    if (mTimeInGameCount <= 0) GMSendData::getInstance()->commitTimeInGame(0);
}

void GMBaseGameScene::onEventGMCommitInGame(const GMJsonMessage& message)
{
    // On failure the payload is the text to show, not numbers, so the count and target stay as
    // they were.
    if (!message.getSuccess()) {
        showGMToast(message.readDataReceiver());
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    // The payload holds the count first and the target second, so the read order matters. Replies
    // to commits made at a deal's end also land here, and the server's count then replaces the
    // local one.
    mTimeInGameCount = data.readInt();
    m_nextTimeInGame = data.readInt();
    eng::log("mTimeInGameCount : %d | m_nextTimeInGame : %d", mTimeInGameCount, m_nextTimeInGame);
    refreshDisplayTime();
}

void GMBaseGameScene::doEventTimeStartGame()
{
    if (mIsTimeEventStopped) return;
    // The seat's inDeal mark must be set before this call, or the deal is not counted. The count
    // is not reset: it goes on from earlier deals.
    if (seatInDeal(GetmUserMe())) mIsCountingTime = true;
}

void GMBaseGameScene::updateTimeInGame(float)
{
    if (!mIsCountingTime) return;
    // Before the server's state arrives the count starts from nothing.
    if (mTimeInGameCount < 0) mTimeInGameCount = 0;
    // Stopping at INT_MAX avoids signed overflow when no target ends the count.
    if (mTimeInGameCount < INT_MAX) ++mTimeInGameCount;
    // With a target of 300, the tick from 299 to 300 stops the counting and sends one request;
    // left running, it would send another every second. A count already past a lowered target is
    // cut back to it. A target of 0 or less never triggers.
    if (m_nextTimeInGame > 0 && mTimeInGameCount >= m_nextTimeInGame) {
        mTimeInGameCount = m_nextTimeInGame;
        mIsCountingTime = false;
        GMSendData::getInstance()->confirmTimeInGame(m_nextTimeInGame, GMEventUI3InGame::mCurrentIDTimeOnline);
    }
    refreshDisplayTime();
}

void GMBaseGameScene::gameOverCommitTime()
{
    // Only 1 or more is sent, because a commit of 0 is what startGameCommitTime uses to ask for
    // the state.
    if (mTimeInGameCount >= 1) GMSendData::getInstance()->commitTimeInGame(mTimeInGameCount);
}

void GMBaseGameScene::doEventTimeGameOver()
{
    // The commit depends on the flag, so it comes before the flag is cleared. If the target was
    // reached during the deal, counting is already off and no commit follows the reward request.
    if (mIsCountingTime) gameOverCommitTime();
    mIsCountingTime = false;
}

void GMBaseGameScene::onGMEventConfirmTimeInGame(const GMJsonMessage& message)
{
    GMJsonMessageData data(message.readDataReceiver());
    // The one number has two meanings: after a refusal it is the count to show, after a success it
    // is 0 to stop or 1 to go on. Other values change nothing.
    const int value = data.readInt();
    if (!message.getSuccess()) {
        // The reward was refused: the event window gives the count to go on from.
        mTimeInGameCount = value;
        refreshDisplayTime();
        return;
    }
    if (value == 0) {
        mIsTimeEventStopped = true;
    } else if (value == 1) {
        mIsTimeEventStopped = false;
        // Reaching the target switched counting off, so a 1 turns it back on within the same deal.
        // A player not in a deal waits for the next doEventTimeStartGame.
        if (seatInDeal(GetmUserMe())) mIsCountingTime = true;
    }
}

void GMBaseGameScene::onGMEventTimeInGameNextStep(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    // Only the target changes. If it is not above the present count, the next counted second
    // reaches it.
    m_nextTimeInGame = data.readInt();
}

// ---- the jackpot ----

void GMBaseGameScene::updateHukVangPots(float) { GMSendData::getInstance()->getHukVangValue(); }

void GMBaseGameScene::onShowHukVangInfo()
{
    showWindow(keptPanel(mHukVangHelp, kPanelHukVangHelp, kZoderShadowExtend + 1, true));
}

void GMBaseGameScene::onGMEventHukVangValue(const GMJsonMessage& message)
{
    if (!extrasOn() || !message.getSuccess() || !mHukVang) return;
    // The whole payload is the number, with no fields to split.
    mHukVang->setValue(GMCommon::strTodouble(message.readDataReceiver()));
    // Shown again even after the campaign ended; its countdown stays stopped then.
    mHukVang->setVisible(true);
}

void GMBaseGameScene::onGMEventHUKVANG_DETAIL(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    // The first field is not used, but it must be read to bring the reader to the start time.
    data.readInt();
    if (!mHukVang) return;
    mHukVang->mStartTime = data.readDouble();
    mHukVang->mEndTime = data.readDouble();
    mHukVang->mStartHour = data.readInt();
    mHukVang->mEndHour = data.readInt();
    // Called once all four times are in place.
    mHukVang->startUpdateTime();
}

void GMBaseGameScene::onGMEventHUKVANG_FIRE(const GMJsonMessage& message)
{
    if (!message.getSuccess() || !extrasOn()) return;
    GMCommon* common = GMCommon::getInstance();
    const std::string payload = message.readDataReceiver();
    int shown = 0;
    bool mineWon = false;
    // Toasts stack upwards from the bottom bar: those that would start above the screen are left
    // out, however many wins one message lists.
    const float firstY = getVisibleSize().height * 0.15f, rowStep = 60.0f;
    // At a height of 720 the first toast stands at 108, and (720 - 108) / 60 gives 10 rows. A very
    // low screen still gets one.
    const int fitting = std::max(1, int((getVisibleSize().height - firstY) / rowStep));
    for (const std::string& record : GMCommon::splitString(payload, SEPERATOR_ARRAY)) {
        if (record.empty()) continue;
        GMJsonMessageData data(record);
        const double userId = data.readDouble();
        const std::string winner = data.readUTF();
        const double amount = data.readDouble();
        const double jackpot = data.readDouble();
        const std::string jackpotName = data.readUTF();
        // Done before the row limit is checked, so the badge ends on the last record's jackpot
        // even when that win gets no toast.
        if (mHukVang) mHukVang->setValue(jackpot);
        const bool mine = userId == common->mMe.mUserID;
        mineWon = mineWon || mine;
        // The loop goes on instead of ending, since later records may still hold the player's own
        // win and a newer jackpot.
        if (shown >= fitting) continue;
        std::string line;
        if (mine)
            line = GMTextTemplate::fill(common->getRevedozForKey("k9x_jack_success1"),
                                        {jackpotName, GMCommon::addDot(amount)});
        else
            line = GMTextTemplate::fill(common->getRevedozForKey("k9x_jack_success2"),
                                        {jackpotName, GMCommon::addDot(amount), winner});
        // Only the first row clears a toast already on screen. All rows share one name, so doing
        // this for each would remove the rows just added.
        if (shown == 0) removeChildByName(kToastName);
        if (GMToast* toast = GMToast::create()) {
            addChild(toast, kZoderToast, kToastName);
            toast->setPosition(getVisibleSize().width * 0.5f, firstY + shown * rowStep);
            toast->show(line, 3.5f, true);
        }
        ++shown;
    }
    // One balance request answers for every win of the player's own.
    if (mineWon) GMSendData::getInstance()->requestCurrentMoney();
    // A message without a usable record ends here, with neither sound nor burst.
    if (shown == 0) return;
    Singleton<GMAudio>::getInstance()->showToast();
    eng::ValueMap description =
        eng::FileUtils::getInstance()->getValueMapFromFile("particles/goldgamble_explore_gold.plist");
    // The picture comes from its own file, not from the description's embedded copy.
    description.erase("textureImageData");
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage("particles/goldgamble_gold.png");
    eng::ParticleSystem* burst = eng::ParticleSystem::createWithDictionary(description, texture);
    if (!burst) return;
    // The burst removes itself when finished, so repeated wins do not pile up nodes in the scene.
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(getVisibleSize().width / 2, getVisibleSize().height / 2);
    addChild(burst, 666);
    GMCommon::autoScaleNode(burst);
}
