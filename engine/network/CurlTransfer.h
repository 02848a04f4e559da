// One blocking libcurl transfer with the settings every engine download shares: only http and
// https, certificate checks always on, no redirect from https down to http, connect, idle-read and
// whole-transfer time-outs, and an error text that names the operating system's reason (callers
// look for "Connection refused" in it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng::network {

class CurlTransfer
{
public:
    struct Options
    {
        std::string url;
        bool post = false;
        const char* body = nullptr;  // POST body, may hold zero bytes
        size_t bodySize = 0;
        std::vector<std::string> headers;  // full header lines ("Name: value")
        long connectTimeoutSeconds = 30;
        // Seconds without a single byte received before the transfer gives up.
        long readTimeoutSeconds = 30;
        // Seconds for the whole transfer, however steadily bytes arrive (0: no limit).
        long transferTimeoutSeconds = 0;
        std::string caFile;  // empty: the system's certificate store
        bool failOnHttpError = false;  // a status of 400 or more ends the transfer as an error
    };

    // Receives body bytes; returning false aborts the transfer.
    using WriteFn = std::function<bool(const char* data, size_t size)>;
    // Called now and then with (received, expected or 0); returning false aborts the transfer.
    using ProgressFn = std::function<bool(int64_t received, int64_t expected)>;

    struct Result
    {
        int curlCode = 0;  // CURLE_OK when the transfer completed
        long httpCode = 0;
        bool abortedByWriter = false;
        std::string errorText;  // empty on success
        std::string effectiveUrl;  // where the reply came from, after any redirect
        std::string contentType;   // the reply's Content-Type header, empty when it sent none
        bool ok() const { return curlCode == 0; }
    };

    static Result perform(const Options& options, const WriteFn& onData, const ProgressFn& onProgress);
};

}  // namespace eng::network
