package com.revivuzurez.library;

import asmaulhusna.host.Host;

/** Rewarded videos. Every method answers through the host behaviour chosen at start. */
public final class AdMobRewardedVideoWrapper {
    private static final String CLASS_PATH = "com/revivuzurez/library/AdMobRewardedVideoWrapper";

    private AdMobRewardedVideoWrapper() {}

    public static boolean isRewardedVideoLoaded() {
        return Host.callBool(CLASS_PATH, "isRewardedVideoLoaded", "()Z");
    }

    public static void showRewardedVideo() {
        Host.callVoid(CLASS_PATH, "showRewardedVideo", "()V");
    }
}
