/*
 * Resets the engine's process-wide objects one after another, in place, so the app can start again
 * within the same process. The objects stay; their contents, hooks and settings are what goes.
 */
#include "engine/app/EngineRestart.h"

#include <optional>

#include "engine/app/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/util/LocalTime.h"
#include "engine/util/MessageBox.h"
#include "engine/util/Random.h"

namespace engine {

void restart() {
    // First, so no engine thread or timer runs while the rest is put back.
    Director& director = Director::instance();
    director.restart();
    director.setSceneObserver(nullptr);
    AudioEngine::end();
    // Cleared after end(), which reports each sound it stops, so the handler still hears of those.
    AudioEngine::setEventHandler(nullptr);
    SpriteFrameCache::instance().removeSpriteFrames();
    TextureCache::instance().removeAll();
    FileUtils::instance().setAssetRoot("");
    FileUtils::instance().setWritablePath("");
    UserDefault::instance().reload();
    HttpClient::instance().setTimeout(HttpClient::kDefaultTimeoutSeconds);
    random::setSource(nullptr);
    setFixedLocalTime(std::nullopt);
    setMessageBoxHandler(nullptr);
    // Covers the settings only; the registered Application instance stays registered.
    Application::restoreDefaultSettings();
}

}  // namespace engine
