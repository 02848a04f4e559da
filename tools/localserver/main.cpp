// The local servers as a program: serves a client on loopback until interrupted.
#include "engine/base/Log.h"
#include "tools/localserver/LocalServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t gStop = 0;

void onSignal(int) { gStop = 1; }

void usage()
{
    std::fprintf(stderr,
                 "usage: localserver [--host ADDRESS] [--port MAIN_PORT] [--mini-port PORT] [--data-dir DIR]\n"
                 "  --port 0 picks a free port; the mini-game server takes MAIN_PORT + 1 unless given.\n");
}

bool parsePort(const char* text, uint16_t& out)
{
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (!end || *end || value < 0 || value > 65535) return false;
    out = static_cast<uint16_t>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    localserver::LocalServer::Options options;
    bool miniGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        }
        if (!value) {
            usage();
            return 2;
        }
        if (arg == "--host") {
            options.host = value;
        } else if (arg == "--port") {
            if (!parsePort(value, options.mainPort)) return usage(), 2;
        } else if (arg == "--mini-port") {
            if (!parsePort(value, options.miniPort)) return usage(), 2;
            miniGiven = true;
        } else if (arg == "--data-dir") {
            options.dataDir = value;
        } else {
            usage();
            return 2;
        }
        ++i;
    }
    if (!miniGiven && options.mainPort != 0 && options.mainPort < 65535) options.miniPort = options.mainPort + 1;

    localserver::LocalServer server(options);
    if (!server.start()) return 1;
    std::printf("main %u\nmini %u\n", server.mainServer().getPort(), server.miniServer().getPort());
    std::fflush(stdout);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    eng::log("localserver: stopped");
    return 0;
}
