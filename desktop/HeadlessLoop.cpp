#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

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

// "desktop::(anonymous namespace)::X" -> "X".
std::string shortTypeName(const engine::Node& node) {
    int status = 0;
    const char* mangled = typeid(node).name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// The app's screens are plain scenes holding their layer ("SceneSplash"): such a scene goes by the
// layer's name.
std::string sceneName(const engine::Scene& scene) {
    if (typeid(scene) == typeid(engine::Scene) && !scene.getChildren().empty())
        return shortTypeName(*scene.getChildren().front());
    return shortTypeName(scene);
}

// Writes one PNG per scene that became the running one, once its opening has played, and one at each
// asked time of the virtual clock.
class ShotTaker {
public:
    ShotTaker(std::filesystem::path dir, std::vector<ShotTime> times) : dir_(std::move(dir)), times_(std::move(times)) {
        std::stable_sort(times_.begin(), times_.end(),
                         [](const ShotTime& a, const ShotTime& b) { return a.seconds < b.seconds; });
    }

    // elapsed: seconds of the virtual clock since the first frame, this frame included.
    void afterFrame(engine::Renderer& renderer, double elapsed) {
        // The first frame that reaches the time shows it (at most one frame interval late).
        while (next_ < times_.size() && elapsed + 1e-9 >= times_[next_].seconds)
            save(renderer, "t" + times_[next_++].text + ".png");

        auto& director = engine::Director::instance();
        engine::Scene* running = director.getRunningScene();
        // A transition is the way between two scenes, not a scene to show.
        if (!running || dynamic_cast<engine::TransitionScene*>(running)) return;
        if (running != current_) {
            current_ = running;
            since_ = elapsed;
            taken_ = false;
        }
        if (taken_ || elapsed - since_ + 1e-9 < kShotDelaySeconds) return;
        taken_ = true;
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%02d-", ++count_);
        save(renderer, prefix + sceneName(*running) + ".png");
    }

    void save(engine::Renderer& renderer, const std::string& file) {
        auto path = dir_ / file;
        if (renderer.saveFrame(path.string()))
            ENGINE_LOGI(kTag, "shot %s", path.c_str());
        else
            ENGINE_LOGE(kTag, "could not write %s", path.c_str());
    }

private:
    std::filesystem::path dir_;
    std::vector<ShotTime> times_;  // ascending
    size_t next_ = 0;
    engine::Scene* current_ = nullptr;  // compared only, never followed
    double since_ = 0;
    bool taken_ = false;
    int count_ = 0;
};
// Plays the command line's taps, drags and back presses as a person would, each at the first frame that
// reaches its time.
class InputScript {
public:
    explicit InputScript(std::vector<ScriptedInput> inputs) : inputs_(std::move(inputs)) {
        std::stable_sort(inputs_.begin(), inputs_.end(),
                         [](const ScriptedInput& a, const ScriptedInput& b) { return a.seconds < b.seconds; });
    }

    // elapsed: as for ShotTaker::afterFrame.
    void afterFrame(double elapsed) {
        auto& events = engine::Director::instance().eventDispatcher();
        // Drags under way move each frame and end once their time is up.
        for (auto it = drags_.begin(); it != drags_.end();) {
            const double t = std::min(1.0, (elapsed - it->startedAt) / kScriptedDragSeconds);
            const engine::Vec2 from(it->input.x, it->input.y), to(it->input.toX, it->input.toY);
            const engine::Vec2 at = from + (to - from) * static_cast<float>(t);
            events.dispatchTouchMoved(it->touchId, at);
            if (t < 1.0) {
                ++it;
                continue;
            }
            events.dispatchTouchEnded(it->touchId, to);
            it = drags_.erase(it);
        }
        while (next_ < inputs_.size() && elapsed + 1e-9 >= inputs_[next_].seconds) {
            const ScriptedInput& input = inputs_[next_];
            // Each input its own finger, so overlapping drags and taps never share a touch.
            const int touchId = static_cast<int>(next_++);
            const engine::Vec2 point(input.x, input.y);
            switch (input.kind) {
                case ScriptedInput::Kind::Tap:
                    ENGINE_LOGI(kTag, "tap at %g,%g (%.3f s)", input.x, input.y, elapsed);
                    events.dispatchTouchBegan(touchId, point);
                    events.dispatchTouchEnded(touchId, point);
                    break;
                case ScriptedInput::Kind::Drag:
                    ENGINE_LOGI(kTag, "drag from %g,%g to %g,%g (%.3f s)", input.x, input.y, input.toX, input.toY,
                                elapsed);
                    events.dispatchTouchBegan(touchId, point);
                    drags_.push_back({input, touchId, elapsed});
                    break;
                case ScriptedInput::Kind::Back:
                    ENGINE_LOGI(kTag, "back key (%.3f s)", elapsed);
                    events.dispatchKeyPressed(engine::KeyCode::Back);
                    events.dispatchKeyReleased(engine::KeyCode::Back);
                    break;
            }
        }
    }

private:
    struct Drag {
        ScriptedInput input;
        int touchId;
        double startedAt;
    };
    std::vector<ScriptedInput> inputs_;  // ascending
    size_t next_ = 0;
    std::vector<Drag> drags_;
};
}  // namespace

int runHeadless(const RunnerOptions& options) {
    if (!launchApp({static_cast<float>(options.width), static_cast<float>(options.height)})) return 1;
    auto context = engine::HeadlessContext::create(options.width, options.height);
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
        shots = std::make_unique<ShotTaker>(options.shotsDir, options.shotTimes);
    }

    InputScript input(options.inputs);
    auto& director = engine::Director::instance();
    const int64_t limit = options.frames >= 0 ? options.frames : kDefaultHeadlessFrames;
    double elapsed = 0;  // seconds of the virtual clock; unlike animationTime it runs on while paused
    for (int64_t i = 0; i < limit && !director.hasEnded(); ++i) {
        const double dt = director.getAnimationInterval();
        director.mainLoop(dt, true);
        elapsed += dt;
        if (director.hasEnded()) break;
        if (shots) shots->afterFrame(*renderer, elapsed);
        input.afterFrame(elapsed);
    }
    if (shots && !director.hasEnded()) shots->save(*renderer, "final.png");
    renderer.reset();
    return 0;
}

}  // namespace desktop
