/*
 * Puts the app's global state back to fixed starting values, so that one test can't influence the
 * next. The full reset drops skeleton data, resets the engine and then assigns the app's statics
 * one by one; the test fixture runs it both before and after each test. A new mutable static in
 * these classes needs a line here too, or its value carries over.
 */
#include "support/AppReset.h"

#include "engine/net/Downloader.h"
#include "promotion/FeedbackSystem.h"
#include "promotion/ZolebAds.h"
#include "shell/ServerSettings.h"
#include "support/EngineReset.h"
#include "toolkit/CustomVar.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAudio.h"
#include "toolkit/ZolebRes.h"
#include "toolkit/ZolebUserData.h"

namespace testutil {

// Unloads the skeleton data itself, so it also works when called without resetApp; there the
// second unload follows the engine reset.
void resetAppStatics() {
    ZolebRes::unloadAllSkeletonData();
    ZolebRes::mode = 1;
    ZolebRes::USING_DOUBLE_RESOURCES = false;
    ZolebRes::respath.clear();
    ZolebRes::unzTotal = 0;
    ZolebRes::unzProcessed = 0;
    ZolebRes::unzDone = false;
    ZolebAudio::_effectVol = 1.0f;
    ZolebAudio::_musicVol = 1.0f;
    ZolebAudio::_MusicID = -1;
    ZolebAudio::_EffectsID.clear();
    ZolebAudio::_autoLanguage = true;
    ZolebAudio::_arrMelody.clear();
    ZolebAudio::_idxArrMelody = 0;
    GlobalVar::winSize = {0, 0};
    GlobalVar::relativeSize = {0, 0};
    GlobalVar::language = GlobalVar::INDONESIAN;
    GlobalVar::resultsGame = 0;
    GlobalVar::resultsScore = 0;
    GlobalVar::resultsStar = 0;
    CustomVar::GAME_ID = 0;
    CustomVar::S_VOICE = -1;
    ZolebUserData::_raw.clear();
    ZolebAds::_AdServiceID = 3;
    ZolebAds::_allowBanner = true;
    ZolebAds::_isFirstAd = true;
    ZolebAds::_crossInterstitialCounter = 0;
    FeedbackSystem::INFO_SHOWED = false;
    FeedbackSystem::orientation = 0;
    FeedbackSystem::_feedbackShown = false;
    FeedbackSystem::_btnCloseCallback = nullptr;
    FeedbackSystem::_closeFeedbackCallback = nullptr;
    FeedbackSystem::_downloader.reset();
    server::setContentHost("");
    server::setNativeAdHost("");
    server::setIpLookupHost("");
    server::setAppsHost("");
    server::setStoreHost("");
    server::setWebDomain("");
}

void resetApp() {
    // Skeleton data holds textures: let it go before the engine empties its caches.
    ZolebRes::unloadAllSkeletonData();
    resetEngine();
    resetAppStatics();
}

void AppTest::SetUp() { resetApp(); }

void AppTest::TearDown() { resetApp(); }

}  // namespace testutil
