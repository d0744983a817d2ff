package com.revivuzurez.library;

import asmaulhusna.host.Host;

/** Facebook login. Every method answers through the host behaviour chosen at start. */
public final class FacebookWrapper {
    private static final String CLASS_PATH = "com/revivuzurez/library/FacebookWrapper";

    private FacebookWrapper() {}

    public static void login() {
        Host.callVoid(CLASS_PATH, "login", "()V");
    }
}
