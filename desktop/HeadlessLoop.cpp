#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>

#include "AppLifecycle.h"
#include "Loops.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace desktop {

namespace {
constexpr const char* kTag = "Runner";
// A scene's opening (pop-ins, slide-ins, fades) has played by then.
constexpr double kShotDelaySeconds = 1.0;

// "engine::Scene" -> "Scene"; "desktop::(anonymous namespace)::X" -> "X".
std::string typeName(const engine::Scene& scene) {
    int status = 0;
    const char* mangled = typeid(scene).name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Writes one PNG per scene that became the running one, once its opening has played.
class ShotTaker {
public:
    explicit ShotTaker(std::filesystem::path dir) : dir_(std::move(dir)) {}

    void afterFrame(engine::Renderer& renderer) {
        auto& director = engine::Director::instance();
        engine::Scene* running = director.getRunningScene();
        // A transition is the way between two scenes, not a scene to show.
        if (!running || dynamic_cast<engine::TransitionScene*>(running)) return;
        if (running != current_) {
            current_ = running;
            since_ = director.animationTime();
            taken_ = false;
        }
        if (taken_ || director.animationTime() - since_ + 1e-9 < kShotDelaySeconds) return;
        taken_ = true;
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%02d-", ++count_);
        save(renderer, prefix + typeName(*running) + ".png");
    }

    void save(engine::Renderer& renderer, const std::string& file) {
        auto path = dir_ / file;
        if (renderer.saveFrame(path.string())) ENGINE_LOGI(kTag, "shot %s", path.c_str());
    }

private:
    std::filesystem::path dir_;
    engine::Scene* current_ = nullptr;  // compared only, never followed
    double since_ = 0;
    bool taken_ = false;
    int count_ = 0;
};
}  // namespace

int runHeadless(const RunnerOptions& options) {
    auto& director = engine::Director::instance();
    engine::Size frame = director.getOpenGLView()->getFrameSize();
    auto context = engine::HeadlessContext::create(static_cast<int>(frame.width), static_cast<int>(frame.height));
    if (!context) {
        ENGINE_LOGE(kTag, "no headless GL ES 2 context");
        return 1;
    }
    auto renderer = std::make_unique<engine::Renderer>();
    if (!renderer->valid()) return 1;
    renderer->setTarget(context->framebuffer(), context->width(), context->height());
    renderer->install();

    std::unique_ptr<ShotTaker> shots;
    if (!options.shotsDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.shotsDir, ec);
        if (ec) {
            ENGINE_LOGE(kTag, "cannot make %s: %s", options.shotsDir.c_str(), ec.message().c_str());
            return 1;
        }
        shots = std::make_unique<ShotTaker>(options.shotsDir);
    }

    bool ended = false;
    director.setEndHook([&ended] { ended = true; });
    appLifecycle().start();
    int64_t limit = options.frames >= 0 ? options.frames : kDefaultHeadlessFrames;
    for (int64_t i = 0; i < limit && !ended; ++i) {
        director.mainLoop(director.getAnimationInterval(), true);
        if (shots) shots->afterFrame(*renderer);
    }
    if (shots) shots->save(*renderer, "final.png");
    renderer.reset();
    return 0;
}

}  // namespace desktop
