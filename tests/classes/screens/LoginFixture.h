// What the login-screen tests share: the local server in-process, the client pointed at it, a
// protected store in memory, the dialog sheets, a test screen in the game-selection slot, and
// endpoints that can be replaced by scripted ones that record what the client sent.
#pragma once

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/screens/GMLoginScene.h"
#include "Classes/screens/GMSelectGame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialog.h"
#include "Classes/ui/GMDialogExtend.h"
#include "Classes/ui/GMDialogWaitLogin.h"
#include "engine/platform/MemorySecureStore.h"
#include "engine/platform/UserDefault.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"
#include "support/DialogTestSupport.h"
#include "support/LocalServerHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace logintest {

using localserver::AccountApi;

// Runs a login screen against a server in the same process and lets a test read back what each
// side did. SetUp points the shared client state at that server and swaps in the memory store,
// saving the account data, host and port that TearDown puts back. A test scripts endpoints if it
// needs chosen answers, enters the scene, logs in, runs frames through the harness and then
// inspects recorded calls, boxes, toasts or packets. The client state lives in singletons that
// outlast a test, so whatever a test changes there has to be undone in TearDown.
inline std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

// Calls a scripted endpoint received, in order.
class Recorder
{
public:
    void add(const AccountApi::Call& call)
    {
        // Lets an endpoint append a call while the test body is reading the list.
        std::lock_guard<std::mutex> lock(mMutex);
        mCalls.push_back(call);
    }
    // Returns a copy taken under the lock, so a caller can loop over it while further calls
    // arrive.
    std::vector<AccountApi::Call> calls() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mCalls;
    }
    // Takes the lock through calls(), so it must not be called with mMutex already held:
    // std::mutex is not recursive.
    size_t size() const { return calls().size(); }

private:
    // Mutable so that the const readers can lock it.
    mutable std::mutex mMutex;
    std::vector<AccountApi::Call> mCalls;
};

// A bare GMBaseScene for the game-selection slot: a login that moves on has a scene to enter
// without building the real selection screen.
class SelectionScreen : public GMBaseScene
{
public:
    static SelectionScreen* create()
    {
        auto* s = new SelectionScreen();
        return eng::autoreleaseIfInitialized(s, s->init());
    }
};

class LoginFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.started());
        ASSERT_TRUE(testsupport::loadDialogSheets(harness));
        // Starts as true when an earlier test in the same process has already loaded the sheet, in
        // which case the wait below ends at once.
        bool chatDone = GMImageManager::getInstance()->plistLoaded(kPathChat);
        if (!chatDone)
            GMImageManager::getInstance()->load_plist(kPathChat, kKeyChat,
                                                      [&](const std::string&, const std::string&, bool) { chatDone = true; });
        // Loading reports through a call-back that may come some frames later, so frames are run
        // until it has set the flag.
        ASSERT_TRUE(harness.runUntil([&] { return chatDone; }));
        // The fixture keeps its own pointer to the same store, so a test can look at or prepare
        // what the client reads there.
        eng::SecureStore::setInstance(secrets);
        GMExtensionResponse::getInstance()->clear();
        GMCommon* common = GMCommon::getInstance();
        // Made first here, the shared state reads the shipped deployment file: the server's keys win.
        GMSupport::setKeySuffix(testsupport::LocalServerHarness::kKeySuffix);
        GMSupport::setOtpKey(testsupport::LocalServerHarness::kOtpKey);
        // These copies must be taken before the lines below overwrite the host and port.
        savedMe = common->mMe;
        savedHost = common->mHttpHost;
        savedPort = common->mHttpPort;
        common->mHttpHost = "http://127.0.0.1";
        common->mHttpPort = server.server().httpPort();
        common->mConfigReceived = false;
        common->mUpdateAvailable = false;
        GMSelectGame::VecIDZone.clear();
        // A static flag of the scene, set again here so that a test does not depend on whether an
        // earlier one used it up.
        GMLoginScene::setAutoLoginPending(true);
        GMRegistry::getInstance()->setScreenFactory(GMRegistry::Screen::GameSelection,
                                                    [] { return SelectionScreen::create(); });
    }
    void TearDown() override
    {
        // Runs while the server and harness members still exist, since members are destroyed after
        // TearDown returns.
        SFSConnection::getInstance()->disconnectToServer();
        GMRegistry::getInstance()->clear();
        GMExtensionResponse::getInstance()->clear();
        GMCommon* common = GMCommon::getInstance();
        common->mMe = savedMe;
        common->mHttpHost = savedHost;
        common->mHttpPort = savedPort;
        common->mConfigReceived = false;
        common->mConnectMiniServer = false;
        GMSelectGame::VecIDZone.clear();
        GMSupport::getInstance()->setDebugMode(false);
        GMSupport::getInstance()->setDebugSetBai(false);
        // Uninstalls this test's store, so the next test does not start with its secrets.
        eng::SecureStore::setInstance(nullptr);
    }

    // An endpoint that has to answer something sent on entry must be scripted before this call.
    GMLoginScene* enterLogin()
    {
        GMLoginScene* scene = GMLoginScene::create();
        harness.enterScene(scene);
        return scene;
    }

    // Types the account and password into the login form and presses login.
    static void logIn(GMLoginScene* scene, const std::string& user, const std::string& pass)
    {
        scene->getEditAccount()->setText(user);
        scene->getEditPassword()->setText(pass);
        scene->doLogin();
    }

    // Replaces an endpoint with one that records the call and answers `json` (scrambled).
    void script(const std::string& endpoint, AccountApi::KeyKind kind, std::vector<std::string> fields,
                std::function<std::string(const AccountApi::Call&)> json, bool plain = false)
    {
        // A fresh recorder for each call, so scripting an endpoint again starts its count from
        // zero. The endpoint's function shares ownership, which keeps the recorder valid even
        // after the map lets go of it.
        auto recorder = std::make_shared<Recorder>();
        recorders[endpoint] = recorder;
        server.server().api().setEndpoint(
            endpoint, kind,
            [recorder, json, plain](const AccountApi::Call& call) {
                // Recorded before the answer is made, and with the lock released again, so `json`
                // can consult the recorder: on the first call it already finds a size of 1.
                recorder->add(call);
                AccountApi::Answer answer;
                answer.json = json(call);
                answer.plain = plain;
                return answer;
            },
            std::move(fields));
    }
    // Fixes the key kind and the field list of the login endpoint, leaving a test to supply just
    // the answer.
    void scriptLogin(std::function<std::string(const AccountApi::Call&)> json)
    {
        script("login", AccountApi::KeyKind::Fresh, {"username", "password", "device_id", "device_type", "otp"},
               std::move(json));
    }
    // The endpoint must have been scripted before: script() is what puts a recorder behind the
    // name.
    Recorder& recorded(const std::string& endpoint) { return *recorders[endpoint]; }

    // The message box the screen shows last, or null.
    GMDialog* lastBox(GMLoginScene* scene) const
    {
        // Searched from the back, so with two matching boxes the later one found wins. A box
        // counts if it is a direct child of the scene, visible, has a content label and is not a
        // GMDialogExtend.
        auto boxes = harness.findAllByType<GMDialog>(scene);
        for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
            if ((*it)->getParent() == scene && (*it)->isVisible() && (*it)->getLbContent() &&
                !dynamic_cast<GMDialogExtend*>(*it))
                return *it;
        return nullptr;
    }
    std::string lastBoxContent(GMLoginScene* scene) const
    {
        GMDialog* box = lastBox(scene);
        // A marker text in place of null makes a failed comparison readable.
        return box ? box->getLbContent()->getString() : std::string("<no box>");
    }
    std::string toastText(GMLoginScene* scene) const
    {
        eng::Node* toast = scene->getChildByName(GMBaseScene::kToastName);
        // Two different markers tell a missing toast from a toast without a label.
        if (!toast) return "<no toast>";
        auto* label = harness.findByType<eng::Label>(toast);
        return label ? label->getString() : "<no label>";
    }
    std::vector<std::string> tokenLogins()
    {
        std::vector<std::string> out;
        // Keeps the field strings of packets with command "1000", in the order the server lists
        // them, so a test can check both their number and their content.
        for (const auto& p : server.server().mainServer().received())
            if (p.command == "1000") out.push_back(p.fields);
        return out;
    }

    eng::TestHarness harness;
    testsupport::LocalServerHarness server;
    std::shared_ptr<eng::MemorySecureStore> secrets = std::make_shared<eng::MemorySecureStore>();
    // Destroyed before the server, which is declared earlier; the endpoints' own shared pointers
    // cover that gap.
    std::map<std::string, std::shared_ptr<Recorder>> recorders;
    GM_ME_Data savedMe;
    std::string savedHost;
    int savedPort = 0;
};

}  // namespace logintest
