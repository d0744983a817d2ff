// The desktop runner: sets up the engine as the phone's start-up would (main thread, asset root, view
// and design resolution), then runs frames in a window or headless.
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "AppLifecycle.h"
#include "Loops.h"
#include "RunnerOptions.h"
#include "engine/director/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/util/Random.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    desktop::RunnerOptions options;
    std::string error;
    if (!desktop::parseRunnerOptions(args, options, error)) {
        std::cerr << "asmaulhusna-runner: " << error << "\n" << desktop::runnerUsage();
        return 2;
    }
    auto& director = engine::Director::instance();
    director.setMainThread(std::this_thread::get_id());
    engine::FileUtils::instance().setAssetRoot(options.assetRoot.empty() ? AH_ASSET_ROOT : options.assetRoot);
    if (options.seed) engine::random::seed(*options.seed);

    // Until the app sets its own, the design frame is the window's 1366 x 768, shown whole.
    auto view = engine::GLView::create("Asmaul Husna", {1366, 768});
    view->setDesignResolutionSize(1366, 768, engine::ResolutionPolicy::ShowAll);
    director.setOpenGLView(view);

    return options.headless ? desktop::runHeadless(options) : desktop::runWindowed(options);
}
