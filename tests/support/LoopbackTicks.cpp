/*
 * Keeps one list of local servers for the whole process, ticks them in the order they were added,
 * then blocks until the HTTP client has no transfer left. The list holds bare pointers without a
 * lock, so a server has to be removed before it is destroyed.
 */
#include "support/LoopbackTicks.h"

#include "engine/network/HttpClient.h"
#include "tools/localserver/LocalServer.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace testsupport {
namespace {

// Only the main thread adds, removes and ticks.
std::vector<localserver::LocalServer*>& ticked()
{
    static std::vector<localserver::LocalServer*> servers;
    return servers;
}

}  // namespace

void addTickedServer(localserver::LocalServer* server)
{
    if (server && std::find(ticked().begin(), ticked().end(), server) == ticked().end()) ticked().push_back(server);
}

void removeTickedServer(localserver::LocalServer* server) { std::erase(ticked(), server); }

void tickServers()
{
    for (localserver::LocalServer* server : ticked()) server->tick();
    awaitHttpTransfers();
}

void awaitHttpTransfers()
{
    if (ticked().empty()) return;
    const eng::network::HttpClient* http = eng::network::HttpClient::getInstance();
    // Counted on the steady clock, since the frames stand still while this loop sleeps.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(kTransferBoundSeconds);
    while (http->transfersUnderWay() > 0 && std::chrono::steady_clock::now() < bound)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace testsupport
