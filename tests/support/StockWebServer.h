// Serves a folder over HTTP with a web server nobody here wrote (`python3 -m http.server`),
// bound to 127.0.0.1 on a free port; the process is killed when the object goes.
#pragma once

#include <string>
#include <sys/types.h>

namespace testsupport {

class StockWebServer
{
public:
    explicit StockWebServer(const std::string& folder);
    ~StockWebServer();
    StockWebServer(const StockWebServer&) = delete;
    StockWebServer& operator=(const StockWebServer&) = delete;

    bool started() const { return mPort != 0; }
    int port() const { return mPort; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(mPort); }

private:
    pid_t mPid = -1;
    int mPort = 0;
    int mOutput = -1;  // read end of the server's stdout
};

}  // namespace testsupport
