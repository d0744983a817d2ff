#include "support/EngineReset.h"

#include <optional>

#include "engine/app/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/util/LocalTime.h"
#include "engine/util/MessageBox.h"
#include "engine/util/Random.h"

namespace testutil {

namespace {
// HttpClient's own default.
constexpr double kDefaultTimeoutSeconds = 10;
}  // namespace

void resetEngine() {
    engine::setLogToStderr(false);
    auto& director = engine::Director::instance();
    // Ends the engine's threads (the clock's, the network's) and every scene, action and timer.
    director.resetForTests();
    director.setSceneObserver(nullptr);
    engine::AudioEngine::end();
    engine::AudioEngine::setEventHandler(nullptr);
    engine::SpriteFrameCache::instance().removeSpriteFrames();
    engine::TextureCache::instance().removeAll();
    engine::FileUtils::instance().setAssetRoot("");
    engine::FileUtils::instance().setWritablePath("");
    engine::UserDefault::instance().reloadForTests();
    engine::HttpClient::instance().setTimeout(kDefaultTimeoutSeconds);
    engine::random::setSource(nullptr);
    engine::setFixedLocalTime(std::nullopt);
    engine::setMessageBoxHandler(nullptr);
    engine::Application::setLaunchFrameSize({1366, 768});
    engine::Application::setVersion("1.0");
    engine::Application::setLanguageCode("");
    engine::Application::setOpenURLHook(nullptr);
}

void EngineTest::SetUp() { resetEngine(); }

void EngineTest::TearDown() { resetEngine(); }

}  // namespace testutil
