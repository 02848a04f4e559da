// The local account server's HTTP/1.1 transport on Boost.Beast: listens on every loopback address
// "localhost" resolves to (127.0.0.1 and, where the machine has it, [::1]) with one port, hands each
// request to a handler on its own thread and answers with Connection: close. Tests can switch it
// to misbehave: refuse connections, accept and never answer, or answer with a body that is not JSON.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace localserver {

class HttpServer
{
public:
    struct Request
    {
        std::string method;
        std::string path;  // without the query, e.g. "/login"
        std::map<std::string, std::string> query;  // first value of each name, not percent-decoded
        std::string body;
    };
    struct Reply
    {
        int status = 200;
        std::string body;
        std::string contentType = "application/json; charset=utf-8";
    };
    using Handler = std::function<Reply(const Request&)>;

    enum class Failure
    {
        None,
        Refuse,   // the listeners close, so a connect is refused (the whole server, any path)
        Timeout,  // the request is read and never answered; the connection stays open
        NotJson,  // a 200 reply whose body is an HTML page
    };

    // Requests above this size are answered 413 and never reach the handler.
    static constexpr size_t kMaxRequestBytes = 64 * 1024;
    // A connection whose request has not arrived whole by then is closed.
    static constexpr int64_t kDefaultReadTimeoutMillis = 15000;
    void setReadTimeout(std::chrono::milliseconds timeout);

    explicit HttpServer(Handler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Port 0 picks a free one. False when 127.0.0.1 cannot be bound.
    bool start(uint16_t port = 0);
    void stop();
    uint16_t getPort() const;
    bool hasIPv6() const;

    // `path` limits Timeout and NotJson to one request path ("/login", "/res/version.manifest");
    // empty means every path. Refuse always applies to the whole server. None clears everything.
    void setFailure(Failure failure, const std::string& path = "");

    // Parses "a=1&b=2" the way the account server reads bodies and queries: split at '&', then at
    // the first '='; no percent-decoding; the first of repeated names wins.
    static std::map<std::string, std::string> parseForm(const std::string& text);
    // The same for a body whose field names are known: a piece that is not "<known name>=..." is a
    // part of the value before it that held a '&' (the client sends values unescaped), so it is
    // joined back to that value with its '&'. That way a typed "abc&def" reaches the rules whole.
    static std::map<std::string, std::string> parseForm(const std::string& text,
                                                        const std::vector<std::string>& names);

    struct Impl;

private:
    std::unique_ptr<Impl> mImpl;
};

}  // namespace localserver
