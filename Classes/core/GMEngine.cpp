/*
 * Passes requests to static methods of the host class through HostBridge, each picked by its
 * method name and signature, while vibration and toasts go straight to the engine. The class name
 * is read afresh on every call, so a host call works only after setHostClassName has run, which
 * GMDeploySettings::load does.
 */
#include "Classes/core/GMEngine.h"

#include "Classes/ui/GMToast.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr char kSigString[] = "()Ljava/lang/String;";
constexpr char kSigTakeString[] = "(Ljava/lang/String;)V";
constexpr char kSigTwoStrings[] = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr char kSigOpenLink[] = "(Ljava/lang/String;)Z";
constexpr char kSigTakeInt[] = "(I)V";

}  // namespace

bool GMEngine::hasHostMethod(const std::string& method, const std::string& signature) const
{
    std::shared_ptr<eng::HostClass> host = eng::HostBridge::findClass(mHostClassName);
    // The pointer test comes first because an unknown class yields no object to search.
    return host && host->find(method, signature);
}

std::string GMEngine::getDeviceID()
{
    return eng::HostBridge::callStaticStringMethod(mHostClassName, "getDeviceID", kSigString);
}

void GMEngine::openNum(const std::string& phone)
{
    eng::HostBridge::callStaticVoidMethod(mHostClassName, "openNum", kSigTakeString, {phone});
}

bool GMEngine::sendSKS(const std::string& phone, const std::string& message)
{
    // The void call below reports nothing back, so looking the method up first is what lets the
    // caller learn that the host lacks it.
    if (!hasHostMethod("sendSKS", kSigTwoStrings)) return false;
    eng::HostBridge::callStaticVoidMethod(mHostClassName, "sendSKS", kSigTwoStrings, {phone, message});
    eng::log("GMEngine::send SKS success :: ph - %s | mess - %s", phone.c_str(), message.c_str());
    return true;
}

bool GMEngine::openURL2(const std::string& link)
{
    return eng::HostBridge::callStaticBooleanMethod(mHostClassName, "openURL2", kSigOpenLink, {link});
}

void GMEngine::copyToClipboard(const std::string& text)
{
    eng::HostBridge::callStaticVoidMethod(mHostClassName, "copyToClipboard", kSigTakeString, {text});
}

void GMEngine::insertImageToLibrary(const std::string& path)
{
    eng::HostBridge::callStaticVoidMethod(mHostClassName, "insertImageToLibrary", kSigTakeString, {path});
}

void GMEngine::logError(int code)
{
    eng::HostBridge::callStaticVoidMethod(mHostClassName, "logError", kSigTakeInt, {code});
}

void GMEngine::vibrate(float seconds) { eng::Device::vibrate(seconds); }

void GMEngine::displayMessage(const std::string& text)
{
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    // Without a running scene the text is dropped, not kept for later.
    if (!scene) return;
    GMToast* toast = GMToast::create();
    if (!toast) return;
    scene->addChild(toast, kZoderToast);
    toast->setPosition(667.0f, 140.0f);
    toast->show(text, 3.5f, true);
}
