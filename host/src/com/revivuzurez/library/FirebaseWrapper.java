package com.revivuzurez.library;

import asmaulhusna.host.Host;

/** Analytics: parameters pushed since the last event go with the next event. Every method answers through the host behaviour chosen at start. */
public final class FirebaseWrapper {
    private static final String CLASS_PATH = "com/revivuzurez/library/FirebaseWrapper";

    private FirebaseWrapper() {}

    public static void addParameter(String a0, String a1) {
        Host.callVoid(CLASS_PATH, "addParameter", "(Ljava/lang/String;Ljava/lang/String;)V", a0, a1);
    }

    public static void addParameter(String a0, int a1) {
        Host.callVoid(CLASS_PATH, "addParameter", "(Ljava/lang/String;I)V", a0, a1);
    }

    public static void logEvent(String a0) {
        Host.callVoid(CLASS_PATH, "logEvent", "(Ljava/lang/String;)V", a0);
    }

    public static void logScreen(String a0) {
        Host.callVoid(CLASS_PATH, "logScreen", "(Ljava/lang/String;)V", a0);
    }

    public static void logEvent(String a0, String a1) {
        Host.callVoid(CLASS_PATH, "logEvent", "(Ljava/lang/String;Ljava/lang/String;)V", a0, a1);
    }
}
