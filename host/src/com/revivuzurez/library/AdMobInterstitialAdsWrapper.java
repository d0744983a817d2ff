package com.revivuzurez.library;

import asmaulhusna.host.Host;

/** Interstitial ads. Every method answers through the host behaviour chosen at start. */
public final class AdMobInterstitialAdsWrapper {
    private static final String CLASS_PATH = "com/revivuzurez/library/AdMobInterstitialAdsWrapper";

    private AdMobInterstitialAdsWrapper() {}

    public static boolean isInterstitialReady() {
        return Host.callBool(CLASS_PATH, "isInterstitialReady", "()Z");
    }

    public static void showInterstitialAds(boolean a0) {
        Host.callVoid(CLASS_PATH, "showInterstitialAds", "(Z)V", a0);
    }

    // Implemented by the native library (bound by exported name once it is loaded).
    public static native void onInterstitialShown();
    public static native void onInterstitialDismissed();
}
