/*
 * Sends requests through the HttpClient singleton to loopback servers, plain and TLS, and checks
 * the reply, the error text and the thread the call-back runs on. The fixture gives the client
 * known time-outs before a test and destroys it afterwards. Most tests change a client setting if
 * they need to, call run, which sends and pumps until the call-back has filled an Outcome, and
 * then inspect that copy. Settings are made before the request is sent. Tests that look at the
 * client between sending and answer, or at the lifetime of the call-back, build their requests by
 * hand.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/network/HttpClient.h"
#include "support/LoopbackHttpServer.h"
#include "support/MainThreadPump.h"

using eng::network::HttpClient;
using eng::network::HttpRequest;
using eng::network::HttpResponse;
using testsupport::LoopbackHttpServer;

namespace {

// Values copied out of the response inside the call-back, so a test never touches the response
// after the call-back has returned. The defaults describe a request that was not answered.
struct Outcome
{
    bool done = false;
    bool succeed = false;
    long code = 0;
    std::string body;
    std::string error;
    std::string tag;
    void* userData = nullptr;
    std::thread::id thread;
};

// A server that reads the request and never answers.
LoopbackHttpServer::Reply silence(const LoopbackHttpServer::Request&)
{
    LoopbackHttpServer::Reply reply;
    reply.neverAnswer = true;
    return reply;
}

class HttpClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* client = HttpClient::getInstance();
        // A test may shorten or lengthen these for itself; SetUp writes them again for the next
        // one.
        client->setTimeoutForConnect(5);
        client->setTimeoutForRead(5);
        client->setTimeoutForTransfer(120);
        client->setSslCaFile("");
    }
    void TearDown() override { HttpClient::destroyInstance(); }

    // Sends and pumps the main-thread queue until the call-back ran.
    Outcome run(const std::string& url, HttpRequest::Type type = HttpRequest::Type::GET,
                const std::string& body = "", int timeoutMs = 15000)
    {
        // Shared with the call-back because run gives up after timeoutMs: a late answer then still
        // writes into a live Outcome rather than a dead stack frame.
        auto outcome = std::make_shared<Outcome>();
        auto request = std::make_shared<HttpRequest>();
        request->setUrl(url);
        request->setRequestType(type);
        // The length is passed along with the pointer, so zero bytes inside the body do not end
        // it.
        request->setRequestData(body.data(), body.size());
        request->setHeaders({"Content-Type: application/json; charset=utf-8"});
        request->setTag("tag-1");
        // This pointer is a mark to compare, not to follow: once run has returned, the object
        // behind it may be gone.
        request->setUserData(outcome.get());
        request->setResponseCallback([outcome](HttpClient*, HttpResponse* response) {
            outcome->done = true;
            outcome->succeed = response->isSucceed();
            outcome->code = response->getResponseCode();
            outcome->body = response->getResponseDataString();
            outcome->error = response->getErrorBuffer();
            outcome->tag = response->getHttpRequest()->getTag();
            outcome->userData = response->getHttpRequest()->getUserData();
            outcome->thread = std::this_thread::get_id();
        });
        HttpClient::getInstance()->send(request);
        // EXPECT rather than ASSERT, because a fatal gtest assertion needs a function returning
        // void. After a time-out the caller gets an Outcome with done and succeed still false.
        EXPECT_TRUE(testsupport::pumpUntil([&] { return outcome->done; }, timeoutMs)) << url;
        return *outcome;
    }
};

// The parameter chooses TLS (true) or plain HTTP (false), so both transports have to pass the same
// checks.
class HttpClientPostTest : public HttpClientTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(HttpClientPostTest, PostBodyArrivesByteExactAndReplyRunsOnMainThread)
{
    bool tls = GetParam();
    LoopbackHttpServer server([](const LoopbackHttpServer::Request& r) {
        return LoopbackHttpServer::Reply{200, "echo:" + r.body};
    }, tls);
    // The test server's certificate is signed by a test authority, which the client must be told
    // about before it connects.
    if (tls) HttpClient::getInstance()->setSslCaFile(LoopbackHttpServer::testCaFile());
    // Scrambled bodies hold every byte value, zero and high bytes included.
    std::string body;
    for (int i = 0; i < 256; ++i) body.push_back(static_cast<char>(i));
    // Adds six bytes, three of them one UTF-8 character, for a body of 262 bytes. The echoed reply
    // is then 267 bytes with its prefix.
    body += "Vi\xE1\xBB\x87t";

    Outcome out = run(server.baseUrl() + "/config?key=1&size=3", HttpRequest::Type::POST, body);

    ASSERT_TRUE(out.succeed) << out.error;
    EXPECT_EQ(out.code, 200);
    EXPECT_EQ(out.body, "echo:" + body);
    EXPECT_EQ(out.error, "");
    EXPECT_EQ(out.tag, "tag-1");
    EXPECT_NE(out.userData, nullptr);
    // The call-back ran on the thread that pumps, which is the test's own.
    EXPECT_EQ(out.thread, std::this_thread::get_id());
    auto requests = server.requests();
    // Exactly one request: a POST that was silently repeated would fail here.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/config?key=1&size=3");
    EXPECT_EQ(requests[0].body, body);
    EXPECT_EQ(requests[0].headers["Content-Type"], "application/json; charset=utf-8");
}

INSTANTIATE_TEST_SUITE_P(PlainAndTls, HttpClientPostTest, ::testing::Values(false, true));

TEST_F(HttpClientTest, HttpsPeerSignedByAnUnknownAuthorityIsRefused)
{
    LoopbackHttpServer server([](const auto&) { return LoopbackHttpServer::Reply{200, "secret"}; }, true);
    Outcome out = run(server.baseUrl() + "/");  // system store only: the test CA is not trusted
    EXPECT_FALSE(out.succeed);
    // The refusal comes during the handshake, so nothing of the reply may reach the caller.
    EXPECT_EQ(out.body, "");
    EXPECT_NE(out.error.find("certificate"), std::string::npos) << out.error;
}

TEST_F(HttpClientTest, SilentServerTripsTheReadTimeout)
{
    LoopbackHttpServer server(silence);
    HttpClient::getInstance()->setTimeoutForRead(1);
    auto start = std::chrono::steady_clock::now();
    Outcome out = run(server.baseUrl() + "/slow");
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(out.succeed);
    EXPECT_NE(out.error.find("Timeout"), std::string::npos) << out.error;
    // Eight seconds leaves slack for a slow machine, yet stays well below the 15 seconds run would
    // wait and the 120 seconds allowed for the transfer.
    EXPECT_LT(seconds, 8.0);
}

// A transfer is under way from its sending until its answer is in, however long the server
// takes over it: tests that move game time by hand hold it for as long.
TEST_F(HttpClientTest, ATransferIsUnderWayUntilTheServerHasAnswered)
{
    // Atomic because the reply function polls it on another thread while the test goes on here.
    std::atomic<bool> release{false};
    LoopbackHttpServer server([&](const LoopbackHttpServer::Request&) {
        // The bound lets the reply function return even if an assertion ends the test before
        // release is set.
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!release && std::chrono::steady_clock::now() < bound) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return LoopbackHttpServer::Reply{200, "late"};
    });
    HttpClient* http = HttpClient::getInstance();
    EXPECT_EQ(http->transfersUnderWay(), 0);
    bool done = false;
    auto request = std::make_shared<HttpRequest>();
    request->setUrl(server.baseUrl() + "/late");
    // Set from isSucceed, so a failed transfer leaves done false and the last wait reports it.
    request->setResponseCallback([&](HttpClient*, HttpResponse* response) { done = response->isSucceed(); });
    http->send(request);
    // Checked before any pumping: the request counts from the call to send, not from the moment it
    // reaches the server.
    EXPECT_EQ(http->transfersUnderWay(), 1);
    // Once the server has recorded the request, the client has nothing left to send and is waiting
    // for the answer, which is the phase the next check is about.
    ASSERT_TRUE(testsupport::pumpUntil([&] { return server.requests().size() == 1; }, 15000));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(http->transfersUnderWay(), 1) << "the server is still answering";
    release = true;
    ASSERT_TRUE(testsupport::pumpUntil([&] { return done; }, 15000));
    EXPECT_EQ(http->transfersUnderWay(), 0);
}

TEST_F(HttpClientTest, TheWholeTransferHasATimeOutOfItsOwn)
{
    LoopbackHttpServer server(silence);
    // Sixty seconds is longer than the 15 seconds run waits, so an answer in time can come only
    // from the one-second transfer limit.
    HttpClient::getInstance()->setTimeoutForRead(60);
    HttpClient::getInstance()->setTimeoutForTransfer(1);
    Outcome out = run(server.baseUrl() + "/slow");  // the read time-out alone would wait a minute
    EXPECT_FALSE(out.succeed);
    EXPECT_NE(out.error.find("Timeout"), std::string::npos) << out.error;
}

// An https request never goes on in the clear, and a peer whose certificate names another host is
// refused even when its authority is trusted.
TEST_F(HttpClientTest, HttpsRefusesARedirectToHttpAndAPeerOfAnotherName)
{
    // Declared before the redirecting server, whose reply function refers to it and which is
    // therefore destroyed first.
    LoopbackHttpServer plain([](const auto&) { return LoopbackHttpServer::Reply{200, "in the clear"}; });
    LoopbackHttpServer secure([&](const auto&) {
        LoopbackHttpServer::Reply reply{302, ""};
        reply.location = plain.baseUrl() + "/landing";
        return reply;
    }, true);
    // With the authority trusted, the handshake succeeds and the redirect is what gets refused.
    // The setting also holds for the second half, where the name is the remaining obstacle.
    HttpClient::getInstance()->setSslCaFile(LoopbackHttpServer::testCaFile());
    Outcome out = run(secure.baseUrl() + "/start");
    EXPECT_FALSE(out.succeed);
    EXPECT_NE(out.body, "in the clear");
    EXPECT_TRUE(plain.requests().empty());
    // Shows that the first hop really took place, so the failure is not an earlier connection
    // error.
    ASSERT_EQ(secure.requests().size(), 1u);

    // The certificate names 127.0.0.1, ::1 and localhost; the same address written as an
    // IPv4-mapped IPv6 address is none of them.
    LoopbackHttpServer named([](const auto&) { return LoopbackHttpServer::Reply{200, "secret"}; }, true);
    // The brackets are required around an IPv6 literal in a URL, to separate its colons from the
    // one before the port.
    out = run("https://[::ffff:127.0.0.1]:" + std::to_string(named.port()) + "/");
    EXPECT_FALSE(out.succeed);
    EXPECT_EQ(out.body, "");
    EXPECT_NE(out.error.find("name"), std::string::npos) << out.error;
}

TEST_F(HttpClientTest, ClosedPortNamesConnectionRefused)
{
    Outcome out = run("http://127.0.0.1:" + std::to_string(testsupport::closedLoopbackPort()) + "/");
    EXPECT_FALSE(out.succeed);
    EXPECT_NE(out.error.find("Connection refused"), std::string::npos) << out.error;
}

TEST_F(HttpClientTest, BodyCapIsInclusiveAndLargerBodiesFail)
{
    struct Case { size_t size; bool succeed; };
    // A body of exactly kMaxResponseBytes passes, while 30 MiB, or 31457280 bytes, fails. Each
    // case gets a server of its own.
    for (Case c : {Case{HttpClient::kMaxResponseBytes, true}, Case{30u * 1024 * 1024, false}}) {
        LoopbackHttpServer server([&](const auto&) {
            return LoopbackHttpServer::Reply{200, std::string(c.size, 'x')};
        });
        Outcome out = run(server.baseUrl() + "/big");
        EXPECT_EQ(out.succeed, c.succeed) << c.size;
        // A body over the cap is dropped whole; no truncated part is handed out.
        EXPECT_EQ(out.body.size(), c.succeed ? c.size : 0u);
        if (!c.succeed) {
            EXPECT_NE(out.error.find("larger than"), std::string::npos) << out.error;
        }
    }
}

TEST_F(HttpClientTest, ErrorStatusIsAFailureThatKeepsCodeAndBody)
{
    LoopbackHttpServer server([](const auto&) { return LoopbackHttpServer::Reply{404, "missing"}; });
    Outcome out = run(server.baseUrl() + "/nothing");
    EXPECT_FALSE(out.succeed);
    EXPECT_EQ(out.code, 404);
    // Unlike an oversized body, the body of an error status stays readable although succeed is
    // false.
    EXPECT_EQ(out.body, "missing");
    EXPECT_EQ(out.error, "HTTP status 404");
}

}  // namespace

// Game code fills call-backs with retained nodes: whatever the call-back holds is released on the
// main thread, both after a reply and when the client goes away with the request still queued.
struct Holder : eng::Ref
{
    explicit Holder(std::vector<std::thread::id>* where) : mWhere(where) {}
    // Each destruction adds one thread id, so the length of the vector is also the number of
    // holders released.
    ~Holder() override { mWhere->push_back(std::this_thread::get_id()); }
    std::vector<std::thread::id>* mWhere;
};

TEST_F(HttpClientTest, WhatTheCallBackHoldsIsReleasedOnTheMainThread)
{
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Reply{200, "ok"}; });
    std::vector<std::thread::id> released;
    bool answered = false;
    for (int i = 0; i < 8; ++i) {
        auto request = std::make_shared<HttpRequest>();
        request->setUrl(server.baseUrl() + "/r" + std::to_string(i));
        eng::RefPtr<Holder> holder(new Holder(&released));
        holder->release();  // the RefPtr holds the only reference
        // The lambda owns a copy of the RefPtr. When the local one goes at the end of the loop
        // pass, the call-back is the last owner.
        request->setResponseCallback([holder, &answered](HttpClient*, HttpResponse*) { answered = true; });
        // Moved, so the test keeps no share in the request and cannot delay the release itself.
        HttpClient::getInstance()->send(std::move(request));
    }
    // Waits for the releases rather than the answers, since a call-back may be destroyed some time
    // after it ran.
    ASSERT_TRUE(testsupport::pumpUntil([&] { return released.size() == 8; }));
    EXPECT_TRUE(answered);

    // Queued behind a silent server and abandoned when the client goes.
    LoopbackHttpServer silent(silence);
    // Two requests more than there are workers: with every worker held by the silent server, the
    // surplus is still queued when the client goes. Both kinds must release their holders.
    for (int i = 0; i < HttpClient::kWorkerCount + 2; ++i) {
        auto request = std::make_shared<HttpRequest>();
        request->setUrl(silent.baseUrl() + "/slow");
        eng::RefPtr<Holder> holder(new Holder(&released));
        holder->release();
        request->setResponseCallback([holder](HttpClient*, HttpResponse*) { ADD_FAILURE() << "answered after the client went"; });
        HttpClient::getInstance()->send(std::move(request));
    }
    // Destroyed here, ahead of TearDown, which calls destroyInstance again; that second call has
    // to be harmless.
    HttpClient::destroyInstance();
    // The result is ignored because the assertion below reports the actual count. Pumping goes on
    // after the client is gone so that releases handed to the main thread can still run.
    testsupport::pumpUntil([&] { return released.size() == 8 + HttpClient::kWorkerCount + 2; });
    ASSERT_EQ(released.size(), size_t(8 + HttpClient::kWorkerCount + 2));
    for (const auto& id : released) EXPECT_EQ(id, std::this_thread::get_id());
}
