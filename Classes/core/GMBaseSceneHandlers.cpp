// The handlers every screen registers before its own, and the way from an event panel to a game.
// They live apart from GMBaseScene.cpp so that the screen's dialog code and these handlers can
// change independently.
#include "Classes/core/GMBaseScene.h"

#include "Classes/core/GMClippingText.h"
#include "Classes/core/GMClippingTextData.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMLoginReply.h"
#include "Classes/core/GMOwnMoney.h"
#include "Classes/core/GMReconnectBase.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/screens/GMSelectGame.h"
#include "Classes/ui/GMDialogWaitLogin.h"
#include "Classes/ui/GMInviteMe.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SecureStore.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/TextureCache.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int kInviteGapMillis = 1499;  // an invitation needs more than this since the last one
constexpr size_t kInviteShortName = 5;  // names this short are shown by the inviter's id
constexpr int kInviteNameMax = 22;
constexpr int kLoginHttpTimeout = 30;   // seconds, once the token login has succeeded
constexpr int kZorderBurnPots = 666;

GM_ME_Data& me() { return GMCommon::getInstance()->mMe; }

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

// A local event with the success flag set and the given text fields.
void raiseEvent(const char* command, std::initializer_list<std::string> fields = {}, bool success = true)
{
    GMJsonMessage event(command);
    event.setSuccess(success);
    for (const std::string& field : fields) event.writeUTF(field);
    event.pack();
    GMCommon::notificationGMEvent(event);
}

std::string moneyWithCurrency(double amount, bool firstCurrency)
{
    return GMCommon::convertMoney(amount) + " " + text(firstCurrency ? "mney_boom" : "mney_xu");
}


}  // namespace

void GMBaseScene::registerGMEvent()
{
    addGMEvent(EVENT_CONNECTION_LOST, [this](GMJsonMessage m) { onGMEventConnectionLost(m); });
    addGMEvent(CMD_PING, [this](GMJsonMessage m) { onGMEventPING(m); });
    addGMEvent(CMD_LOGIN_EXPIRED, [this](GMJsonMessage m) { onGMEventEXPIRE(m); });
    addGMEvent(CMD_INVITE, [this](GMJsonMessage m) { onGMEventInviteMe(m); });
    addGMEvent(CMD_CHANGE_MONEY_TYPE, [this](GMJsonMessage m) { onGMEventChangeMoney(m); });
    addGMEvent(CMD_CHANGE_PASSWORD, [this](GMJsonMessage m) { onGMEventChangePassword(m); });
    addGMEvent(CMD_CURRENT_MONEY, [this](GMJsonMessage m) { onGMEventUpdateMoneyFromServer(m); });
    addGMEvent(CMD_SERVER_DIALOG_MESSAGE, [this](GMJsonMessage m) { onGMEventServerMessage(m); });
    addGMEvent(CMD_LOGIN_TOKEN, [this](GMJsonMessage m) { onGMEventLogin(m); });
    addGMEvent(CMD_NEWS_TICKER, [this](GMJsonMessage m) { onGMEventClippingText(m); });
    addGMEvent(CMD_EVENT_REWARD, [this](GMJsonMessage m) { onGMEventEventADD_MONEY(m); });
    addGMEvent(CMD_ACCOUNT_ACTIVATED, [this](GMJsonMessage m) { onGMEventKHoatSuccess(m); });
}

void GMBaseScene::onGMEventConnectionLost(const GMJsonMessage&) { GMReconnectBase::getInstance()->reconnectToServer(); }

void GMBaseScene::onGMEventPING(const GMJsonMessage&)
{
    if (mSignalPing) mSignalPing->resetSignal();
}

void GMBaseScene::onGMEventEXPIRE(const GMJsonMessage&)
{
    // The account logged in elsewhere: whatever the flag says, this login is over.
    eng::log("GMBaseScene::onGMEventEXPIRE");
    MiniGameManager::getInstance()->ClearAllMiniWithUnsubscribe();
    SFSConnection::getInstance()->disconnectToServer();
    SFSConnectionMiniGame::getInstance()->disconnectToServer();
    forceCloseAllDialog();
    showDialogServer(text("expire_content"), [this] { goToLoginScreen(); });
    setSocketEXPIRE(true);
}

void GMBaseScene::onGMEventInviteMe(const GMJsonMessage& message)
{
    if (getSocketEXPIRE() || !message.getSuccess() || mBlockAllInvite) return;
    if (!eng::UserDefault::getInstance()->getBoolForKey(kInviteOn, true)) {
        eng::log("block all invite");
        return;
    }
    if (getEditBoxEnable()) return;
    const int now = static_cast<int>(eng::Clock::wallMillis());
    const int64_t nowMono = eng::Clock::monotonicMillis();
    const int since = static_cast<int>(std::min<int64_t>(nowMono - sTimeShowDialogInviteMono, INT32_MAX));
    if (since <= kInviteGapMillis) {
        eng::log("wait old invite sleep :: %d - %d", now, since);
        return;
    }

    GMJsonMessageData data(message.readDataReceiver());
    const double firstId = data.readDouble();
    const double secondId = data.readDouble();
    data.readInt();
    std::string name = data.readUTF();
    const double money = data.readDouble();
    data.readUTF();
    const int zone = data.readInt();
    // Accepting moves the player to the zone's table scene; where none can be built the accept
    // would leave the player behind, so such an invitation is not offered (nor does it hold back
    // the next one).
    if (!GMSelectGame::HasGameByID(zone)) {
        eng::log("invite for zone %d without a table", zone);
        return;
    }
    pTimeShowDialogInvite = now;
    sTimeShowDialogInviteMono = nowMono;

    if (name.size() <= kInviteShortName && firstId > 0) {
        char id[32];
        std::snprintf(id, sizeof id, "%.0f", firstId);
        name = std::string("rc") + id;
    }
    name = GMCommon::cutString(name, kInviteNameMax);
    std::string invite = text("invite_content");
    GMCommon::replaceString(invite, "#", GMCommon::getInstance()->getStringforKey("name_zone_" + std::to_string(zone)));
    const std::string content = name + invite + moneyWithCurrency(money, me().mMoneyType != 0);

    GMInviteMe* box = GMInviteMe::create(this);
    if (!box) return;
    box->setGMContent(content);
    box->setPosition(getVisibleSize().width / 2, getVisibleSize().height / 2);
    addChild(box, kZoderShadow + 1);
    box->setCallBackOnConfirm([this, zone, firstId, secondId] {
        // The server reads the invitation's second id first.
        if (goToZoneGame(zone)) GMSendData::getInstance()->acceptInvite(secondId, firstId);
    });
    box->setCallBackOnDeline([box] {
        if (!box->getDecline()) return;
        GMSendData::getInstance()->declineAllInvite();
        mBlockAllInvite = true;
    });
    box->show();
}

void GMBaseScene::onGMEventChangeMoney(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        forceCloseAllDialog();
        showGMToast(message.readDataReceiver());
        onChangeMoneyRefused();
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    const double userId = data.readDouble();
    const bool moneyType = data.readBool();
    if (userId != me().mUserID) return;
    me().mMoneyType = moneyType ? 1 : 0;
    onChangeMoneySuccess();
    raiseEvent(EVENT_UPDATE_TYPE_MONEY_HEADER);
}

void GMBaseScene::onGMEventChangePassword(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        forceCloseAllDialog();
        showGMToast(message.readDataReceiver());
        return;
    }
    eng::log("GMBaseScene::onGMEventChangePassword::success");
    MiniGameManager::getInstance()->ClearAllMiniWithUnsubscribe();
    SFSConnection::getInstance()->disconnectToServer();
    SFSConnectionMiniGame::getInstance()->disconnectToServer();
    // The old password is no longer good: the login screen must not offer it again.
    eng::SecureStore::getInstance()->remove(k_Save_Pass);
    showDialogServer(message.readDataReceiver(), [this] { goToLoginScreen(); });
    setSocketEXPIRE(true);
}

void GMBaseScene::onGMEventUpdateMoneyFromServer(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    if (data.readDouble() == me().mUserID) GMOwnMoney::publishNextPair(data);
}

void GMBaseScene::onGMEventServerMessage(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    const int code = data.readInt();
    const std::string mess = data.readUTF();
    GMCommon* common = GMCommon::getInstance();
    if ((code == 0 || code == 1) && !mess.empty()) showSystemBox(mess, nullptr);
    if (code == 0 || code == 2 || code == -1) {
        if (code == -1)
            common->setServerMessageSlide(text("sys_mess1"));
        else if (common->getEnableChangeRevedoz())
            common->setServerMessageSlide(mess);
        runServerMess_Slide();
        MiniGameManager::getInstance()->runServerMess_Slide();
    }
}

void GMBaseScene::onGMEventLogin(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        closeWaitLayers();
        SFSConnection::getInstance()->disconnectToServer();
        GMJsonMessageData data(message.readDataReceiver());
        showLoginEndDialog("ADMIN", data.readUTF(), [this] { goToLoginScreen(); });
        return;
    }
    GMReconnectBase::getInstance()->loginSucceeded();
    GM_ME_Data& record = me();
    GMLoginReply::read(message.readDataReceiver(), record);
    // The settings file is written (and synced to disk) on the main thread: only when the flag
    // changed, not on every login.
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    if (settings->getBoolForKey(kNewEmail) != record.mNewMail) {
        settings->setBoolForKey(kNewEmail, record.mNewMail);
        settings->flush();
    }
    GMSendData::getInstance()->setGMReconnect(true);
    GMCommon::getInstance()->notificationUpdateMoney(record.mMoney1, record.mMoney2);
    eng::network::HttpClient::getInstance()->setTimeoutForConnect(kLoginHttpTimeout);
    eng::network::HttpClient::getInstance()->setTimeoutForRead(kLoginHttpTimeout);

    const bool exchangeOpen = GMSupport::getInstance()->IsEnalbeDThuong();
    if (record.mTableID > 0 && (exchangeOpen || record.mMoneyType == 0)) {
        // Still seated after a reconnect: straight back to that table. Without a table scene for
        // that zone, carry on as after any login, so the player is not left behind a wait layer.
        if (goToZoneGame(record.mZoneID)) {
            GMSendData::getInstance()->enterTable(record.mTableID);
            return;
        }
    }
    // The first currency is in play only where the exchange features are open.
    if (!exchangeOpen && record.mMoneyType != 0) GMSendData::getInstance()->changeMoneyType();
    if (std::function<void()> callback = getCallBackLoginSuccess()) callback();
}

void GMBaseScene::onGMEventClippingText(const GMJsonMessage& message)
{
    if (!message.getSuccess() || !GMCommon::getInstance()->getEnableChangeRevedoz()) return;
    GMClippingText::mVecData = GMClippingTextData::readList(message.readDataReceiver());
    MiniGameManager::getInstance()->onGMEventClippingText();
}

bool GMBaseScene::goToZoneGame(int zone)
{
    GMBaseScene* game = GMSelectGame::GetGameByID(zone);
    if (!game) {
        showGMToast(text("game_comingsoon"));
        return false;
    }
    me().mZoneID = zone;
    GMCommon::replaceScene(this, game);
    return true;
}

void GMBaseScene::onGMEventEventADD_MONEY(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showGMToast(message.readDataReceiver());
        // The refusal names no reward: the panels let every claim that waits for it be pressed again.
        raiseEvent(EVENT_REMOVE_EVENT, {}, false);
        raiseEvent(EVENT_REMOVE_GIT, {}, false);
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    const std::string eventId = data.readUTF();
    const double amount1 = data.readDouble();
    const double amount2 = data.readDouble();
    GMSendData::getInstance()->requestCurrentMoney();
    std::string toast = GMCommon::getInstance()->getRevedozForKey("k9x_jack_add");
    toast += amount1 > 0 ? moneyWithCurrency(amount1, true) : moneyWithCurrency(amount2, false);
    showEffectBurnPots(eng::Vec2(667, 680));
    showGMToast(toast);
    // The event panel drops the event before the gift list drops its gift.
    raiseEvent(EVENT_REMOVE_EVENT, {eventId});
    raiseEvent(EVENT_REMOVE_GIT, {eventId});
}

void GMBaseScene::onGMEventKHoatSuccess(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    me().mActivated = 1;
    showGMToast(GMCommon::getInstance()->getRevedozForKey("k9x_verify_phone_success"));
}

void GMBaseScene::callbackEventEnterTable(int zone)
{
    if (zone == 0 || !eng::Director::getInstance()->getRunningScene()) return;
    const GMSerVerLoginHttp server = GMSelectGame::getSerVerLoginHttpByZone(zone);
    // An empty host, or the loopback placeholder, marks a zone whose server is not open.
    if (server.address.empty() || server.address.find("127.0.0.1") != std::string::npos) return;

    setCallBackLoginSuccess([this, zone] {
        if (goToZoneGame(zone)) GMSendData::getInstance()->quickPlay(zone);
    });

    GMCommon* common = GMCommon::getInstance();
    SFSConnection* link = SFSConnection::getInstance();
    if (server.address == common->mServerGameHost && server.port == common->mServerGamePort) {
        if (link->isConnected()) {
            if (std::function<void()> callback = getCallBackLoginSuccess()) callback();
            return;
        }
        link->connectToServer(server.address, server.port);
    } else {
        // The token login that follows the connection runs the call-back.
        link->disconnectToServer();
        link->connectToServer(server.address, server.port);
        common->mServerGameHost = server.address;
        common->mServerGamePort = server.port;
    }
    if (GMDialogWaitLogin* wait = getDialogWaitLogin()) wait->Show();
}

void GMBaseScene::showEffectBurnPots(const eng::Vec2& position)
{
    if (!GMCommon::getInstance()->getEnableChangeRevedoz()) return;
    eng::ValueMap description = eng::FileUtils::getInstance()->getValueMapFromFile("particles/BurstPipe.plist");
    // The picture comes from its own file, not from the description's embedded copy.
    description.erase("textureImageData");
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage("particles/chifdsp_4.png");
    eng::ParticleSystem* burst = eng::ParticleSystem::createWithDictionary(description, texture);
    if (!burst) return;
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(position);
    addChild(burst, kZorderBurnPots);
    GMCommon::autoScaleNode(burst);
}
