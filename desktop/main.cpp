// The desktop runner: starts the app the way a phone does (engine set up, host VM, the app's library
// and its start hook, launch finished), then runs frames in a window or headless.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "AppLifecycle.h"
#include "Loops.h"
#include "RunnerOptions.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/util/LocalTime.h"
#include "engine/util/Random.h"

namespace {
constexpr const char* kTag = "Runner";

// A fresh folder under the system's temporary one, so a shot run always shows a first start; empty
// when it cannot be made.
std::string makeFreshFolder() {
    std::error_code ec;
    std::string tmpl = (std::filesystem::temp_directory_path(ec) / "asmaulhusna-XXXXXX").string();
    if (ec || !::mkdtemp(tmpl.data())) return {};
    return tmpl + "/";
}
// Folders given on the command line are taken from the runner's start folder, whatever changes it later.
std::string absolute(const std::string& path) {
    std::error_code ec;
    auto full = std::filesystem::absolute(path, ec);
    return ec ? path : full.string();
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    desktop::RunnerOptions options;
    std::string error;
    if (!desktop::parseRunnerOptions(args, options, error)) {
        std::cerr << "asmaulhusna-runner: " << error << "\n" << desktop::runnerUsage();
        return 2;
    }
    if (options.help) {
        std::cout << desktop::runnerUsage();
        return 0;
    }
    auto& director = engine::Director::instance();
    director.setMainThread(std::this_thread::get_id());
    director.setEndHook([] { ENGINE_LOGI(kTag, "the app ended"); });

    auto& files = engine::FileUtils::instance();
    files.setAssetRoot(options.assetRoot.empty() ? AH_ASSET_ROOT : absolute(options.assetRoot));
    std::string freshFolder;  // removed at exit: ours alone
    if (options.writablePath.empty() && !options.shotsDir.empty()) {
        freshFolder = makeFreshFolder();
        if (freshFolder.empty()) {
            ENGINE_LOGE(kTag, "cannot make a temporary writable folder");
            return 1;
        }
        options.writablePath = freshFolder;
    }
    if (!options.writablePath.empty()) files.setWritablePath(absolute(options.writablePath));
    ENGINE_LOGI(kTag, "assets %s, writable %s", files.assetRoot().c_str(), files.getWritablePath().c_str());

    if (options.date) engine::setFixedLocalTime(options.date);
    // The engine's device facts and the desktop host's answers agree on the language.
    if (!options.language.empty()) engine::Application::setLanguageCode(options.language);
    if (options.seed) {
        engine::random::seed(*options.seed);
        engine::random::seedSystemRand(*options.seed);
    }
    // Without a device the engine behaves the same, silently.
    if ((!options.headless || options.audio) && !engine::AudioEngine::openDevice())
        ENGINE_LOGW(kTag, "no audio device: running silently");

    int code = desktop::startApp(desktop::findAppPaths(), options.language) ? (options.headless ? desktop::runHeadless(options)
                                                                              : desktop::runWindowed(options))
                                                          : 1;
    // Background threads stop and join before statics go; the VM stays up (its threads may still call
    // into the library until the process is gone), so it is never destroyed here.
    if (!director.hasEnded()) director.end();
    engine::AudioEngine::end();
    if (!freshFolder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(freshFolder, ec);
    }
    std::fflush(nullptr);
    return code;
}
