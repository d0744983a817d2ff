// Start-up and memory. Each figure comes from fresh processes of this program (fork and exec of
// itself), timed by the parent from just before the fork to the child's word through a pipe:
//   - to the splash's first drawn frame without the JVM: the app library linked in and its start hook
//     called directly (no host: host calls find no VM), launch, a headless EGL context, one frame;
//   - the same with the JVM: the host VM started and the library loaded into it, as the runner does;
//   - the peak resident memory of a main-road run with the JVM: splash, language choice, menu, game
//     choice, game 1's help card and the game played to its time-out, the result, and back to the menu, drawn every 10th frame.
// Five runs of each start-up; the median and the slowest are printed. Aims: first frame under 300 ms
// without the JVM; main-road peak under 200 MB.

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AppLifecycle.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "jni/Vm.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1366, kHeight = 768;
constexpr int kRuns = 5;

// --- the child ---

// The shown button whose normal image's frame name contains part, depth first.
engine::MenuItemSprite* findButton(engine::Node* node, const std::string& part) {
    if (!node || !node->isVisible()) return nullptr;
    if (auto* item = dynamic_cast<engine::MenuItemSprite*>(node)) {
        auto* sprite = dynamic_cast<engine::Sprite*>(item->getNormalImage());
        if (sprite && sprite->getSpriteFrameName().find(part) != std::string::npos) return item;
    }
    for (const auto& child : node->getChildren())
        if (auto* found = findButton(child.get(), part)) return found;
    return nullptr;
}

struct Child {
    std::unique_ptr<engine::HeadlessContext> context;
    std::unique_ptr<engine::Renderer> renderer;
    std::string writable;

    bool start(bool withVm) {
        auto& director = engine::Director::instance();
        director.setMainThread(std::this_thread::get_id());
        engine::setLogToStderr(false);
        auto& files = engine::FileUtils::instance();
        files.setAssetRoot(AH_ASSET_ROOT);
        char folder[] = "/tmp/ah-startup-XXXXXX";
        if (!::mkdtemp(folder)) return false;
        writable = std::string(folder) + "/";
        files.setWritablePath(writable);
        if (withVm) {
            if (!desktop::startApp(desktop::findAppPaths(), "en")) return false;
        } else {
            asmaulhusna_app_init(nullptr);
            if (!engine::Application::getInstance()) return false;
        }
        if (!desktop::launchApp({kWidth, kHeight})) return false;
        context = engine::HeadlessContext::create(kWidth, kHeight);
        if (!context) return false;
        renderer = std::make_unique<engine::Renderer>();
        if (!renderer->valid()) return false;
        renderer->setTarget(context->framebuffer(), kWidth, kHeight);
        return true;
    }
    // One frame, drawn or not.
    void frame(bool draw) {
        auto& director = engine::Director::instance();
        director.mainLoop(director.getAnimationInterval(), true);
        if (draw && director.getRunningScene()) renderer->renderFrame(*director.getRunningScene());
    }
    // Frames until the button shows (then a tap on it) or seconds pass; false when it never showed.
    bool tapWhenShown(const std::string& part, double seconds, int& frames) {
        auto& director = engine::Director::instance();
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i, ++frames) {
            frame(frames % 10 == 0);
            engine::Scene* scene = director.getRunningScene();
            if (auto* button = scene ? findButton(scene, part) : nullptr) {
                // Let its opening settle before the tap, as a person would.
                for (int k = 0; k < 60; ++k, ++frames) frame(frames % 10 == 0);
                engine::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
                auto& events = director.eventDispatcher();
                events.dispatchTouchBegan(0, at);
                events.dispatchTouchEnded(0, at);
                return true;
            }
        }
        return false;
    }
    ~Child() {
        renderer.reset();
        context.reset();
        if (!writable.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(writable, ec);
        }
    }
};

int runChild(const std::string& mode, int fd) {
    Child child;
    const bool road = mode == "road";
    if (!child.start(mode != "nojvm")) {
        std::fprintf(stderr, "bench_startup: the %s child could not start\n", mode.c_str());
        return 1;
    }
    child.frame(true);
    if (!road) {
        const char done = 1;
        return write(fd, &done, 1) == 1 ? 0 : 1;
    }
    // The main road; each step names a part of the button to tap.
    int frames = 0;
    const struct {
        const char* button;
        double within;
    } steps[] = {{"ButtonEnglish", 15},
                 {"SceneMenu/ButtonBermain", 15},
                 {"ButtonBermainTebakNama", 10},
                 {"ButtonMulai", 10},
                 {"ButtonMenu", 200},
                 {"ButtonBack", 10}};
    std::string report;
    for (const auto& step : steps) {
        const bool tapped = child.tapWhenShown(step.button, step.within, frames);
        report += std::string(step.button) + (tapped ? " tapped; " : " not found; ");
    }
    for (int k = 0; k < 120; ++k, ++frames) child.frame(k % 10 == 0);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    char line[512];
    std::snprintf(line, sizeof line, "%ld %d %s", usage.ru_maxrss, frames, report.c_str());
    return write(fd, line, std::strlen(line)) > 0 ? 0 : 1;
}

// --- the parent ---

// Milliseconds from the fork to the child's word, and what it said; negative when it failed.
double spawn(const char* self, const std::string& mode, std::string& said) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        const std::string fd = std::to_string(pipeFds[1]);
        execl(self, self, "--child", mode.c_str(), fd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    if (pid < 0) {
        close(pipeFds[0]);
        return -1;
    }
    char buffer[512];
    said.clear();
    double ms = -1;
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        if (said.empty()) ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        said.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

void startUp(const char* self, const std::string& mode, const char* what) {
    std::vector<double> times;
    std::string said;
    for (int i = 0; i < kRuns; ++i) {
        const double ms = spawn(self, mode, said);
        if (ms < 0) {
            std::printf("  %s: the child failed\n", what);
            return;
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("  %-52s median %.1f ms, slowest %.1f ms (%d runs)\n", what, times[times.size() / 2], times.back(),
                kRuns);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return runChild(argv[2], std::atoi(argv[3]));
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::printf("bench_startup: process start to the splash's first drawn frame, %d x %d headless\n", kWidth,
                kHeight);
    startUp(self.c_str(), "nojvm", "without the JVM (aim: under 300 ms):");
    startUp(self.c_str(), "jvm", "with the JVM start:");
    std::string said;
    if (spawn(self.c_str(), "road", said) < 0) {
        std::printf("  main road: the child failed\n");
        return 1;
    }
    long kib = 0;
    int frames = 0;
    char rest[400] = {};
    std::sscanf(said.c_str(), "%ld %d %399[^\n]", &kib, &frames, rest);
    std::printf("  main road with the JVM (%d frames; %s): peak resident memory %.1f MiB (aim: under 200 MB)\n",
                frames, rest, static_cast<double>(kib) / 1024.0);
    return 0;
}
