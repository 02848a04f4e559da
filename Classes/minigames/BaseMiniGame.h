// Base of every floating mini-game window and its popups: the screen that holds it (where its
// handlers are registered), its z-order among the windows, its close and its stake limits.
#pragma once

#include "Classes/core/GMJsonMessage.h"
#include "Classes/minigames/__GMPlistLoadingData.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class GMBaseScene;
class GMToast;

namespace eng {
class Label;
}

class BaseMiniGame : public eng::Node
{
public:
    virtual void registerGMEvent(GMBaseScene* scene) = 0;
    virtual void removeAllGMEvent(GMBaseScene* scene) = 0;
    // Drops the handlers from the holding screen, leaves the manager's list and the parent.
    virtual void Close();
    // Starts the window on the screen: the node's own initialisation, the target screen, the sheet
    // list and the loading chain. loadFinish runs inside when every sheet is loaded already.
    using eng::Node::init;
    virtual bool init(GMBaseScene* scene);
    virtual void subscribeRequest() = 0;
    virtual void updateMoneyFromGs(double money1, double money2) {}
    virtual int getMiniZoder() const { return mMiniZoder; }
    virtual GMBaseScene* getGMSceneTarget() const { return mSceneTarget; }
    virtual void setGMSceneTarget(GMBaseScene* scene) { mSceneTarget = scene; }
    // The screen a node shows on now: the target of the window it sits in (a window carried to
    // the next screen is retargeted, its children are not told), else the screen it is a child
    // of; null off any screen. For children that register on the screen when they enter.
    static GMBaseScene* screenOf(eng::Node* node);
    // Builds the user interface once every listed sheet is loaded; a window joins the manager here.
    virtual void loadFinish() {}
    // Appends to mListPlist the sheet files the window needs (popups need none).
    virtual void initLoadingPlist() {}

    // Queues the listed sheets not loaded yet and loads them one after another.
    void doLoadResourcePlist();
    // One link of the chain: the image manager calls it after each sheet.
    void callbackLoadingRes(const std::string& file, const std::string& key);

    // Makes the window draggable by one of its own panels (anchored at its centre): a touch on the
    // visible panel brings the window to the front and is claimed, the panel follows the finger,
    // and a release whose centre lies outside 0..1280 x 0..800 glides back inside in 0.1 s.
    void addTouchMoveListerner(eng::Node* node);
    // The drag's release: a node (anchored at its centre) whose centre lies outside 0..1280 x
    // 0..800 moves back inside in 0.1 s (action tag 678); inside, it stays.
    static void snapBack(eng::Node* node);
    // A full-screen black layer at opacity 150 that swallows every touch: the dim behind a popup.
    void addLayoutShadow();

    // How `make` hands over a popup: bare (openPopup starts it on the screen) or already started,
    // by a create that ran init itself; starting one twice would build its content twice.
    enum class PopupMade { Bare, Started };
    // A popup of this window on the screen that holds it: one already open under that name is
    // only brought to the front (null returned); otherwise `make` builds one, which is started on
    // the screen unless it comes started, named, added and returned.
    BaseMiniGame* openPopup(const std::string& name, const std::function<BaseMiniGame*()>& make,
                            PopupMade made = PopupMade::Bare);
    // The open popup of that name on the holding screen, or null.
    BaseMiniGame* findPopup(const std::string& name) const;
    // A list reply for an open popup of its kind: a refused reply or one for a popup that is not
    // open is dropped; otherwise the popup's reader takes the currency and the rows and the popup
    // shows them.
    template <class Popup, class Row>
    void deliverRows(const GMJsonMessage& message);

    // The first message of the window's game: the wait dialog goes and the window shows. True
    // only that once.
    bool showOnFirstMessage();
    bool isFirstShowPending() const { return mFirstShowPending; }

    // A toast on one of the window's own panels, so it moves with the window; it replaces the one
    // shown there under the same name. Null when the toast cannot be made.
    static GMToast* showPanelToast(eng::Node* panel, const std::string& name, const eng::Vec2& at, const std::string& text,
                                   float seconds, bool scaleToDevice);
    // A balance label counting in 0.3 s from the amount it shows to `balance` (short form from
    // kBalanceShortFrom on), and the amount it shows set to it.
    static void countBalance(eng::Label* label, double& shown, double balance);
    // The same balance written at once.
    static void setBalance(eng::Label* label, double& shown, double balance);

    // Stores the z-order and applies it; only MiniGameManager calls it.
    void setMiniZoder(int z);
    // The most a mini game may stake from money 1 (true) or money 2 (false): the balance less what
    // is held at the current table in the currency in play, never below 0.
    static double getMaxBetMiniGame(bool currency);
    // What is held at the current table in that currency.
    static double getCurrentMoneyBlock(bool currency);

    static constexpr int kTagSnapBack = 678;
    static constexpr float kSnapBackSeconds = 0.1f;
    static constexpr float kDragAreaWidth = 1280.0f;
    static constexpr float kDragAreaHeight = 800.0f;
    static constexpr uint8_t kShadowOpacity = 150;
    static constexpr char kNameShadow[] = "mini_shadow";
    static constexpr double kBalanceShortFrom = 999999999;

protected:
    std::deque<__GMPlistLoadingData> mQueuePlist;
    std::vector<std::string> mListPlist;

private:
    int mMiniZoder = 0;
    bool mFirstShowPending = true;
    GMBaseScene* mSceneTarget = nullptr;  // not owned: the screen owns the window
};

template <class Popup, class Row>
void BaseMiniGame::deliverRows(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    auto* popup = dynamic_cast<Popup*>(findPopup(Popup::kName));
    if (!popup) return;
    bool money1 = true;
    std::vector<Row> rows;
    Popup::readReply(message.readDataReceiver(), money1, rows);
    popup->setDatas(money1, rows);
}
