#pragma once
// Fire-and-forget HTTP GET. Requests run one after another on the engine's network thread; the main
// thread never waits. A completion callback, when given, is posted to the main thread; without one a
// request leaves no trace on the main thread, whatever its outcome.
//
// Callers pass full URLs (hosts are the app's settings). Any status outside 2xx is an error.

#include <atomic>
#include <functional>
#include <string>

namespace engine {

struct HttpResponse {
    std::string url;
    bool succeeded = false;  // completed with a 2xx status
    long status = 0;         // HTTP status, 0 when the server was not reached
    std::string body;
    std::string error;       // why it failed; empty on success
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    // Lives as long as the process.
    static HttpClient& instance();

    // Any thread. onDone runs on the main thread. Dropped once the engine has ended.
    void get(const std::string& url, Callback onDone = {});

    // Seconds for the whole request; default 10. Applies to requests queued afterwards.
    void setTimeout(double seconds);
    double getTimeout() const;

private:
    HttpClient() = default;
    std::atomic<double> timeoutSeconds_{10};  // read by get() on any thread
};

}  // namespace engine
