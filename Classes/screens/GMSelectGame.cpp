#include "Classes/screens/GMSelectGame.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMClippingText.h"
#include "Classes/core/GMClippingTextData.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/screens/GMGroup2Game.h"
#include "Classes/screens/GMHukVang.h"
#include "Classes/screens/GMLobbyScene.h"
#include "Classes/screens/GMMenuMiniLayer.h"
#include "Classes/screens/GMMiniDataMapping.h"
#include "Classes/tables/GMBaseGameScene.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialog.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMDialogWaitLogin.h"
#include "Classes/ui/GMDialogWaitReconnect.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ListView.h"

#include <cmath>

std::vector<GMSerVerLoginHttp> GMSelectGame::VecIDZone;
std::string GMSelectGame::urlBanner1, GMSelectGame::urlBanner2, GMSelectGame::urlBanner3;
std::string GMSelectGame::likBanner1, GMSelectGame::likBanner2, GMSelectGame::likBanner3;
bool GMSelectGame::sFirstEntry = true;

namespace {
constexpr char kMiniGameMarker[] = "#minigame#";
}

GMSelectGame* GMSelectGame::create()
{
    auto* scene = new GMSelectGame();
    return eng::autoreleaseIfInitialized(scene, scene->init());
}

void GMSelectGame::registerInRegistry()
{
    GMRegistry* registry = GMRegistry::getInstance();
    registry->setScreenFactory(GMRegistry::Screen::GameSelection,
                               [] { return static_cast<GMBaseScene*>(GMSelectGame::create()); });
    registry->setScreenFactory(GMRegistry::Screen::Lobby,
                               [] { return static_cast<GMBaseScene*>(GMLobbyScene::create()); });
}

bool GMSelectGame::init()
{
    if (!GMBaseScene::init() || VecIDZone.empty()) return false;
    GMCommon::getInstance()->mMe.mLockedMoney = 0;
    const eng::Size& visible = getVisibleSize();
    if (eng::Sprite* background = eng::Sprite::create("loading/selectgame_bg.png")) {
        background->setPosition(visible.width / 2, visible.height / 2);
        addChild(background);
    }
    addMiniGame(GMSupport::getInstance()->IsEnalbeDThuong() ? eng::Vec2(259.39f, 690.05f) : eng::Vec2(237.7f, 694.05f));
    return true;
}

void GMSelectGame::onEnter()
{
    GMBaseScene::onEnter();
    if (mGamesList) return;  // a second entry keeps what the first built
    GMCommon* common = GMCommon::getInstance();
    bool exchange = common->getEnableChangeRevedoz();
    bool reward = GMSupport::getInstance()->IsEnalbeDThuong();
    const eng::Size& visible = getVisibleSize();

    eng::Node* content = eng::Node::create();
    content->setPosition(visible.width / 2, visible.height / 2);
    GMCommon::autoScaleNode(content);
    addChild(content, 10);
    mGamesList = eng::ui::ListView::create();
    mGamesList->setName("sg_games");
    mGamesList->setDirection(eng::ui::ScrollView::Direction::HORIZONTAL);
    mGamesList->setBounceEnabled(true);
    mGamesList->setPosition(exchange ? eng::Vec2(-357, -275) : eng::Vec2(-667, -275));
    mGamesList->setContentSize(exchange ? eng::Size(1024, 510) : eng::Size(1334, 510));
    content->addChild(mGamesList);
    mSlotList = eng::ui::ListView::create();
    mSlotList->setDirection(eng::ui::ScrollView::Direction::HORIZONTAL);
    mSlotList->setBounceEnabled(true);
    mSlotList->setPosition(eng::Vec2(-357, -275));
    mSlotList->setContentSize(eng::Size(1024, 510));
    mSlotList->setVisible(false);
    content->addChild(mSlotList);

    const size_t n = VecIDZone.size();
    for (size_t i = 0; 2 * i < n; ++i) {
        int first = getIndexOfZone(VecIDZone[2 * i].idGame);
        int second = 2 * i + 1 < n ? getIndexOfZone(VecIDZone[2 * i + 1].idGame) : -1;
        add2Game(first, second);
    }

    mNews = GMClippingText::create();
    if (mNews) {
        mNews->initWithSpriteBG(GMDialogParts::sprite(kKeySelectGame, exchange ? "sg_thongbao4.png" : "sg_thongbao3.png"));
        mNews->setPosition(exchange ? 714 : 667, 56.65f);
        GMCommon::autoScaleNode(mNews);
        addChild(mNews, 99);
        if (GMClippingText::mVecData.empty()) {
            GMClippingTextData item;
            item.mText1 = common->getStringforKey("sys_messnew1");
            item.mText2 = common->getStringforKey("sys_messnew2");
            item.mText3 = common->getStringforKey("sys_messnew3");
            item.mText4 = common->getStringforKey("sys_messnew4");
            mNews->runWithData({item});
        } else {
            mNews->runWithData(GMClippingText::mVecData);
        }
    }
    if (reward) GMSendData::getInstance()->getAllHukVangs();
    buildButtons();
    addSignalPing(eng::Vec2(150.03f, 694.05f));
    chooseMoneyTypeOnFirstEntry();
    if (exchange && (urlBanner1.empty() || urlBanner2.empty() || urlBanner3.empty()))
        GMSendData::getInstance()->requestListBanner();
}

void GMSelectGame::buildButtons()
{
    auto button = [this](const char* key, const char* frame, const char* name, std::function<void()> action, float x,
                         float y) {
        GMButtonFrame* made = GMButtonFrame::create(key, frame);
        if (!made) return;
        made->setName(name);
        GMDialogParts::onPress(made, std::move(action));
        eng::Node* holder = eng::Node::create();
        holder->setPosition(x, y);
        GMCommon::autoScaleNode(holder);
        holder->addChild(made);
        addChild(holder, 12);
    };
    button(kKeySelectGame, "sg_button_setting.png", "sg_setting", [this] { onSetting(); }, 1274.61f, 694.05f);
    button(kKeyRes, "res_button_back.png", "sg_back", [this] { onBackButtonKey(); }, 52.06f, 694.05f);
}

void GMSelectGame::chooseMoneyTypeOnFirstEntry()
{
    if (!sFirstEntry || !GMSupport::getInstance()->IsEnalbeDThuong()) return;
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    bool boomInPlay = me.mMoneyType != 0;
    bool switchIt = boomInPlay ? (me.mMoney1 < 100 && me.mMoney2 >= 100) : me.mMoney1 >= 100;
    if (!switchIt) return;
    GMSendData::getInstance()->changeMoneyType();
    sFirstEntry = false;
}

void GMSelectGame::add2Game(int first, int second)
{
    GMGroup2Game* tile = GMGroup2Game::create();
    if (!tile || !mGamesList) return;
    tile->initWith2Game(mBadges, first, second);
    tile->setCallbackGoGame([this](int row) { callbackGoGame(row); });
    mGamesList->pushBackCustomItem(tile);
}

void GMSelectGame::add2Slot(int first, int second)
{
    GMGroup2Game* tile = GMGroup2Game::create();
    if (!tile || !mSlotList) return;
    tile->initWith2Slot(first, second);
    mSlotList->pushBackCustomItem(tile);
}

void GMSelectGame::callbackGoGame(int row)
{
    if (row < 0 || row >= kSizeZone) return;
    auto* running = dynamic_cast<GMBaseScene*>(eng::Director::getInstance()->getRunningScene());
    const ZoneInfo& zone = kListZone[row];
    std::string address;
    int port = 0;
    for (const GMSerVerLoginHttp& server : VecIDZone) {
        if (server.idGame != zone.id) continue;
        address = server.address;
        port = server.port;
    }
    GMCommon* common = GMCommon::getInstance();
    GMMenuMiniLayer* launcher = getGMMenuMiniLayer();
    if (address == kMiniGameMarker && launcher) {
        const std::array<bool, GMMiniDataMapping::kSwitchCount> on = GMMiniDataMapping::switches();
        auto open = [&](GMMiniDataMapping::Switch which, void (GMMenuMiniLayer::*cb)()) {
            if (on[which]) (launcher->*cb)();
            else showGMToast(common->getStringforKey("game_comingsoon"));
        };
        if (zone.id == 101) open(GMMiniDataMapping::kTaiXiu, &GMMenuMiniLayer::cbTaiXiu);
        else if (zone.id == 102) open(GMMiniDataMapping::kBauCua, &GMMenuMiniLayer::cbBauCua);
        else if (zone.id == 103) open(GMMiniDataMapping::kMiniPoker, &GMMenuMiniLayer::cbMiniPoker);
        return;
    }
    if (address.empty() || address.find("127.0.0.1") != std::string::npos) {
        if (!running) return;
        running->showGMToast(common->getStringforKey("game_comingsoon"));
        setCallBackLoginSuccess(nullptr);
        return;
    }
    GMBaseScene* next = running ? zone.openScene() : nullptr;
    if (!next) return;
    // The call-back owns the new screen: replacing the call-back or a failed connection frees it.
    // The screen it leaves is the one running when the login succeeds (this screen, which owns the
    // call-back; holding it here would keep it alive through itself).
    eng::RefPtr<GMBaseScene> held(next);
    int zoneId = zone.id;
    setCallBackLoginSuccess([held, zoneId] {
        GMCommon::getInstance()->mMe.mZoneID = zoneId;
        auto* from = dynamic_cast<GMBaseScene*>(eng::Director::getInstance()->getRunningScene());
        GMCommon::replaceScene(from, held.get());
        GMSendData::getInstance()->enterZone(zoneId, 0);
    });
    SFSConnection* connection = SFSConnection::getInstance();
    if (address == common->mServerGameHost && port == common->mServerGamePort) {
        if (connection->isConnected()) {
            // Run a copy: replacing the scene may drop this screen and with it its call-back.
            std::function<void()> go = getCallBackLoginSuccess();
            go();
            return;
        }
        connection->connectToServer(address, port);
    } else {
        connection->disconnectToServer();
        connection->connectToServer(address, port);
        common->mServerGameHost = address;
        common->mServerGamePort = port;
    }
    if (GMDialogWaitLogin* wait = getDialogWaitLogin()) wait->Show();
}

void GMSelectGame::onBackButtonKey()
{
    if (IsDisPlayingDialog()) return;
    if (getDialogWaitReconnect() && getDialogWaitReconnect()->isVisible()) return;
    GMCommon* common = GMCommon::getInstance();
    GMDialog* dialog = GMDialog::create(this);
    if (!dialog) return;
    dialog->setName("sg_logout_dialog");
    dialog->setGMTitle(common->getStringforKey("pop_txt_logout"));
    dialog->setGMContent(common->getStringforKey("logout_content1") + "\"" + common->mMe.mDisplayName + "\"" +
                         common->getStringforKey("logout_content2"));
    dialog->setGMConfirm(common->getStringforKey("ok"));
    dialog->setEnableCloseButton(true);
    dialog->setCallBackOnConfirm([this] {
        MiniGameManager::getInstance()->ClearAllMiniWithUnsubscribe();
        GMCommon::replaceScene(this, GMRegistry::getInstance()->createScreen(GMRegistry::Screen::Login));
        SFSConnection::getInstance()->disconnectToServer();
        SFSConnectionMiniGame::getInstance()->disconnectToServer();
    });
    dialog->setPosition(getVisibleSize().width / 2, getVisibleSize().height / 2);
    addChild(dialog, kZoderShadow + 1);
    dialog->show();
}

void GMSelectGame::registerGMEvent()
{
    GMBaseScene::registerGMEvent();
    addGMEvent(CMD_ALL_JACKPOTS, [this](GMJsonMessage m) { onGMEventAllJackPost(m); });
    addGMEvent(CMD_DAILY_BONUS_CLAIM, [this](GMJsonMessage m) { onGMEventDAILY_ADD_MONEY(m); });
    addGMEvent(CMD_BANNER_LIST, [this](GMJsonMessage m) { onGMEventListBanner(m); });
    addGMEvent("51", [this](GMJsonMessage m) { onGMEventAdvertiment(m); });
}

void GMSelectGame::onGMEventAdvertiment(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    std::vector<std::string> parts = GMJsonMessageData::split(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY[0]);
    if (parts.empty()) return;
    GMJsonMessageData first(parts[0]);
    first.readInt();
    std::string text = first.readUTF();
    if (!text.empty()) eng::log("advertiment :: %s", text.c_str());
}

void GMSelectGame::onGMEventAllJackPost(const GMJsonMessage& message)
{
    GMCommon* common = GMCommon::getInstance();
    for (auto& entry : common->mZoneJackpot) entry.second = false;
    if (!message.getSuccess()) return;
    for (const std::string& record : GMJsonMessageData::split(message.readDataReceiver(), SEPERATOR_ARRAY[0])) {
        GMJsonMessageData data(record);
        int zone = data.readInt();
        auto it = mBadges.find(zone);
        if (it == mBadges.end()) continue;
        GMHukVang* badge = it->second;
        badge->mStartTime = data.readDouble();
        badge->mEndTime = data.readDouble();
        badge->mFirstHour = data.readInt();
        badge->mLastHour = data.readInt();
        badge->mFifthValue = data.readDouble();
        if (badge->refreshDisplay()) common->mZoneJackpot[zone] = true;
        badge->setVisible(false);
    }
}

void GMSelectGame::onGMEventDAILY_ADD_MONEY(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    data.readInt();
    double boom = data.readDouble();
    double xu = data.readDouble();
    GMSendData::getInstance()->requestCurrentMoney();
    std::string text = "Bạn nhận được 1 phần quà trị giá ";
    if (xu > 0) text += GMCommon::convertMoney(xu) + " Xu";
    if (boom > 0 && GMSupport::getInstance()->IsEnalbeDThuong()) {
        if (xu > 0) text += " và ";
        text += GMCommon::convertMoney(boom) + " Sao";
    }
    showGMToast(text);
}

void GMSelectGame::onGMEventListBanner(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    urlBanner1 = data.readUTF();
    likBanner1 = data.readUTF();
    urlBanner2 = data.readUTF();
    likBanner2 = data.readUTF();
    urlBanner3 = data.readUTF();
    likBanner3 = data.readUTF();
}

void GMSelectGame::onChangeMoneySuccess()
{
    if (GMCommon::getInstance()->mMe.mMoneyType != 0) GMSendData::getInstance()->getAllHukVangs();
}

void GMSelectGame::runServerMess_Slide()
{
    if (GMSupport::getInstance()->IsEnalbeDThuong()) disPlaySystemMessage(GMCommon::getInstance()->getServerMessageSlide());
}

void GMSelectGame::disPlaySystemMessage(const std::string& text)
{
    if (mNews) mNews->runWithText(text);
}
bool GMSelectGame::dialogKHoatShow = false;

const ZoneInfo* GMSelectGame::findZone(int zone)
{
    int index = getIndexOfZone(zone);
    return index < 0 ? nullptr : &kListZone[index];
}

int GMSelectGame::getIndexOfZone(int zone)
{
    for (int i = 0; i < kSizeZone; ++i)
        if (kListZone[i].id == zone) return i;
    return -1;
}

GMBaseScene* GMSelectGame::GetGameByID(int zone)
{
    const ZoneInfo* row = findZone(zone);
    return row ? row->gameScene() : nullptr;
}

bool GMSelectGame::HasGameByID(int zone)
{
    const ZoneInfo* row = findZone(zone);
    return row && row->hasTableScene && GMRegistry::getInstance()->hasZoneScene(zone);
}

int GMSelectGame::GetkMinZoneByID(int zone)
{
    const ZoneInfo* row = findZone(zone);
    return row ? row->kMin : 0;
}

int GMSelectGame::GetkMaxZoneByID(int zone)
{
    const ZoneInfo* row = findZone(zone);
    return row ? row->kMax : 0;
}

int GMSelectGame::GetkSizeZoneByID(int zone)
{
    const ZoneInfo* row = findZone(zone);
    return row ? row->kSize : 0;
}

int GMSelectGame::GetkLockCurrentZone()
{
    const ZoneInfo* row = findZone(GMCommon::getInstance()->mMe.mZoneID);
    return row ? row->kLock : 99999;
}

GMSerVerLoginHttp GMSelectGame::getSerVerLoginHttpByZone(int zone)
{
    for (const GMSerVerLoginHttp& server : VecIDZone)
        if (server.idGame == zone) return server;
    return GMSerVerLoginHttp();
}
