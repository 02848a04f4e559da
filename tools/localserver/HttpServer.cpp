/*
 * Serves HTTP requests on the loopback addresses from one io thread, with failures that can be
 * switched on. Each accepted socket becomes a Session, which reads one request under a deadline,
 * asks failureFor() how to treat it, calls the handler and writes one reply. Sessions, acceptors
 * and parked requests belong to the io thread once it runs, so stop() and setFailure() reach them
 * through onIoThread(). The failure table is shared with the callers' threads under a mutex.
 */
#include "tools/localserver/HttpServer.h"

#include "engine/base/Log.h"

#include <utility>  // Boost 1.74 Asio uses std::exchange without including it
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <vector>

namespace localserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr char kNotJsonBody[] = "<html><body><h1>503 Service Temporarily Unavailable</h1></body></html>";

// Declared ahead because Impl keeps pointers to sessions, while Session's own code needs the
// complete Impl.
class Session;

// Splits "a=1&b&c=3" at each '&' and then at the first '=' of each piece, in order.
void forEachPair(const std::string& text, const std::function<void(std::string, std::string, bool)>& onPair)
{
    // The bound is inclusive, so a trailing '&' yields a last empty piece and an empty text yields
    // a single one. "a=1&b&c=3" gives (a, 1, true), (b, empty, false) and (c, 3, true).
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        std::string piece = text.substr(start, end - start);
        size_t equals = piece.find('=');
        bool hasEquals = equals != std::string::npos;
        onPair(piece.substr(0, equals), hasEquals ? piece.substr(equals + 1) : std::string(), hasEquals);
        start = end + 1;
    }
}

}  // namespace

struct HttpServer::Impl
{
    asio::io_context io;  // first member: destroyed last, after every socket that uses it
    // Keeps the io thread running while the listeners are closed for a refusal.
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(io);
    // Runs on the io thread, so requests are handled one at a time and a slow handler holds up
    // every connection.
    Handler handler;
    std::vector<tcp::endpoint> endpoints;  // bound once at start; reopened after a refusal
    std::vector<std::unique_ptr<tcp::acceptor>> acceptors;
    uint64_t acceptorGeneration = 0;  // bumped when the acceptors close: pending retries stand down
    // Atomic because callers set it while the io thread reads it. A session reads it once as it
    // starts, so a change affects only connections accepted later.
    std::atomic<int64_t> readTimeoutMillis{HttpServer::kDefaultReadTimeoutMillis};
    std::vector<std::shared_ptr<Session>> parked;  // unanswered requests, touched on the io thread only
    std::thread thread;
    uint16_t port = 0;
    bool ipv6 = false;

    // Guards everyPath and byPath, which callers write and the io thread reads.
    std::mutex mutex;
    Failure everyPath = Failure::None;
    std::map<std::string, Failure> byPath;

    bool listen(const tcp::endpoint& endpoint);
    void accept(tcp::acceptor& acceptor);
    void closeAcceptors();
    // An entry for the path wins over the general one: with NotJson for every path and Timeout for
    // "/login", a login is parked and the rest get the HTML page.
    Failure failureFor(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = byPath.find(path);
        return it != byPath.end() ? it->second : everyPath;
    }
    // Runs fn on the io thread and waits for it (or runs it here when the server is not running).
    void onIoThread(const std::function<void()>& fn)
    {
        if (!thread.joinable()) {
            fn();
            return;
        }
        // The lambda may capture by reference because the caller waits until it has run. For the
        // same reason this must not be called from the io thread, which would then wait for
        // itself.
        std::promise<void> done;
        asio::post(io, [&] {
            fn();
            done.set_value();
        });
        done.get_future().wait();
    }
};

namespace {

class Session : public std::enable_shared_from_this<Session>
{
public:
    Session(tcp::socket socket, HttpServer::Impl& server) : mSocket(std::move(socket)), mServer(server) {}

    void start()
    {
        mParser.emplace();
        mParser->body_limit(HttpServer::kMaxRequestBytes);
        // A request must arrive whole in time: a peer that sends half of one is not kept open.
        mTimer.expires_after(std::chrono::milliseconds(mServer.readTimeoutMillis.load()));
        // The timer holds only a weak pointer, so it does not prolong a finished session. When it
        // fires, close() makes the pending read fail, and onRead() then returns without a reply.
        mTimer.async_wait([weak = weak_from_this()](beast::error_code error) {
            if (error) return;  // cancelled: the request came
            if (auto self = weak.lock()) self->close();
        });
        http::async_read(mSocket, mBuffer, *mParser,
                         [self = shared_from_this()](beast::error_code error, size_t) { self->onRead(error); });
    }

    void close()
    {
        beast::error_code ignored;
        mSocket.shutdown(tcp::socket::shutdown_both, ignored);
        mSocket.close(ignored);
    }

private:
    void onRead(beast::error_code error)
    {
        // The deadline covers reading only; a parked request must be able to stay open past it.
        mTimer.cancel();
        if (error == http::error::body_limit || error == http::error::header_limit) {
            writePlain(413, "request too large");
            return;
        }
        // A request that is not HTTP (a garbage request line, a bad length, bad chunking) is told so.
        if (error && error.category() == http::make_error_code(http::error::bad_method).category() &&
            error != http::error::end_of_stream && error != http::error::partial_message) {
            writePlain(400, "bad request");
            return;
        }
        // The errors left here are a peer that closed or broke off, or a read ended by the
        // deadline. Nothing is sent, and the session goes with its last reference.
        if (error) return;
        const auto& message = mParser->get();
        HttpServer::Request request;
        request.method = std::string(message.method_string());
        std::string target(message.target());
        // "/login?a=1&b=2" gives the path "/login" and the query a=1, b=2. Without a '?' the
        // position is npos and the path is the whole target.
        size_t question = target.find('?');
        request.path = target.substr(0, question);
        if (question != std::string::npos) request.query = HttpServer::parseForm(target.substr(question + 1));
        request.body = message.body();

        // Timeout is settled before the handler runs, so a parked request changes nothing on the
        // account side. NotJson comes after it: the handler has done its work and only its reply
        // is replaced.
        HttpServer::Failure failure = mServer.failureFor(request.path);
        if (failure == HttpServer::Failure::Timeout) {
            // This reference keeps the session alive; without it the socket would close as soon as
            // onRead() returned.
            mServer.parked.push_back(shared_from_this());
            return;
        }
        HttpServer::Reply reply = mServer.handler(request);
        if (failure == HttpServer::Failure::NotJson) {
            reply.status = 200;
            reply.contentType = "text/html";
            reply.body = kNotJsonBody;
        }
        write(reply);
    }

    void writePlain(int status, const char* text)
    {
        HttpServer::Reply reply;
        reply.status = status;
        reply.contentType = "text/plain";
        reply.body = text;
        write(reply);
    }

    void write(const HttpServer::Reply& reply)
    {
        // The response is a member because async_write refers to it until the write completes.
        mResponse.emplace();
        mResponse->version(11);
        mResponse->result(static_cast<unsigned>(reply.status));
        mResponse->set(http::field::server, "localserver");
        mResponse->set(http::field::content_type, reply.contentType);
        mResponse->body() = reply.body;
        mResponse->keep_alive(false);
        // Derives Content-Length from the body, so it has to follow the body assignment.
        mResponse->prepare_payload();
        http::async_write(mSocket, *mResponse, [self = shared_from_this()](beast::error_code, size_t) {
            beast::error_code ignored;
            self->mSocket.shutdown(tcp::socket::shutdown_send, ignored);
        });
    }

    tcp::socket mSocket;
    HttpServer::Impl& mServer;
    // Takes its executor from mSocket, which must therefore stay declared before it.
    asio::steady_timer mTimer{mSocket.get_executor()};
    beast::flat_buffer mBuffer;
    std::optional<http::request_parser<http::string_body>> mParser;
    std::optional<http::response<http::string_body>> mResponse;
};

}  // namespace

bool HttpServer::Impl::listen(const tcp::endpoint& endpoint)
{
    beast::error_code error;
    auto acceptor = std::make_unique<tcp::acceptor>(io);
    acceptor->open(endpoint.protocol(), error);
    // Lets a listener reopened after a refusal bind the same port while earlier connections still
    // linger in the system.
    if (!error) acceptor->set_option(tcp::acceptor::reuse_address(true), error);
    if (!error && endpoint.address().is_v6()) acceptor->set_option(asio::ip::v6_only(true), error);
    if (!error) acceptor->bind(endpoint, error);
    if (!error) acceptor->listen(asio::socket_base::max_listen_connections, error);
    if (error) return false;
    // With port 0 the first listener learns which port the system picked, and later listeners then
    // use the same one.
    if (port == 0) port = acceptor->local_endpoint().port();
    // The accept handler keeps a reference to the acceptor. Moving the unique_ptr into the vector
    // leaves the object where it is, so the reference holds.
    accept(*acceptor);
    acceptors.push_back(std::move(acceptor));
    return true;
}

void HttpServer::Impl::accept(tcp::acceptor& acceptor)
{
    acceptor.async_accept([this, &acceptor](beast::error_code error, tcp::socket socket) {
        if (error == asio::error::operation_aborted || !acceptor.is_open()) return;  // closed
        if (error) {
            // Out of descriptors, say: try again shortly instead of never accepting again.
            eng::log("localserver http: accept failed: %s; retrying", error.message().c_str());
            auto retry = std::make_shared<asio::steady_timer>(io, std::chrono::milliseconds(100));
            // The generation is compared before is_open() because closeAcceptors() destroys the
            // acceptor. A retry set at generation 3 finds 4 after a close and never touches the
            // reference. The handler also holds its own timer, which would otherwise be cancelled
            // on leaving this scope.
            retry->async_wait([this, &acceptor, retry, generation = acceptorGeneration](beast::error_code waitError) {
                if (!waitError && generation == acceptorGeneration && acceptor.is_open()) accept(acceptor);
            });
            return;
        }
        std::make_shared<Session>(std::move(socket), *this)->start();
        accept(acceptor);
    });
}

void HttpServer::Impl::closeAcceptors()
{
    ++acceptorGeneration;
    for (auto& acceptor : acceptors) {
        beast::error_code ignored;
        acceptor->close(ignored);
    }
    // The empty list is also the sign by which setFailure(None) knows that it has to reopen the
    // listeners.
    acceptors.clear();
}

HttpServer::HttpServer(Handler handler) : mImpl(std::make_unique<Impl>()) { mImpl->handler = std::move(handler); }

HttpServer::~HttpServer() { stop(); }

bool HttpServer::start(uint16_t port)
{
    Impl& impl = *mImpl;
    // A second start keeps the running server and ignores the port it was given.
    if (impl.thread.joinable()) return true;
    impl.port = port;
    tcp::endpoint first(asio::ip::address_v4::loopback(), port);
    if (!impl.listen(first)) {
        eng::log("localserver http: cannot listen on 127.0.0.1:%u", port);
        return false;
    }
    // Stored with the port really bound, not the 0 that may have been asked for, so that reopening
    // returns to the same port.
    impl.endpoints.push_back(tcp::endpoint(first.address(), impl.port));
    // Every other loopback address the name resolves to gets the same port, so the client reaches
    // the server whichever of them its resolver tries first.
    std::vector<asio::ip::address> others{asio::ip::address_v6::loopback()};
    beast::error_code error;
    tcp::resolver resolver(impl.io);
    for (const auto& entry : resolver.resolve("localhost", "", error)) {
        auto address = entry.endpoint().address();
        if (address.is_loopback() && address != first.address() &&
            std::find(others.begin(), others.end(), address) == others.end()) {
            others.push_back(address);
        }
    }
    for (const auto& address : others) {
        tcp::endpoint endpoint(address, impl.port);
        if (impl.listen(endpoint)) {
            impl.endpoints.push_back(endpoint);
            if (address.is_v6()) impl.ipv6 = true;
        }
    }
    // Started last, so the setup above needs no locking.
    impl.thread = std::thread([&impl] { impl.io.run(); });
    return true;
}

void HttpServer::stop()
{
    Impl& impl = *mImpl;
    if (!impl.thread.joinable()) return;
    impl.onIoThread([&impl] {
        impl.closeAcceptors();
        for (auto& session : impl.parked) session->close();
    });
    // The work guard would keep run() going for ever, so the context is stopped explicitly. The
    // parked list is cleared only after the join, when no other thread can use it.
    impl.io.stop();
    impl.thread.join();
    impl.parked.clear();
}

uint16_t HttpServer::getPort() const { return mImpl->port; }

void HttpServer::setReadTimeout(std::chrono::milliseconds timeout) { mImpl->readTimeoutMillis = timeout.count(); }

bool HttpServer::hasIPv6() const { return mImpl->ipv6; }

void HttpServer::setFailure(Failure failure, const std::string& path)
{
    Impl& impl = *mImpl;
    {
        std::lock_guard<std::mutex> lock(impl.mutex);
        if (failure == Failure::None) {
            impl.everyPath = Failure::None;
            impl.byPath.clear();
        } else if (failure != Failure::Refuse) {
            if (path.empty()) impl.everyPath = failure;
            else impl.byPath[path] = failure;
        }
    }
    // Done after the lock is released: onIoThread() waits for the io thread, which may itself be
    // waiting for the mutex in failureFor().
    if (failure == Failure::Refuse) {
        impl.onIoThread([&impl] { impl.closeAcceptors(); });
    } else if (failure == Failure::None) {
        impl.onIoThread([&impl] {
            // Requests held for a time-out are let go as well: their connections close unanswered.
            for (auto& session : impl.parked) session->close();
            impl.parked.clear();
            // Listeners that were never closed need no reopening; binding their ports again would
            // only add duplicates or fail.
            if (!impl.acceptors.empty()) return;
            for (const auto& endpoint : impl.endpoints) impl.listen(endpoint);
        });
    }
}

std::map<std::string, std::string> HttpServer::parseForm(const std::string& text)
{
    std::map<std::string, std::string> out;
    forEachPair(text, [&out](std::string name, std::string value, bool) {
        // emplace() leaves an existing name alone, so the first value wins. "a=1&b&a=2&=x" gives
        // a=1 and an empty b.
        if (!name.empty()) out.emplace(std::move(name), std::move(value));
    });
    return out;
}

std::map<std::string, std::string> HttpServer::parseForm(const std::string& text, const std::vector<std::string>& names)
{
    std::map<std::string, std::string> out;
    // Points at the value being extended; adding entries to a std::map does not move the others.
    // With the names user and pass, "user=ann&pass=abc&def&user=x" gives user "ann" and pass
    // "abc&def&user=x", since a repeated name counts as text too. Pieces before the first known
    // name are dropped.
    std::string* current = nullptr;
    forEachPair(text, [&](std::string name, std::string value, bool hasEquals) {
        bool known = hasEquals && std::find(names.begin(), names.end(), name) != names.end();
        if (known && !out.count(name)) {
            current = &out[name];
            *current = std::move(value);
        } else if (current) {
            *current += "&" + (hasEquals ? name + "=" + value : name);
        }
    });
    return out;
}

}  // namespace localserver
