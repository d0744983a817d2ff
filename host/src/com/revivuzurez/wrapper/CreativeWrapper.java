package com.revivuzurez.wrapper;

import asmaulhusna.host.Host;

/** The app's main wrapper: device facts, network, sharing, notifications. Every method answers through the host behaviour chosen at start. */
public final class CreativeWrapper {
    private static final String CLASS_PATH = "com/revivuzurez/wrapper/CreativeWrapper";

    private CreativeWrapper() {}

    public static boolean hasInternetAccess() {
        return Host.callBool(CLASS_PATH, "hasInternetAccess", "()Z");
    }

    public static String getUUID() {
        return Host.callString(CLASS_PATH, "getUUID", "()Ljava/lang/String;");
    }

    public static String getCountry() {
        return Host.callString(CLASS_PATH, "getCountry", "()Ljava/lang/String;");
    }

    public static void showToast(String a0, int a1) {
        Host.callVoid(CLASS_PATH, "showToast", "(Ljava/lang/String;I)V", a0, a1);
    }

    public static void showMore() {
        Host.callVoid(CLASS_PATH, "showMore", "()V");
    }

    public static void showRate() {
        Host.callVoid(CLASS_PATH, "showRate", "()V");
    }

    public static void showMail() {
        Host.callVoid(CLASS_PATH, "showMail", "()V");
    }

    public static boolean isAppInstalled(String a0) {
        return Host.callBool(CLASS_PATH, "isAppInstalled", "(Ljava/lang/String;)Z", a0);
    }

    public static void openOtherApp(String a0) {
        Host.callVoid(CLASS_PATH, "openOtherApp", "(Ljava/lang/String;)V", a0);
    }

    public static String getStringFromURL(String a0) {
        return Host.callString(CLASS_PATH, "getStringFromURL", "(Ljava/lang/String;)Ljava/lang/String;", a0);
    }

    public static String getPackageName() {
        return Host.callString(CLASS_PATH, "getPackageName", "()Ljava/lang/String;");
    }

    public static void showLoadingDialog(String a0, String a1) {
        Host.callVoid(CLASS_PATH, "showLoadingDialog", "(Ljava/lang/String;Ljava/lang/String;)V", a0, a1);
    }

    public static void hideLoadingDialog() {
        Host.callVoid(CLASS_PATH, "hideLoadingDialog", "()V");
    }

    public static boolean isTablet() {
        return Host.callBool(CLASS_PATH, "isTablet", "()Z");
    }

    public static int getVersionSDK() {
        return Host.callInt(CLASS_PATH, "getVersionSDK", "()I");
    }

    public static float getAvailableMemory() {
        return Host.callFloat(CLASS_PATH, "getAvailableMemory", "()F");
    }

    public static int getDeviceCapabilityCode() {
        return Host.callInt(CLASS_PATH, "getDeviceCapabilityCode", "()I");
    }

    public static void showDialogUpdate(boolean a0) {
        Host.callVoid(CLASS_PATH, "showDialogUpdate", "(Z)V", a0);
    }

    public static void copyFileToSD(String a0, String a1) {
        Host.callVoid(CLASS_PATH, "copyFileToSD", "(Ljava/lang/String;Ljava/lang/String;)V", a0, a1);
    }

    public static void exit() {
        Host.callVoid(CLASS_PATH, "exit", "()V");
    }

    public static void shareImage(String a0) {
        Host.callVoid(CLASS_PATH, "shareImage", "(Ljava/lang/String;)V", a0);
    }

    public static void shareText(String a0) {
        Host.callVoid(CLASS_PATH, "shareText", "(Ljava/lang/String;)V", a0);
    }

    public static void addNotificationExtra(String a0, String a1) {
        Host.callVoid(CLASS_PATH, "addNotificationExtra", "(Ljava/lang/String;Ljava/lang/String;)V", a0, a1);
    }

    public static int createNotification(String a0, String a1) {
        return Host.callInt(CLASS_PATH, "createNotification", "(Ljava/lang/String;Ljava/lang/String;)I", a0, a1);
    }

    public static void updateNotification(int a0, String a1, String a2) {
        Host.callVoid(CLASS_PATH, "updateNotification", "(ILjava/lang/String;Ljava/lang/String;)V", a0, a1, a2);
    }

    public static void clearNotification(int a0) {
        Host.callVoid(CLASS_PATH, "clearNotification", "(I)V", a0);
    }

    public static void clearAllNotification() {
        Host.callVoid(CLASS_PATH, "clearAllNotification", "()V");
    }

    public static void scheduleNotification(String a0, String a1, int a2) {
        Host.callVoid(CLASS_PATH, "scheduleNotification", "(Ljava/lang/String;Ljava/lang/String;I)V", a0, a1, a2);
    }

    public static void cancelScheduledNotification() {
        Host.callVoid(CLASS_PATH, "cancelScheduledNotification", "()V");
    }

    public static String getAppDirectory() {
        return Host.callString(CLASS_PATH, "getAppDirectory", "()Ljava/lang/String;");
    }

    public static boolean isEqualLanguageCode(String a0) {
        return Host.callBool(CLASS_PATH, "isEqualLanguageCode", "(Ljava/lang/String;)Z", a0);
    }

    public static float getSoundDuration(String a0) {
        return Host.callFloat(CLASS_PATH, "getSoundDuration", "(Ljava/lang/String;)F", a0);
    }

    // Implemented by the native library (bound by exported name once it is loaded).
    public static native void onAppPaused();
    public static native void onAppResumed();
    public static native void onCopyFileToSDSuccess(String path);
}
