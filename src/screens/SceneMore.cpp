/*
 * Gives the shared browsing screen its analytics name, the page address built from the apps host
 * and the interface language, and its exit to the main menu.
 */
#include "screens/SceneMore.h"

#include "screens/SceneMenu.h"
#include "screens/ScreenSteps.h"
#include "shell/ServerSettings.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/GlobalVar.h"

const char* SceneMore::screenName() { return AnalyticsEvent::SCENE_MORE; }

std::string SceneMore::address() {
    return server::appsHost() + "/brand/gelvari?lang=" + webpage::encoded(GlobalVar::getLanguageCode(-1));
}

void SceneMore::finish() { screen::leave(this, SceneMenu::scene(), 0.25f); }
