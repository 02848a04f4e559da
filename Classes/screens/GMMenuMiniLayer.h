// The floating mini-game launcher of a screen: a draggable button that opens a radial menu of the
// mini games, owns the mini-game connection's login, opens or reuses the windows, shows the Tai Xiu
// countdown and result, and routes the mini-server messages whose window may not be open.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>

class GMBaseScene;
class GMDialogWaitReconnectMiniGame;
class GMItemMoveFrame;
class GMJsonMessage;
class GMMiniSlotWindow;
class GMRadianMenu;

namespace eng {
class Label;
class Ref;
class Sprite;
}  // namespace eng

class GMMenuMiniLayer : public eng::Node
{
public:
    static constexpr float kMenuRadius = 150.0f;
    static constexpr float kMenuTime = 0.5f;
    static constexpr int kMaxRetry = 2;
    static constexpr char kNameRootBadge[] = "mini_root_badge";
    static constexpr char kNameItemBadge[] = "mini_item_badge";
    static constexpr char kNameDimLayer[] = "mini_dim";
    static constexpr char kNameReconnect[] = "mini_reconnect";
    static constexpr char kKeyTaiXiuSheet[] = "vostral_tx.plist";

    static GMMenuMiniLayer* create(GMBaseScene* scene);
    using eng::Node::init;
    bool init(GMBaseScene* scene);
    void onEnter() override;
    ~GMMenuMiniLayer() override;

    virtual GMBaseScene* getGMscene() const { return mScene; }
    virtual void setGMscene(GMBaseScene* scene) { mScene = scene; }
    virtual std::function<void()> getCallbackOpenMini() const { return mCallbackOpenMini; }
    virtual void setCallbackOpenMini(const std::function<void()>& callback) { mCallbackOpenMini = callback; }

    // Moves the root button to that screen point.
    void setDisplayPosition(const eng::Vec2& screenPoint);
    // Both badges show "00:%02d"; their backgrounds show only for a count above 0.
    void setTaiXiuTime(int seconds);
    void showTaiXiuResult(bool tai, float seconds);
    void closeDialogReconnect();

    void cbTaiXiu();
    void cbMiniPoker();
    void cbBauCua();
    void cbVongQuay();
    void cbNongTraiVuiVe();
    void cbthanQuayKimCuong();

    // Shows the mini wait and runs the opener once the mini-game connection is logged in.
    void doLoadMiniGame(const std::function<void()>& opener);
    void callBackLoginWhenSocketConnected();
    void autoReconnect();
    void cbItem(eng::Ref* item);
    void registerGMevent();

    // Menu state, for the screen and for tests.
    bool isMenuOpen() const;
    void toggleMenu();
    int getRetryCount() const { return mRetryCount; }
    GMItemMoveFrame* getRootButton() const { return mRootButton.get(); }
    GMRadianMenu* getMenu() const { return mMenu.get(); }
    eng::Node* getDimLayer() const { return mDimLayer.get(); }
    eng::Node* getRootBadge() const { return mRootBadge.node.get(); }
    eng::Node* getItemBadge() const { return mItemBadge.node.get(); }
    GMDialogWaitReconnectMiniGame* getDialogReconnect() const { return mDialogReconnect.get(); }

private:
    // One Tai Xiu badge: the countdown on its background, and the result picture.
    struct Badge
    {
        eng::RefPtr<eng::Node> node;
        eng::RefPtr<eng::Node> background;
        eng::RefPtr<eng::Label> label;
        eng::RefPtr<eng::Sprite> result;
    };

    Badge makeBadge(const char* name);
    void openMenu();
    void closeMenu();
    void showBadgesForMenu(bool menuOpen);
    void setResultFrames(bool tai, int frame);
    // Reuses the screen's window of that name or builds it from the registry's slot.
    void openWindow(const char* name, bool addVisible);
    void toast(const std::string& key);
    void connectMiniServer();
    // After the last retry: the toast "gamemini_donotload" and every window closed.
    void giveUpMiniConnection();
    GMMiniSlotWindow* slotWindow(int gameId) const;
    void repostSlotPopup(const GMJsonMessage& message, const char* forGame20, const char* forGame21);

    void onGMEventConnection(const GMJsonMessage& message);
    void onGMEventLoginSuccess(const GMJsonMessage& message);
    void onGMEventConnectionLost(const GMJsonMessage& message);
    void onGMEventOpenMini(const GMJsonMessage& message);
    void ResponseprixeTaiXiu(const GMJsonMessage& message);
    void ResponseprixeBauCua(const GMJsonMessage& message);
    void SlotSubScribe(const GMJsonMessage& message);
    void SlotSpin(const GMJsonMessage& message);
    void SlotHukVang(const GMJsonMessage& message);
    void SlotLichSu(const GMJsonMessage& message);
    void SlotVinhDanh(const GMJsonMessage& message);

    std::function<void()> mPendingOpener;
    std::function<void()> mLoginCall;
    eng::RefPtr<GMItemMoveFrame> mRootButton;
    eng::RefPtr<GMRadianMenu> mMenu;
    eng::Vec2 mDefaultPosition{1220.0f, 48.0f};
    eng::RefPtr<GMDialogWaitReconnectMiniGame> mDialogReconnect;
    GMBaseScene* mScene = nullptr;  // not owned: the screen owns this launcher
    eng::RefPtr<eng::Node> mDimLayer;
    eng::RefPtr<eng::Node> mHolder;
    eng::RefPtr<eng::Sprite> mMenuBackground;
    std::function<void()> mCallbackOpenMini;
    Badge mItemBadge;
    Badge mRootBadge;
    int mRetryCount = 0;
};
