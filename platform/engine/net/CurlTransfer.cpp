#include "engine/net/CurlTransfer.h"

#include <curl/curl.h>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/director/EngineClock.h"

namespace engine {

namespace {

// How long the network thread waits for socket activity before it looks at the engine's end again;
// bounds how long the end waits for it. A new transfer wakes it at once.
constexpr int kEndPollMs = 20;

// One transfer on the multi handle; owned by the network thread.
struct Active {
    CURL* easy = nullptr;
    BodySink body;
    TransferDone done;
    std::size_t cap = 0;
    std::size_t received = 0;
    bool overCap = false;
    char errorBuffer[CURL_ERROR_SIZE] = {0};
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    const size_t bytes = size * count;
    auto* t = static_cast<Active*>(user);
    if (t->cap > 0 && bytes > t->cap - t->received) {
        t->overCap = true;
        return 0;  // a short count makes curl fail with CURLE_WRITE_ERROR
    }
    t->received += bytes;
    return t->body(data, bytes) ? bytes : 0;
}

// Sets up the easy handle of a transfer; false when curl cannot make one.
bool prepare(Active& t, const std::string& url, const CurlOptions& options) {
    t.easy = curl_easy_init();
    if (!t.easy) return false;
    CURL* curl = t.easy;
    const long connectMs = static_cast<long>((options.timeoutSeconds > 0 ? options.timeoutSeconds : 10) * 1000);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // network thread: no SIGALRM for DNS time-outs
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Each transfer on a connection of its own: a server that answers wrongly (a body after a 204)
    // cannot spill into the next request's answer.
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, options.followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    if (options.timeoutSeconds > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeoutSeconds * 1000));
    if (options.stallSeconds > 0) {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.stallSeconds));
    }
    if (options.maxBodyBytes > 0) {
        t.cap = options.maxBodyBytes;
        // Refuses a declared length over the cap before any byte of it arrives.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, t.errorBuffer);
    return true;
}

CurlResult resultOf(Active& t, CURLcode code) {
    CurlResult result;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &result.status);
    if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        result.curlCode = CURLE_FILESIZE_EXCEEDED;
        result.error = "body larger than " + std::to_string(t.cap) + " bytes";
        return result;
    }
    result.curlCode = static_cast<int>(code);
    if (result.status >= 300 && result.status <= 399) {
        char* target = nullptr;
        if (curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &target) == CURLE_OK && target) result.redirectUrl = target;
    }
    if (code != CURLE_OK) {
        result.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
    } else if (result.status < 200 || result.status > 299) {
        result.error = "HTTP status " + std::to_string(result.status);
    } else {
        result.ok = true;
    }
    return result;
}

class NetWorker {
public:
    static NetWorker& instance() {
        static NetWorker* worker = new NetWorker();  // never destroyed: the thread may still be leaving
        return *worker;
    }

    bool start(const std::string& url, const CurlOptions& options, BodySink body, TransferDone done) {
        EngineClock& clock = EngineClock::instance();
        if (clock.hasEnded()) {
            ENGINE_LOGD("Net", "engine ended; request dropped");
            return false;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        if (!running_) {
            running_ = clock.startThread("net", [this] { runOnNetworkThread(); });
            if (!running_) return false;
        }
        pending_.push_back({url, options, std::move(body), std::move(done)});
        ++inFlight_;
        if (multi_) curl_multi_wakeup(multi_);
        return true;
    }

    size_t inFlight() const { return inFlight_; }

private:
    struct Pending {
        std::string url;
        CurlOptions options;
        BodySink body;
        TransferDone done;
    };

    NetWorker() = default;

    void runOnNetworkThread() {
        EngineClock& clock = EngineClock::instance();
        // Under the virtual clock a frame waits for a freshly started thread to reach its first sleep.
        // This one waits on its sockets, never on the clock (a frame must not wait for the network), so
        // it settles at once.
        if (!clock.sleepFor(0)) {
            std::lock_guard<std::mutex> lock(mutex_);
            inFlight_ -= pending_.size();
            pending_.clear();
            running_ = false;
            return;
        }
        CURLM* multi = curl_multi_init();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            multi_ = multi;
        }
        std::map<CURL*, std::unique_ptr<Active>> active;
        while (!clock.hasEnded()) {
            std::deque<Pending> fresh;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                fresh.swap(pending_);
            }
            for (Pending& p : fresh) {
                auto t = std::make_unique<Active>();
                t->body = std::move(p.body);
                t->done = std::move(p.done);
                if (!prepare(*t, p.url, p.options) || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                    if (t->easy) curl_easy_cleanup(t->easy);
                    CurlResult failed;
                    failed.curlCode = CURLE_FAILED_INIT;
                    failed.error = "cannot start the transfer";
                    t->done(failed);
                    --inFlight_;
                    continue;
                }
                CURL* easy = t->easy;
                active.emplace(easy, std::move(t));
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int queued = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = active.find(msg->easy_handle);
                if (it == active.end()) continue;
                std::unique_ptr<Active> t = std::move(it->second);
                active.erase(it);
                const CurlResult result = resultOf(*t, msg->data.result);
                curl_multi_remove_handle(multi, t->easy);
                curl_easy_cleanup(t->easy);
                t->done(result);
                --inFlight_;  // after done(), which posts the completion
            }
            if (clock.hasEnded()) break;
            curl_multi_poll(multi, nullptr, 0, kEndPollMs, nullptr);
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            multi_ = nullptr;
            inFlight_ -= pending_.size() + active.size();
            pending_.clear();
            running_ = false;
        }
        for (auto& entry : active) {
            curl_multi_remove_handle(multi, entry.first);
            curl_easy_cleanup(entry.first);
        }
        curl_multi_cleanup(multi);
    }

    std::mutex mutex_;
    std::deque<Pending> pending_;
    CURLM* multi_ = nullptr;  // set by the network thread while it runs
    bool running_ = false;    // a network thread exists (it clears this as it leaves)
    std::atomic<size_t> inFlight_{0};  // started and not yet done (or dropped)
};

}  // namespace

void curlGlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t transfersInFlight() { return NetWorker::instance().inFlight(); }

bool startTransfer(const std::string& url, const CurlOptions& options, BodySink body, TransferDone done) {
    curlGlobalInitOnce();
    return NetWorker::instance().start(url, options, std::move(body), std::move(done));
}

}  // namespace engine
