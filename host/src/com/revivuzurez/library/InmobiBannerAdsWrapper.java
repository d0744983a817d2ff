package com.revivuzurez.library;

import asmaulhusna.host.Host;

/** Banner ads: notifications only. Every method answers through the host behaviour chosen at start. */
public final class InmobiBannerAdsWrapper {
    private static final String CLASS_PATH = "com/revivuzurez/library/InmobiBannerAdsWrapper";

    private InmobiBannerAdsWrapper() {}

    // Implemented by the native library (bound by exported name once it is loaded).
    public static native void onBannerLoaded();
    public static native void onBannerNotLoaded();
}
