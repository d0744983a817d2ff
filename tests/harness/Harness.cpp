#include "Harness.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"

namespace harness {

namespace {

ScreenTest::BootHook& bootHook() {
    static ScreenTest::BootHook hook;
    return hook;
}

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

void collect(engine::Node* node, const ScreenTest::Predicate& predicate, std::vector<engine::Node*>& out,
             bool firstOnly);

void collectScene(engine::Scene* scene, const ScreenTest::Predicate& predicate, std::vector<engine::Node*>& out,
                  bool firstOnly) {
    if (!scene) return;
    // A transition holds its two scenes outside its children: search them too, outgoing first.
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene)) {
        collectScene(transition->outgoing(), predicate, out, firstOnly);
        if (firstOnly && !out.empty()) return;
        collectScene(transition->incoming(), predicate, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
    collect(scene, predicate, out, firstOnly);
}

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

}  // namespace

// --- what a node shows ---

std::string imageNameOf(const engine::Node& node) {
    // A sprite shows a frame (or a file, whose frame is named after it); other nodes go by their name.
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) return sprite->getSpriteFrameName();
    return node.getName();
}

std::string textOf(const engine::Node& node) {
    if (auto* label = dynamic_cast<const engine::Label*>(&node)) return label->getString();
    return {};
}

// --- LogCapture ---

LogCapture::LogCapture() {
    sinkId_ = engine::addLogSink([this](const engine::LogRecord& record) {
        std::lock_guard<std::mutex> lock(mutex_);
        records_.push_back(record);
    });
}

LogCapture::~LogCapture() { engine::removeLogSink(sinkId_); }

std::vector<engine::LogRecord> LogCapture::records() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return records_;
}

std::vector<std::string> LogCapture::lines() const {
    std::vector<std::string> out;
    for (auto& r : records()) out.push_back(r.message);
    return out;
}

size_t LogCapture::count(const std::string& text) const {
    size_t n = 0;
    for (auto& line : lines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    records_.clear();
}

bool LogCapture::isAssetError(const std::string& message) {
    if (message.find("HILANG") != std::string::npos) return true;
    if (message.find("path/format SALAH!") != std::string::npos) return true;
    // The sprite frame cache's miss: any line naming a sprite frame as missing or not found.
    std::string low = lowered(message);
    bool namesFrame = low.find("sprite frame") != std::string::npos || low.find("spriteframe") != std::string::npos;
    return namesFrame && (low.find("missing") != std::string::npos || low.find("not found") != std::string::npos);
}

std::vector<std::string> LogCapture::unexpectedAssetErrors() const {
    std::vector<std::string> allowed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        allowed = allowed_;
    }
    std::vector<std::string> out;
    for (auto& line : lines()) {
        if (!isAssetError(line)) continue;
        bool ok = std::any_of(allowed.begin(), allowed.end(),
                              [&](const std::string& a) { return line.find(a) != std::string::npos; });
        if (!ok) out.push_back(line);
    }
    return out;
}

void LogCapture::allowAssetError(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    allowed_.push_back(text);
}

void LogCapture::expectNoAssetErrors() const {
    for (auto& line : unexpectedAssetErrors()) ADD_FAILURE() << "asset error in the log: " << line;
}

// --- ScreenTest: setup ---

void ScreenTest::setBootHook(BootHook hook) { bootHook() = std::move(hook); }

void ScreenTest::SetUp() {
    engine::setLogToStderr(false);
    auto& director = engine::Director::instance();
    director.resetForTests();
    director.setMainThread(std::this_thread::get_id());

    std::string tmpl = ::testing::TempDir() + "ah_screen_XXXXXX";
    if (!::mkdtemp(tmpl.data())) {
        FAIL() << "mkdtemp failed for " << tmpl;
    }
    writablePath_ = tmpl + "/";
    engine::FileUtils::instance().setWritablePath(writablePath_);
#ifdef AH_ASSET_ROOT
    setAssetRoot(AH_ASSET_ROOT);
#else
    setAssetRoot("");
#endif
    bootApp();
}

void ScreenTest::bootApp() {
    if (bootHook()) bootHook()(*this);
}

void ScreenTest::TearDown() {
    log_.expectNoAssetErrors();
    if (HasFailure()) {
        // The log is quiet while tests pass; show it when one fails.
        for (auto& r : log_.records()) std::fprintf(stderr, "  log %s: %s\n", r.tag.c_str(), r.message.c_str());
    }
    engine::Director::instance().resetForTests();
    engine::FileUtils::instance().setWritablePath("");
    if (!writablePath_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(writablePath_, ec);
    }
}

void ScreenTest::setAssetRoot(const std::string& path) {
    assetRoot_ = path;
    engine::FileUtils::instance().setAssetRoot(path);
}

// --- time ---

void ScreenTest::advance(double seconds) {
    auto& director = engine::Director::instance();
    const double interval = director.getAnimationInterval();
    double left = seconds;
    // Nanosecond slack: the sum of frames equals seconds up to rounding, never an extra sliver frame.
    while (left > 1e-9) {
        double dt = std::min(interval, left);
        director.mainLoop(dt, true);
        left -= dt;
    }
}

void ScreenTest::frame() { engine::Director::instance().mainLoop(engine::Director::instance().getAnimationInterval(), true); }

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

void ScreenTest::tapAt(engine::Vec2 point) {
    touchBegan(0, point);
    touchEnded(0, point);
}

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
    while (seconds - elapsed > 1e-9) {
        double dt = std::min(interval, seconds - elapsed);
        director.mainLoop(dt, true);
        elapsed += dt;
        float t = static_cast<float>(std::min(1.0, elapsed / seconds));
        touchMoved(0, from + (to - from) * t);
    }
    touchEnded(0, to);
}

void ScreenTest::pressBack() {
    auto& events = engine::Director::instance().eventDispatcher();
    events.dispatchKeyPressed(engine::KeyCode::Back);
    events.dispatchKeyReleased(engine::KeyCode::Back);
}

// --- seeing ---

engine::Scene* ScreenTest::runningScene() const { return engine::Director::instance().getRunningScene(); }

engine::Scene* ScreenTest::visibleScene() const {
    engine::Scene* scene = runningScene();
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene))
        return transition->progress() < 0.5f ? transition->outgoing() : transition->incoming();
    return scene;
}

engine::Node* ScreenTest::findNode(const Predicate& predicate) const {
    std::vector<engine::Node*> out;
    collectScene(runningScene(), predicate, out, true);
    return out.empty() ? nullptr : out.front();
}

std::vector<engine::Node*> ScreenTest::findAll(const Predicate& predicate) const {
    std::vector<engine::Node*> out;
    collectScene(runningScene(), predicate, out, false);
    return out;
}

engine::Node* ScreenTest::findByName(const std::string& name) const {
    return findNode([&](const engine::Node& n) { return n.getName() == name; });
}

engine::Node* ScreenTest::findByTag(int tag) const {
    return findNode([&](const engine::Node& n) { return n.getTag() == tag; });
}

engine::Node* ScreenTest::findByText(const std::string& text) const {
    return findNode([&](const engine::Node& n) { return textOf(n) == text; });
}

engine::Node* ScreenTest::findByFrame(const std::string& frameName) const {
    return findNode([&](const engine::Node& n) { return imageNameOf(n) == frameName; });
}

engine::MenuItemSprite* ScreenTest::findButton(const std::string& frameName) const {
    engine::Node* found = findNode([&](const engine::Node& n) {
        auto* button = dynamic_cast<const engine::MenuItemSprite*>(&n);
        return button && button->getNormalImage() && imageNameOf(*button->getNormalImage()) == frameName &&
               isShown(*button);
    });
    return static_cast<engine::MenuItemSprite*>(found);
}

bool ScreenTest::isShown(const engine::Node& node) {
    if (!node.isRunning()) return false;
    for (const engine::Node* n = &node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

engine::Vec2 ScreenTest::centreOf(const engine::Node& node) {
    engine::Size size = node.getContentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

}  // namespace harness
