#include "support/StockWebServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <vector>

extern char** environ;

namespace testsupport {

StockWebServer::StockWebServer(const std::string& folder)
{
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);  // request log
    // Port 0: the server binds a free port and names it in its first line of output.
    const char* python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    std::vector<std::string> args = {python, "-u", "-m", "http.server", "--bind", "127.0.0.1",
                                     "--directory", folder, "0"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&mPid, python, &actions, nullptr, argv.data(), environ) != 0) mPid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);

    std::string output;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    std::regex portLine(R"(port (\d+) \()");  // the whole number: output may arrive in pieces
    while (mPid > 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        char buf[256];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        output.append(buf, static_cast<size_t>(n));
        std::smatch m;
        if (std::regex_search(output, m, portLine)) {
            mPort = std::stoi(m[1]);
            break;
        }
    }
    // Kept open until the server is gone: closing it while the server still finishes its first
    // line would kill the server with a broken pipe.
    mOutput = fds[0];
}

StockWebServer::~StockWebServer()
{
    if (mPid <= 0) {
        if (mOutput >= 0) close(mOutput);
        return;
    }
    kill(mPid, SIGTERM);
    int status = 0;
    waitpid(mPid, &status, 0);
    if (mOutput >= 0) close(mOutput);
}

}  // namespace testsupport
