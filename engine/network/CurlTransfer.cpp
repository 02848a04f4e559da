/*
 * Wraps one blocking curl easy transfer: perform() sets up a handle, runs it on the calling thread
 * and copies the outcome into a Result. Body bytes and progress pass through two C call-backs,
 * which find the caller's functions through a Context on perform()'s stack. Either function can
 * stop the transfer by returning false, but only a stop by the writer is flagged in the Result.
 * Every call creates and frees its own handle, so calls share nothing but the one-time global
 * set-up.
 */
#include "engine/network/CurlTransfer.h"

#include <curl/curl.h>

#include <strings.h>

#include <mutex>
#include <system_error>

namespace eng::network {
namespace {

void initCurlOnce()
{
    // Transfers may start on several threads at once; call_once makes the others wait until the
    // global set-up is finished.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Context
{
    const CurlTransfer::WriteFn* onData;
    const CurlTransfer::ProgressFn* onProgress;
    bool abortedByWriter = false;
};

size_t writeCallback(char* ptr, size_t size, size_t count, void* user)
{
    auto* ctx = static_cast<Context*>(user);
    size_t bytes = size * count;
    // Without a data function the body is discarded, yet the full count is returned, since curl
    // treats any other count as a write error.
    if (*ctx->onData && !(*ctx->onData)(ptr, bytes)) {
        ctx->abortedByWriter = true;
        return 0;  // curl ends the transfer with CURLE_WRITE_ERROR
    }
    return bytes;
}

int progressCallback(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t)
{
    auto* ctx = static_cast<Context*>(user);
    // A non-zero return makes curl abort the transfer; an empty progress function lets it run on.
    if (*ctx->onProgress && !(*ctx->onProgress)(dlNow, dlTotal)) return 1;
    return 0;
}

std::string trimmed(const char* text)
{
    std::string s(text);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

}  // namespace

CurlTransfer::Result CurlTransfer::perform(const Options& options, const WriteFn& onData,
                                           const ProgressFn& onProgress)
{
    initCurlOnce();
    Result result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.curlCode = CURLE_FAILED_INIT;
        result.errorText = "could not create a transfer";
        return result;
    }
    Context ctx{&onData, &onProgress};
    // curl writes into this buffer during the transfer, so it has to outlive curl_easy_perform().
    // It starts empty because curl does not fill it for every error.
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_slist* headerList = nullptr;
    for (const auto& line : options.headers) headerList = curl_slist_append(headerList, line.c_str());

    curl_easy_setopt(curl, CURLOPT_URL, options.url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for DNS time-outs
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A request that started over https never continues in the clear.
    const bool secure = options.url.size() >= 8 && strncasecmp(options.url.c_str(), "https://", 8) == 0;
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Peers are always checked: there is deliberately no switch to turn this off. Tests point
    // the CA file at their own test authority instead.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, options.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    // Together these two end a transfer that stays below 1 byte per second for readTimeoutSeconds.
    // A slow but steady trickle passes, which is why the whole-transfer limit exists separately.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, options.readTimeoutSeconds);
    if (options.transferTimeoutSeconds > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT, options.transferTimeoutSeconds);
    if (headerList) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);
    if (options.post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // curl keeps this pointer and does not copy the body, so the caller's buffer must stay
        // valid until perform() returns. The explicit size lets the body hold zero bytes, and ""
        // stands in for null because curl would otherwise ask a read call-back for the data.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, options.body ? options.body : "");
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options.bodySize));
    }
    if (options.failOnHttpError) curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeCallback);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &ctx);
    // curl calls the progress function only when NOPROGRESS is switched off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progressCallback);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &ctx);

    CURLcode code = curl_easy_perform(curl);
    result.curlCode = code;
    result.abortedByWriter = ctx.abortedByWriter;
    // Stays 0 when no response arrived, for example after a refused connection.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.httpCode);
    // The strings curl returns here belong to the handle, so they are copied into the result
    // before the clean-up.
    const char* info = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &info) == CURLE_OK && info) result.effectiveUrl = info;
    info = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &info) == CURLE_OK && info) result.contentType = info;
    if (code != CURLE_OK) {
        // curl's own wording ("Couldn't connect to server") hides the reason; the OS errno keeps it.
        result.errorText = curl_easy_strerror(code);
        std::string detail = trimmed(errorBuffer);
        if (!detail.empty()) result.errorText += ": " + detail;
        long osErrno = 0;
        if (curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osErrno) == CURLE_OK && osErrno != 0)
            result.errorText += " (" + std::generic_category().message(static_cast<int>(osErrno)) + ")";
    }
    // curl does not copy the header list, so it can be freed only after the transfer has ended.
    curl_slist_free_all(headerList);
    curl_easy_cleanup(curl);
    return result;
}

}  // namespace eng::network
