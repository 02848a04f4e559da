/*
 * Serves HTTP or HTTPS on a loopback port from one background thread, recording each request and
 * answering it with what the test's handler returns. Impl accepts connections and hands each to a
 * Session, which goes through handshake (TLS only), read and answer, then closes its sending side.
 * A session is owned by its pending operation: each call-back holds a shared pointer, and the
 * session dies when none is left. The handler runs on the background thread, so it must guard
 * whatever it shares with the test, and a slow one holds up the other connections.
 */
#include "support/LoopbackHttpServer.h"

#include <optional>
#include <utility>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <mutex>
#include <thread>

namespace testsupport {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// Handler, tls flag and certificates are set before the thread starts. The list of received
// requests is filled on the io thread and copied out on the caller's, hence the mutex.
struct LoopbackHttpServer::Impl
{
    asio::io_context io;  // first member: destroyed last, after every socket that uses it
    asio::ssl::context ssl{asio::ssl::context::tls_server};
    tcp::acceptor acceptor{io};
    bool tls = false;
    Handler handler;
    mutable std::mutex mutex;
    std::vector<Request> received;
    std::vector<std::shared_ptr<void>> parked;  // silent sessions, touched on the io thread only
    std::thread thread;

    void accept();
};

namespace {

template <class Stream>
class Session : public std::enable_shared_from_this<Session<Stream>>
{
public:
    Session(Stream stream, LoopbackHttpServer::Impl* impl) : mStream(std::move(stream)), mImpl(impl) {}

    void start()
    {
        auto self = this->shared_from_this();
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            read();
        } else {
            mStream.async_handshake(asio::ssl::stream_base::server, [self](beast::error_code ec) {
                if (!ec) self->read();
            });
        }
    }

private:
    void read()
    {
        auto self = this->shared_from_this();
        mParser.emplace();
        // Beast refuses request bodies above 1 MiB by default; this raises the bound to 64 MiB for
        // large uploads.
        mParser->body_limit(64 * 1024 * 1024);
        http::async_read(mStream, mBuffer, *mParser, [self](beast::error_code ec, size_t) {
            if (!ec) self->answer();
        });
    }

    void answer()
    {
        auto& req = mParser->get();
        LoopbackHttpServer::Request request;
        request.method = std::string(req.method_string());
        request.target = std::string(req.target());
        request.body = req.body();
        for (const auto& field : req) request.headers[std::string(field.name_string())] = std::string(field.value());
        {
            // The lock covers the push alone, so a handler may call requests() without deadlock.
            // Recording comes before answering, so a client that has its reply finds its request
            // in the list.
            std::lock_guard<std::mutex> lock(mImpl->mutex);
            mImpl->received.push_back(request);
        }
        LoopbackHttpServer::Reply reply = mImpl->handler ? mImpl->handler(request) : LoopbackHttpServer::Reply{};
        if (reply.neverAnswer) {
            // The parked pointer keeps the session alive with its socket open, so the client waits
            // instead of seeing the connection close.
            mImpl->parked.push_back(this->shared_from_this());
            return;
        }
        mResponse.result(static_cast<http::status>(reply.status));
        mResponse.version(11);
        mResponse.set(http::field::content_type, reply.contentType);
        if (!reply.location.empty()) mResponse.set(http::field::location, reply.location);
        mResponse.keep_alive(false);
        mResponse.body() = std::move(reply.body);
        // Works out Content-Length from the body, so the body must be in place by now.
        mResponse.prepare_payload();
        auto self = this->shared_from_this();
        // The write goes on after answer() returns, which is why the response is a member and not
        // a local.
        http::async_write(mStream, mResponse, [self](beast::error_code, size_t) {
            beast::error_code ignored;
            beast::get_lowest_layer(self->mStream).socket().shutdown(tcp::socket::shutdown_send, ignored);
        });
    }

    Stream mStream;
    LoopbackHttpServer::Impl* mImpl;
    beast::flat_buffer mBuffer;
    std::optional<http::request_parser<http::string_body>> mParser;
    http::response<http::string_body> mResponse;
};

}  // namespace

void LoopbackHttpServer::Impl::accept()
{
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (ec) return;
        if (tls) {
            using TlsStream = beast::ssl_stream<beast::tcp_stream>;
            std::make_shared<Session<TlsStream>>(TlsStream(beast::tcp_stream(std::move(socket)), ssl), this)->start();
        } else {
            std::make_shared<Session<beast::tcp_stream>>(beast::tcp_stream(std::move(socket)), this)->start();
        }
        // Each accept takes one connection, so the next is queued here; after an error the chain
        // ends.
        accept();
    });
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler, bool tls) : mImpl(std::make_unique<Impl>())
{
    mImpl->handler = std::move(handler);
    mImpl->tls = tls;
    if (tls) {
        std::string dir = std::string(GC_TEST_FIXTURES) + "/tls/";
        mImpl->ssl.use_certificate_chain_file(dir + "test-only-server.pem");
        mImpl->ssl.use_private_key_file(dir + "test-only-server.key", asio::ssl::context::pem);
    }
    // Port 0 lets the system pick a free port, which port() reads back from the acceptor.
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    mImpl->acceptor.open(endpoint.protocol());
    mImpl->acceptor.bind(endpoint);
    mImpl->acceptor.listen();
    // Queued before the thread starts, because run() returns at once when it has nothing to wait
    // for.
    mImpl->accept();
    mImpl->thread = std::thread([impl = mImpl.get()] { impl->io.run(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    mImpl->io.stop();
    // Once the thread has ended no call-back can touch Impl, so its members may be destroyed,
    // parked sessions included.
    mImpl->thread.join();
}

uint16_t LoopbackHttpServer::port() const { return mImpl->acceptor.local_endpoint().port(); }

std::string LoopbackHttpServer::baseUrl() const
{
    return std::string(mImpl->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port());
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const
{
    std::lock_guard<std::mutex> lock(mImpl->mutex);
    return mImpl->received;
}

std::string LoopbackHttpServer::testCaFile() { return std::string(GC_TEST_FIXTURES) + "/tls/test-only-ca.pem"; }

uint16_t closedLoopbackPort()
{
    asio::io_context io;
    // The system picks a free port and the acceptor closes on return, so connecting to that number
    // is refused unless something else takes it meanwhile.
    tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    return acceptor.local_endpoint().port();
}

}  // namespace testsupport
