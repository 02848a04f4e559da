/*
 * Keeps one row per table reward and applies the server's messages to those rows. On first
 * entering its scene the panel registers its handlers and requests the list; the reply appends
 * rows, an insert message updates a row or adds one on top, a time confirmation makes a row
 * claimable, and a claim's answer removes the row or frees its button. State 0 in a row's data
 * means claimable, and the handlers end a successful message by recounting those rows for the
 * badge. mItems mirrors the list view, so both have to change together.
 */
#include "Classes/account/GMEventUI3InGame.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"

#include <cstdio>

namespace {

// A list longer than this is not a real one; what lies past it is not read.
constexpr size_t kMaxRewards = 200;

const eng::Color4B kTitleColour(255, 223, 5, 255);
const eng::Color4B kProgressColour(255, 241, 160, 255);

// Sends one integer as a local event. The value is written before pack(), and the event goes out
// only after that. A false `success` lets a refusal travel under the same command as a normal
// value.
void postInt(const char* command, int value, bool success = true)
{
    GMJsonMessage event(command);
    event.setSuccess(success);
    event.writeInt(value);
    event.pack();
    GMCommon::notificationGMEvent(event);
}

// The anchor is the middle of the left edge, so `x` is where the text starts and `y` its vertical
// centre. A `width` of 0 or less sets no line limit.
eng::Label* addLabel(eng::Node* parent, const std::string& text, float x, float y, float width,
                     const eng::Color4B& colour)
{
    eng::Label* label = GMDialogParts::label(text, kFontSystem3Medium, 20);
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    label->setPosition(x, y);
    if (width > 0) label->setMaxLineWidth(width);
    label->setTextColor(colour);
    parent->addChild(label);
    return label;
}

}  // namespace

// ---- one row ----

GMEventUI3InGameItem* GMEventUI3InGameItem::create(const GM_Event3_DATA_InGame& data)
{
    auto* item = new GMEventUI3InGameItem();
    return eng::autoreleaseIfInitialized(item, item->initWithDAta(data));
}

bool GMEventUI3InGameItem::initWithDAta(const GM_Event3_DATA_InGame& data)
{
    if (!eng::ui::ImageView::init()) return false;
    mData = data;
    if (eng::SpriteFrame* frame = GMImageManager::getInstance()->spriteFrame(kKeyChat, "chat_inbox_content.png"))
        loadTexture(frame);
    // The row keeps its fixed 380 by 120 size whatever the background image measures, so adapting
    // to the image is turned off before the size is set.
    setScale9Enabled(true);
    ignoreContentAdaptWithSize(false);
    setContentSize(eng::Size(kWidth, kHeight));

    mTitle = addLabel(this, data.text, 10, 90, 180, kTitleColour);
    mProgress = addLabel(this, "", 10, 30, 180, kProgressColour);
    eng::Sprite* line = GMDialogParts::sprite(kKeySelectGame, "sg_linepopup.png");
    line->setPosition(190, 0);
    addChild(line);

    // money1 decides the currency of the button image, the coin and the amount. With money1 = 0
    // and money2 = 500 the row shows the second coin and 500; if both are positive only money1
    // appears.
    const bool firstMoney = data.money1 > 0;
    const char* frame = data.state == 0 ? "lb_btnx1.png" : firstMoney ? "lb_btnx3.png" : "lb_btnx2.png";
    mButton = GMButtonFrame::create(kKeyLobby, frame, kKeyLobby, frame);
    if (!mButton) return false;
    mButton->setPosition(eng::Vec2(285, 60));
    addChild(mButton);
    eng::Sprite* coin = GMDialogParts::sprite(kKeyGameData, firstMoney ? "data_money1.png" : "data_money2.png");
    coin->setScale(0.9f);
    coin->setPosition(150, 26.5f);
    mButton->addChild(coin);
    mCaption = GMDialogParts::label(GMCommon::convertSmartMoney(firstMoney ? data.money1 : data.money2),
                                    kFontSystem3Medium, 20);
    mCaption->setPosition(70.5f, 26.5f);
    mButton->addChild(mCaption);
    // The button starts disabled; setEnableNhanTienReceiver() is what opens it for a claim.
    mButton->setTouchEnabled(false);
    GMDialogParts::onPress(mButton, [this] { onClaimRewardButton(); });
    // The order matters for a reward that arrives claimable: showProgress() shows the progress and
    // moves the title up, then setEnableNhanTienReceiver() hides the one and centres the other.
    showProgress();
    if (data.state == 0) setEnableNhanTienReceiver();
    return true;
}

// A goal below 1 means there is nothing to measure, so the title moves to the middle of the row.
// Otherwise the title sits above the progress text: progress 30 with goal 120 reads "30/120".
void GMEventUI3InGameItem::showProgress()
{
    if (mData.goal < 1) {
        mProgress->setVisible(false);
        mTitle->setPositionY(60);
        return;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%d/%d", mData.progress, mData.goal);
    mProgress->setString(text);
    mProgress->setVisible(true);
    mTitle->setPositionY(90);
}

// Writes state 0 into the row's own data as well as changing its look, because the badge count and
// the press handler both read that state. The caption replaces the amount, while the coin stays.
void GMEventUI3InGameItem::setEnableNhanTienReceiver()
{
    mData.state = 0;
    mCaption->setString(GMCommon::getInstance()->getRevedozForKey("k9xevent_ingame_ok"));
    mButton->loadFrameTextureNormal(kKeyLobby, "lb_btnx1.png");
    mButton->loadFrameTexturePressed(kKeyLobby, "lb_btnx1.png");
    // A claim on its way keeps the button waiting for its answer.
    mButton->setTouchEnabled(!mClaiming);
    mProgress->setVisible(false);
    mTitle->setPositionY(kHeight / 2);
}

void GMEventUI3InGameItem::refreshWithData(const GM_Event3_DATA_InGame& data)
{
    // Read before mData is overwritten. A row at state 0 that is refreshed with state 1 would
    // otherwise lose its claim; here it ends at state 0 again.
    const bool claimable = mData.state == 0;
    mData = data;
    mTitle->setString(data.text);
    showProgress();
    // A refresh never takes a claimable look away.
    if (claimable || data.state == 0) setEnableNhanTienReceiver();
}

// The answer comes back through the panel's onGMEventRemove(): success deletes the row, failure
// calls claimRefused(). A refresh in between leaves mClaiming set, so it can't reopen the button.
void GMEventUI3InGameItem::onClaimRewardButton()
{
    if (mData.state != 0 || mClaiming) return;
    // One claim per press: the button waits until the row is removed or the claim is refused.
    mClaiming = true;
    mButton->setTouchEnabled(false);
    GMSendData::getInstance()->doNhantienEvent(mData.id);
}

// The panel calls this on all rows after a refusal, so a row with no claim under way returns
// unchanged.
void GMEventUI3InGameItem::claimRefused()
{
    if (!mClaiming) return;
    mClaiming = false;
    mButton->setTouchEnabled(mData.state == 0);
}

// ---- the panel ----

GMEventUI3InGame* GMEventUI3InGame::create(GMBaseScene* scene)
{
    auto* panel = new GMEventUI3InGame();
    return eng::autoreleaseIfInitialized(panel, panel->init(scene));
}

void GMEventUI3InGame::registerInRegistry()
{
    GMRegistry::getInstance()->setScenePanelFactory(
        kPanelName, [](GMBaseScene* scene, const GMRegistry::BadgeLabels& badges) -> eng::Node* {
            // Setting the label recounts at once, so a new panel with no rows hides the badge
            // until rewards arrive.
            GMEventUI3InGame* panel = create(scene);
            if (panel && !badges.empty()) panel->setLbNewGit(badges.at(0));
            return panel;
        });
}

bool GMEventUI3InGame::init(GMBaseScene* scene)
{
    eng::SpriteFrame* frame = GMImageManager::getInstance()->spriteFrame(kKeyGameData, "datalb_xbg.png");
    if (!(frame ? eng::Sprite::initWithSpriteFrame(frame) : eng::Sprite::init())) return false;
    // The id is static, so one left by an earlier panel would otherwise carry over to this table.
    mCurrentIDTimeOnline.clear();
    mScene = scene;
    mListView = eng::ui::ListView::create();
    mListView->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    mListView->setBounceEnabled(true);
    mListView->setGravity(eng::ui::ListView::Gravity::CENTER_HORIZONTAL);
    mListView->setContentSize(eng::Size(380, 450));
    mListView->setPosition(eng::Vec2(8, 30));
    addChild(mListView);

    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // A hidden panel lets touches pass. A visible one takes those inside its box; one outside
    // hides it and returns false, so the same touch can still reach what lies beneath. The
    // bounding box is in the parent's coordinates, hence the conversion of the touch point.
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        if (!isVisible()) return false;
        const eng::Vec2 point = getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
        if (getBoundingBox().containsPoint(point)) return true;
        setVisible(false);
        return false;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    GMCommon::autoScaleNode(this);
    return true;
}

void GMEventUI3InGame::setLbNewGit(eng::Label* label)
{
    mLbNewGit = label;
    calculateNewGit();
}

void GMEventUI3InGame::onEnter()
{
    eng::Sprite::onEnter();
    // A node can enter a scene more than once; the flag keeps the handlers from being added, and
    // the list from being requested, a second time.
    if (!mScene || mRegistered) return;
    mRegistered = true;
    // Each handler holds a counted reference, so the panel stays alive as long as the scene keeps
    // them. The list is requested last, when the handler for its reply is in place.
    eng::RefPtr<GMEventUI3InGame> self(this);
    mScene->addGMEvent(CMD_IN_GAME_EVENT_LIST, [self](GMJsonMessage m) { self->onGMEventLIST_EVENT_INGAME(m); });
    mScene->addGMEvent(EVENT_REMOVE_EVENT, [self](GMJsonMessage m) { self->onGMEventRemove(m); });
    mScene->addGMEvent(CMD_CONFIRM_TIME_IN_GAME, [self](GMJsonMessage m) { self->onGMEventConfirmTimeInGame(m); });
    mScene->addGMEvent(CMD_IN_GAME_EVENT_INSERT, [self](GMJsonMessage m) { self->onGMEventInsertEVENT(m); });
    GMSendData::getInstance()->getListEventInGame();
}

void GMEventUI3InGame::callEventStopTimeCount() { postInt(EVENT_CONFIRM_TIME_CALLEVENT, 0); }
void GMEventUI3InGame::callEventContinuesTimeCount() { postInt(EVENT_CONFIRM_TIME_CALLEVENT, 1); }
void GMEventUI3InGame::callEventTimeInGameNextStep(int seconds) { postInt(kEventNextStep, seconds); }

// Rows with states 0, -1 and 0 give "2". At zero the label's parent is hidden, not just the
// number. The count is stored even when there is no label, or the label has lost its parent.
void GMEventUI3InGame::calculateNewGit()
{
    int count = 0;
    for (const GMEventUI3InGameItem* item : mItems)
        if (item->getData().state == 0) ++count;
    mNewGitCount = count;
    if (!mLbNewGit || !mLbNewGit->getParent()) return;
    mLbNewGit->setString(std::to_string(count));
    mLbNewGit->getParent()->setVisible(count > 0);
}

GMEventUI3InGameItem* GMEventUI3InGame::findItemByID(const std::string& id) const
{
    for (GMEventUI3InGameItem* item : mItems)
        if (item->getData().id == id) return item;
    return nullptr;
}

// Takes the row out of mItems before the list view drops it, so no pointer to a removed row stays
// behind. An unknown id changes nothing. The caller does the recount.
void GMEventUI3InGame::doDeleteEvent(const std::string& id)
{
    GMEventUI3InGameItem* item = findItemByID(id);
    if (!item) return;
    std::erase(mItems, item);
    mListView->removeItem(mListView->getIndex(item));
}

GMEventUI3InGameItem* GMEventUI3InGame::createItem(const GM_Event3_DATA_InGame& data)
{
    return GMEventUI3InGameItem::create(data);
}

// Appends below the rows already present, and the cap counts those too: with 3 rows in place, at
// most 197 more are added.
void GMEventUI3InGame::initGifUI3List(const std::vector<GM_Event3_DATA_InGame>& rewards)
{
    for (const GM_Event3_DATA_InGame& reward : rewards) {
        if (mItems.size() >= kMaxRewards) break;
        GMEventUI3InGameItem* item = createItem(reward);
        if (!item) continue;
        mListView->pushBackCustomItem(item);
        mItems.push_back(item);
    }
}

std::vector<GM_Event3_DATA_InGame> GMEventUI3InGame::readRewards(const std::string& payload)
{
    std::vector<GM_Event3_DATA_InGame> out;
    if (payload.empty()) return out;
    for (const std::string& record : GMJsonMessageData::split(payload, SEPERATOR_ARRAY[0])) {
        if (out.size() >= kMaxRewards) break;
        GMJsonMessageData data(record);
        GM_Event3_DATA_InGame r;
        // Fields are read by position, so these eight reads must keep the record's order. The id
        // is the key for refreshing and deleting a row, which is why a record without one is
        // dropped.
        r.id = data.readUTF();
        r.text = data.readUTF();
        r.money1 = data.readDouble();
        r.money2 = data.readDouble();
        r.progress = data.readInt();
        r.goal = data.readInt();
        r.state = data.readInt();
        r.kind = data.readInt();
        if (!r.id.empty()) out.push_back(r);
    }
    return out;
}

void GMEventUI3InGame::onGMEventLIST_EVENT_INGAME(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    const std::vector<GM_Event3_DATA_InGame> rewards = readRewards(message.readDataReceiver());
    // Set when an online-time reward (kind 0) is already claimable; the table's count is then held
    // once, after the whole list has been read. A running step (state -1) has its id remembered
    // instead.
    bool waiting = false;
    for (const GM_Event3_DATA_InGame& r : rewards) {
        if (r.kind == 0 && r.state == -1) mCurrentIDTimeOnline = r.id;
        if (r.kind == 0 && r.state == 0) waiting = true;
    }
    initGifUI3List(rewards);
    if (waiting) callEventStopTimeCount();
    calculateNewGit();
}

// A running online-time step with goal 300 posts 300 as the next step, then resumes the count. A
// known id refreshes its row, even when the panel is full; a new one goes to the front of both the
// list view and mItems, unless the cap is reached.
void GMEventUI3InGame::onGMEventInsertEVENT(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    for (const GM_Event3_DATA_InGame& r : readRewards(message.readDataReceiver())) {
        if (r.kind == 0 && r.state == -1) {
            callEventTimeInGameNextStep(r.goal);
            callEventContinuesTimeCount();
            mCurrentIDTimeOnline = r.id;
        }
        if (GMEventUI3InGameItem* item = findItemByID(r.id)) {
            item->refreshWithData(r);
        } else if (mItems.size() < kMaxRewards) {
            if (GMEventUI3InGameItem* fresh = createItem(r)) {
                mListView->insertCustomItem(fresh, 0);
                mItems.insert(mItems.begin(), fresh);
            }
        }
    }
    calculateNewGit();
}

// The payload depends on the outcome: a refusal carries an integer, passed on to the table with
// the failure flag, and a success carries the reward's id. After a success the count is held even
// if no row has that id.
void GMEventUI3InGame::onGMEventConfirmTimeInGame(const GMJsonMessage& message)
{
    GMJsonMessageData data(message.readDataReceiver());
    if (!message.getSuccess()) {
        postInt(EVENT_CONFIRM_TIME_CALLEVENT, data.readInt(), false);
        return;
    }
    if (GMEventUI3InGameItem* item = findItemByID(data.readUTF())) item->setEnableNhanTienReceiver();
    callEventStopTimeCount();
    calculateNewGit();
}

void GMEventUI3InGame::onGMEventRemove(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        // A refused claim carries no id: every claim waiting for its answer may be pressed again.
        for (GMEventUI3InGameItem* item : mItems) item->claimRefused();
        return;
    }
    // On success the payload starts with the claimed reward's id. The recount follows the deletion
    // so the badge no longer includes that row.
    GMJsonMessageData data(message.readDataReceiver());
    doDeleteEvent(data.readUTF());
    calculateNewGit();
}
