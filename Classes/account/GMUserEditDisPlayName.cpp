/*
 * Asks for a display name, sends it and applies it once the server has accepted it. The answer
 * arrives through a handler that init registers with the scene, not as a result of the send call.
 * On success the name goes into the player's own record and to the header bar, and the dialog
 * closes a frame later. On a refusal the server's message is shown and the handler stays
 * registered for the next try.
 */
#include "Classes/account/GMUserEditDisPlayName.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMNameRules.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/base/RefPtr.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"

GMUserEditDisPlayName* GMUserEditDisPlayName::create(GMBaseScene* scene)
{
    auto* dialog = new GMUserEditDisPlayName();
    return eng::autoreleaseIfInitialized(dialog, dialog->init(scene));
}

void GMUserEditDisPlayName::registerInRegistry()
{
    GMRegistry::getInstance()->setScenePanelFactory(kPanelName, [](GMBaseScene* scene, const GMRegistry::BadgeLabels&) {
        GMUserEditDisPlayName* dialog = create(scene);
        // Opened here, so whoever uses the factory gets a dialog whose edit-box flag is already
        // set.
        if (dialog) dialog->open();
        return dialog;
    });
}

bool GMUserEditDisPlayName::init(GMBaseScene* scene)
{
    if (!initFrame(scene, 150, eng::Size(), "edit_displayname_title", false)) return false;
    const eng::Size size = mPanel->getContentSize();
    eng::Label* description = GMDialogParts::label(text("edit_displayname_desc"), kFontSystem3Medium, 30);
    description->setMaxLineWidth(800);
    description->setAlignment(eng::TextHAlignment::CENTER);
    description->setPosition(size.width / 2, size.height * 0.66f);
    mPanel->addChild(description);
    mEditName = addBox(size.width / 2, size.height * 0.42f, eng::Size(), "edit_displayname_title", 20,
                       "res_bg_input_new.png");
    if (!mEditName) return false;
    mEditName->setInputFlag(eng::ui::EditBox::InputFlag::SENSITIVE);
    if (scene) {
        // The handler holds a counted reference, so the dialog stays alive while an answer may
        // still come in.
        eng::RefPtr<GMUserEditDisPlayName> self(this);
        scene->addGMEvent(CMD_CHANGE_DISPLAY_NAME, [self](GMJsonMessage m) { self->onGMEventChangeName(m); });
    }
    return true;
}

// Rules are tried in order and the first broken one wins. The length counts bytes: "Nam12" with
// five is refused, "Nam123" with six goes on. The comparison with the account name is exact, so a
// difference in case is enough to pass it.
std::string GMUserEditDisPlayName::check(const std::string& name, const std::string& account)
{
    if (name.empty()) return "edit_info_error0";
    if (name.size() <= 5) return "edit_info_error1";
    if (name == account) return "edit_info_error2";
    if (GMNameRules::hasSpecialCharacter(name)) return "edit_name_fail_special";
    if (GMNameRules::isBanned(name)) return "edit_name_fail_baned";
    return "";
}

void GMUserEditDisPlayName::callBackYes()
{
    const std::string name = typed(mEditName);
    const std::string problem = check(name, GMCommon::getInstance()->mMe.mUserName);
    if (!problem.empty()) {
        toastKey(problem);
        return;
    }
    // Only the name is sent; the other two fields go out empty.
    GMSendData::getInstance()->editUserInfo("", name, "");
    if (mScene) mScene->showDialogWaiting(true);
}

void GMUserEditDisPlayName::onGMEventChangeName(const GMJsonMessage& message)
{
    // Runs on success and on failure alike, before the result is looked at.
    if (mScene) mScene->forceCloseAllDialog();
    if (!message.getSuccess()) {
        GMEngine::getInstance()->displayMessage(message.readDataReceiver());
        return;
    }
    const std::string name = typed(mEditName);
    GMCommon::getInstance()->mMe.mDisplayName = name;
    GMJsonMessage update(EVENT_UPDATE_MY_NAME_HEADER_BAR);
    update.writeUTF(name);
    update.pack();
    GMCommon::notificationGMEvent(update);
    // The handler that runs now is the one to remove: wait for the next frame.
    scheduleOnce(
        [this](float) {
            // Removing the handler gives up the reference it holds; the parent keeps the dialog
            // until close takes it off.
            if (mScene) mScene->removeGMEvent(CMD_CHANGE_DISPLAY_NAME);
            close();
        },
        0, kCloseKey);
}
