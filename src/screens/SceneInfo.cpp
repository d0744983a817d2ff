/*
 * Supplies the screen name, the address and the way out that webpage::BrowsingPage needs for this
 * page.
 */
#include "screens/SceneInfo.h"

#include "screens/SceneKhususOrangTua.h"
#include "screens/ScreenSteps.h"
#include "shell/ServerSettings.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/GlobalVar.h"

const char* SceneInfo::screenName() { return AnalyticsEvent::SCENE_INFO; }

std::string SceneInfo::address() {
    // The package, version and language are encoded so that a character such as "&" in a value
    // cannot split the query.
    return server::appsHost() + "/info?package=" + webpage::encoded(GlobalVar::jniGetPackageName()) +
           "&version=" + webpage::encoded(GlobalVar::jniGetVersion()) +
           "&lang=" + webpage::encoded(GlobalVar::getLanguageCode(-1)) + "&platform=android";
}

void SceneInfo::finish() { screen::leave(this, SceneKhususOrangTua::scene(), 0.25f); }
