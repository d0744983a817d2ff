/*
 * Sends analytics to the host's wrapper class, one host call for each parameter or event.
 * logScreen and logGame push their parameters first and the event last, since an event takes along
 * what was pushed before it.
 */
#include "toolkit/ZolebAnalytics.h"

#include "engine/storage/UserDefault.h"
#include "shell/HostCall.h"
#include "toolkit/AnalyticsConstants.h"

namespace {
const std::string& analyticsClass() {
    // Built on the first call and kept, so later calls reuse the same string.
    static const std::string path = host::libraryClass("FirebaseWrapper");
    return path;
}
}  // namespace

void ZolebAnalytics::addParameter(const std::string& key, const std::string& value) {
    host::call(analyticsClass(), "addParameter", key, value);
}

void ZolebAnalytics::addParameter(const std::string& key, int value) {
    host::call(analyticsClass(), "addParameter", key, value);
}

void ZolebAnalytics::logEvent(const std::string& eventName) { host::call(analyticsClass(), "logEvent", eventName); }

void ZolebAnalytics::logScreen(const std::string& screenName) {
    addParameter(AnalyticsParam::ITEM_CATEGORY, AnalyticsCategory::CATEGORY_SCREEN);
    logEvent(screenName);
}

void ZolebAnalytics::logGame(const std::string& event, const std::string& item, bool once) {
    if (once) {
        // Event "win" with item "quiz" gives the flag "win_quiz"; the same event with another item
        // has its own flag and is still sent.
        const std::string flag = event + "_" + item;
        auto& settings = engine::UserDefault::instance();
        if (settings.getBoolForKey(flag, false)) return;
        // Set first: a host that fails mid-call still never gets the milestone twice.
        settings.setBoolForKey(flag, true);
    }
    addParameter(AnalyticsParam::ITEM_CATEGORY, AnalyticsCategory::CATEGORY_GAME);
    addParameter(AnalyticsParam::ITEM_NAME, item);
    logEvent(event);
}
