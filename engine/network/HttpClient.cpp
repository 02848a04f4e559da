#include "engine/network/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/network/CurlTransfer.h"

namespace eng::network {
namespace {
HttpClient* sInstance = nullptr;
// Bumped per instance so that a reply posted by a destroyed client is recognised even when a new
// client happens to reuse its address.
uint64_t sGeneration = 0;
}

HttpClient* HttpClient::getInstance()
{
    if (!sInstance) {
        sInstance = new HttpClient();
        sInstance->mGeneration = ++sGeneration;
    }
    return sInstance;
}

void HttpClient::destroyInstance()
{
    delete sInstance;
    sInstance = nullptr;
}

HttpClient::HttpClient()
{
    for (int i = 0; i < kWorkerCount; ++i) mWorkers.emplace_back([this] { workerLoop(); });
}

HttpClient::~HttpClient()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
        mQueue.clear();
    }
    mAbort = true;
    mWake.notify_all();
    for (auto& worker : mWorkers) worker.join();
}

void HttpClient::setSslCaFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mCaFile = path;
}

std::string HttpClient::getSslCaFile() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCaFile;
}

void HttpClient::send(std::shared_ptr<HttpRequest> request)
{
    if (!request) return;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mQueue.push_back(std::move(request));
    }
    mWake.notify_one();
}

void HttpClient::workerLoop()
{
    for (;;) {
        std::shared_ptr<HttpRequest> request;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            mWake.wait(lock, [this] { return mStopping || !mQueue.empty(); });
            if (mStopping) return;
            request = std::move(mQueue.front());
            mQueue.pop_front();
        }
        process(request);
    }
}

void HttpClient::process(const std::shared_ptr<HttpRequest>& request)
{
    auto response = std::make_shared<HttpResponse>(request);
    CurlTransfer::Options options;
    options.url = request->getUrl();
    options.post = request->getRequestType() == HttpRequest::Type::POST;
    options.body = request->getRequestData().data();
    options.bodySize = request->getRequestData().size();
    options.headers = request->getHeaders();
    options.connectTimeoutSeconds = mConnectTimeout;
    options.readTimeoutSeconds = mReadTimeout;
    options.caFile = getSslCaFile();

    auto& body = response->data();
    auto result = CurlTransfer::perform(
        options,
        [&body](const char* data, size_t size) {
            if (body.size() + size > kMaxResponseBytes) return false;
            body.insert(body.end(), data, data + size);
            return true;
        },
        [this](int64_t, int64_t) { return !mAbort.load(); });
    if (mAbort) return;  // the client is going away: nobody is left to answer

    response->setResponseCode(result.httpCode);
    if (result.abortedByWriter) {
        body.clear();
        response->setError(stringFormat("response body larger than %zu bytes", kMaxResponseBytes));
    } else if (!result.ok()) {
        response->setError(result.errorText);
    } else if (result.httpCode < 200 || result.httpCode > 299) {
        response->setError(stringFormat("HTTP status %ld", result.httpCode));
    } else {
        response->setSucceed(true);
    }

    HttpClient* self = this;
    uint64_t generation = mGeneration;
    MainThreadQueue::instance().post([self, generation, response] {
        // A response that outlived its client is dropped rather than handed a dangling pointer.
        if (!sInstance || sInstance->mGeneration != generation) return;
        const auto& callback = response->getHttpRequest()->getResponseCallback();
        if (callback) callback(self, response.get());
    });
}

}  // namespace eng::network
