package com.revivuzurez.library;

import asmaulhusna.host.Host;

/** Analytics (older service). Every method answers through the host behaviour chosen at start. */
public final class AnalyticsWrapper {
    private static final String CLASS_PATH = "com/revivuzurez/library/AnalyticsWrapper";

    private AnalyticsWrapper() {}

    public static void logScreen(String a0) {
        Host.callVoid(CLASS_PATH, "logScreen", "(Ljava/lang/String;)V", a0);
    }

    public static void logEvent(String a0, String a1) {
        Host.callVoid(CLASS_PATH, "logEvent", "(Ljava/lang/String;Ljava/lang/String;)V", a0, a1);
    }
}
