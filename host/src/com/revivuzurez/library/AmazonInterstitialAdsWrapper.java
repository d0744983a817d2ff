package com.revivuzurez.library;

import asmaulhusna.host.Host;

/** Interstitial ads: notifications only. Every method answers through the host behaviour chosen at start. */
public final class AmazonInterstitialAdsWrapper {
    private static final String CLASS_PATH = "com/revivuzurez/library/AmazonInterstitialAdsWrapper";

    private AmazonInterstitialAdsWrapper() {}

    // Implemented by the native library (bound by exported name once it is loaded).
    public static native void onAmazonInterstitialShown();
    public static native void onAmazonInterstitialDismissed();
}
