/*
 * Finds the host jar and the app library, brings the application up, and passes window events on
 * to it. Control runs one way: findAppPaths feeds startApp, which starts the VM before loading the
 * library into it, and launchApp follows once an application exists. No state is kept here; later
 * calls reach the application through its singleton. Pause and resume go through the host's
 * wrapper class, while background and foreground call the application directly.
 */
#include "AppLifecycle.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "jni/Call.h"
#include "jni/VirtualMachine.h"
#include "shell/HostCall.h"

namespace desktop {

namespace {
constexpr const char* kTag = "Runner";

// An unreadable link gives an empty path instead of an exception, which sends besideRunner to the
// build's path.
std::filesystem::path runnerDirectory() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path();
}

// `relative` to the runner's folder when that file exists (an installed or moved build tree), else the
// build's own path.
std::string besideRunner(const std::filesystem::path& relative, const char* built) {
    auto dir = runnerDirectory();
    if (!dir.empty()) {
        std::error_code ec;
        // Resolves the "..": from /opt/x/bin, "../lib/a.so" becomes /opt/x/lib/a.so.
        auto candidate = std::filesystem::weakly_canonical(dir / relative, ec);
        if (!ec && std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
    return built;
}
}  // namespace

AppPaths findAppPaths() {
    return {besideRunner("../host/asmaulhusna-host.jar", AH_HOST_JAR_PATH),
            besideRunner("../lib/libasmaulhusna.so", AH_APP_LIBRARY)};
}

bool startApp(const AppPaths& paths, const std::string& language) {
    std::vector<std::string> options{"-Dasmaulhusna.host=desktop"};
    // System properties are handed over as the VM starts, so the language must be known by now.
    if (!language.empty()) options.push_back("-Dasmaulhusna.language=" + language);
    if (!jni::startVirtualMachine(paths.hostJar, options)) {
        ENGINE_LOGE(kTag, "no VM with the host classes of %s", paths.hostJar.c_str());
        return false;
    }
    // The load runs the library's load handler, whose start hook makes the application.
    if (!jni::loadLibrary(paths.appLibrary)) {
        ENGINE_LOGE(kTag, "the VM could not load %s", paths.appLibrary.c_str());
        return false;
    }
    // A load can succeed without leaving an application behind, hence the separate check.
    if (engine::Application::getInstance() == nullptr) {
        ENGINE_LOGE(kTag, "%s made no application", paths.appLibrary.c_str());
        return false;
    }
    return true;
}

bool launchApp(engine::Size pixels) {
    engine::Application::setLaunchFrameSize(pixels);
    if (!engine::Application::launch()) {
        ENGINE_LOGE(kTag, "the app did not finish launching");
        return false;
    }
    ENGINE_LOGI(kTag, "launched in %.0f x %.0f", pixels.width, pixels.height);
    return true;
}

void reportHostPaused() {
    ENGINE_LOGI(kTag, "host pause");
    jni::callStatic(host::kWrapperClass, "onAppPaused", "()V");
}

void reportHostResumed() {
    ENGINE_LOGI(kTag, "host resume");
    jni::callStatic(host::kWrapperClass, "onAppResumed", "()V");
}

void enterBackground() {
    ENGINE_LOGI(kTag, "background");
    // Without an application the signal is dropped, not kept for later.
    if (auto* app = engine::Application::getInstance()) app->applicationDidEnterBackground();
}

void enterForeground() {
    ENGINE_LOGI(kTag, "foreground");
    if (auto* app = engine::Application::getInstance()) app->applicationWillEnterForeground();
}

}  // namespace desktop
