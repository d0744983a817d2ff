#pragma once
// What the layer's tests share: the process's stdout captured, and the stand-in app's counters (the
// engine log is caught by support/LogCapture.h).

#include <string>

namespace jnitest {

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
