/*
 * Sends HTTP requests from a worker pool and answers them on the main thread. `send` copies the
 * request's data into shared options, the worker fills a shared `Outcome`, and the closing closure
 * turns that into an `HttpResponse` for the request's call-back. The settings may change at any
 * time, because each request takes its own copy when it is sent.
 */
#include "engine/network/HttpClient.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/network/CurlTransfer.h"

namespace eng::network {
namespace {

HttpClient* sInstance = nullptr;

// What a worker learns about one request; read on the main thread once the transfer is over.
struct Outcome
{
    CurlTransfer::Result result;
    std::vector<char> body;
};

}  // namespace

HttpClient* HttpClient::getInstance()
{
    if (!sInstance) sInstance = new HttpClient();
    return sInstance;
}

void HttpClient::destroyInstance()
{
    delete sInstance;
    sInstance = nullptr;
}

HttpClient::HttpClient() = default;
HttpClient::~HttpClient() = default;

void HttpClient::setSslCaFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mCaFile = path;
}

// Returns a copy made under the lock; a reference could be read while `setSslCaFile` is changing
// the string.
std::string HttpClient::getSslCaFile() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCaFile;
}

void HttpClient::send(std::shared_ptr<HttpRequest> request)
{
    if (!request) return;
    // The worker gets copies of what it needs, never the request itself.
    auto options = std::make_shared<CurlTransfer::Options>();
    options->url = request->getUrl();
    options->post = request->getRequestType() == HttpRequest::Type::POST;
    auto requestBody = std::make_shared<std::vector<char>>(request->getRequestData());
    options->headers = request->getHeaders();
    options->connectTimeoutSeconds = mConnectTimeout;
    options->readTimeoutSeconds = mReadTimeout;
    options->transferTimeoutSeconds = mTransferTimeout;
    options->caFile = getSslCaFile();
    auto outcome = std::make_shared<Outcome>();

    // Raised before queueing, so waiting requests count too. The worker lowers it when the
    // transfer ends, which can be before the reply is delivered.
    ++*mUnderWay;
    mPool.run(
        mOwner,
        [options, requestBody, outcome, underWay = mUnderWay](const WorkerPool::Context& context) {
            // The options hold only a pointer to the body; the captured `requestBody` keeps those
            // bytes alive throughout the transfer.
            options->body = requestBody->data();
            options->bodySize = requestBody->size();
            auto& body = outcome->body;
            outcome->result = CurlTransfer::perform(
                *options,
                [&body](const char* data, size_t size) {
                    // A body of exactly `kMaxResponseBytes` is accepted. Returning false refuses
                    // the chunk and ends the transfer.
                    if (body.size() + size > kMaxResponseBytes) return false;
                    body.insert(body.end(), data, data + size);
                    return true;
                },
                [&context](int64_t, int64_t) { return !context.stopRequested(); });
            --*underWay;
        },
        [this, request = std::move(request), outcome] {
            HttpResponse response(request);
            const CurlTransfer::Result& result = outcome->result;
            response.setResponseCode(result.httpCode);
            response.setEffectiveUrl(result.effectiveUrl.empty() ? request->getUrl() : result.effectiveUrl);
            response.setContentType(result.contentType);
            // An oversized body is dropped whole. The body of an HTTP error, or what arrived
            // before a network failure, stays readable.
            if (!result.abortedByWriter) response.data() = std::move(outcome->body);
            // Tested first so that the error names the size limit and not just a broken transfer.
            // A completed transfer can still fail on its status: 404 gives "HTTP status 404".
            if (result.abortedByWriter) {
                response.setError(stringFormat("response body larger than %zu bytes", kMaxResponseBytes));
            } else if (!result.ok()) {
                response.setError(result.errorText);
            } else if (result.httpCode < 200 || result.httpCode > 299) {
                response.setError(stringFormat("HTTP status %ld", result.httpCode));
            } else {
                response.setSucceed(true);
            }
            const auto& callback = request->getResponseCallback();
            // The response lives on this closure's stack, so the call-back must copy whatever it
            // wants to keep.
            if (callback) callback(this, &response);
        });
}

}  // namespace eng::network
