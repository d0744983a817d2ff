/*
 * Runs a screen test on a hand-driven engine: SetUp() resets it, installs logs for sounds and
 * scene changes, swaps in scripted random draws and a temporary folder, then calls bootApp(). From
 * there the test moves time with advance() or frame(), sends touches and keys straight to the
 * event dispatcher, and looks for nodes in the running scene, including both halves of a
 * transition. Drawing happens only in shot(). TearDown() first checks for asset errors and unused
 * draws, then takes everything down again.
 */
#include "Harness.h"

#include <cxxabi.h>
#include <dlfcn.h>

#include <algorithm>
#include <limits>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <thread>
#include <typeinfo>

#include "engine/audio/AudioEngine.h"
#include "engine/director/AsyncTaskQueue.h"
#include "engine/director/EngineClock.h"
#include "engine/net/CurlTransfer.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/util/Random.h"
#include "support/EngineReset.h"
#include "support/Frames.h"
#include "support/TempFolder.h"

namespace harness {

namespace {

// The screen layer of the convention carries this tag.
constexpr int kScreenTag = 1;

// --- scripted draws ---

// rand() may be called from any thread the VM or the library starts.
std::mutex& randMutex() {
    // A function-local static is built on first use, so a rand() call made while other statics are
    // still being constructed finds a working mutex. The queue below follows the same pattern and
    // must be touched only with this mutex held.
    static std::mutex m;
    return m;
}
std::deque<int>& randQueue() {
    static std::deque<int> q;
    return q;
}

// uniformInt and uniformReal take queued values first, then the shared generator.
class ScriptedSource : public engine::random::Source {
public:
    // A scripted value outside the asked range fails the test but is still clamped, so the code
    // under test never gets a number it did not allow for. A scripted 7 for [0, 5] reports a
    // failure and returns 5.
    int uniformInt(int min, int max) override {
        if (ints.empty()) return engine::random::generatorSource().uniformInt(min, max);
        int v = ints.front();
        ints.pop_front();
        if (v < min || v > max) {
            ADD_FAILURE() << "scripted uniformInt " << v << " is outside [" << min << ", " << max << "]";
            v = std::clamp(v, min, max);
        }
        return v;
    }
    // The range is half open: hi itself is refused unless both bounds are equal, when that one
    // value is the only one accepted. The bounds are sorted first, so a caller may pass them
    // either way round. A scripted 3 for [1, 3) fails the test and returns the largest float below
    // 3.
    float uniformReal(float min, float max) override {
        if (reals.empty()) return engine::random::generatorSource().uniformReal(min, max);
        float v = reals.front();
        reals.pop_front();
        const float lo = std::min(min, max), hi = std::max(min, max);
        if (v < lo || (hi > lo && v >= hi)) {
            ADD_FAILURE() << "scripted uniformReal " << v << " is outside [" << lo << ", " << hi << ")";
            v = hi > lo ? std::clamp(v, lo, std::nextafter(hi, lo)) : lo;
        }
        return v;
    }
    std::deque<int> ints;
    std::deque<float> reals;
};

// Null outside a test: SetUp() fills it and TearDown() empties it. scriptInts() and scriptReals()
// use it unchecked, so they may be called only between the two.
std::shared_ptr<ScriptedSource>& scriptedSource() {
    static std::shared_ptr<ScriptedSource> source;
    return source;
}

// The hook belongs to the process, not to a test: TearDown() leaves it set for the tests that
// follow.
ScreenTest::BootHook& bootHook() {
    static ScreenTest::BootHook hook;
    return hook;
}

void collect(engine::Node* node, const ScreenTest::Predicate& predicate, std::vector<engine::Node*>& out,
             bool firstOnly);

// Recurses on each half, so a transition inside a transition is searched as well. The transition's
// own children come last.
void collectScene(engine::Scene* scene, const ScreenTest::Predicate& predicate, std::vector<engine::Node*>& out,
                  bool firstOnly) {
    if (!scene) return;
    // A transition holds its two scenes outside its children: search them too, outgoing first.
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene)) {
        collectScene(transition->outgoing(), predicate, out, firstOnly);
        // The caller passes an empty vector, so one entry means the first match has been found and
        // the rest need not be searched.
        if (firstOnly && !out.empty()) return;
        collectScene(transition->incoming(), predicate, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
    collect(scene, predicate, out, firstOnly);
}

// Depth first, a node before its children: when a parent and its child both match, the parent
// comes first, and findNode() returns it.
void collect(engine::Node* node, const ScreenTest::Predicate& predicate, std::vector<engine::Node*>& out,
             bool firstOnly) {
    if (predicate(*node)) {
        out.push_back(node);
        if (firstOnly) return;
    }
    for (auto& child : node->getChildren()) {
        collect(child.get(), predicate, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

// Sends a root that is a scene through collectScene(), so that both halves of a transition are
// covered; other roots are walked directly. A null root yields no matches, which lets the finders
// run before there is a scene.
void collectUnder(const engine::Node* root, const ScreenTest::Predicate& predicate, std::vector<engine::Node*>& out,
                  bool firstOnly) {
    if (!root) return;
    auto* node = const_cast<engine::Node*>(root);
    if (auto* scene = dynamic_cast<engine::Scene*>(node))
        collectScene(scene, predicate, out, firstOnly);
    else
        collect(node, predicate, out, firstOnly);
}

// The scene a change put on top, seen through a transition.
const engine::Scene* arrivingScene(const engine::Scene* scene) {
    if (auto* transition = dynamic_cast<const engine::TransitionScene*>(scene)) return transition->incoming();
    return scene;
}

// Names the tagged layer, failing that the first child, failing that the scene itself. No scene
// gives an empty name.
std::string screenTypeOf(const engine::Scene* scene) {
    if (!scene) return {};
    if (const engine::Node* layer = scene->getChildByTag(kScreenTag)) return shortTypeName(*layer);
    if (!scene->getChildren().empty()) return shortTypeName(*scene->getChildren().front());
    return shortTypeName(*scene);
}

}  // namespace

// The harness's own rand: scripted values first, then the C library's.
extern "C" int rand() noexcept {
    {
        // The lock covers the queue only and is released before the C library is called.
        std::lock_guard<std::mutex> lock(randMutex());
        if (!randQueue().empty()) {
            const int v = randQueue().front();
            randQueue().pop_front();
            return v;
        }
    }
    using RandFn = int (*)();
    // RTLD_NEXT finds the definition that comes after this one in the search order; calling rand()
    // by name would come straight back here. The lookup is done once, and if it finds nothing
    // every unscripted draw is 0.
    static const auto libcRand = reinterpret_cast<RandFn>(::dlsym(RTLD_NEXT, "rand"));
    return libcRand ? libcRand() : 0;
}

// Uses the node's dynamic type, so a base reference still gives the derived name:
// fixture::HomeLayer becomes "HomeLayer". If demangling fails, the mangled name is used instead.
// The demangler's buffer comes from malloc, hence the free() once the name is copied; freeing null
// does nothing.
std::string shortTypeName(const engine::Node& node) {
    int status = 0;
    const char* mangled = typeid(node).name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// --- what a node shows ---

std::string imageNameOf(const engine::Node& node) {
    // A sprite shows a frame (or a file, whose frame is named after it); other nodes go by their name.
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) return sprite->getSpriteFrameName();
    return node.getName();
}

std::string textOf(const engine::Node& node) {
    if (auto* label = dynamic_cast<const engine::Label*>(&node)) return label->getString();
    // Nodes that are not labels count as having empty text, so a search for "" matches them too.
    return {};
}

// --- ScreenTest: setup ---

ScreenTest::ScreenTest() = default;
ScreenTest::~ScreenTest() = default;

void ScreenTest::setBootHook(BootHook hook) { bootHook() = std::move(hook); }

void ScreenTest::SetUp() {
    testutil::resetEngine();
    auto& director = engine::Director::instance();
    // The test's own thread acts as the main thread, since it is the one that runs the frames.
    director.setMainThread(std::this_thread::get_id());

    engine::AudioEngine::setEventHandler([this](const engine::AudioEvent& e) {
        if (e.kind == engine::AudioEvent::Kind::Started) {
            sounds_.push_back({e.path, e.id, e.time});
            return;
        }
        // Searches from the newest play backwards and closes the latest one with this id that is
        // still open; plays already ended are passed over. The finished flag separates a sound
        // that reached its end from one ended in another way.
        for (auto it = sounds_.rbegin(); it != sounds_.rend(); ++it) {
            if (it->id != e.id || !it->playing()) continue;
            it->endedAt = e.time;
            it->finished = e.kind == engine::AudioEvent::Kind::Finished;
            break;
        }
    });
    director.setSceneObserver([this](const engine::SceneChange& change) {
        SceneRecord record;
        record.kind = change.kind;
        // For a change through a transition the record holds both the effect and its target: the
        // fixture's button gives a 0.25 s duration and the screen "SecondLayer", as the name is
        // taken from the incoming scene. Without a transition those two fields keep their
        // defaults.
        if (auto* transition = dynamic_cast<const engine::TransitionScene*>(change.scene)) {
            record.transition = shortTypeName(*transition);
            record.duration = transition->duration();
        }
        record.screen = screenTypeOf(arrivingScene(change.scene));
        record.time = change.time;
        scenes_.push_back(std::move(record));
    });
    {
        std::lock_guard<std::mutex> lock(randMutex());
        randQueue().clear();
    }
    scriptedSource() = std::make_shared<ScriptedSource>();
    // The engine and scriptedSource() share one object, so values queued later in the test reach
    // the engine without installing it again.
    engine::random::setSource(scriptedSource());

    writable_ = std::make_unique<testutil::TempFolder>();
    writablePath_ = writable_->path();
    engine::FileUtils::instance().setWritablePath(writablePath_);
#ifdef AH_ASSET_ROOT
    setAssetRoot(AH_ASSET_ROOT);
#else
    setAssetRoot("");
#endif
    // Comes last so that the logs, the scripted draws and both folders are in place before any app
    // code runs; sounds and scene changes during the boot are recorded too.
    bootApp();
}

// The default boot runs the hook if one is set. A subclass that overrides this, as AppScreenTest
// does, boots by itself and the hook is not run.
void ScreenTest::bootApp() {
    if (bootHook()) bootHook()(*this);
}

void ScreenTest::TearDown() {
    // The checks come before the resets below, which throw away the source holding the leftover
    // draws. A draw never used fails the test, because it means the code took another path than
    // the script expected.
    log_.expectNoAssetErrors();
    if (size_t left = scriptedDrawsLeft()) ADD_FAILURE() << left << " scripted draws were never drawn";
    if (HasFailure()) {
        // The log is quiet while tests pass; show it when one fails.
        for (auto& r : log_.records()) std::fprintf(stderr, "  log %s: %s\n", r.tag.c_str(), r.message.c_str());
    }
    // The renderer goes before the context it draws into, the reverse of the order in which shot()
    // makes them.
    shotRenderer_.reset();
    shotContext_.reset();
    testutil::resetEngine();
    scriptedSource().reset();
    {
        std::lock_guard<std::mutex> lock(randMutex());
        randQueue().clear();
    }
    // Removed last, so the engine is reset while its writable folder is still there.
    writable_.reset();
}

void ScreenTest::setAssetRoot(const std::string& path) {
    assetRoot_ = path;
    engine::FileUtils::instance().setAssetRoot(path);
}

// --- time ---

void ScreenTest::advance(double seconds) { testutil::advance(seconds); }

// Steps by one animation interval of engine time, however much real time has passed since the last
// frame.
void ScreenTest::frame() { engine::Director::instance().mainLoop(engine::Director::instance().getAnimationInterval(), true); }

double ScreenTest::now() const { return engine::Director::instance().animationTime(); }

bool ScreenTest::waitForNetwork(double timeoutSeconds) {
    auto& director = engine::Director::instance();
    // Measured in real time, not on the engine's clock: transfers go on while no frame is run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        // A job posts its completion before it stops counting: once none is in flight, one more run
        // takes every completion, and a completion may start the next transfer.
        const bool idle = engine::transfersInFlight() == 0;
        const size_t ran = director.runPostedTasks();
        // Quiet means no transfer in flight before the tasks ran, none run, and none in flight
        // after. Checking once would miss a transfer started by a completion. The deadline is
        // tested only after this, so a timeout of 0 still runs the tasks already posted.
        if (idle && ran == 0 && engine::transfersInFlight() == 0) return true;
        if (std::chrono::steady_clock::now() >= deadline) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g", timeoutSeconds);
            ADD_FAILURE() << "network still busy after " << seconds << " s (" << engine::transfersInFlight()
                          << " transfers in flight)";
            return false;
        }
        // Sleeps only when there was nothing to run, so a chain of completions is followed without
        // delay and an idle wait does not spin.
        if (ran == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ScreenTest::holdBackgroundQueue(double seconds) {
    // Sleeping on the engine clock settles the queue's thread, so frames do not wait for it meanwhile.
    engine::AsyncTaskQueue::instance().enqueue([seconds] {
        (void)engine::EngineClock::instance().sleepFor(seconds);
        // An empty part: the hold leaves no work for the main thread when it ends.
        return engine::AsyncTaskQueue::MainThreadPart{};
    });
}

// --- scripted draws ---

void ScreenTest::scriptRand(std::vector<int> values) {
    std::lock_guard<std::mutex> lock(randMutex());
    for (int v : values) {
        // A value rand() could not return fails the test here, when it is queued. It is still
        // added after clamping, so the draws behind it keep their places.
        if (v < 0 || v > RAND_MAX) ADD_FAILURE() << "scripted rand " << v << " is outside [0, RAND_MAX]";
        randQueue().push_back(std::clamp(v, 0, RAND_MAX));
    }
}

// Not checked here, because the allowed range is known only when the value is drawn;
// ScriptedSource checks it then.
void ScreenTest::scriptInts(std::vector<int> values) {
    for (int v : values) scriptedSource()->ints.push_back(v);
}

void ScreenTest::scriptReals(std::vector<float> values) {
    for (float v : values) scriptedSource()->reals.push_back(v);
}

// Seeds both generators, the engine's and the one behind rand(). Values already scripted are still
// handed out first, and the seed shows only once they run out.
void ScreenTest::seedDraws(std::uint32_t seed) {
    engine::random::seed(seed);
    engine::random::seedSystemRand(seed);
}

// Adds up the three queues: rand(), whole numbers and reals. A missing source counts as none left.
size_t ScreenTest::scriptedDrawsLeft() const {
    size_t left = 0;
    {
        std::lock_guard<std::mutex> lock(randMutex());
        left = randQueue().size();
    }
    if (auto& source = scriptedSource()) left += source->ints.size() + source->reals.size();
    return left;
}

// --- acting ---

void ScreenTest::touchBegan(int id, engine::Vec2 point) {
    engine::Director::instance().eventDispatcher().dispatchTouchBegan(id, point);
}

void ScreenTest::touchMoved(int id, engine::Vec2 point) {
    engine::Director::instance().eventDispatcher().dispatchTouchMoved(id, point);
}

void ScreenTest::touchEnded(int id, engine::Vec2 point) {
    engine::Director::instance().eventDispatcher().dispatchTouchEnded(id, point);
}

void ScreenTest::touchCancelled(int id, engine::Vec2 point) {
    engine::Director::instance().eventDispatcher().dispatchTouchCancelled(id, point);
}

// Press and release come with no frame between them, so the tap takes no engine time. Anything the
// app puts off to the next frame shows only after frame() or advance().
void ScreenTest::tapAt(engine::Vec2 point) {
    touchBegan(0, point);
    touchEnded(0, point);
}

// Taps where the button is now, so it goes through the dispatcher as a finger would, and another
// listener may take the touch. A missing or hidden button fails the test and returns false.
bool ScreenTest::tap(const std::string& frameName) {
    engine::MenuItemSprite* button = findButton(frameName);
    if (!button) {
        ADD_FAILURE() << "no button showing \"" << frameName << "\" on screen";
        return false;
    }
    tapAt(centreOf(*button));
    return true;
}

void ScreenTest::drag(engine::Vec2 from, engine::Vec2 to, double seconds) {
    auto& director = engine::Director::instance();
    const double interval = director.getAnimationInterval();
    touchBegan(0, from);
    double elapsed = 0;
    // The tolerance keeps a rounding remainder from adding one more, almost empty, frame.
    while (seconds - elapsed > 1e-9) {
        double dt = std::min(interval, seconds - elapsed);
        director.mainLoop(dt, true);
        elapsed += dt;
        float t = static_cast<float>(std::min(1.0, elapsed / seconds));
        touchMoved(0, from + (to - from) * t);
    }
    touchEnded(0, to);
}

// Each step's time passes before its move, so seconds is the wait since the previous point. The
// finger lifts at the last point reached, or at the start when there are no steps.
void ScreenTest::dragThrough(engine::Vec2 from, const std::vector<DragStep>& steps, int id) {
    touchBegan(id, from);
    engine::Vec2 at = from;
    for (const DragStep& step : steps) {
        advance(step.seconds);
        at = step.point;
        touchMoved(id, at);
    }
    touchEnded(id, at);
}

void ScreenTest::pressBack() { pressKey(engine::KeyCode::Back); }

void ScreenTest::keyDown(engine::KeyCode key) { engine::Director::instance().eventDispatcher().dispatchKeyPressed(key); }

void ScreenTest::keyUp(engine::KeyCode key) { engine::Director::instance().eventDispatcher().dispatchKeyReleased(key); }

void ScreenTest::pressKey(engine::KeyCode key) {
    keyDown(key);
    keyUp(key);
}

// --- seeing ---

engine::Scene* ScreenTest::runningScene() const { return engine::Director::instance().getRunningScene(); }

// Picks the scene that dominates a transition: at progress 0.4 the outgoing one, from 0.5 on the
// incoming one. screen() differs, as it gives the incoming scene's layer from the start of the
// transition.
engine::Scene* ScreenTest::visibleScene() const {
    engine::Scene* scene = runningScene();
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene))
        return transition->progress() < 0.5f ? transition->outgoing() : transition->incoming();
    return scene;
}

engine::Node* ScreenTest::screen() const {
    const engine::Scene* scene = arrivingScene(runningScene());
    if (!scene) return nullptr;
    // The web-page screens leave their layer untagged, as their scene's only child.
    if (engine::Node* layer = scene->getChildByTag(kScreenTag)) return layer;
    return scene->getChildren().empty() ? nullptr : scene->getChildren().front().get();
}

engine::Node* ScreenTest::findNode(const engine::Node* root, const Predicate& predicate) {
    // The nodes found are borrowed from the scene graph: the pointers last only as long as it
    // keeps the nodes, so search again after a scene change.
    std::vector<engine::Node*> out;
    collectUnder(root, predicate, out, true);
    return out.empty() ? nullptr : out.front();
}

std::vector<engine::Node*> ScreenTest::findAll(const engine::Node* root, const Predicate& predicate) {
    std::vector<engine::Node*> out;
    collectUnder(root, predicate, out, false);
    return out;
}

engine::Node* ScreenTest::findByName(const engine::Node* root, const std::string& name) {
    return findNode(root, [&](const engine::Node& n) { return n.getName() == name; });
}

engine::Node* ScreenTest::findByTag(const engine::Node* root, int tag) {
    return findNode(root, [&](const engine::Node& n) { return n.getTag() == tag; });
}

engine::Node* ScreenTest::findByText(const engine::Node* root, const std::string& text) {
    return findNode(root, [&](const engine::Node& n) { return textOf(n) == text; });
}

engine::Node* ScreenTest::findByFrame(const engine::Node* root, const std::string& frameName) {
    return findNode(root, [&](const engine::Node& n) { return imageNameOf(n) == frameName; });
}

// Matches on the frame of the normal image and skips buttons that are not shown, so a hidden
// button does not stand in the way of a visible one with the same picture. The cast below holds
// because the predicate accepts this type only; null stays null.
engine::MenuItemSprite* ScreenTest::findButton(const engine::Node* root, const std::string& frameName) {
    engine::Node* found = findNode(root, [&](const engine::Node& n) {
        auto* button = dynamic_cast<const engine::MenuItemSprite*>(&n);
        return button && button->getNormalImage() && imageNameOf(*button->getNormalImage()) == frameName &&
               isShown(*button);
    });
    return static_cast<engine::MenuItemSprite*>(found);
}

engine::Node* ScreenTest::findNode(const Predicate& predicate) const { return findNode(runningScene(), predicate); }

std::vector<engine::Node*> ScreenTest::findAll(const Predicate& predicate) const {
    return findAll(runningScene(), predicate);
}

engine::Node* ScreenTest::findByName(const std::string& name) const { return findByName(runningScene(), name); }

engine::Node* ScreenTest::findByTag(int tag) const { return findByTag(runningScene(), tag); }

engine::Node* ScreenTest::findByText(const std::string& text) const { return findByText(runningScene(), text); }

engine::Node* ScreenTest::findByFrame(const std::string& frameName) const {
    return findByFrame(runningScene(), frameName);
}

engine::MenuItemSprite* ScreenTest::findButton(const std::string& frameName) const {
    return findButton(runningScene(), frameName);
}

// A node counts as shown when it is running and neither it nor any ancestor is hidden. Opacity and
// position are not looked at, so a fully faded node, or one outside the window, still passes.
bool ScreenTest::isShown(const engine::Node& node) {
    if (!node.isRunning()) return false;
    for (const engine::Node* n = &node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Half the content size is the centre in the node's own space, (100, 50) for a 200 x 100 button;
// converting it brings in the node's position and those of its parents.
engine::Vec2 ScreenTest::centreOf(const engine::Node& node) {
    engine::Size size = node.getContentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

// --- the sound log ---

std::vector<std::string> ScreenTest::soundsStarted() const {
    std::vector<std::string> out;
    for (const auto& s : sounds_) out.push_back(s.name);
    return out;
}

std::vector<std::string> ScreenTest::soundsPlayingAt(double t) const {
    std::vector<std::string> out;
    for (const auto& s : sounds_)
        if (s.playingAt(t)) out.push_back(s.name);
    return out;
}

bool ScreenTest::wasPlayingAt(const std::string& name, double t) const {
    return std::any_of(sounds_.begin(), sounds_.end(), [&](const SoundRecord& s) { return s.name == name && s.playingAt(t); });
}

// The second argument moves the zero point and filters nothing: a sound started at 3 s, seen from
// 5 s, is listed as -2.
std::vector<double> ScreenTest::startsOf(const std::string& name, double since) const {
    std::vector<double> at;
    for (const auto& s : sounds_)
        if (s.name == name) at.push_back(s.startedAt - since);
    return at;
}

// Points into the sound log itself rather than to a copy, or is null if the sound never started.
const SoundRecord* ScreenTest::lastOf(const std::string& name) const {
    for (auto it = sounds_.rbegin(); it != sounds_.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

bool ScreenTest::playsOverlap(const std::string& namePrefix) const {
    // Plays are kept in start order: one overlaps an earlier one when an earlier one ends after it starts.
    double latestEnd = -std::numeric_limits<double>::infinity();
    for (const auto& s : sounds_) {
        // Tests for a prefix, so one call can cover a family of sounds, and plays of different
        // names within it count against each other.
        if (s.name.rfind(namePrefix, 0) != 0) continue;
        if (latestEnd > s.startedAt + 1e-9) return true;
        // A play still going has no end yet and counts as endless, so any later start overlaps it.
        // Plays that only touch do not overlap: after one from 0 to 2 s, a start at 2 s passes,
        // while a start at 1.5 s returns true.
        latestEnd = std::max(latestEnd, s.playing() ? std::numeric_limits<double>::infinity() : s.endedAt);
    }
    return false;
}

std::vector<SceneRecord> ScreenTest::replacementsAfter(double t) const {
    std::vector<SceneRecord> out;
    // Strictly later than t, so a replacement recorded at exactly t is left out; other kinds of
    // scene change are ignored.
    for (const auto& r : scenes_)
        if (r.kind == engine::SceneChange::Kind::Replace && r.time > t) out.push_back(r);
    return out;
}

// --- shots ---

bool ScreenTest::shot(const std::string& path) {
    auto& director = engine::Director::instance();
    engine::Scene* scene = director.getRunningScene();
    if (!scene) {
        ADD_FAILURE() << "no running scene to shoot into " << path;
        return false;
    }
    engine::Size pixels = director.getWinSize();
    // Shots have the window's size in pixels; the Director's own size serves only when there is no
    // view.
    if (engine::GLView* view = director.getOpenGLView()) pixels = view->getFrameSize();
    const int width = static_cast<int>(pixels.width + 0.5f), height = static_cast<int>(pixels.height + 0.5f);
    // The context and renderer are made by the first shot and kept for later ones, so a test that
    // takes none needs no GL. A window of another size resizes the same context.
    if (!shotContext_) {
        shotContext_ = engine::HeadlessContext::create(width, height);
        if (!shotContext_) {
            ADD_FAILURE() << "no headless GL context for " << path;
            return false;
        }
        shotRenderer_ = std::make_unique<engine::Renderer>();
    } else if (shotContext_->width() != width || shotContext_->height() != height) {
        shotContext_->resize(width, height);
    }
    if (!shotRenderer_->valid()) {
        ADD_FAILURE() << "no renderer for " << path;
        return false;
    }
    // Drawn here only: frames stay GL-free (the renderer is not installed).
    shotRenderer_->setTarget(shotContext_->framebuffer(), width, height);
    // Draws the scene as it stands and moves no time, so a shot does not disturb the timing of the
    // test around it.
    shotRenderer_->renderFrame(*scene);
    if (!shotRenderer_->saveFrame(path)) {
        ADD_FAILURE() << "could not write " << path;
        return false;
    }
    return true;
}

}  // namespace harness
