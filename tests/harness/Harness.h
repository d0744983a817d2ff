#pragma once
// The screen-test harness: boots the engine on a virtual clock with a fresh writable folder and a
// fixture asset root, acts as a person would (taps, drags, the back key, waiting) and lets the test
// see what is on screen and what was logged.
//
// Each screen test runs in a process of its own (gtest_discover_tests ... DISCOVERY_MODE PRE_TEST), so
// engine statics never carry over; the harness still resets the director so a whole binary run in
// one process behaves too. Main thread only.
//
// Boot seam: ScreenTest::SetUp() prepares the engine, then calls bootApp(). The default boots nothing
// (engine-level tests build their own scenes); the app boot (JVM with the recording host, the start
// hook, launch finished) goes into an override or into the hook set with setBootHook().

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Scene;
class MenuItemSprite;
}  // namespace engine

namespace harness {

// Every engine log line from construction to destruction, from any thread.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<engine::LogRecord> records() const;
    // Messages only, in order.
    std::vector<std::string> lines() const;
    bool contains(const std::string& text) const { return count(text) > 0; }
    size_t count(const std::string& text) const;
    void clear();

    // A line that names a missing asset: "HILANG", "path/format SALAH!" or a missing sprite frame.
    static bool isAssetError(const std::string& message);
    // Asset error lines not allowed by allowAssetError().
    std::vector<std::string> unexpectedAssetErrors() const;
    // Lines containing text are expected asset errors (for tests that remove an asset on purpose).
    void allowAssetError(const std::string& text);
    // One failure per unexpected asset error line.
    void expectNoAssetErrors() const;

private:
    int sinkId_ = 0;
    mutable std::mutex mutex_;
    std::vector<engine::LogRecord> records_;
    std::vector<std::string> allowed_;
};

// The name a picture node shows: a sprite's frame or file name, else the node's name. The one place
// that reads it; tap(frameName) and findByFrame() use it.
std::string imageNameOf(const engine::Node& node);
// The text a node shows (a label's string), or "" for nodes without text.
std::string textOf(const engine::Node& node);

class ScreenTest : public ::testing::Test {
public:
    using Predicate = std::function<bool(const engine::Node&)>;
    using BootHook = std::function<void(ScreenTest&)>;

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
    // One frame of the director's interval.
    void frame();

    // --- acting ---
    // Touch began and ended at once (no frame in between), at a point in design units.
    void tapAt(engine::Vec2 point);
    void tapAt(float x, float y) { tapAt(engine::Vec2(x, y)); }
    // Taps the centre of the shown button whose normal image is the frame; false (and a failure) when
    // no such button is on screen.
    bool tap(const std::string& frameName);
    // Touch down at from, moves each frame for seconds, up at to.
    void drag(engine::Vec2 from, engine::Vec2 to, double seconds = 0.25);
    // The back key: pressed, then released.
    void pressBack();
    // Raw touches for multi-finger cases; ids are the caller's.
    void touchBegan(int id, engine::Vec2 point);
    void touchMoved(int id, engine::Vec2 point);
    void touchEnded(int id, engine::Vec2 point);

    // --- seeing ---
    engine::Scene* runningScene() const;
    // The scene a person sees: the running one, or inside a fade the incoming one once the fade is
    // half done (the outgoing one before).
    engine::Scene* visibleScene() const;
    template <class T>
    T* runningSceneAs() const { return dynamic_cast<T*>(runningScene()); }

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
    // Shown: it and every ancestor visible, and running.
    static bool isShown(const engine::Node& node);
    // A node's centre in scene space.
    static engine::Vec2 centreOf(const engine::Node& node);

    LogCapture& log() { return log_; }
    void expectNoAssetErrors() const { log_.expectNoAssetErrors(); }

protected:
    void SetUp() override;
    void TearDown() override;
    // The seam for the app boot; see the file comment.
    virtual void bootApp();

private:
    LogCapture log_;
    std::string writablePath_;
    std::string assetRoot_;
};

}  // namespace harness
