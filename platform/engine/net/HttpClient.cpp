/*
 * Runs GET requests through startTransfer and gathers each body in memory. get() shares one
 * HttpResponse between the chunk callback, which appends to it, and the end callback, which fills
 * in the result and posts onDone. Once the transfer has started, only the network thread writes
 * the response, and the main thread reads it after the post, so it needs no lock.
 */
#include "engine/net/HttpClient.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/EngineClock.h"
#include "engine/net/CurlTransfer.h"

namespace engine {

namespace {
constexpr const char* kTag = "HttpClient";
}  // namespace

HttpClient& HttpClient::instance() {
    // Never deleted, so threads still running at process exit can use it.
    static HttpClient* client = new HttpClient();
    return *client;
}

void HttpClient::setTimeout(double seconds) {
    timeoutSeconds_ = seconds;
}

double HttpClient::getTimeout() const { return timeoutSeconds_; }

void HttpClient::get(const std::string& url, const HttpOptions& httpOptions, Callback onDone) {
    CurlOptions options;
    options.timeoutSeconds = timeoutSeconds_;
    options.maxBodyBytes = httpOptions.maxBodyBytes;
    options.followRedirects = httpOptions.followRedirects;
    auto response = std::make_shared<HttpResponse>();
    response->url = url;
    startTransfer(
        url, options,
        [response](const char* data, std::size_t size) {
            response->body.append(data, size);
            return true;
        },
        [response, onDone = std::move(onDone)](const CurlResult& r) mutable {
            response->succeeded = r.ok;
            response->status = r.status;
            response->error = r.error;
            response->redirectUrl = r.redirectUrl;
            if (!r.ok) {
                // Drops a partial body or an error page, so that body is empty unless the request
                // succeeded.
                response->body.clear();
                ENGINE_LOGD(kTag, "GET %s failed: %s", response->url.c_str(), r.error.c_str());
            }
            // After the engine's end no frame will run it.
            if (!onDone || EngineClock::instance().hasEnded()) return;
            Director::instance().postToMainThread([response, onDone = std::move(onDone)] { onDone(*response); });
        });
}

}  // namespace engine
