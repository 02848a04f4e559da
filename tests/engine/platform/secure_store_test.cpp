#include <gtest/gtest.h>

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
    EXPECT_FALSE(store.remove("password"));
    EXPECT_FALSE(store.get("password").has_value());
}

TEST(SecureStore, WithoutASecretServiceItIsUnavailableStoresNothingAndLogsNoSecret)
{
    // No session bus: nothing to ask, whatever this machine runs.
    std::string bus = std::getenv("DBUS_SESSION_BUS_ADDRESS") ? std::getenv("DBUS_SESSION_BUS_ADDRESS") : "";
    std::string runtime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("XDG_RUNTIME_DIR");
    std::vector<std::string> lines;
    int sink = eng::Log::addSink([&](std::string_view l) { lines.emplace_back(l); });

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

TEST(SecureStore, SecretServiceRoundTripWhenOneAnswers)
{
    auto store = eng::LibsecretSecureStore::open();
    if (!store) GTEST_SKIP() << "no secret service on this machine";
    const std::string name = "gameclient-test-" + std::to_string(::getpid());
    ASSERT_TRUE(store->set(name, "s3cret"));
    EXPECT_EQ(store->get(name), std::optional<std::string>("s3cret"));
    EXPECT_TRUE(store->remove(name));
    EXPECT_FALSE(store->get(name).has_value());
}

}  // namespace
