/*
 * Forwards ad requests to the host's wrapper classes, chosen by _AdServiceID. Banner calls go
 * through callBanner, which drops them for an unknown id, while the interstitial and video calls
 * switch on the id themselves. _allowBanner keeps the app's last wish, so that the listener can
 * hide a banner that finishes loading after hideBanner. The state is plain statics without locks,
 * so requests and notifications have to run on the same thread.
 */
#include "promotion/ZolebAds.h"

#include <string>

#include "shell/HostCall.h"

namespace {

// Built during static initialisation, whose order across source files C++ leaves open, so no
// static initialiser elsewhere may call into this class. bannerClass hands out pointers to these
// strings, which stay valid for the run.
const std::string kAdMobBanner = host::libraryClass("AdMobBannerWrapper");
const std::string kVmaxBanner = host::libraryClass("VmaxBannerWrapperNoAPI");
const std::string kKidozBanner = host::libraryClass("KidozBannerWrapper");
const std::string kAdMobInterstitial = host::libraryClass("AdMobInterstitialAdsWrapper");
const std::string kVmaxInterstitial = host::libraryClass("VmaxInterstitialWrapper");
const std::string kKidozInterstitial = host::libraryClass("KidozInterstitialAdsWrapper");
const std::string kTriggeredAds = host::libraryClass("AdMobTriggeredAdsWrapper");
const std::string kInterstitialVideo = host::libraryClass("VmaxInterstitialVideoWrapper");
const std::string kChartboost = host::libraryClass("ChartboostWrapper");

// The banner class of the service in force; null for an unknown service.
const std::string* bannerClass() {
    switch (ZolebAds::_AdServiceID) {
        case 0:
        case 3: return &kAdMobBanner;
        case 1: return &kVmaxBanner;
        case 2: return &kKidozBanner;
        default: return nullptr;
    }
}

void callBanner(const char* method) {
    if (const std::string* cls = bannerClass()) host::call(*cls, method);
}

}  // namespace

int32_t ZolebAds::_AdServiceID = 3;
bool ZolebAds::_allowBanner = true;
bool ZolebAds::_isFirstAd = true;
int32_t ZolebAds::_crossInterstitialCounter = 0;

void ZolebAds::hideBanner() {
    // Set before the host is called, so a load notification that arrives later finds the wish
    // already recorded and hides the banner again.
    _allowBanner = false;
    callBanner("hideBanner");
}

void ZolebAds::showBanner() {
    // Hiding first makes the host show the banner afresh. hideBanner also clears _allowBanner, so
    // the flag must be set after this call; the other way round, the next load notification would
    // hide the banner.
    hideBanner();
    _allowBanner = true;
    callBanner("showBanner");
}

bool ZolebAds::isInterstitialReady() {
    switch (_AdServiceID) {
        case 0: return host::call<bool>(kAdMobInterstitial, "isInterstitialReady");
        case 1: return host::call<bool>(kVmaxInterstitial, "isInterstitialReady");
        case 2: return host::call<bool>(kKidozInterstitial, "isInterstitialReady");
        case 3:
            // Kidoz is asked only when AdMob is not ready, the same order of preference as in
            // showInterstitial.
            return host::call<bool>(kAdMobInterstitial, "isInterstitialReady") ||
                   host::call<bool>(kKidozInterstitial, "isInterstitialReady");
        default: return false;
    }
}

void ZolebAds::showInterstitial(bool flag) {
    // The first request is used up here whatever the service and without asking the host; requests
    // that come through showInterstitialVideo count too.
    if (_isFirstAd) {
        _isFirstAd = false;
        return;
    }
    switch (_AdServiceID) {
        case 0: host::call(kAdMobInterstitial, "showInterstitialAds", flag); break;
        // The Vmax method has another name and takes no flag, so the flag has no effect for
        // service 1.
        case 1: host::call(kVmaxInterstitial, "showInterstitial"); break;
        case 2: host::call(kKidozInterstitial, "showInterstitialAds", flag); break;
        case 3:
            // Kidoz is used without asking whether it is ready.
            if (host::call<bool>(kAdMobInterstitial, "isInterstitialReady"))
                host::call(kAdMobInterstitial, "showInterstitialAds", flag);
            else
                host::call(kKidozInterstitial, "showInterstitialAds", flag);
            break;
        default: break;
    }
}

void ZolebAds::setBannerToTop() { callBanner("changeBannerToTop"); }
void ZolebAds::setBannerToBottom() { callBanner("changeBannerToBottom"); }

void ZolebAds::setBannerBackdropVisible(bool visible) {
    // Service 1 and unknown ids fall through both tests, so the request is dropped without a host
    // call.
    if (_AdServiceID == 0 || _AdServiceID == 3)
        host::call(kAdMobBanner, "setBackdropVisibility", visible);
    else if (_AdServiceID == 2)
        host::call(kKidozBanner, "setBackdropVisibility", visible);
}

bool ZolebAds::isBannerReady() {
    if (_AdServiceID == 3) return host::call<bool>(kAdMobBanner, "isBannerReady");
    if (_AdServiceID == 2) return host::call<bool>(kKidozBanner, "isBannerReady");
    return false;
}

bool ZolebAds::isTriggeredAdsReady() { return host::call<bool>(kTriggeredAds, "isTriggeredAdsReady"); }
void ZolebAds::showTriggeredAds() { host::call(kTriggeredAds, "showTriggeredAds"); }

bool ZolebAds::isInterstitialVideoAvailable() {
    // Only service 1 has a video wrapper of its own. For 0, 2 and 3 an ordinary interstitial
    // stands in, so its readiness is the answer.
    switch (_AdServiceID) {
        case 1: return host::call<bool>(kInterstitialVideo, "isInterstitialVideoAvailable");
        case 0:
        case 2:
        case 3: return isInterstitialReady();
        default: return false;
    }
}

void ZolebAds::showInterstitialVideo() {
    if (!isInterstitialVideoAvailable()) showInterstitial(true);
    switch (_AdServiceID) {
        case 1: host::call(kInterstitialVideo, "showInterstitialVideo"); break;
        case 0:
        case 2:
        case 3: showInterstitial(true); break;
        default: break;
    }
}

void ZolebAds::showCrossInterstitial() {
    // Every second call shows an ad: the first finds the counter at 0 and shows nothing, the
    // second finds 1 and shows, the third finds 2 and does not. Neither _AdServiceID nor
    // _isFirstAd plays a part.
    if (_crossInterstitialCounter > 0 && _crossInterstitialCounter % 2 == 1) host::call(kChartboost, "showCrossInterstitial");
    ++_crossInterstitialCounter;
}

void ZolebAdsListener::onInterstitialShown() {}
void ZolebAdsListener::onInterstitialDismissed() {}

void ZolebAdsListener::onBannerLoaded() {
    // A banner requested earlier can finish loading after the app has hidden it. Repeating
    // hideBanner is harmless to the state, since the flag is already false.
    if (!ZolebAds::_allowBanner) ZolebAds::hideBanner();
}

void ZolebAdsListener::onBannerFailedToLoad() {
    if (!ZolebAds::_allowBanner) ZolebAds::hideBanner();
}
