#include "engine/net/HttpClient.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/EngineClock.h"
#include "engine/net/CurlTransfer.h"
#include "engine/net/NetWorker.h"

namespace engine {

namespace {
constexpr const char* kTag = "HttpClient";
}  // namespace

HttpClient& HttpClient::instance() {
    static HttpClient* client = new HttpClient();
    return *client;
}

void HttpClient::setTimeout(double seconds) {
    timeoutSeconds_ = seconds;
}

double HttpClient::getTimeout() const { return timeoutSeconds_; }

void HttpClient::get(const std::string& url, Callback onDone) {
    curlGlobalInitOnce();
    CurlOptions options;
    options.timeoutSeconds = timeoutSeconds_;
    NetWorker::instance().enqueue([url, options, onDone = std::move(onDone)]() mutable {
        auto response = std::make_shared<HttpResponse>();
        response->url = url;
        const CurlResult r = curlGet(url, options, [&](const char* data, std::size_t size) {
            response->body.append(data, size);
            return true;
        });
        response->succeeded = r.ok;
        response->status = r.status;
        response->error = r.error;
        if (!r.ok) ENGINE_LOGD(kTag, "GET %s failed: %s", url.c_str(), r.error.c_str());
        // After the engine's end no frame will run it.
        if (!onDone || EngineClock::instance().hasEnded()) return;
        Director::instance().postToMainThread(
            [response, onDone = std::move(onDone)] { onDone(*response); });
    });
}

}  // namespace engine
