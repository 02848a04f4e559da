// The base of every screen: its map from command code to handler fed one queued message per frame,
// the list of open dialogs with the two dim layers behind them, the login and reconnect waits, the
// master views hidden while a modal dialog shows, the dialogs that end a login, and the hooks
// derived screens override.
#pragma once

#include "Classes/core/GMConstants.h"
#include "Classes/core/GMEvent.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSignalPing.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vector.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class GMBaseDialog;
class GMDialog;
class GMDialogWait;
class GMDialogWaitLogin;
class GMDialogWaitReconnect;
class GMMenuMiniLayer;

namespace eng {
class Event;
class Touch;
}  // namespace eng

class GMBaseScene : public eng::Scene
{
public:
    // Class-wide values of the invitations.
    static bool mBlockAllInvite;
    static int pTimeShowDialogInvite;
    // The same moment on the monotonic clock: the gap between invitations is measured from it, so
    // a wall clock set back or forward does not block or unblock them.
    static int64_t sTimeShowDialogInviteMono;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    ~GMBaseScene() override;

    // Handler map. The first handler registered for a code wins: a derived screen that registers
    // a code its base already handles leaves the base handler in place.
    void addGMEvent(const std::string& command, const GMEvent::Callback& handler);
    void removeGMEvent(const std::string& command);
    void removeAllGMEvent();
    // Hands the message to the handler of its command; without one it is dropped silently.
    void callGMEvent(const std::string& command, const GMJsonMessage& message);
    bool hasGMEvent(const std::string& command) const { return mGMEvents.count(command) != 0; }
    size_t getGMEventCount() const { return mGMEvents.size(); }
    // The codes that have a handler now, in order.
    std::vector<std::string> getGMEventCodes() const;

    // Dialogs and dim layers.
    void callBackDialogOnOpen(GMBaseDialog* dialog);
    void callBackDialogOnClose();
    void callBackDialogExtendOnOpen();
    void callBackDialogExtendOnClose();
    void closeAllDialog();
    void forceCloseAllDialog();
    bool IsDisPlayingDialog() const;
    void shadow_appearance();
    void shadow_disappearance();
    void shadow_appearanceExtend();
    void shadow_disappearanceExtend();
    const eng::Vector<GMBaseDialog*>& getOpenDialogs() const { return mDialogs; }
    eng::Node* getShadowLayer() const { return mShadow.get(); }
    eng::Node* getShadowLayerExtend() const { return mShadowExtend.get(); }

    // Master views: hidden while the dim layer of a message box shows.
    void push_backMasterView(eng::Node* node);
    void pop_backMasterView(eng::Node* node);
    const eng::Vector<eng::Node*>& getMasterViews() const { return mMasterViews; }

    static constexpr char kToastName[] = "gm_toast";
    static constexpr int kZoderToast = 9999;
    // The screen's one toast: replaces the one it shows (named "gm_toast", z 9999) with the text
    // for 3.5 s, with the toast sound.
    void showGMToast(const std::string& text);

    // The panel registered as `name`, made for this screen on first use, added at `z` and kept in
    // `slot`; later calls return the kept one. Null when nothing is registered under the name; then,
    // with `comingSoon`, the screen says "func_comingsoon".
    eng::Node* keptPanel(eng::RefPtr<eng::Node>& slot, const std::string& name, int z, bool comingSoon,
                         const GMRegistry::BadgeLabels& badges = {});

    // Hooks every screen may override.
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void onBackButtonKey() {}
    virtual void runServerMess_Slide() {}
    virtual void onChangeMoneySuccess() {}
    // After the server refused a money-type change (its text already shown).
    virtual void onChangeMoneyRefused() {}
    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event) { return true; }
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event) {}
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event) {}
    // Registers the handlers every screen has (GMBaseSceneHandlers.cpp); derived screens call it
    // first and then add their own. A base handler is replaced only by overriding its virtual.
    virtual void registerGMEvent();

    // ---- the handlers every screen has ----
    virtual void onGMEventConnectionLost(const GMJsonMessage& message);
    void onGMEventPING(const GMJsonMessage& message);
    virtual void onGMEventEXPIRE(const GMJsonMessage& message);
    // An invitation to a table ("1101"); screens that show none override it with an empty one.
    virtual void onGMEventInviteMe(const GMJsonMessage& message);
    void onGMEventChangeMoney(const GMJsonMessage& message);
    void onGMEventChangePassword(const GMJsonMessage& message);
    void onGMEventUpdateMoneyFromServer(const GMJsonMessage& message);
    void onGMEventServerMessage(const GMJsonMessage& message);
    virtual void onGMEventLogin(const GMJsonMessage& message);
    virtual void onGMEventClippingText(const GMJsonMessage& message);
    void onGMEventEventADD_MONEY(const GMJsonMessage& message);
    void onGMEventKHoatSuccess(const GMJsonMessage& message);
    // Takes the player to a zone's game from an event or mission panel: quick play there, on the
    // zone's own game server when it is not the connected one.
    void callbackEventEnterTable(int zone);
    // The burst of sparks of a jackpot or event win, when the exchange features are on.
    void showEffectBurnPots(const eng::Vec2& position);

    // Waits.
    GMDialogWait* showDialogWaiting(bool withTimeout);
    // Shows the reconnect wait unless it already shows (a second call does not restart its count).
    virtual void showDialogWaitingReconnect();
    void showDialogWaitingMiniGame();
    void hidenDialogWaitingMiniGame();
    bool IsShowDialogWaitingMiniGame() const;
    GMDialogWaitLogin* getDialogWaitLogin() const { return mDialogWaitLogin.get(); }
    GMDialogWaitReconnect* getDialogWaitReconnect() const { return mDialogWaitReconnect.get(); }

    // Opens the general settings dialog from the registry's "GMDialogSetting" slot; nothing while
    // that slot is empty. The dialog is made once per screen and shown again on later openings.
    static constexpr char kNameDialogSetting[] = "GMDialogSetting";
    void onSetting();
    // A server message in a system box; the master views stay hidden until it is confirmed.
    void showDialogServer(const std::string& text, const std::function<void()>& onConfirm);
    // The dialogs that end a login.
    virtual void showDialogConnectServerFail();
    virtual void showDialogDisconnect();
    virtual void showDialogSocketExpire();

    virtual bool getApplicationWillEnterForeground() const { return mApplicationWillEnterForeground; }
    virtual void setApplicationWillEnterForeground(bool value) { mApplicationWillEnterForeground = value; }
    virtual std::function<void()> getCallBackOnEnter() const { return mCallBackOnEnter; }
    virtual void setCallBackOnEnter(const std::function<void()>& callback) { mCallBackOnEnter = callback; }
    virtual bool getEnableMiniGame() const { return mEnableMiniGame; }
    virtual void setEnableMiniGame(bool enable) { mEnableMiniGame = enable; }
    virtual std::function<void()> getCallBackLoginSuccess() const { return mCallBackLoginSuccess; }
    virtual void setCallBackLoginSuccess(const std::function<void()>& callback) { mCallBackLoginSuccess = callback; }
    virtual bool getSocketEXPIRE() const { return mSocketEXPIRE; }
    virtual void setSocketEXPIRE(bool expired) { mSocketEXPIRE = expired; }
    virtual bool getEditBoxEnable() const { return mEditBoxEnable; }
    virtual void setEditBoxEnable(bool enable) { mEditBoxEnable = enable; }

    const eng::Size& getVisibleSize() const { return mVisibleSize; }

    // The mini-game launcher, only while the exchange features are on: mini games become allowed
    // on this screen and the launcher's button moves to the point unless it is (0, 0).
    virtual void addMiniGame(const eng::Vec2& position);
    GMMenuMiniLayer* getGMMenuMiniLayer() const { return mMenuMiniLayer.get(); }

    // The signal indicator at the point, in front of the floating windows and behind the panels;
    // scaled to the device and hidden when the point is (0, 0). Its ping reply goes to
    // getSignalPing()->resetSignal().
    void addSignalPing(const eng::Vec2& position);
    GMSignalPing* getSignalPing() const { return mSignalPing.get(); }

protected:
    GMBaseScene();

    // A centred message box at kZoderShadow + 1: title, content, close button off, confirm "ok".
    GMDialog* showLoginEndDialog(const std::string& title, const std::string& content, std::function<void()> onConfirm);

private:
    eng::Node* makeShadowLayer(const char* name, int z);

    void setMasterViewsVisible(bool visible);
    // A system box without close button in front of the panels, the master views hidden until its
    // second confirm.
    void showSystemBox(const std::string& text, const std::function<void()>& onConfirm);
    void closeWaitLayers();
    // Stores the zone as the player's and changes to its game; without a scene for it, tells the
    // player the game is coming and returns false, so the caller sends nothing.
    bool goToZoneGame(int zone);
    void goToLoginScreen();

    eng::RefPtr<GMDialogWaitLogin> mDialogWaitLogin;
    // Retained: a dialog that removes itself while listed leaves a live entry, never a dangling one.
    eng::Vector<GMBaseDialog*> mDialogs;
    eng::Size mVisibleSize;
    eng::RefPtr<eng::Node> mShadow;
    eng::RefPtr<eng::Node> mShadowExtend;
    std::map<std::string, eng::RefPtr<GMEvent>> mGMEvents;
    bool mApplicationWillEnterForeground = false;
    std::function<void()> mCallBackOnEnter;
    bool mEnableMiniGame = false;
    std::function<void()> mCallBackLoginSuccess;
    bool mSocketEXPIRE = false;
    bool mEditBoxEnable = false;
    eng::RefPtr<GMDialogWaitReconnect> mDialogWaitReconnect;
    eng::Vector<eng::Node*> mMasterViews;
    eng::RefPtr<GMSignalPing> mSignalPing;
    eng::RefPtr<GMMenuMiniLayer> mMenuMiniLayer;
};
