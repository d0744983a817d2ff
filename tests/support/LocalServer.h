#pragma once
// The local HTTP servers of every test: one on 127.0.0.1 at a free port, listening on its own thread for
// the test's lifetime (silent routes hold their answer until a Gate opens, see Gate.h), and a closed
// port; plus a frame pump that waits (in real time) for network completions to reach the main thread,
// and a wait for the network thread to finish what was queued before it.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/director/Director.h"
#include "engine/net/CurlTransfer.h"
#include "support/EngineReset.h"

namespace testutil {

class LocalServer {
public:
    LocalServer() {
        // One request per connection, so stop() need not wait out idle keep-alive connections (the
        // host VM's HTTP client keeps them).
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) ADD_FAILURE() << "cannot bind a local port";
    }
    ~LocalServer() { stop(); }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Routes are added before start().
    httplib::Server& routes() { return server_; }
    void start() {
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // The socket already listens (bind_to_any_port), so early requests wait in its backlog.
        for (int i = 0; i < 200 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    void stop() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    int port() const { return port_; }
    std::string url(const std::string& target) const { return "http://127.0.0.1:" + std::to_string(port_) + target; }

    // Request targets (path and query, as sent) in arrival order; any thread.
    void record(const httplib::Request& req) {
        std::lock_guard<std::mutex> lock(mutex_);
        targets_.push_back(req.target);
    }
    std::vector<std::string> targets() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return targets_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> targets_;
};

// A port nothing listens on: bound, then released.
inline int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

// A fresh engine; its reset at the end also ends the clock, which joins the network thread.
class NetFixture : public EngineTest {
protected:
    static engine::Director& director() { return engine::Director::instance(); }
};

// Steps frames on the virtual clock until done() or realSeconds of wall time pass; true when done.
inline bool pumpFramesUntil(const std::function<bool()>& done, double realSeconds = 5.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        engine::Director::instance().mainLoop(1.0 / 60, true);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

// Waits, without stepping a frame, until no transfer is in flight: every request made before this call
// has been answered and its completion posted to the main thread. False when that takes longer than
// realSeconds.
inline bool networkCaughtUp(double realSeconds = 5.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (engine::transfersInFlight() > 0) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testutil
