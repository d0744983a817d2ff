package com.pradolix.stavumor;

import asmaulhusna.host.Host;

/** Host activity of another package: sharing. Every method answers through the host behaviour chosen at start. */
public final class AppActivity {
    private static final String CLASS_PATH = "com/pradolix/stavumor/AppActivity";

    private AppActivity() {}

    public static void share() {
        Host.callVoid(CLASS_PATH, "share", "()V");
    }
}
