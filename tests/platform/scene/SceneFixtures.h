/*
 * Gives scene tests a private asset folder, builders for the files they put in it, and a way to
 * read back what was logged. A fixture's set-up creates the folder and makes it the engine's asset
 * root; the test then writes PNG and list files under paths from `asset()` and loads them through
 * the engine. The asset root, both caches and the director are process-wide singletons, so
 * tear-down resets them before the next test starts.
 */
#pragma once
// Shared by the scene tests: a fresh asset root per test, PNG and list fixtures written on the spot,
// and a log catcher.

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/storage/FileUtils.h"

namespace scenetest {

// Every log line while alive.
class LogCatcher {
public:
    LogCatcher() {
        // The sink holds `this`, which is why copying is deleted and the destructor must
        // unregister it: a copy or a late log line would reach the wrong or a dead object.
        id_ = engine::addLogSink([this](const engine::LogRecord& r) { lines_.push_back(r.message); });
    }
    ~LogCatcher() { engine::removeLogSink(id_); }
    LogCatcher(const LogCatcher&) = delete;
    LogCatcher& operator=(const LogCatcher&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    int id_ = 0;
    std::vector<std::string> lines_;
};

// A width x height PNG of one straight-alpha colour.
inline void writePng(const std::string& path, int width, int height, engine::Color4B color) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Casting first makes the product a `size_t`; a 2 x 3 picture takes 24 bytes, four per pixel.
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = color.r;
        px[i + 1] = color.g;
        px[i + 2] = color.b;
        px[i + 3] = color.a;
    }
    // The writer returns 0 on failure. A fatal assertion here leaves this helper, but the calling
    // test carries on.
    ASSERT_NE(stbi_write_png(path.c_str(), width, height, 4, px.data(), width * 4), 0) << path;
}

inline void writeText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

struct PlistFrame {
    std::string name;
    std::string rect;  // "{{x,y},{w,h}}"
    std::string offset = "{0,0}";
    bool rotated = false;
    std::string sourceSize;  // "{w,h}"
};

// A texture-pack list in the layout the asset generator writes.
inline std::string plistText(const std::vector<PlistFrame>& frames, const std::string& textureFileName) {
    // Names and values go in unescaped, so they must not contain `&` or `<`. The colour rect and
    // the 64 x 64 size are the same whatever frames are passed.
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    for (const auto& f : frames) {
        s += "<key>" + f.name + "</key>\n<dict>\n";
        s += "<key>frame</key><string>" + f.rect + "</string>\n";
        s += "<key>offset</key><string>" + f.offset + "</string>\n";
        s += std::string("<key>rotated</key>") + (f.rotated ? "<true/>" : "<false/>") + "\n";
        s += "<key>sourceColorRect</key><string>{{0,0},{1,1}}</string>\n";
        s += "<key>sourceSize</key><string>" + f.sourceSize + "</string>\n";
        s += "</dict>\n";
    }
    s += "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>2</integer>\n";
    s += "<key>textureFileName</key><string>" + textureFileName + "</string>\n";
    s += "<key>size</key><string>{64,64}</string>\n</dict>\n</dict>\n</plist>\n";
    return s;
}

// Points the asset root at a fresh folder and empties the caches before and after.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        std::string tmpl = ::testing::TempDir() + "ah_scene_XXXXXX";
        // `mkdtemp` replaces the six X's in place, so `tmpl` holds the real folder name
        // afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl + "/";
        engine::FileUtils::instance().setAssetRoot(root_);
        clearCaches();
    }
    void TearDown() override {
        clearCaches();
        engine::Director::instance().resetForTests();
        engine::FileUtils::instance().setAssetRoot("");
        std::error_code ec;
        // The `error_code` overload keeps a failed delete from throwing out of tear-down.
        std::filesystem::remove_all(root_, ec);
        engine::setLogToStderr(true);
    }
    static void clearCaches() {
        engine::SpriteFrameCache::instance().removeSpriteFrames();
        engine::TextureCache::instance().removeAll();
    }
    std::string asset(const std::string& name) const { return root_ + name; }

    std::string root_;
};

}  // namespace scenetest
