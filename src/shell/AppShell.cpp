/*
 * Brings the app from an engine with no view to its first scene, then stops and restarts frames
 * and sound as the app leaves and returns. Start-up runs in dependent steps: the view comes first,
 * then the design resolution, then the metrics measured from it, and the splash scene last, when
 * the services and globals are ready.
 */
#include "shell/AppShell.h"

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "promotion/FeedbackSystem.h"
#include "promotion/NativeAds.h"
#include "promotion/ZolebCrossAds.h"
#include "screens/SceneSplash.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAudio.h"
#include "toolkit/ZolebUserData.h"

namespace {

// The design frame and the centred play area inside it, design units.
const engine::Size designSize(1366.0f, 768.0f);
const engine::Size layoutSize(1024.0f, 768.0f);

constexpr const char* kViewTitle = "YomkapAsmaulHusna";
constexpr float kFrameInterval = 1.0f / 60.0f;

// The native-ad spot of this app and its offline house ad.
constexpr const char* kAdspotID = "Uv9pRn2eKsW";
constexpr const char* kOfflineTitle = "Yomkap Wudhu";
constexpr const char* kOfflineText = "Bersama Yomkap Belajar Wudhu";
constexpr const char* kOfflinePackage = "dod.izivavoduda.rerovevorar";
constexpr const char* kOfflineIcon = "native_data/icon.png";

}  // namespace

AppShell::AppShell() = default;
AppShell::~AppShell() = default;

void AppShell::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    engine::GLView::setGLContextAttrs(attrs);
}

bool AppShell::applicationDidFinishLaunching() {
    auto& director = engine::Director::instance();
    // A view that already exists is kept; only a missing one is created.
    if (director.getOpenGLView() == nullptr) director.setOpenGLView(engine::GLView::create(kViewTitle));
    engine::GLView* view = director.getOpenGLView();
    director.setDisplayStats(false);
    setAnimationInterval(kFrameInterval);

    // The height stays 768 units and the width follows the screen: 4:3 gives 1024, while 2:1 gives
    // 1536, which exceeds 1366 and so switches to ShowAll.
    view->setDesignResolutionSize(designSize.width, designSize.height, engine::ResolutionPolicy::FixedHeight);
    // Wider than the design frame: show the whole frame with bars rather than stretch the play area.
    if (director.getWinSize().width > designSize.width)
        view->setDesignResolutionSize(designSize.width, designSize.height, engine::ResolutionPolicy::ShowAll);

    ZolebCrossAds::initWithPackageName(GlobalVar::jniGetPackageName());
    ZolebUserData::init();
    FeedbackSystem::init();

    // Read only after the policy is final, since the second call above can change the size.
    const engine::Size window = director.getWinSize();
    GlobalVar::winSize = window;
    // The margin on each side of the centred play area: a window of 1366 by 768 gives 171 across
    // and 0 up, and one of 1024 by 768 gives 0 for both.
    GlobalVar::relativeSize = engine::Size((window.width - layoutSize.width) * 0.5f,
                                           (window.height - layoutSize.height) * 0.5f);
    GlobalVar::getLanguage();

    NativeAds::initWithAdspotID(kAdspotID);
    NativeAds::setOfflineData(kOfflineTitle, kOfflineText, kOfflinePackage, kOfflineIcon);

    // Comes last because scenes and dialogs use the metrics set above; a scene built earlier would
    // lay itself out with unset sizes.
    director.runWithScene(SceneSplash::scene());
    return true;
}

void AppShell::applicationDidEnterBackground() {
    engine::Director::instance().stopAnimation();
    if (ZolebAudio::isMusicEnabled()) ZolebAudio::pauseBackgroundMusic();
    if (ZolebAudio::isEffectEnabled()) ZolebAudio::pauseAllEffects();
}

void AppShell::applicationWillEnterForeground() {
    engine::Director::instance().startAnimation();
    // Tests the same switches as the pause, so sound that is switched off is not resumed.
    if (ZolebAudio::isMusicEnabled()) ZolebAudio::resumeBackgroundMusic();
    if (ZolebAudio::isEffectEnabled()) ZolebAudio::resumeAllEffects();
}
