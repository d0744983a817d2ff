#pragma once
// The director owns the frame loop and the scene stack. One main thread runs each frame: pending scene
// changes, queued main-thread tasks, then (unless the loop is stopped) the scheduler, the actions and
// drawing. Other threads hand work to the main thread with postToMainThread().

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/director/GLView.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"

namespace engine {

class Node;
class Scene;
using ScenePtr = std::shared_ptr<Scene>;
class TransitionScene;

// A change of the scene stack as it takes effect: what a navigation log records.
struct SceneChange {
    enum class Kind { Run, Replace, Push, Pop };
    Kind kind = Kind::Run;
    // The scene now on top (a transition while one plays; its incoming() is the new scene), or nullptr
    // when a pop emptied the stack. Valid during the call only.
    Scene* scene = nullptr;
    double time = 0;  // animationTime() at the start of the frame that applied it
};

class Director {
public:
    static Director& instance();

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actionManager_; }
    EventDispatcher& eventDispatcher() { return eventDispatcher_; }

    void setOpenGLView(std::shared_ptr<GLView> view) { view_ = std::move(view); }
    GLView* getOpenGLView() const { return view_.get(); }
    // The window in design units (the view's), or 1366 x 768 before a view exists.
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {}; }

    // Scene changes take effect at the start of the next frame, several in one frame in call order.
    void runWithScene(ScenePtr scene);
    void replaceScene(ScenePtr scene);
    void pushScene(ScenePtr scene);
    void popScene();
    // The scene on top (a transition while one runs), or nullptr.
    Scene* getRunningScene() const { return stack_.empty() ? nullptr : stack_.back().get(); }
    size_t sceneCount() const { return stack_.size(); }
    // The running scene's child of this tag; during a transition the incoming scene's, since that is
    // the screen being shown. nullptr when there is no such child (or no scene).
    Node* getRunningSceneChild(int tag) const;
    // Called on the main thread after each scene change took effect; replaces an earlier observer, an
    // empty one removes it.
    void setSceneObserver(std::function<void(const SceneChange&)> observer) { sceneObserver_ = std::move(observer); }

    // Seconds per frame; the runner and the harness step frames of this length.
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // While stopped, frames still run posted tasks; schedules, actions and drawing rest.
    void stopAnimation() { animationStopped_ = true; }
    void startAnimation() { animationStopped_ = false; }
    bool isAnimationStopped() const { return animationStopped_; }
    void setDisplayStats(bool shown) { displayStats_ = shown; }
    bool isDisplayStats() const { return displayStats_; }

    // Ends the engine: stops and joins the background threads, then calls the end hook (the runner
    // exits the process there; tests observe it). Later frames do nothing.
    void end();
    void setEndHook(std::function<void()> hook) { endHook_ = std::move(hook); }
    bool hasEnded() const { return ended_; }

    // Thread-safe; the task runs on the main thread at the start of a frame.
    void postToMainThread(std::function<void()> task);
    // Runs the tasks posted so far, in order, stopping early when one ends the engine; how many ran.
    // Each frame starts with it; a host loop that waits between frames may call it too.
    size_t runPostedTasks();
    bool isMainThread() const { return std::this_thread::get_id() == mainThread_; }
    // The thread that runs frames; set by the runner or the harness before the first frame.
    void setMainThread(std::thread::id id) { mainThread_ = id; }

    // One frame of dt seconds. virtualClock: settle background threads woken by the step.
    void mainLoop(double dt, bool virtualClock);
    uint64_t frameCount() const { return frameCount_; }
    // Seconds of running frames (stops with the loop).
    double animationTime() const { return animationTime_; }

    // Drawing is installed by the renderer; without it frames draw nothing.
    void setDrawHook(std::function<void(Scene&)> hook) { drawHook_ = std::move(hook); }
    void drawScene();

    // Used by transitions when their time is up.
    void finishTransition(TransitionScene* transition);

    // A start afresh in the same process, after end() or not: drops every scene, listener, schedule,
    // action, posted task and the end hook, and time starts again from 0 (engine::restart does the rest).
    void restart();

private:
    Director();
    enum class SceneOp { Run, Replace, Push, Pop };
    struct PendingScene {
        SceneOp op;
        ScenePtr scene;
    };
    void applySceneOps();
    void enterScene(Scene& scene);
    void exitScene(Scene& scene, bool cleanup);
    void reportSceneChange(SceneOp op);

    Scheduler scheduler_;
    ActionManager actionManager_;
    EventDispatcher eventDispatcher_;
    std::shared_ptr<GLView> view_;
    std::vector<ScenePtr> stack_;
    std::vector<PendingScene> pending_;
    std::mutex tasksMutex_;
    std::vector<std::function<void()>> tasks_;
    std::function<void()> endHook_;
    std::function<void(Scene&)> drawHook_;
    std::function<void(const SceneChange&)> sceneObserver_;
    std::thread::id mainThread_;
    double animationInterval_ = 1.0 / 60.0;
    double animationTime_ = 0;
    uint64_t frameCount_ = 0;
    bool animationStopped_ = false;
    bool displayStats_ = false;
    bool ended_ = false;
};

}  // namespace engine
