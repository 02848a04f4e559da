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

// Written by the signal handler and polled by main's loop; volatile sig_atomic_t is a type the
// language lets a handler store to.
volatile std::sig_atomic_t gStop = 0;

// Does no more than set the flag, because very little is permitted inside a signal handler. The
// shutdown and its log line run on the main thread once the loop sees the flag.
void onSignal(int) { gStop = 1; }

void usage()
{
    std::fprintf(stderr,
                 "usage: localserver [--data-dir DIR] [--http-port P] [--game-port P] [--game2-port P]\n"
                 "                   [--mini-port P] [--host ADDRESS] [--seed FILE] [--pack-dir DIR]\n"
                 "                   [--deploy-settings FILE | --keys-in-data-dir]\n"
                 "  Port 0 (the default) picks a free port; --port is the same as --game-port.\n"
                 "  DIR (default ./localserver-data) is created on first start and keeps the accounts\n"
                 "  and the SMS outbox. The body-scrambling keys come from FILE (default: the client's\n"
                 "  res_config/deploy_settings.plist), or with --keys-in-data-dir from DIR's\n"
                 "  deployment_keys.json, made with fresh random values on first start.\n"
                 "  Prints one line once listening: localserver http=P game=P game2=P mini=P\n");
}

bool parsePort(const char* text, uint16_t& out)
{
    // strtol leaves end at the first character it could not use, so "80x" stops at the x and is
    // refused, as are -1 and 65536. On refusal out keeps its old value.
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
    options.dataDir = "localserver-data";
    options.tableCueFile = localserver::TableReplies::defaultCueFile();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        }
        // Takes no value, so it has to be handled before the check for a missing one; continue
        // also skips the extra step at the end of the loop.
        if (arg == "--keys-in-data-dir") {
            options.keysFromDataDir = true;
            continue;
        }
        if (!value) {
            usage();
            return 2;
        }
        bool ok = true;
        if (arg == "--host") {
            options.host = value;
        } else if (arg == "--port" || arg == "--game-port") {
            ok = parsePort(value, options.mainPort);
        } else if (arg == "--game2-port") {
            ok = parsePort(value, options.secondPort);
        } else if (arg == "--mini-port") {
            ok = parsePort(value, options.miniPort);
        } else if (arg == "--http-port") {
            ok = parsePort(value, options.httpPort);
        } else if (arg == "--data-dir") {
            options.dataDir = value;
        } else if (arg == "--seed") {
            options.seedFile = value;
        } else if (arg == "--deploy-settings") {
            options.deploySettingsFile = value;
        } else if (arg == "--pack-dir") {
            options.packDir = value;
        } else {
            ok = false;
        }
        if (!ok) {
            usage();
            return 2;
        }
        // Steps over the value just used: with "--port 8080 --host H", i goes from 1 to 2 here and
        // the loop then moves it to 3, the next option.
        ++i;
    }

    localserver::LocalServer server(options);
    // Exit code 1 means the servers did not start, while 2 means the command line was refused.
    if (!server.start()) return 1;
    std::printf("%s\n", server.statusLine().c_str());
    // Output to a pipe is usually held in a buffer, so without the flush a program waiting for
    // this line might not get it while the server runs.
    std::fflush(stdout);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Reached on the main thread, normally within about 100 ms of the signal, the length of one
    // sleep.
    server.stop();
    eng::log("localserver: stopped");
    return 0;
}
