/*
 * Checks storing, reading and removing secrets, first with the in-memory store and then with the
 * one backed by the desktop's secret service. The libsecret tests steer the connection through the
 * session bus variables in the environment: no bus, a silent bus, or whatever the machine offers.
 * LibsecretSecureStore::open() returns null when no service can be reached, while
 * SecureStore::getInstance() still hands out a store that reports itself unavailable.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/LibsecretSecureStore.h"
#include "engine/platform/MemorySecureStore.h"
#include "engine/platform/SecureStore.h"

using eng::SecureStore;

namespace {

TEST(SecureStore, MemoryFakeKeepsReplacesAndRemoves)
{
    eng::MemorySecureStore store;
    EXPECT_TRUE(store.isAvailable());
    EXPECT_FALSE(store.get("password").has_value());
    EXPECT_TRUE(store.set("password", "p1"));
    EXPECT_TRUE(store.set("password", "p2"));
    EXPECT_EQ(store.get("password"), std::optional<std::string>("p2"));
    EXPECT_TRUE(store.remove("password"));
    // The return value tells whether there was something to remove, so a second removal gives
    // false.
    EXPECT_FALSE(store.remove("password"));
    EXPECT_FALSE(store.get("password").has_value());
}

TEST(SecureStore, WithoutASecretServiceItIsUnavailableStoresNothingAndLogsNoSecret)
{
    // No session bus: nothing to ask, whatever this machine runs.
    std::string bus = std::getenv("DBUS_SESSION_BUS_ADDRESS") ? std::getenv("DBUS_SESSION_BUS_ADDRESS") : "";
    std::string runtime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    // Both variables have to go: without an address, a client can still find the user's bus
    // through the runtime folder.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("XDG_RUNTIME_DIR");
    std::vector<std::string> lines;
    int sink = eng::Log::addSink([&](std::string_view l) { lines.emplace_back(l); });

    // Forgets the current store so that getInstance() has to choose one under the changed
    // environment. The same call at the end keeps that choice from reaching later tests.
    SecureStore::setInstance(nullptr);
    EXPECT_EQ(eng::LibsecretSecureStore::open(), nullptr);
    SecureStore* store = SecureStore::getInstance();
    EXPECT_FALSE(store->isAvailable());
    EXPECT_FALSE(store->set("password", "hunter2-secret"));
    EXPECT_FALSE(store->get("password").has_value());

    eng::Log::removeSink(sink);
    for (const auto& l : lines) EXPECT_EQ(l.find("hunter2-secret"), std::string::npos) << l;
    SecureStore::setInstance(nullptr);
    if (!bus.empty()) setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
    if (!runtime.empty()) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

// A session bus that accepts the connection and never speaks stands for a service that does not
// answer (a locked keyring waiting for its password): the caller waits a bounded time, not forever.
TEST(SecureStore, AServiceThatNeverAnswersIsGivenUpOnInBoundedTime)
{
    // The process id keeps parallel runs apart, and the short path fits the small fixed buffer of
    // a Unix socket address.
    const std::string path = "/tmp/gc-silent-bus-" + std::to_string(::getpid());
    int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ::unlink(path.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The kernel completes connections to a listening socket even though accept is not called, so
    // the client connects and then waits for a reply.
    ASSERT_EQ(::listen(listener, 4), 0);
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str(), 1);
    std::vector<std::string> lines;
    int sink = eng::Log::addSink([&](std::string_view l) { lines.emplace_back(l); });

    EXPECT_EQ(eng::LibsecretSecureStore::open(), nullptr);

    eng::Log::removeSink(sink);
    // A null store could also mean a refused connection. The log line proves that the wait itself
    // ran out.
    bool gaveUp = false;
    for (const auto& l : lines) gaveUp = gaveUp || l.find("did not answer") != std::string::npos;
    EXPECT_TRUE(gaveUp);
    ::close(listener);
    ::unlink(path.c_str());
}

TEST(SecureStore, SecretServiceRoundTripWhenOneAnswers)
{
    auto store = eng::LibsecretSecureStore::open();
    if (!store) {
        // The test script runs this test against a keyring of its own and asks for it to be there.
        if (std::getenv("GC_REQUIRE_SECRET_SERVICE")) FAIL() << "no secret service answered";
        GTEST_SKIP() << "no secret service on this machine";
    }
    // A name with the process id avoids touching entries that the user's keyring already holds.
    const std::string name = "gameclient-test-" + std::to_string(::getpid());
    ASSERT_TRUE(store->set(name, "s3cret"));
    EXPECT_EQ(store->get(name), std::optional<std::string>("s3cret"));
    EXPECT_TRUE(store->remove(name));
    EXPECT_FALSE(store->get(name).has_value());
}

}  // namespace
