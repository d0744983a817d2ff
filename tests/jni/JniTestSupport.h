#pragma once
// What the layer's tests share: the engine log and the process's stdout, captured.

#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace jnitest {

// Collects every engine log line from construction on, from any thread.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] std::vector<std::string> errors() const;

private:
    int sinkId_ = 0;
    mutable std::mutex mutex_;
    std::vector<engine::LogRecord> records_;
};

// Redirects file descriptor 1 (where the VM writes its own warnings) into a file until finish().
class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Restores stdout and returns what was written meanwhile (it is also echoed).
    std::string finish();

private:
    int savedFd_ = -1;
    std::string path_;
};

// The stand-in app library's query functions, wherever it was loaded from.
int testAppHookCalls();
bool testAppHookEnvOk();
int testAppCount(const char* symbol);
std::string testAppLastPath();

}  // namespace jnitest
