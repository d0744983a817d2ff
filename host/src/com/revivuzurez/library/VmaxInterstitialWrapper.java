package com.revivuzurez.library;

import asmaulhusna.host.Host;

/** Interstitial ads. Every method answers through the host behaviour chosen at start. */
public final class VmaxInterstitialWrapper {
    private static final String CLASS_PATH = "com/revivuzurez/library/VmaxInterstitialWrapper";

    private VmaxInterstitialWrapper() {}

    public static boolean isInterstitialReady() {
        return Host.callBool(CLASS_PATH, "isInterstitialReady", "()Z");
    }

    public static void showInterstitial() {
        Host.callVoid(CLASS_PATH, "showInterstitial", "()V");
    }

    public static void showInterstitialMust() {
        Host.callVoid(CLASS_PATH, "showInterstitialMust", "()V");
    }

    // Implemented by the native library (bound by exported name once it is loaded).
    public static native void onInterstitialShown();
    public static native void onInterstitialDismissed();
}
