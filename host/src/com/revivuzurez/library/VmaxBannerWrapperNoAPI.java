package com.revivuzurez.library;

import asmaulhusna.host.Host;

/** Banner ads. Every method answers through the host behaviour chosen at start. */
public final class VmaxBannerWrapperNoAPI {
    private static final String CLASS_PATH = "com/revivuzurez/library/VmaxBannerWrapperNoAPI";

    private VmaxBannerWrapperNoAPI() {}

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
}
