package com.revivuzurez.library;

import asmaulhusna.host.Host;

/** Banner ads. Every method answers through the host behaviour chosen at start. */
public final class KidozBannerWrapper {
    private static final String CLASS_PATH = "com/revivuzurez/library/KidozBannerWrapper";

    private KidozBannerWrapper() {}

    public static void showBanner() {
        Host.callVoid(CLASS_PATH, "showBanner", "()V");
    }

    public static void hideBanner() {
        Host.callVoid(CLASS_PATH, "hideBanner", "()V");
    }

    public static void changeBannerToTop() {
        Host.callVoid(CLASS_PATH, "changeBannerToTop", "()V");
    }

    public static void changeBannerToBottom() {
        Host.callVoid(CLASS_PATH, "changeBannerToBottom", "()V");
    }

    public static void setBackdropVisibility(boolean a0) {
        Host.callVoid(CLASS_PATH, "setBackdropVisibility", "(Z)V", a0);
    }

    public static boolean isBannerReady() {
        return Host.callBool(CLASS_PATH, "isBannerReady", "()Z");
    }

    // Implemented by the native library (bound by exported name once it is loaded).
    public static native void onBannerLoaded();
    public static native void onBannerNotLoaded();
}
