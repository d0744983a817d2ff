#pragma once
// The screen-test harness: boots the engine on a virtual clock with a fresh writable folder and a
// fixture asset root, acts as a person would (taps, drags, the back key, waiting) and lets the test
// see what is on screen and what was logged.
//
// Each screen test runs in a process of its own (gtest_discover_tests ... DISCOVERY_MODE PRE_TEST), so
// engine statics never carry over; the harness still resets every engine singleton
// (support/EngineReset.h) so a whole binary run in one process behaves too. Main thread only.
//
// Records kept for every test: the sound log (sounds()) and the scene log (scenes()), both on the
// virtual clock of now(). Scripted draws (scriptRand, scriptInts, scriptReals) feed the C library's rand
// (the harness defines rand(), so every test executable's rand is its own) and the engine's shared draws
// (a plugged engine::random::Source); a test that scripts draws it never takes fails.
//
// Boot seam: ScreenTest::SetUp() prepares the engine, then calls bootApp(). The default boots nothing
// (engine-level tests build their own scenes); the app boot (JVM with the recording host, the start
// hook, launch finished) goes into an override or into the hook set with setBootHook().

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Types.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "support/LogCapture.h"

namespace engine {
class Scene;
class MenuItemSprite;
class HeadlessContext;
class Renderer;
}  // namespace engine

namespace testutil {
class TempFolder;
}  // namespace testutil

namespace harness {

// The shared log catcher (every engine log line, from any thread).
using LogCapture = testutil::LogCapture;

// The name a picture node shows: a sprite's frame or file name, else the node's name. The one place
// that reads it; tap(frameName) and findByFrame() use it.
std::string imageNameOf(const engine::Node& node);
// The text a node shows (a label's string), or "" for nodes without text.
std::string textOf(const engine::Node& node);

// One sound of the sound log. Times are now() values.
struct SoundRecord {
    std::string name;  // the path as given to play2d ("sfx/touch.ogg")
    int id = -1;
    double startedAt = 0;
    double endedAt = -1;    // stopped or finished; -1 while it plays
    bool finished = false;  // ended by itself, not stopped
    bool playing() const { return endedAt < 0; }
    // Started at or before t and not yet ended at t.
    bool playingAt(double t) const { return startedAt <= t && (endedAt < 0 || t < endedAt); }
};

// One change of the scene log, as it took effect.
struct SceneRecord {
    engine::SceneChange::Kind kind = engine::SceneChange::Kind::Run;
    std::string transition;  // its type ("TransitionFade"), "" without one
    double duration = 0;     // the transition's seconds, 0 without one
    // The type of the new top scene's screen (its tag-1 child, else its first child, else the scene
    // itself; through a transition, of its incoming scene): "SceneMenu". "" when a pop emptied the stack.
    std::string screen;
    double time = 0;  // now() when it took effect
};

// A point of a drag and the time spent reaching it.
struct DragStep {
    engine::Vec2 point;
    double seconds = 0;  // frames advanced before the touch moves to point; 0: no frame
};

// The type's name without namespaces ("harness::Fixture" -> "Fixture").
std::string shortTypeName(const engine::Node& node);

class ScreenTest : public ::testing::Test {
public:
    using Predicate = std::function<bool(const engine::Node&)>;
    using BootHook = std::function<void(ScreenTest&)>;

    ScreenTest();
    ~ScreenTest() override;

    // Installed once (e.g. by a static in the test binary); called by the default bootApp().
    static void setBootHook(BootHook hook);

    // --- setup ---
    // A fresh folder per test, already set as the engine's writable path; ends with "/".
    const std::string& writablePath() const { return writablePath_; }
    // Where the engine finds assets. Defaults to the demo pack of the build tree when there is one.
    void setAssetRoot(const std::string& path);
    const std::string& assetRoot() const { return assetRoot_; }

    // --- time ---
    // Steps frames of the director's interval on the virtual clock; the last one is shortened so the
    // total is exactly seconds. Zero or less runs no frame.
    void advance(double seconds);
    // Advances until now() is t (nothing when t has passed).
    void advanceTo(double t) { advance(t - now()); }
    // One frame of the director's interval.
    void frame();
    // The virtual clock every log uses: the director's animation time (it rests while the loop is
    // stopped, as sounds and actions do).
    double now() const;
    // Runs the main thread's posted tasks, without frames or time passing, until no download or HTTP
    // request is queued or running and their completions have run; false (and a failure) when that
    // takes longer than timeoutSeconds of real time. For tests with local servers: timings stay exact.
    bool waitForNetwork(double timeoutSeconds = 5.0);
    // Keeps the engine's background queue (pictures decoding off the main thread) busy for seconds of
    // engine time from now, so the work queued behind it waits as on a slow device; frames go on. Without
    // it a frame waits for the queue, so decoded pictures land on the frame after they were asked for.
    void holdBackgroundQueue(double seconds);

    // --- scripted draws (appended to what is queued; unscripted draws come from the seeded generators) ---
    // The next values of the C library's rand(), in [0, RAND_MAX].
    void scriptRand(std::vector<int> values);
    // The next values of engine::random::uniformInt; a value outside the asked range fails and is clamped.
    void scriptInts(std::vector<int> values);
    // The next values of engine::random::uniformReal; a value outside [min, max) fails and is clamped.
    void scriptReals(std::vector<float> values);
    // Seeds the engine's generator and srand, for the draws not scripted.
    static void seedDraws(std::uint32_t seed);
    // Scripted values not drawn yet (rand, ints and reals together).
    size_t scriptedDrawsLeft() const;

    // --- acting ---
    // Touch began and ended at once (no frame in between), at a point in design units.
    void tapAt(engine::Vec2 point);
    void tapAt(float x, float y) { tapAt(engine::Vec2(x, y)); }
    // Taps the centre of the shown button whose normal image is the frame; false (and a failure) when
    // no such button is on screen.
    bool tap(const std::string& frameName);
    // Touch down at from, moves each frame for seconds, up at to.
    void drag(engine::Vec2 from, engine::Vec2 to, double seconds = 0.25);
    // Touch down at from, then for each step frames of step.seconds and a move to step.point, up at the
    // last point: a drag of the test's own pace and path.
    void dragThrough(engine::Vec2 from, const std::vector<DragStep>& steps, int id = 0);
    // The back key: pressed, then released.
    void pressBack();
    // Any key, pressed and released apart (a key held across frames) or both at once; any code, e.g.
    // engine::KeyCode{6}.
    void keyDown(engine::KeyCode key);
    void keyUp(engine::KeyCode key);
    void pressKey(engine::KeyCode key);
    // Raw touches: multi-finger cases, a touch held across frames (touchBegan, advance, touchEnded), a
    // touch the system takes away (touchCancelled); ids are the caller's.
    void touchBegan(int id, engine::Vec2 point);
    void touchMoved(int id, engine::Vec2 point);
    void touchEnded(int id, engine::Vec2 point);
    void touchCancelled(int id, engine::Vec2 point);

    // --- seeing ---
    engine::Scene* runningScene() const;
    // The scene a person sees: the running one, or inside a fade the incoming one once the fade is
    // half done (the outgoing one before).
    engine::Scene* visibleScene() const;
    template <class T>
    T* runningSceneAs() const { return dynamic_cast<T*>(runningScene()); }
    // The screen layer of the convention: the running scene's tag-1 child (through a transition, its
    // incoming scene's), else its first child (the web-page screens leave theirs untagged), or nullptr.
    engine::Node* screen() const;
    template <class T>
    T* screenAs() const { return dynamic_cast<T*>(screen()); }

    // Depth-first in draw order through the running scene (and the scenes a transition holds).
    engine::Node* findNode(const Predicate& predicate) const;
    std::vector<engine::Node*> findAll(const Predicate& predicate) const;
    engine::Node* findByName(const std::string& name) const;
    engine::Node* findByTag(int tag) const;
    engine::Node* findByText(const std::string& text) const;
    // A node showing the frame (see imageNameOf).
    engine::Node* findByFrame(const std::string& frameName) const;
    // The shown button whose normal image shows the frame.
    engine::MenuItemSprite* findButton(const std::string& frameName) const;
    // The same searches under root (root included; a transition's scenes too), since tags and names
    // repeat across a screen. A null root finds nothing.
    static engine::Node* findNode(const engine::Node* root, const Predicate& predicate);
    static std::vector<engine::Node*> findAll(const engine::Node* root, const Predicate& predicate);
    static engine::Node* findByName(const engine::Node* root, const std::string& name);
    static engine::Node* findByTag(const engine::Node* root, int tag);
    static engine::Node* findByText(const engine::Node* root, const std::string& text);
    static engine::Node* findByFrame(const engine::Node* root, const std::string& frameName);
    static engine::MenuItemSprite* findButton(const engine::Node* root, const std::string& frameName);
    // Shown: it and every ancestor visible, and running.
    static bool isShown(const engine::Node& node);
    // A node's centre in scene space.
    static engine::Vec2 centreOf(const engine::Node& node);

    // A PNG of what the running scene shows now, in the view's frame size, through the headless
    // renderer (made on the first shot, so tests without shots need no GL); false and a failure when it
    // cannot be written.
    bool shot(const std::string& path);

    LogCapture& log() { return log_; }
    void expectNoAssetErrors() const { log_.expectNoAssetErrors(); }

    // --- the sound log: every play2d that gave an id, in start order ---
    const std::vector<SoundRecord>& sounds() const { return sounds_; }
    // The names started, in order (repeats kept).
    std::vector<std::string> soundsStarted() const;
    // The names playing at t, in start order.
    std::vector<std::string> soundsPlayingAt(double t) const;
    bool wasPlayingAt(const std::string& name, double t) const;
    // When the sound's plays started, measured from since (a now() value; 0 gives now() values).
    std::vector<double> startsOf(const std::string& name, double since = 0) const;
    // Its latest play, or nullptr.
    const SoundRecord* lastOf(const std::string& name) const;
    // Two plays of sounds whose names begin with the prefix were heard at once ("sfx/ah": the name voices).
    bool playsOverlap(const std::string& namePrefix) const;

    // --- the scene log: every run, replace, push and pop as it took effect ---
    const std::vector<SceneRecord>& scenes() const { return scenes_; }
    // The replacements that took effect after the now() value t.
    std::vector<SceneRecord> replacementsAfter(double t) const;

protected:
    void SetUp() override;
    void TearDown() override;
    // The seam for the app boot; see the file comment.
    virtual void bootApp();

private:
    LogCapture log_;
    std::unique_ptr<testutil::TempFolder> writable_;
    std::string writablePath_;
    std::string assetRoot_;
    std::vector<SoundRecord> sounds_;
    std::vector<SceneRecord> scenes_;
    std::unique_ptr<engine::HeadlessContext> shotContext_;
    std::unique_ptr<engine::Renderer> shotRenderer_;
};

}  // namespace harness
