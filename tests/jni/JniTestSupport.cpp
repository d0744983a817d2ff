/*
 * Swaps file descriptor 1 for a temporary file so that a test can read what was printed, and asks
 * the loaded test library for its counters. The queries look the library up by path and symbol
 * name on each call, and answer -1, false or "(not loaded)" when the lookup fails.
 */
#include "JniTestSupport.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace jnitest {

StdoutCapture::StdoutCapture() {
    char name[] = "/tmp/jni-stdout-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return;
    path_ = name;
    // Text still in stdio's buffer belongs to the old stdout; flushed after dup2 it would land in
    // the file.
    std::fflush(stdout);
    savedFd_ = dup(1);
    dup2(fd, 1);
    close(fd);
}

StdoutCapture::~StdoutCapture() { finish(); }

std::string StdoutCapture::finish() {
    // savedFd_ doubles as the "capturing" flag, so the destructor does nothing after an explicit
    // finish(), and a second call returns empty text.
    if (savedFd_ < 0) return {};
    std::fflush(stdout);
    dup2(savedFd_, 1);
    close(savedFd_);
    savedFd_ = -1;
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(path_.c_str());
    std::fputs(text.str().c_str(), stdout);
    return text.str();
}

namespace {

template <typename F>
F testAppFunction(const char* name) {
    // RTLD_NOLOAD: only a library that is already there, linked in or loaded by the VM.
    void* handle = dlopen(JNI_TEST_APP_PATH, RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) return nullptr;
    auto function = reinterpret_cast<F>(dlsym(handle, name));
    // Even with RTLD_NOLOAD a successful dlopen adds a reference, which is given back here. The
    // function pointer stays valid because whoever loaded the library still holds it.
    dlclose(handle);
    return function;
}

}  // namespace

int testAppHookCalls() {
    auto f = testAppFunction<int (*)()>("jni_test_app_hook_calls");
    return f ? f() : -1;
}

bool testAppHookEnvOk() {
    auto f = testAppFunction<bool (*)()>("jni_test_app_hook_env_ok");
    return f && f();
}

int testAppCount(const char* symbol) {
    auto f = testAppFunction<int (*)(const char*)>("jni_test_app_count");
    return f ? f(symbol) : -1;
}

std::string testAppLastPath() {
    auto f = testAppFunction<const char* (*)()>("jni_test_app_last_path");
    return f ? f() : "(not loaded)";
}

}  // namespace jnitest
