/*
 * Runs a local server inside the test process and talks to it as the client does, over HTTP and
 * over the main game connection. Account calls go through post() or get() into send(), while game
 * messages go through askMain(); both pump the main thread until the answer arrives or the wait
 * runs out. loginMain() joins the two paths: it fetches a token over HTTP and spends it on the
 * game connection, which connectMain() must have brought up before. The keys and the HTTP client
 * are process-wide, so the constructor sets them up and the destructor undoes it.
 */
#include "support/LocalServerHarness.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/SFSConnection.h"
#include "engine/network/HttpClient.h"
#include "support/LoopbackTicks.h"
#include "support/MainThreadPump.h"

#include <cstdio>
#include <memory>
#include <optional>

namespace testsupport {

using eng::network::HttpClient;
using eng::network::HttpRequest;
using eng::network::HttpResponse;

LocalServerHarness::LocalServerHarness()
{
    localserver::LocalServer::Options options;
    options.dataDir = mData / "server";
    options.keySuffix = kKeySuffix;
    options.otpKey = kOtpKey;
    options.receiptKey = kReceiptKey;
    options.hashIterations = kHashIterations;
    mServer = std::make_unique<localserver::LocalServer>(options);
    mStarted = mServer->start();
    // Only a server that started is ticked; tests learn of a failed start from started().
    if (mStarted) addTickedServer(mServer.get());
    // The client side gets the same keys as the server's options, since each side must unscramble
    // what the other scrambled.
    GMSupport::setKeySuffix(kKeySuffix);
    GMSupport::setOtpKey(kOtpKey);
    GMSupport::setReceiptKey(kReceiptKey);
    // Bounds for a server that never answers, not guesses of how long an answer takes: a loaded
    // machine may take many seconds for one, and an answer ends the wait at once.
    HttpClient::getInstance()->setTimeoutForConnect(60);
    HttpClient::getInstance()->setTimeoutForRead(120);
}

LocalServerHarness::~LocalServerHarness()
{
    HttpClient::destroyInstance();
    // Comes before the stop and before mServer is freed, so the tick list keeps no pointer to a
    // server that is gone.
    removeTickedServer(mServer.get());
    mServer->stop();
    // These settings outlive the harness, so they are cleared lest a later test start with its
    // keys.
    GMSupport::setKeySuffix("");
    GMSupport::setOtpKey("");
    GMSupport::setReceiptKey("");
}

std::string LocalServerHarness::baseUrl() const
{
    return "http://localhost:" + std::to_string(mServer->httpPort());
}

bool LocalServerHarness::connectMain()
{
    SFSConnection* main = SFSConnection::getInstance();
    // A plain link: the tests send their own token login, so the reconnection policy (which sends
    // one at every connect) stays out of it.
    // The socket reports "connected" before its event is delivered: pump until it is, so that no
    // handler installed later (a screen's reconnection policy) receives it.
    auto delivered = std::make_shared<bool>(false);
    main->setReconnectHandlers([delivered] { *delivered = true; }, nullptr);
    main->connectToServer("localhost", mServer->mainServer().getPort());
    const bool up = pumpUntil([main, delivered] {
        main->updateEvent();
        return main->isConnected() && *delivered;
    });
    // Taken off after a timeout as well as after success, so this wait's handler never fires for a
    // later connection.
    main->setReconnectHandlers(nullptr, nullptr);
    return up;
}

std::string LocalServerHarness::freshKey()
{
    char key[16];
    // The step of 7919 keeps the keys apart and the padding keeps them ten digits long: the first
    // call gives 1234507919, the second 1234515838.
    std::snprintf(key, sizeof key, "%010u", 1234500000u + ++mKeyCounter * 7919u);
    return key;
}

std::string LocalServerHarness::loginBody(const std::string& user, const std::string& pass, const std::string& otp)
{
    return GMSupport::buildFormBody({{"username", user},
                                     {"password", pass},
                                     {"device_id", "test-device-1"},
                                     {"device_type", "1"},
                                     {"otp", otp}});
}

rapidjson::Document LocalServerHarness::parse(const std::string& text)
{
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    return doc;
}

LocalServerHarness::Reply LocalServerHarness::post(const std::string& endpoint, const std::string& key,
                                                   const std::string& body, const std::string& extraQuery,
                                                   int timeoutMs)
{
    GMSupport::Bytes scrambled = GMSupport::encode(key, body);
    // The size in the URL is that of the scrambled bytes, not of the plain body. The key that
    // scrambled the body also goes into the URL and on to send(), which unscrambles the reply with
    // it.
    std::string url = GMSupport::buildRequestUrl(baseUrl(), 0, endpoint, key, scrambled.size()) + extraQuery;
    return send(url, true, std::string(scrambled.begin(), scrambled.end()), key, timeoutMs);
}

std::string LocalServerHarness::tokenOf(const std::string& user, const std::string& pass)
{
    auto doc = parse(post("login", freshKey(), loginBody(user, pass)).decoded);
    // HasMember may only be asked of an object, so IsObject stands first. A call that got no
    // answer leaves an empty text, which fails that check and ends as "".
    return doc.IsObject() && doc.HasMember("token") && doc["token"].IsString() ? doc["token"].GetString() : "";
}

GMJsonMessage LocalServerHarness::mainTokenLogin(const std::string& account, const std::string& token)
{
    // The fields are written without names, so their order is part of the message. Device id and
    // type repeat those of loginBody(), so both logins name the same device.
    GMJsonMessage m(CMD_LOGIN_TOKEN);
    m.writeUTF(account);
    m.writeUTF(token);
    m.writeUTF("test-device-1");
    m.writeUTF("1");
    m.writeInt(1);
    m.writeInt(8);
    m.writeUTF("");
    return m;
}

double LocalServerHarness::loginMain(const std::string& user, const std::string& pass)
{
    const std::string token = tokenOf(user, pass);
    if (token.empty()) return 0;
    const std::optional<GMJsonMessage> reply = askMain(mainTokenLogin(user, token));
    // The id is looked up in the server's own account store, not read from the reply, so a
    // successful reply for a name the store lacks still yields 0.
    auto account = mServer->accounts().findByName(user);
    if (reply && reply->getSuccess()) mLastMainLogin = reply->readDataReceiver();
    return reply && reply->getSuccess() && account ? double(account->userId) : 0;
}

std::optional<GMJsonMessage> LocalServerHarness::askMain(const GMJsonMessage& request, const std::string& replyCode)
{
    const std::string code = replyCode.empty() ? request.getCMD() : replyCode;
    SFSConnection* main = SFSConnection::getInstance();
    main->sendGMMessage(request.getDataSender(main->getLabel()));
    std::optional<GMJsonMessage> reply;
    pumpUntil([&] {
        main->updateEvent();
        GMJsonMessage m;
        // Testing reply first stops the loop at the match: from a queue of A, the wanted code and
        // B, A is dropped, the match returned and B left for the next reader.
        while (!reply && GMExtensionResponse::getInstance()->takeNext(m))
            if (m.getCMD() == code) reply = m;
        return reply.has_value();
    });
    return reply;
}

std::optional<GMJsonMessage> LocalServerHarness::askMain(const std::string& command, const std::vector<std::string>& texts)
{
    GMJsonMessage request(command);
    for (const std::string& text : texts) request.writeUTF(text);
    return askMain(request);
}

LocalServerHarness::Reply LocalServerHarness::get(const std::string& path, int timeoutMs)
{
    return send(baseUrl() + path, false, "", "", timeoutMs);
}

LocalServerHarness::Reply LocalServerHarness::send(const std::string& url, bool isPost, const std::string& data,
                                                   const std::string& key, int timeoutMs)
{
    // Shared with the call-back, which may still run after the wait has timed out and this
    // function has returned; a local Reply would be gone by then.
    auto reply = std::make_shared<Reply>();
    auto request = std::make_shared<HttpRequest>();
    request->setUrl(url);
    request->setRequestType(isPost ? HttpRequest::Type::POST : HttpRequest::Type::GET);
    if (isPost) {
        request->setHeaders({GMSupport::kHttpContentType});
        request->setRequestData(data.data(), data.size());
    }
    request->setResponseCallback([reply, key](HttpClient*, HttpResponse* response) {
        reply->answered = true;
        reply->succeed = response->isSucceed();
        reply->status = response->getResponseCode();
        reply->error = response->getErrorBuffer();
        reply->body = response->getResponseDataString();
        // get() passes no key, so decoded stays empty for it and the text is in body.
        if (!key.empty()) reply->decoded = GMSupport::vecCharToString(GMSupport::decode(key, *response->getResponseData()));
    });
    HttpClient::getInstance()->send(request);
    pumpUntil([&] { return reply->answered; }, timeoutMs);
    // After a timeout this copy still has answered false and the other fields at their defaults.
    return *reply;
}

}  // namespace testsupport
