/*
 * Shows one dialog, wait or toast of the game, picked by name from a table of small functions.
 * createScene returns a loading scene at once and starts a chain of three sheet loads; the last
 * one's callback replaces that scene with a DemoScreen. When the screen is first entered it looks
 * its name up in the table and runs the function found, passing itself as the parent. isKnown
 * searches the same table, so a new entry there is enough to add a demo.
 */
#include "app/DialogDemo.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/ui/GMDialog.h"
#include "Classes/ui/GMDialogExtend.h"
#include "Classes/ui/GMDialogInternet.h"
#include "Classes/ui/GMDialogSystem.h"
#include "Classes/ui/GMDialogWaitMiniGame.h"
#include "Classes/ui/GMDialogWaitReconnectMiniGame.h"
#include "Classes/ui/GMDialogWaitLogin.h"
#include "Classes/ui/GMInviteMe.h"
#include "Classes/ui/GMPopupUpdateClient.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <algorithm>

namespace {

// A game scene with only a background, which gives the dialogs the base scene they are created
// with and the base class's own showDialog methods.
class DemoScreen : public GMBaseScene
{
public:
    static DemoScreen* create(const std::string& name)
    {
        auto* screen = new DemoScreen();
        // Set before init, so the name is known by the time the screen is entered.
        screen->mDemo = name;
        return eng::autoreleaseIfInitialized(screen, screen->init());
    }

    bool init() override
    {
        if (!GMBaseScene::init()) return false;
        const eng::Size size = getVisibleSize();
        if (eng::Sprite* background = eng::Sprite::create("loading/load_background2.png")) {
            background->setPosition(size.width / 2, size.height / 2);
            addChild(background, -1);
        }
        return true;
    }

    void onEnter() override
    {
        GMBaseScene::onEnter();
        // A scene can be entered more than once, for example when it comes back after another
        // scene; the demo is shown the first time only.
        if (mShown) return;
        mShown = true;
        showDemo();
    }

    // For dialogs that are not positioned by their own code in the table: puts the node in the
    // middle of the visible area and adds it at depth z.
    void place(eng::Node* node, int z)
    {
        const eng::Size size = getVisibleSize();
        node->setPosition(size.width / 2, size.height / 2);
        addChild(node, z);
    }

    // Builds the box and adds it to the screen but does not show it; the caller calls show on the
    // result.
    GMDialog* messageBox()
    {
        GMDialog* box = GMDialog::create(this);
        box->setGMTitle(GMCommon::getInstance()->getStringforKey("server_mess_title"));
        box->setGMContent(GMCommon::getInstance()->getStringforKey("sys_mess1"));
        box->setEnableCloseButton(true);
        place(box, kZoderShadow + 1);
        return box;
    }

    void showDemo();

private:
    std::string mDemo;
    bool mShown = false;
};

// The panel is added to the screen before show is called, and it is given no position here.
GMDialogExtend* showPanel(DemoScreen& s)
{
    GMDialogExtend* panel = GMDialogExtend::create(&s);
    panel->setGMTitle(GMCommon::getInstance()->getStringforKey("setting_title"));
    s.addChild(panel, kZoderShadowExtend + 1);
    panel->show();
    return panel;
}

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

using Demo = void (*)(DemoScreen&);
// Built on the first call and kept for the life of the program. Demo is a plain function pointer,
// so the lambdas cannot capture anything and get the screen as their argument. The vector is
// searched from front to back.
const std::vector<std::pair<std::string, Demo>>& demos()
{
    static const std::vector<std::pair<std::string, Demo>> all = {
        {"message", [](DemoScreen& s) { s.messageBox()->show(); }},
        {"panel", [](DemoScreen& s) { showPanel(s); }},
        {"message_over_panel",
         [](DemoScreen& s) {
             showPanel(s);
             s.messageBox()->show();
         }},
        {"system", [](DemoScreen& s) { s.showDialogServer(text("sys_mess1"), nullptr); }},
        {"system_two",
         [](DemoScreen& s) {
             // Created directly rather than through showDialogServer, so that the confirm button
             // can be switched on before the box is added.
             GMDialogSystem* box = GMDialogSystem::create(&s, text("sys_mess1"));
             box->setEnableConfirm(true);
             s.addChild(box, kZoderShadowExtend + 2);
         }},
        {"internet",
         [](DemoScreen& s) {
             GMDialogInternet* box = GMDialogInternet::create(&s, false);
             // An empty handler: confirming does nothing further in the demo.
             box->setcbConfirm([] {});
             s.addChild(box, kZoderShadow + 1);
             box->Show();
         }},
        {"manifest",
         [](DemoScreen& s) {
             GMDialogInternet* box = GMDialogInternet::createPopupExManager(&s);
             box->setcbConfirm([] {});
             s.addChild(box, kZoderShadow + 1);
             box->Show();
         }},
        {"wait", [](DemoScreen& s) { s.showDialogWaiting(true); }},
        {"wait_login", [](DemoScreen& s) { s.getDialogWaitLogin()->Show(); }},
        {"wait_reconnect", [](DemoScreen& s) { s.showDialogWaitingReconnect(); }},
        {"wait_mini", [](DemoScreen& s) { s.showDialogWaitingMiniGame(); }},
        {"reconnect_mini",
         [](DemoScreen& s) {
             // Unlike the waits above, which the screen's own methods provide, this one is
             // created, placed and shown by hand.
             auto* wait = GMDialogWaitReconnectMiniGame::create();
             s.place(wait, kZoderShadowExtend + 3);
             wait->Show();
         }},
        {"invite",
         [](DemoScreen& s) {
             GMInviteMe* box = GMInviteMe::create(&s);
             box->setGMContent("rc1234 mời bạn vào bàn 12");
             s.place(box, kZoderShadow + 1);
             box->show();
         }},
        {"update",
         [](DemoScreen& s) {
             GMPopupUpdateClient* prompt = GMPopupUpdateClient::create(&s, true);
             s.place(prompt, kZoderShadow + 1);
             prompt->Show();
         }},
        {"connect_fail", [](DemoScreen& s) { s.showDialogConnectServerFail(); }},
        {"disconnect", [](DemoScreen& s) { s.showDialogDisconnect(); }},
        {"expire", [](DemoScreen& s) { s.showDialogSocketExpire(); }},
        {"toast", [](DemoScreen& s) { s.showGMToast(text("gamemini_donotload")); }},
    };
    return all;
}

// Defined after the table because it reads demos, whose functions in turn need the complete
// DemoScreen. The whole name must match, including case; a name without an entry leaves just the
// background.
void DemoScreen::showDemo()
{
    for (const auto& [name, demo] : demos()) {
        if (name != mDemo) continue;
        eng::log("demo: showing %s", name.c_str());
        demo(*this);
    }
}

}  // namespace

// Lets a caller check a name before asking for a scene, since createScene does not check it.
bool DialogDemo::isKnown(const std::string& name)
{
    return std::any_of(demos().begin(), demos().end(), [&name](const auto& entry) { return entry.first == name; });
}

eng::Scene* DialogDemo::createScene(const std::string& name)
{
    // The sheets load first (one after the other: each load registers the frames seen so far under
    // its key), so the screen's own waits are built with their pictures.
    eng::Scene* loader = eng::Scene::create();
    GMImageManager* images = GMImageManager::getInstance();
    // Each further load starts in the callback of the one before, which gives the fixed order. The
    // callbacks ignore their bool argument, so the chain goes on whatever it says. The name is
    // captured by value because the callbacks may run after this method has returned and its
    // reference argument is gone.
    images->load_plist(kPathSysDialog, kKeySysDialog, [name, images](auto&&, auto&&, bool) {
        images->load_plist(kPathRes, kKeyRes, [name, images](auto&&, auto&&, bool) {
            images->load_plist(kPathPhom, kKeyPhom, [name](auto&&, auto&&, bool) {
                // The screen is created only here, after the third load has called back, and
                // entering it shows the dialog.
                eng::Director::getInstance()->replaceScene(DemoScreen::create(name));
            });
        });
    });
    // Returned without any content; it only fills the time until the last callback replaces it.
    return loader;
}
