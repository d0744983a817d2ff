/*
 * Drives each frame and keeps the scene stack. Scene calls only queue a request; mainLoop applies
 * the requests, runs posted tasks, then moves time on for the scheduler and the actions and draws
 * the top scene. A transition sits on the stack as a scene of its own until finishTransition puts
 * the incoming scene in its place. Apart from the posted tasks, which have a mutex, the state here
 * is unlocked and belongs to the main thread.
 */
#include "engine/director/Director.h"

#include "engine/director/EngineClock.h"
#include "engine/scene/Scene.h"

namespace engine {

Director& Director::instance() {
    // Never destroyed: nodes held by statics may still reach it while the process ends.
    static Director* director = new Director();
    return *director;
}

Director::Director() : mainThread_(std::this_thread::get_id()) {}

Size Director::getWinSize() const { return view_ ? view_->getWinSize() : Size{1366, 768}; }

Node* Director::getRunningSceneChild(int tag) const {
    Scene* scene = getRunningScene();
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) scene = transition->incoming();
    return scene ? scene->getChildByTag(tag) : nullptr;
}

void Director::runWithScene(ScenePtr scene) { pending_.push_back({SceneOp::Run, std::move(scene)}); }
void Director::replaceScene(ScenePtr scene) { pending_.push_back({SceneOp::Replace, std::move(scene)}); }
void Director::pushScene(ScenePtr scene) { pending_.push_back({SceneOp::Push, std::move(scene)}); }
void Director::popScene() { pending_.push_back({SceneOp::Pop, nullptr}); }

void Director::enterScene(Scene& scene) {
    scene.onEnter();
    // A transition finishes entering when its time is up.
    if (!dynamic_cast<TransitionScene*>(&scene)) scene.onEnterTransitionDidFinish();
}

// Pass cleanup as false for a scene that stays on the stack and will be entered again, as when
// another is pushed over it.
void Director::exitScene(Scene& scene, bool cleanup) {
    scene.onExitTransitionDidStart();
    scene.onExit();
    if (cleanup) scene.cleanup();
}

void Director::reportSceneChange(SceneOp op) {
    if (!sceneObserver_) return;
    // Indexed by SceneOp, so the entries must keep that enum's order.
    static constexpr SceneChange::Kind kinds[] = {SceneChange::Kind::Run, SceneChange::Kind::Replace,
                                                  SceneChange::Kind::Push, SceneChange::Kind::Pop};
    // A copy: the observer may replace itself.
    auto observer = sceneObserver_;
    observer({kinds[static_cast<int>(op)], getRunningScene(), animationTime_});
}

// Works until the queue is empty, so a change requested from a scene callback or the observer
// during this loop is applied in the same frame. A null scene is skipped without a report.
void Director::applySceneOps() {
    while (!pending_.empty()) {
        // Taken out of the queue before any callback runs, because a callback may queue another
        // change and make the vector move its elements.
        PendingScene op = std::move(pending_.front());
        pending_.erase(pending_.begin());
        switch (op.op) {
            case SceneOp::Run:
            case SceneOp::Replace: {
                if (!op.scene) break;
                ScenePtr old;
                if (!stack_.empty()) {
                    // Holds the old scene alive after it leaves the stack, until it has exited or
                    // the transition has been given it.
                    old = stack_.back();
                    stack_.pop_back();
                }
                auto* transition = dynamic_cast<TransitionScene*>(op.scene.get());
                if (transition) {
                    // The outgoing scene keeps running under the transition until it finishes.
                    transition->setOutgoing(old, false);
                } else if (old) {
                    exitScene(*old, true);
                }
                stack_.push_back(op.scene);
                enterScene(*op.scene);
                reportSceneChange(op.op);
                break;
            }
            case SceneOp::Push: {
                if (!op.scene) break;
                auto* transition = dynamic_cast<TransitionScene*>(op.scene.get());
                if (transition && !stack_.empty()) {
                    // The scene underneath keeps running under the transition and rests when it ends.
                    transition->setOutgoing(stack_.back(), true);
                } else if (!stack_.empty()) {
                    exitScene(*stack_.back(), false);
                }
                stack_.push_back(op.scene);
                enterScene(*op.scene);
                reportSceneChange(op.op);
                break;
            }
            case SceneOp::Pop:
                if (stack_.empty()) break;
                exitScene(*stack_.back(), true);
                stack_.pop_back();
                // The uncovered scene had its exit callbacks when it was covered, so it gets the
                // full enter sequence again.
                if (!stack_.empty()) enterScene(*stack_.back());
                reportSceneChange(op.op);
                break;
        }
    }
}

// Ends a transition in a fixed order: the outgoing scene exits, the incoming one takes the stack
// slot, the transition exits, and the incoming scene learns that it has finished entering. An
// outgoing scene that stays on the stack is not cleaned up, since a later pop enters it again.
void Director::finishTransition(TransitionScene* transition) {
    // A transition that is no longer on top, for instance because it was replaced early, must not
    // overwrite the slot of the scene now there.
    if (stack_.empty() || stack_.back().get() != transition) return;
    // The stack may hold the last reference, and the slot is overwritten before the transition's
    // own exit calls.
    ScenePtr keepTransition = stack_.back();
    ScenePtr incoming = std::move(transition->in_);
    if (ScenePtr outgoing = std::move(transition->out_)) {
        outgoing->onExit();
        if (!transition->outgoingStaysOnStack_) outgoing->cleanup();
    }
    stack_.back() = incoming;
    // The transition goes away without touching the incoming scene, which is already running.
    transition->onExit();
    transition->cleanup();
    eventDispatcher_.setEnabled(true);
    incoming->onEnterTransitionDidFinish();
}

void Director::postToMainThread(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(tasksMutex_);
    tasks_.push_back(std::move(task));
}

size_t Director::runPostedTasks() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(tasksMutex_);
        // Swapping empties the shared list in one step, so the tasks run without the lock and may
        // post more. Those wait for the next call.
        tasks.swap(tasks_);
    }
    size_t ran = 0;
    for (auto& t : tasks) {
        // Checked before each task: if the second of three ends the engine, the result is 2 and
        // the third is dropped.
        if (ended_) break;
        t();
        ++ran;
    }
    return ran;
}

void Director::mainLoop(double dt, bool virtualClock) {
    if (ended_) return;
    // The clock goes first so that, under the virtual clock, results posted by threads it wakes
    // can run in this same frame. Scene changes requested by those tasks come after applySceneOps
    // and wait for the next frame.
    EngineClock::instance().advance(dt, virtualClock);
    if (!animationStopped_) applySceneOps();
    runPostedTasks();
    // A posted task may have ended the engine, and then nothing more of this frame may run.
    if (ended_) return;
    if (!animationStopped_) {
        animationTime_ += dt;
        scheduler_.update(animationTime_);
        actionManager_.update(animationTime_);
        drawScene();
    }
    ++frameCount_;
}

void Director::drawScene() {
    if (drawHook_ && !stack_.empty()) drawHook_(*stack_.back());
}

void Director::end() {
    if (ended_) return;
    // Set before the threads are joined and the hook runs, so a nested call to end() returns at
    // once. The hook comes last, when the clock has stopped its threads.
    ended_ = true;
    EngineClock::instance().end();
    if (endHook_) endHook_();
}

void Director::restart() {
    pending_.clear();
    while (!stack_.empty()) {
        ScenePtr s = stack_.back();
        stack_.pop_back();
        // A scene resting under a pushed one has already exited, so only running scenes get the
        // exit calls. Each is off the stack by then.
        if (s->isRunning()) exitScene(*s, true);
    }
    {
        std::lock_guard<std::mutex> lock(tasksMutex_);
        tasks_.clear();
    }
    actionManager_.removeAll();
    scheduler_.unscheduleAll();
    eventDispatcher_.removeAllEventListeners();
    eventDispatcher_.setEnabled(true);
    animationTime_ = 0;
    // Both take absolute time. After a run that reached 12 s they would otherwise see the first
    // new frame as a jump back; they are emptied first so that old entries do not fire on this
    // reset.
    scheduler_.update(0);
    actionManager_.update(0);
    frameCount_ = 0;
    animationStopped_ = false;
    ended_ = false;
    endHook_ = nullptr;
    view_.reset();
    EngineClock::instance().restart();
    // The thread that calls restart becomes the main thread until setMainThread names another.
    mainThread_ = std::this_thread::get_id();
}

}  // namespace engine
