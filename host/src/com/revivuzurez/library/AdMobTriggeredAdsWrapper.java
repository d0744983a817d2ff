package com.revivuzurez.library;

import asmaulhusna.host.Host;

/** Triggered ads. Every method answers through the host behaviour chosen at start. */
public final class AdMobTriggeredAdsWrapper {
    private static final String CLASS_PATH = "com/revivuzurez/library/AdMobTriggeredAdsWrapper";

    private AdMobTriggeredAdsWrapper() {}

    public static boolean isTriggeredAdsReady() {
        return Host.callBool(CLASS_PATH, "isTriggeredAdsReady", "()Z");
    }

    public static void showTriggeredAds() {
        Host.callVoid(CLASS_PATH, "showTriggeredAds", "()V");
    }
}
