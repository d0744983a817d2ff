package com.revivuzurez.library;

import asmaulhusna.host.Host;

/** Cross-promotion interstitials. Every method answers through the host behaviour chosen at start. */
public final class ChartboostWrapper {
    private static final String CLASS_PATH = "com/revivuzurez/library/ChartboostWrapper";

    private ChartboostWrapper() {}

    public static void showCrossInterstitial() {
        Host.callVoid(CLASS_PATH, "showCrossInterstitial", "()V");
    }

    public static void showInterstitialID() {
        Host.callVoid(CLASS_PATH, "showInterstitialID", "()V");
    }

    public static void showInterstitialEN() {
        Host.callVoid(CLASS_PATH, "showInterstitialEN", "()V");
    }

    // Implemented by the native library (bound by exported name once it is loaded).
    public static native void onInterstitialShown();
    public static native void onInterstitialDismissed();
}
