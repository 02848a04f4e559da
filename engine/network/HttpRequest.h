// One HTTP request for the engine's HttpClient: method, URL, header lines, body bytes, a tag and
// user data, and the call-back that receives the response on the main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng::network {

class HttpClient;
class HttpResponse;

class HttpRequest
{
public:
    enum class Type { GET, POST };
    using ResponseCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

    void setRequestType(Type type) { mType = type; }
    Type getRequestType() const { return mType; }
    void setUrl(const std::string& url) { mUrl = url; }
    const std::string& getUrl() const { return mUrl; }
    void setHeaders(const std::vector<std::string>& headers) { mHeaders = headers; }
    const std::vector<std::string>& getHeaders() const { return mHeaders; }
    void setRequestData(const char* data, size_t size) { mData.assign(data, data + size); }
    const std::vector<char>& getRequestData() const { return mData; }
    void setTag(const std::string& tag) { mTag = tag; }
    const std::string& getTag() const { return mTag; }
    // Not owned: the caller keeps whatever it points at alive until the call-back has run.
    void setUserData(void* userData) { mUserData = userData; }
    void* getUserData() const { return mUserData; }
    void setResponseCallback(ResponseCallback callback) { mCallback = std::move(callback); }
    const ResponseCallback& getResponseCallback() const { return mCallback; }

private:
    Type mType = Type::GET;
    std::string mUrl;
    std::vector<std::string> mHeaders;
    std::vector<char> mData;
    std::string mTag;
    void* mUserData = nullptr;
    ResponseCallback mCallback;
};

}  // namespace eng::network
