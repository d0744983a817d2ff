#pragma once
// A one-way signal between threads: a local server's handler waits on it until the test opens it, so a
// test holds a request back exactly as long as it needs, without sleeping.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace testutil {

class Gate {
public:
    void open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    // True once open; false when realSeconds pass first.
    bool wait(double realSeconds = 5.0) {
        std::unique_lock<std::mutex> lock(mutex_);
        return opened_.wait_for(lock, std::chrono::duration<double>(realSeconds), [this] { return open_; });
    }
    bool isOpen() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return open_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

}  // namespace testutil
