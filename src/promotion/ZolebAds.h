#pragma once
// The app's only road to the host's banner and interstitial ads: picks the host wrapper classes by the
// ad service id and calls their static methods. Loading, caching and display are the host's.
// Main thread only; the host's ad notifications are handed to the main thread first.

#include <cstdint>

class ZolebAds {
public:
    ZolebAds() = delete;

    // Selects the host wrapper classes: 0 AdMob, 1 Vmax, 2 Kidoz, 3 AdMob banners with AdMob or else
    // Kidoz interstitials. No operation changes it.
    static int32_t _AdServiceID;
    // The app wants a banner on screen; steers the re-hiding of banners the host loads meanwhile.
    static bool _allowBanner;
    // No interstitial has been requested in this run yet: the first request shows nothing.
    static bool _isFirstAd;
    static int32_t _crossInterstitialCounter;

    static void hideBanner();
    static void showBanner();
    static bool isInterstitialReady();
    static void showInterstitial(bool flag);

    static void setBannerToTop();
    static void setBannerToBottom();
    static void setBannerBackdropVisible(bool visible);
    static bool isBannerReady();
    static bool isTriggeredAdsReady();
    static void showTriggeredAds();
    static bool isInterstitialVideoAvailable();
    static void showInterstitialVideo();
    static void showCrossInterstitial();
};

// Receives the host's ad notifications (through the exported natives, on the main thread).
class ZolebAdsListener {
public:
    ZolebAdsListener() = delete;
    static void onInterstitialShown();
    static void onInterstitialDismissed();
    static void onBannerLoaded();
    static void onBannerFailedToLoad();
};
