// The natives the host's ad wrappers call, on a thread of the host's choosing. Each hands its work to
// the main thread, where the ad facade's state lives.
#include "engine/director/Director.h"
#include "jni/Jni.h"
#include "promotion/ZolebAds.h"

namespace {
// The handler is a plain function pointer without arguments, so nothing of the native call travels
// to the other thread. That matters for JNIEnv, which JNI allows only on the thread it belongs to.
void onMainThread(void (*handler)()) { engine::Director::instance().postToMainThread(handler); }
}  // namespace

// JNI finds a native by its symbol, so wrapper and method must match the host's class and method
// names exactly, and extern "C" keeps C++ from mangling the result. KidozBannerWrapper with
// onBannerNotLoaded yields a symbol ending in _KidozBannerWrapper_onBannerNotLoaded.
#define AD_NATIVE(wrapper, method, handler)                                                         \
    extern "C" JNIEXPORT void JNICALL Java_com_revivuzurez_library_##wrapper##_##method(JNIEnv*, jclass) { \
        onMainThread(&ZolebAdsListener::handler);                                                   \
    }

// Several host events share one listener handler, which does not learn which wrapper called. After
// a banner event the listener therefore acts on the service in _AdServiceID, not on the sender.
// Each entry expands to a whole function definition, so it takes no semicolon.
AD_NATIVE(AmazonInterstitialAdsWrapper, onAmazonInterstitialShown, onInterstitialShown)
AD_NATIVE(AdMobInterstitialAdsWrapper, onInterstitialShown, onInterstitialShown)
AD_NATIVE(VmaxInterstitialWrapper, onInterstitialShown, onInterstitialShown)
AD_NATIVE(ChartboostWrapper, onInterstitialShown, onInterstitialShown)
AD_NATIVE(InmobiInterstitialAdsWrapper, onInterstitialShown, onInterstitialShown)
AD_NATIVE(KidozInterstitialAdsWrapper, onInterstitialShown, onInterstitialShown)
AD_NATIVE(AmazonInterstitialAdsWrapper, onAmazonInterstitialDismissed, onInterstitialDismissed)
AD_NATIVE(AdMobInterstitialAdsWrapper, onInterstitialDismissed, onInterstitialDismissed)
AD_NATIVE(VmaxInterstitialWrapper, onInterstitialDismissed, onInterstitialDismissed)
AD_NATIVE(ChartboostWrapper, onInterstitialDismissed, onInterstitialDismissed)
AD_NATIVE(InmobiInterstitialAdsWrapper, onInterstitialDismissed, onInterstitialDismissed)
AD_NATIVE(KidozInterstitialAdsWrapper, onInterstitialDismissed, onInterstitialDismissed)
AD_NATIVE(AdMobBannerWrapper, onBannerLoaded, onBannerLoaded)
AD_NATIVE(InmobiBannerAdsWrapper, onBannerLoaded, onBannerLoaded)
AD_NATIVE(KidozBannerWrapper, onBannerLoaded, onBannerLoaded)
AD_NATIVE(AdMobBannerWrapper, onBannerNotLoaded, onBannerFailedToLoad)
AD_NATIVE(InmobiBannerAdsWrapper, onBannerNotLoaded, onBannerFailedToLoad)
AD_NATIVE(KidozBannerWrapper, onBannerNotLoaded, onBannerFailedToLoad)
