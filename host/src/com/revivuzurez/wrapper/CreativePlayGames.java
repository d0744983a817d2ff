package com.revivuzurez.wrapper;

import asmaulhusna.host.Host;

/** Play games services. Every method answers through the host behaviour chosen at start. */
public final class CreativePlayGames {
    private static final String CLASS_PATH = "com/revivuzurez/wrapper/CreativePlayGames";

    private CreativePlayGames() {}

    public static boolean getSignedInGPGS() {
        return Host.callBool(CLASS_PATH, "getSignedInGPGS", "()Z");
    }

    public static void getLeaderboardGPGS() {
        Host.callVoid(CLASS_PATH, "getLeaderboardGPGS", "()V");
    }

    public static void submitScoreGPGS(int a0, String a1) {
        Host.callVoid(CLASS_PATH, "submitScoreGPGS", "(ILjava/lang/String;)V", a0, a1);
    }

    public static String getPlayerNameGPGS() {
        return Host.callString(CLASS_PATH, "getPlayerNameGPGS", "()Ljava/lang/String;");
    }

    public static boolean isScoreLoaded(String a0) {
        return Host.callBool(CLASS_PATH, "isScoreLoaded", "(Ljava/lang/String;)Z", a0);
    }

    public static int getScore(String a0) {
        return Host.callInt(CLASS_PATH, "getScore", "(Ljava/lang/String;)I", a0);
    }
}
