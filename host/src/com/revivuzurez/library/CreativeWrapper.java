package com.revivuzurez.library;

import asmaulhusna.host.Host;

/** The library package's wrapper of the same simple name: sharing only. Every method answers through the host behaviour chosen at start. */
public final class CreativeWrapper {
    private static final String CLASS_PATH = "com/revivuzurez/library/CreativeWrapper";

    private CreativeWrapper() {}

    public static void shareText(String a0) {
        Host.callVoid(CLASS_PATH, "shareText", "(Ljava/lang/String;)V", a0);
    }
}
