package com.revivuzurez.qirvanesto;

import asmaulhusna.host.Host;

/** Host activity of another package: notifications. Every method answers through the host behaviour chosen at start. */
public final class AppActivity {
    private static final String CLASS_PATH = "com/revivuzurez/qirvanesto/AppActivity";

    private AppActivity() {}

    public static void clearAllNotification() {
        Host.callVoid(CLASS_PATH, "clearAllNotification", "()V");
    }

    public static void updateNotification(int a0, String a1, String a2) {
        Host.callVoid(CLASS_PATH, "updateNotification", "(ILjava/lang/String;Ljava/lang/String;)V", a0, a1, a2);
    }
}
