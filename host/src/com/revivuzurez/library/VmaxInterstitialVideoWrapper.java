package com.revivuzurez.library;

import asmaulhusna.host.Host;

/** Interstitial videos. Every method answers through the host behaviour chosen at start. */
public final class VmaxInterstitialVideoWrapper {
    private static final String CLASS_PATH = "com/revivuzurez/library/VmaxInterstitialVideoWrapper";

    private VmaxInterstitialVideoWrapper() {}

    public static void showInterstitialVideo() {
        Host.callVoid(CLASS_PATH, "showInterstitialVideo", "()V");
    }

    public static boolean isInterstitialVideoAvailable() {
        return Host.callBool(CLASS_PATH, "isInterstitialVideoAvailable", "()Z");
    }
}
