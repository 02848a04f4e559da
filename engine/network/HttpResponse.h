// The outcome of one HttpRequest: success flag, HTTP status, body bytes and an error text.
// Failures are values: a response always arrives, never an exception.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/network/HttpRequest.h"

namespace eng::network {

class HttpResponse
{
public:
    explicit HttpResponse(std::shared_ptr<HttpRequest> request) : mRequest(std::move(request)) {}

    HttpRequest* getHttpRequest() const { return mRequest.get(); }
    // True when the transfer completed with a status from 200 to 299.
    bool isSucceed() const { return mSucceed; }
    long getResponseCode() const { return mResponseCode; }
    const std::vector<char>* getResponseData() const { return &mData; }
    std::string getResponseDataString() const { return std::string(mData.begin(), mData.end()); }
    // Empty on success; otherwise says what went wrong, with the OS reason when there is one.
    const char* getErrorBuffer() const { return mError.c_str(); }
    // The address the reply came from: the request's own unless a redirect moved it.
    const std::string& getEffectiveUrl() const { return mEffectiveUrl; }
    // The reply's Content-Type header as sent ("text/html; charset=utf-8"), empty without one.
    const std::string& getContentType() const { return mContentType; }

    void setSucceed(bool succeed) { mSucceed = succeed; }
    void setResponseCode(long code) { mResponseCode = code; }
    std::vector<char>& data() { return mData; }
    void setError(std::string error) { mError = std::move(error); }
    void setEffectiveUrl(std::string url) { mEffectiveUrl = std::move(url); }
    void setContentType(std::string type) { mContentType = std::move(type); }

private:
    std::shared_ptr<HttpRequest> mRequest;
    bool mSucceed = false;
    long mResponseCode = 0;
    std::vector<char> mData;
    std::string mError;
    std::string mEffectiveUrl;
    std::string mContentType;
};

}  // namespace eng::network
