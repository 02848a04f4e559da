#include "support/LoopbackTicks.h"

#include "tools/localserver/LocalServer.h"

#include <algorithm>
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
}

}  // namespace testsupport
