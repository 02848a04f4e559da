// The in-process local servers of a test, ticked by its frames: a frame that moves the test's clock
// runs what falls due on the servers at once (deals, turns, rounds, sessions), so that the servers
// keep step with the clock instead of waiting for their own ticker threads, which a loaded machine
// may wake late.
#pragma once

namespace localserver {
class LocalServer;
}

namespace testsupport {

// A server is ticked from the moment it is added until it is removed (before it stops).
void addTickedServer(localserver::LocalServer* server);
void removeTickedServer(localserver::LocalServer* server);
// Ticks every added server, then awaits the HTTP transfers under way; on the main thread, after
// the clock moved.
void tickServers();
// While a server is added, game time does not move past an HTTP request that is still being
// answered: the client's own waits (a login's ten seconds, say) count game time, and a loaded
// machine may give the server's thread less than the frames get. Only a server that never
// answers makes this give up, after the bound, and the test's own wait then fails as it would.
inline constexpr int kTransferBoundSeconds = 120;
void awaitHttpTransfers();

}  // namespace testsupport
