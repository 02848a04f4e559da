// A small HTTP/1.1 server on 127.0.0.1 (any free port) for loopback tests of the engine's HTTP
// client and downloader; plain or HTTPS with the test-only CA under tests/fixtures/tls.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class LoopbackHttpServer
{
public:
    struct Request
    {
        std::string method;
        std::string target;
        std::string body;
        std::map<std::string, std::string> headers;  // names as sent
    };
    struct Reply
    {
        int status = 200;
        std::string body;
        std::string contentType = "application/octet-stream";
        bool neverAnswer = false;  // read the request, then hold the connection open in silence
        std::string location{};    // sent as the Location header when not empty
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit LoopbackHttpServer(Handler handler, bool tls = false);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    uint16_t port() const;
    std::string baseUrl() const;  // "http://127.0.0.1:PORT" or "https://..."
    std::vector<Request> requests() const;
    // The certificate authority that signed the HTTPS listener's certificate.
    static std::string testCaFile();

    struct Impl;

private:
    std::unique_ptr<Impl> mImpl;
};

// A port on 127.0.0.1 with nothing listening on it (bound once, then released).
uint16_t closedLoopbackPort();

}  // namespace testsupport
