/*
 * Sends form bodies to the account server and hands back parsed replies. post encodes the body,
 * builds the address from the same key and the encoded size, and gives the call-back a Reply after
 * success and failure alike. postOtpCall builds on post with the shared one-time-code key and adds
 * the screen's work: the waiting dialog before the call, its closing and a possible toast after
 * it.
 */
#include "Classes/screens/GMAccountHttp.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonReader.h"
#include "Classes/core/GMSupport.h"
#include "engine/base/Log.h"
#include "Classes/ui/GMBaseDialog.h"
#include "engine/base/RefPtr.h"
#include "engine/network/HttpClient.h"

#include <memory>

bool GMAccountHttp::Reply::hasInt(const char* name) const
{
    // FindMember needs a JSON object, and doc is known to be one only when json is set.
    if (!json) return false;
    auto it = doc.FindMember(name);
    return it != doc.MemberEnd() && it->value.IsInt();
}

// IsInt also turns down numbers beyond 32 bits, so 3000000000 reads as 0. Ask hasInt to tell a
// real 0 from a field that is absent or of another type.
int GMAccountHttp::Reply::getInt(const char* name) const { return hasInt(name) ? doc[name].GetInt() : 0; }

bool GMAccountHttp::Reply::hasText(const char* name) const
{
    if (!json) return false;
    auto it = doc.FindMember(name);
    return it != doc.MemberEnd() && it->value.IsString();
}

std::string GMAccountHttp::Reply::getText(const char* name) const
{
    if (!hasText(name)) return std::string();
    const rapidjson::Value& v = doc[name];
    // The explicit length keeps a text whole even if it contains a NUL character.
    return std::string(v.GetString(), v.GetStringLength());
}

std::string GMAccountHttp::freshKey()
{
    // Built as text, not as a number, so leading zeros stay and the key has ten characters.
    std::string key;
    for (int i = 0; i < 10; ++i) key += static_cast<char>('0' + GMCommon::random(0, 9));
    return key;
}

std::string GMAccountHttp::urlFor(const std::string& endpoint, const std::string& key, size_t size,
                                  const std::string& extraQuery)
{
    GMCommon* common = GMCommon::getInstance();
    // extraQuery is appended as it stands, so it must bring its own leading "&", as apkQuery does.
    return GMSupport::buildRequestUrl(common->mHttpHost, common->mHttpPort, endpoint, key, size) + extraQuery;
}

std::string GMAccountHttp::apkQuery()
{
    return "&apk=" + std::to_string(GMCommon::getInstance()->mClientVersionCode);
}

void GMAccountHttp::post(const std::string& endpoint, const std::string& key, const std::string& body,
                         const std::string& extraQuery, bool scrambledReply, Callback callback)
{
    // Encoding comes before urlFor because the address carries the size of the encoded bytes, not
    // the length of the plain body.
    GMSupport::Bytes bytes = GMSupport::encode(key, body);
    auto request = std::make_shared<eng::network::HttpRequest>();
    request->setRequestType(eng::network::HttpRequest::Type::POST);
    request->setUrl(urlFor(endpoint, key, bytes.size(), extraQuery));
    request->setHeaders({GMSupport::kHttpContentType});
    request->setRequestData(bytes.data(), bytes.size());
    request->setTag(endpoint);
    eng::log("GMAccountHttp: %s sent, %zu bytes", endpoint.c_str(), bytes.size());
    // The key is captured by value: the reply arrives after post has returned and is decoded with
    // the key of its own request.
    request->setResponseCallback([endpoint, key, scrambledReply, callback = std::move(callback)](
                                     eng::network::HttpClient*, eng::network::HttpResponse* response) {
        Reply reply;
        if (response && response->isSucceed()) {
            // Set before parsing, so a reply that is empty or no JSON object ends with answered
            // true and json false, apart from a failed transfer.
            reply.answered = true;
            const std::vector<char>& data = *response->getResponseData();
            GMSupport::Bytes text = scrambledReply ? GMSupport::decode(key, data) : data;
            if (!text.empty()) {
                reply.json = GMJsonReader::parseObject(reply.doc, std::string_view(text.data(), text.size()));
            }
            eng::log("GMAccountHttp: %s status %ld, %zu bytes", endpoint.c_str(), response->getResponseCode(),
                     data.size());
        } else {
            eng::log("GMAccountHttp: %s failed, status %ld", endpoint.c_str(),
                     response ? response->getResponseCode() : 0L);
        }
        // Runs after a failure too, with answered false, so the caller can end its waiting state.
        if (callback) callback(reply);
    });
    eng::network::HttpClient::getInstance()->send(request);
}

void GMAccountHttp::postOtpCall(GMBaseDialog* dialog, const std::string& endpoint, const std::string& body,
                                std::function<void(const Reply&)> onJson)
{
    if (!dialog) return;
    postOtpCall(dialog->getGMSceneTarget(), dialog, endpoint, body, std::move(onJson));
}

void GMAccountHttp::postOtpCall(GMBaseScene* scene, eng::Ref* caller, const std::string& endpoint,
                                const std::string& body, std::function<void(const Reply&)> onJson)
{
    // Leaving before the waiting dialog opens matters: with no request sent, no reply would come
    // to close it.
    if (!caller) return;
    // The scene may be null; the call still goes out, but without waiting dialog or toast.
    if (scene) scene->showDialogWaiting(true);
    // The caller and, through it, the screen it sits on stay alive until the reply is handled.
    eng::RefPtr<eng::Ref> held(caller);
    eng::RefPtr<GMBaseScene> screen(scene);
    post(endpoint, GMSupport::getOtpKey(), body, apkQuery(), true,
         [held, screen, onJson = std::move(onJson)](const Reply& reply) {
             // Closing comes first, since a dialog that onJson opens would otherwise be closed
             // again at once.
             if (screen) screen->forceCloseAllDialog();
             if (!reply.answered) {
                 // Without this the player would not learn that nothing was sent.
                 if (screen) screen->showGMToast(GMCommon::getInstance()->getStringforKey("connect_fail_content"));
                 return;
             }
             if (reply.json && onJson) onJson(reply);
         });
}
