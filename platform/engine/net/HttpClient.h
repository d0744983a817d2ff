#pragma once
// Fire-and-forget HTTP GET. Requests run side by side on the engine's network thread; the main thread
// never waits. A completion callback, when given, is posted to the main thread; without one a
// request leaves no trace on the main thread, whatever its outcome.
//
// Callers pass full URLs (hosts are the app's settings). Only http and https are spoken, redirects
// included. Any status outside 2xx, and a body over kMaxBodyBytes, is an error.

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

namespace engine {

struct HttpResponse {
    std::string url;
    bool succeeded = false;  // completed with a 2xx status
    long status = 0;         // HTTP status, 0 when the server was not reached
    std::string body;        // empty unless succeeded
    std::string error;       // why it failed; empty on success
    // With redirects not followed: the absolute target of a 3xx answer (which is not a success).
    std::string redirectUrl;
};

struct HttpOptions {
    std::size_t maxBodyBytes = 1u << 20;
    // false: a 3xx answer is handed back with its target instead of being followed.
    bool followRedirects = true;
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    // Bytes of body at most by default: room for any JSON answer.
    static constexpr std::size_t kMaxBodyBytes = HttpOptions{}.maxBodyBytes;

    // Lives as long as the process.
    static HttpClient& instance();

    // Any thread. onDone runs on the main thread. Dropped once the engine has ended.
    void get(const std::string& url, Callback onDone = {}) { get(url, HttpOptions{}, std::move(onDone)); }
    void get(const std::string& url, const HttpOptions& options, Callback onDone);

    // Seconds for the whole request. Applies to requests queued afterwards.
    static constexpr double kDefaultTimeoutSeconds = 10;
    void setTimeout(double seconds);
    double getTimeout() const;

private:
    HttpClient() = default;
    std::atomic<double> timeoutSeconds_{kDefaultTimeoutSeconds};  // read by get() on any thread
};

}  // namespace engine
