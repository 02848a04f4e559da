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
// Ticks every added server; on the main thread, after the clock moved.
void tickServers();

}  // namespace testsupport
