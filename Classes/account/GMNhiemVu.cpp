/*
 * Keeps a list of missions and draws each as a row with a title, a reward, a coin and three stars.
 * The first time the panel turns visible, the getEnableChangeRevedoz switch decides whether it
 * asks the server for the list or fills it with built-in samples. Both paths end in
 * initGifUI3List, which stores the missions and rebuilds the whole list view. The reply handler is
 * registered on the scene in onEnter. A row's level decides whether it reacts to touch or carries
 * a button instead.
 */
#include "Classes/account/GMNhiemVu.h"

#include <algorithm>

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRowCap.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMButtonUtils.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"

#include <cstdio>

namespace {

constexpr float kRowWidth = 1223;
constexpr float kRowHeight = 130;

std::string text(const std::string& key) { return GMCommon::getInstance()->getStringforKey(key); }

}  // namespace

GMNhiemVu* GMNhiemVu::create(GMBaseScene* scene)
{
    auto* panel = new GMNhiemVu();
    return eng::autoreleaseIfInitialized(panel, panel->init(scene));
}

void GMNhiemVu::registerInRegistry()
{
    GMRegistry::getInstance()->setScenePanelFactory(kPanelName,
                                                    [](GMBaseScene* scene, const GMRegistry::BadgeLabels&) { return create(scene); });
}

bool GMNhiemVu::init(GMBaseScene* scene)
{
    Frame frame;
    frame.size = eng::Size(1313, 703);
    frame.title = text("popup_Nvu_title");
    frame.innerPosition = eng::Vec2(33.81f, 28.77f);
    frame.innerSize = eng::Size(1243, 582);
    frame.closePosition = eng::Vec2(1284.4f, 682.09f);
    if (!initFrame(scene, frame)) return false;
    setPosition(eng::Vec2(667, 360));
    return true;
}

void GMNhiemVu::onEnter()
{
    GMLargePanel::onEnter();
    // mRegistered keeps a second entry from adding the handler again. The handler holds a counted
    // reference, so the panel stays alive for as long as the scene keeps the handler.
    if (!mScene || mRegistered) return;
    mRegistered = true;
    eng::RefPtr<GMNhiemVu> self(this);
    mScene->addGMEvent(CMD_EVENT_LIST, [self](GMJsonMessage m) { self->onGMEventLIST_EVENT(m); });
}

void GMNhiemVu::setVisible(bool visible)
{
    GMLargePanel::setVisible(visible);
    // mLoaded is set before anything is asked, so hiding and showing the panel again neither
    // repeats the request nor rebuilds the list, even after a failed reply.
    if (!visible || mLoaded) return;
    mLoaded = true;
    if (GMCommon::getInstance()->getEnableChangeRevedoz()) GMSendData::getInstance()->getListEventLobby();
    else testDAta();
}

int GMNhiemVu::levelOf(int progress, int goal)
{
    // Besides giving a default, this rules out a division by zero below.
    if (goal < 1) goal = 100;
    // The product is widened first because progress times 100 can exceed an int, as it does for
    // 30,000,000. The division drops the fraction: 3 of 4 gives 75 and level 3, while 149 of 200
    // gives 74 and level 2.
    const long long p = static_cast<long long>(progress) * 100 / goal;
    return p > 99 ? 4 : p > 74 ? 3 : p > 49 ? 2 : p > 24 ? 1 : 0;
}

void GMNhiemVu::testDAta()
{
    std::vector<GM_Event3_DATA> samples;
    // The bound has to match the length of kSampleZones. The samples don't pass through levelOf:
    // their level is 0 directly, so each row comes out touchable with three unlit stars.
    for (int i = 0; i < 8; ++i) {
        GM_Event3_DATA m;
        m.index = i + 1;
        m.text = text("event_data_ok");
        m.money2 = 5000;
        m.progress = 0;
        m.goal = 0;
        m.zoneId = kSampleZones[i];
        m.level = 0;
        samples.push_back(m);
    }
    initGifUI3List(samples);
}

void GMNhiemVu::onGMEventLIST_EVENT(const GMJsonMessage& message)
{
    // A failed reply leaves the present list as it is.
    if (!message.getSuccess()) return;
    const bool cash = GMCommon::getInstance()->getEnableChangeRevedoz();
    std::vector<GM_Event3_DATA> kept;
    GMRowCap::read(message.readDataReceiver(), "GMNhiemVu", [&](std::string_view record) {
        GMJsonMessageData data(record);
        GM_Event3_DATA m;
        // The reads follow the order of the fields in the record, so moving, adding or leaving out
        // one shifts the values of those after it.
        m.text = data.readUTF();
        m.money1 = data.readDouble();
        m.money2 = data.readDouble();
        m.progress = data.readInt();
        m.goal = data.readInt();
        if (m.goal < 1) m.goal = 100;
        m.zoneId = data.readInt();
        m.value = data.readInt();
        m.level = levelOf(m.progress, m.goal);
        // Rows without a text are dropped, and so are rows with a money1 reward while the switch
        // is off. The index counts kept rows from 0, so a dropped row leaves no gap: if the second
        // of three goes, the others get 0 and 1.
        if (m.text.empty() || (!cash && m.money1 != 0)) return false;
        m.index = static_cast<int>(kept.size());
        kept.push_back(m);
        return true;
    });
    initGifUI3List(kept);
}

void GMNhiemVu::initGifUI3List(const std::vector<GM_Event3_DATA>& missions)
{
    mMissions = missions;
    // The old rows belong to the old list, so the plain pointers in mRows are cleared together
    // with it, before the new rows are made.
    if (mListView) mListView->removeFromParent();
    mRows.clear();
    mListView = eng::ui::ListView::create();
    mListView->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    mListView->setBounceEnabled(true);
    mListView->setGravity(eng::ui::ListView::Gravity::CENTER_HORIZONTAL);
    mListView->setContentSize(eng::Size(1223, 562));
    mListView->setPosition(eng::Vec2(43.81f, 38.77f));
    addChild(mListView);
    for (const GM_Event3_DATA& mission : mMissions) {
        if (eng::ui::ImageView* row = createItem(mission)) {
            mListView->pushBackCustomItem(row);
            mRows.push_back(row);
        }
    }
}

eng::ui::ImageView* GMNhiemVu::createItem(const GM_Event3_DATA& mission)
{
    const float h = kRowHeight;
    eng::ui::ImageView* row = eng::ui::ImageView::create();
    if (eng::SpriteFrame* frame = GMImageManager::getInstance()->spriteFrame(kKeyChat, "chat_inbox_content.png"))
        row->loadTexture(frame);
    row->setScale9Enabled(true);
    row->ignoreContentAdaptWithSize(false);
    row->setContentSize(eng::Size(kRowWidth, h));
    eng::Sprite* line = GMDialogParts::sprite(kKeySysDialog, "sys_line5.png");
    line->setPosition(611.5f, 0);
    // Stretches the line to the row's width: a picture 400 wide gets a factor of about 3.06. A
    // width of 0 is left alone, as it would divide by zero.
    if (line->getContentSize().width > 0) line->setScaleX(kRowWidth / line->getContentSize().width);
    line->setOpacity(100);
    row->addChild(line);

    char zoneKey[32];
    std::snprintf(zoneKey, sizeof zoneKey, "name_zone_%d", mission.zoneId);
    eng::Label* title = GMDialogParts::label("[" + text(zoneKey) + "] " + mission.text, kFontSystem3Medium, 22);
    title->setAnchorPoint(eng::Vec2(0, 0.5f));
    title->setPosition(60, 0.72f * h);
    title->setMaxLineWidth(1123);
    row->addChild(title);
    // A money1 above 0 takes precedence; otherwise money2 is shown, even when it is 0. The same
    // choice picks the currency word, so amount and word stay together.
    const bool first = mission.money1 > 0;
    eng::Label* reward = GMDialogParts::label(
        GMCommon::convertMoney(first ? mission.money1 : mission.money2) + " " + text(first ? "mney_boom" : "mney_xu"),
        kFontSystem3Medium, 24);
    // Centred between the coin and the stars: anchored at its left end it ran under the stars.
    reward->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    reward->setPosition(165, 0.28f * h);
    reward->setTextColor(eng::Color4B(255, 223, 5, 255));
    row->addChild(reward);
    // The gold coin needs both a money1 reward and the switch; the other combinations show the xu
    // coin.
    const bool gold = first && GMCommon::getInstance()->getEnableChangeRevedoz();
    eng::Sprite* coin = gold ? GMDialogParts::sprite(kKeyGameData, "data_icon_gold.png")
                             : GMDialogParts::sprite(kKeySelectGame, "sg_icon_xu.png");
    coin->setPosition(79.5f, 0.28f * h);
    row->addChild(coin);
    // The stars follow the reward, from 245 or just past a longer reward's end, so they never cover it.
    const float rewardEnd = 165.0f + reward->getContentSize().width;
    // Levels 3 and 4 both light all three stars; a finished mission is told apart by the button
    // added further down.
    for (int i = 0; i < 3; ++i) {
        eng::Sprite* star = GMDialogParts::sprite(kKeySelectGame, i < mission.level ? "sg_star.png" : "sg_star2.png");
        star->setName(i < mission.level ? "star_on" : "star_off");
        // With a star 30 wide, a reward 40 wide gives 205 + 15 + 5 = 225, so the stars start at
        // 245; a reward 100 wide gives 285, and the stars stand at 285, 325 and 365.
        const float firstStar = std::max(245.0f, rewardEnd + star->getContentSize().width / 2 + 5.0f);
        star->setPosition(firstStar + 40.0f * i, 0.28f * h);
        row->addChild(star);
    }
    // A row at level 4 gets no touch listener, so touching it doesn't lead to a table.
    if (mission.level < 4) {
        row->setTouchEnabled(true);
        // Copied by value because the listener runs long after this call, when the mission
        // reference may no longer be valid.
        const int zone = mission.zoneId;
        row->addTouchEventListener([this, zone](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            if (type == eng::ui::Widget::TouchEventType::ENDED && mScene) mScene->callbackEventEnterTable(zone);
        });
    } else if (GMButtonFrameWithLabel* done =
                   GMButtonUtils::getInstance()->createWithTitle2(2, GMCommon::getInstance()->getRevedozForKey("DIDIZI_btn_ok"))) {
        done->setName(kDoneButtonName);
        done->setPosition(eng::Vec2(0.85f * kRowWidth, h / 2));
        row->addChild(done);
    }
    return row;
}
