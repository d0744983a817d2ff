/*
 * Pairs real calls of the bridge with what should arrive on the host side, so that one loop over
 * the rows can cover the whole bridge. Each row carries a deferred call whose result is turned
 * into text, which lets functions of different return types share one row type. The row's result
 * kind then selects the texts to compare with: the scripted answer when the host has the method,
 * or the neutral value when it does not. Building the table calls nothing; the bridge is reached
 * only when a row's call is run, so any host answer has to be scripted before that.
 */
#pragma once
// The 55 bridge functions as the host sees them: for each, how to call it with sample arguments, the
// class, method and signature it must reach, the arguments the host must receive, and for functions
// with a result the answer to script and the result expected back (as text).

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "shell/Bridge.h"

namespace bridgetest {

enum class Kind { None, Bool, Int, Float, Text };

// Rows are filled by position, so the order of these fields is fixed by the table below. Function
// and method are kept apart because the names can differ: displayToast, for example, reaches
// showToast. The class path is a std::string since some paths are joined from two parts, while the
// plain pointers refer to string literals, which live as long as the program.
struct BridgeRow {
    const char* function;
    std::string classPath;
    const char* method;
    const char* signature;
    Kind result;
    // Every argument is text, whatever its Java type: the number 3 is "3" and a true boolean is
    // "true".
    std::vector<std::string> args;  // as the recording host writes them
    std::function<std::string()> call;  // the result as text ("" for none)
};

// The overloads are picked by the bridge function's declared return type, so a bool gives "true"
// while an int of 1 would give "1". A function returning const char* would land here too, because
// the language prefers the built-in conversion to bool over building a std::string.
inline std::string text(bool v) { return v ? "true" : "false"; }
inline std::string text(int v) { return std::to_string(v); }
// A stream drops trailing zeros, so 1.5 becomes "1.5" and 0 becomes "0", matching the texts below.
// std::to_string would give "1.500000".
inline std::string text(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
// Passes text through unchanged, so that BRIDGE_VALUE works for string results as well.
inline std::string text(const std::string& v) { return v; }

// The answer scripted for a result kind and the result text it must give back.
inline std::string answerFor(Kind kind) {
    // Each answer differs from the neutral value of the same kind, such as "42" against "0", so a
    // result that really came from the host cannot be mistaken for a fallback. The switch has no
    // default, which lets a compiler warn when a new kind is not handled.
    switch (kind) {
        case Kind::Bool: return "true";
        case Kind::Int: return "42";
        case Kind::Float: return "1.5";
        // Ä takes two bytes in UTF-8 and the emoji four, and in Java's UTF-16 the emoji is a pair
        // of units. A conversion that handles only ASCII or only single units would change this
        // text.
        case Kind::Text: return "Ä😀 answer";
        case Kind::None: break;
    }
    return "";
}
// What a host without the method gives.
inline std::string neutralFor(Kind kind) {
    // Text and None share the empty result, so for these two the returned text alone does not tell
    // a missing method from a call without a result.
    switch (kind) {
        case Kind::Bool: return "false";
        case Kind::Int: return "0";
        case Kind::Float: return "0";
        case Kind::Text:
        case Kind::None: break;
    }
    return "";
}

// Both make a lambda without captures, so the sample arguments must be written inside the call.
// Commas between them are fine, as the call's own parentheses keep them in one macro argument. The
// void form returns an empty string to fit the same std::function type. Both macros are undefined
// after the table and do not leak into files that include this header.
#define BRIDGE_VOID(expr) [] { expr; return std::string(); }
#define BRIDGE_VALUE(expr) [] { return text(expr); }

// Builds a new vector on every call, so a caller may change its copy freely. A loop should keep
// the returned vector alive while it uses the rows.
inline std::vector<BridgeRow> bridgeRows() {
    const std::string W = "com/revivuzurez/wrapper/CreativeWrapper";
    const std::string G = "com/revivuzurez/wrapper/CreativePlayGames";
    // Only a package prefix, ending in a slash; the rows append the class name. The other
    // constants are complete class paths.
    const std::string L = "com/revivuzurez/library/";
    // This class and the next are both called AppActivity but lie in different packages, so the
    // two paths are not interchangeable: sharing goes to this one and the notification calls to
    // the other.
    const std::string S = "com/pradolix/stavumor/AppActivity";
    const std::string Q = "com/revivuzurez/qirvanesto/AppActivity";
    using K = Kind;
    // The sample arguments stand twice in a row, once as expected text and once in the call, and
    // have to be changed together. GPGSubmitScore(150, "board_1"), for example, goes with {"150",
    // "board_1"} and the signature (ILjava/lang/String;)V, which takes the int first. Several
    // functions may reach the same host method, as showInterstitial and showCrossPromotion do, so
    // a method name does not identify a row; the function name does.
    return {
        {"isBannerLoaded", W, "hasInternetAccess", "()Z", K::Bool, {}, BRIDGE_VALUE(isBannerLoaded())},
        {"getUUID", W, "getUUID", "()Ljava/lang/String;", K::Text, {}, BRIDGE_VALUE(getUUID())},
        {"getCountry", W, "getCountry", "()Ljava/lang/String;", K::Text, {}, BRIDGE_VALUE(getCountry())},
        {"isInternetAvailable", W, "hasInternetAccess", "()Z", K::Bool, {}, BRIDGE_VALUE(isInternetAvailable())},
        {"displayToast", W, "showToast", "(Ljava/lang/String;I)V", K::None, {"halo", "3"},
         BRIDGE_VOID(displayToast("halo", 3))},
        {"showMore", W, "showMore", "()V", K::None, {}, BRIDGE_VOID(showMore())},
        {"showRate", W, "showRate", "()V", K::None, {}, BRIDGE_VOID(showRate())},
        {"showMail", W, "showMail", "()V", K::None, {}, BRIDGE_VOID(showMail())},
        {"isAppInstalled", W, "isAppInstalled", "(Ljava/lang/String;)Z", K::Bool, {"com.other.app"},
         BRIDGE_VALUE(isAppInstalled("com.other.app"))},
        {"openOtherApps", W, "openOtherApp", "(Ljava/lang/String;)V", K::None, {"com.other.app"},
         BRIDGE_VOID(openOtherApps("com.other.app"))},
        {"getStringFromURL", W, "getStringFromURL", "(Ljava/lang/String;)Ljava/lang/String;", K::Text,
         {"https://127.0.0.1/ad?x=1"}, BRIDGE_VALUE(getStringFromURL("https://127.0.0.1/ad?x=1"))},
        {"getPackageName", W, "getPackageName", "()Ljava/lang/String;", K::Text, {}, BRIDGE_VALUE(getPackageName())},
        {"showLoadingDialog", W, "showLoadingDialog", "(Ljava/lang/String;Ljava/lang/String;)V", K::None,
         {"Tunggu", "Memuat"}, BRIDGE_VOID(showLoadingDialog("Tunggu", "Memuat"))},
        {"hideLoadingDialog", W, "hideLoadingDialog", "()V", K::None, {}, BRIDGE_VOID(hideLoadingDialog())},
        {"isTablet", W, "isTablet", "()Z", K::Bool, {}, BRIDGE_VALUE(isTablet())},
        {"getVersionSDK", W, "getVersionSDK", "()I", K::Int, {}, BRIDGE_VALUE(getVersionSDK())},
        {"getAvailableMemory", W, "getAvailableMemory", "()F", K::Float, {}, BRIDGE_VALUE(getAvailableMemory())},
        {"getDeviceCapabilityCode", W, "getDeviceCapabilityCode", "()I", K::Int, {},
         BRIDGE_VALUE(getDeviceCapabilityCode())},
        {"showDialogUpdate", W, "showDialogUpdate", "(Z)V", K::None, {"true"}, BRIDGE_VOID(showDialogUpdate(true))},
        {"copyScreenshot", W, "copyFileToSD", "(Ljava/lang/String;Ljava/lang/String;)V", K::None,
         {"/data/shots/", "Brenquidaval-202415-345.png"},
         BRIDGE_VOID(copyScreenshot("/data/shots/", "Brenquidaval-202415-345.png"))},
        {"exitApp", W, "exit", "()V", K::None, {}, BRIDGE_VOID(exitApp())},

        {"isGPGSignedIn", G, "getSignedInGPGS", "()Z", K::Bool, {}, BRIDGE_VALUE(isGPGSignedIn())},
        {"GPGOpenLeaderboard", G, "getLeaderboardGPGS", "()V", K::None, {}, BRIDGE_VOID(GPGOpenLeaderboard())},
        {"GPGSubmitScore", G, "submitScoreGPGS", "(ILjava/lang/String;)V", K::None, {"150", "board_1"},
         BRIDGE_VOID(GPGSubmitScore(150, "board_1"))},
        {"GPGGetPlayerName", G, "getPlayerNameGPGS", "()Ljava/lang/String;", K::Text, {},
         BRIDGE_VALUE(GPGGetPlayerName())},
        {"GPGIsScoreLoaded", G, "isScoreLoaded", "(Ljava/lang/String;)Z", K::Bool, {"board_1"},
         BRIDGE_VALUE(GPGIsScoreLoaded("board_1"))},
        {"GPGGetScore", G, "getScore", "(Ljava/lang/String;)I", K::Int, {"board_1"},
         BRIDGE_VALUE(GPGGetScore("board_1"))},

        {"showBanner", L + "VmaxBannerWrapperNoAPI", "showBanner", "()V", K::None, {}, BRIDGE_VOID(showBanner())},
        {"hideBanner", L + "VmaxBannerWrapperNoAPI", "hideBanner", "()V", K::None, {}, BRIDGE_VOID(hideBanner())},
        {"changeBannerToTop", L + "VmaxBannerWrapperNoAPI", "changeBannerToTop", "()V", K::None, {},
         BRIDGE_VOID(changeBannerToTop())},
        {"changeBannerToBottom", L + "VmaxBannerWrapperNoAPI", "changeBannerToBottom", "()V", K::None, {},
         BRIDGE_VOID(changeBannerToBottom())},
        {"showInterstitial", L + "ChartboostWrapper", "showCrossInterstitial", "()V", K::None, {},
         BRIDGE_VOID(showInterstitial())},
        {"showInterstitialID", L + "ChartboostWrapper", "showInterstitialID", "()V", K::None, {},
         BRIDGE_VOID(showInterstitialID())},
        {"showInterstitialEN", L + "ChartboostWrapper", "showInterstitialEN", "()V", K::None, {},
         BRIDGE_VOID(showInterstitialEN())},
        {"showCrossPromotion", L + "ChartboostWrapper", "showCrossInterstitial", "()V", K::None, {},
         BRIDGE_VOID(showCrossPromotion())},
        {"showInterstitialVideo", L + "VmaxInterstitialVideoWrapper", "showInterstitialVideo", "()V", K::None, {},
         BRIDGE_VOID(showInterstitialVideo())},
        {"isInterstitialVideoAvailable", L + "VmaxInterstitialVideoWrapper", "isInterstitialVideoAvailable", "()Z",
         K::Bool, {}, BRIDGE_VALUE(isInterstitialVideoAvailable())},
        {"isRewardVideoAvailable", L + "AdMobRewardedVideoWrapper", "isRewardedVideoLoaded", "()Z", K::Bool, {},
         BRIDGE_VALUE(isRewardVideoAvailable())},
        {"showRewardVideo", L + "AdMobRewardedVideoWrapper", "showRewardedVideo", "()V", K::None, {},
         BRIDGE_VOID(showRewardVideo())},
        {"showCloseAds", L + "VmaxInterstitialWrapper", "showInterstitial", "()V", K::None, {},
         BRIDGE_VOID(showCloseAds())},
        {"showCloseAdsMust", L + "VmaxInterstitialWrapper", "showInterstitialMust", "()V", K::None, {},
         BRIDGE_VOID(showCloseAdsMust())},
        {"isTriggeredAdsReady", L + "AdMobTriggeredAdsWrapper", "isTriggeredAdsReady", "()Z", K::Bool, {},
         BRIDGE_VALUE(isTriggeredAdsReady())},
        {"showTriggeredAds", L + "AdMobTriggeredAdsWrapper", "showTriggeredAds", "()V", K::None, {},
         BRIDGE_VOID(showTriggeredAds())},
        {"showBannerAdmob", L + "AdMobBannerWrapper", "showBanner", "()V", K::None, {},
         BRIDGE_VOID(showBannerAdmob())},
        {"hideBannerAdmob", L + "AdMobBannerWrapper", "hideBanner", "()V", K::None, {},
         BRIDGE_VOID(hideBannerAdmob())},
        {"showInterstitialAdmob", L + "AdMobInterstitialAdsWrapper", "showInterstitialAds", "()V", K::None, {},
         BRIDGE_VOID(showInterstitialAdmob())},
        {"logScreen", L + "FirebaseWrapper", "logScreen", "(Ljava/lang/String;)V", K::None, {"scene_menu"},
         BRIDGE_VOID(logScreen("scene_menu"))},
        {"logEvent", L + "FirebaseWrapper", "logScreen", "(Ljava/lang/String;)V", K::None, {"exit_app"},
         BRIDGE_VOID(logEvent("exit_app"))},
        {"logAction", L + "FirebaseWrapper", "logEvent", "(Ljava/lang/String;Ljava/lang/String;)V", K::None,
         {"review", "dialog_exit"}, BRIDGE_VOID(logAction("review", "dialog_exit"))},
        {"logScreenGA", L + "AnalyticsWrapper", "logScreen", "(Ljava/lang/String;)V", K::None, {"scene_info"},
         BRIDGE_VOID(logScreenGA("scene_info"))},
        {"logEventGA", L + "AnalyticsWrapper", "logEvent", "(Ljava/lang/String;Ljava/lang/String;)V", K::None,
         {"share_app", "dialog_share"}, BRIDGE_VOID(logEventGA("share_app", "dialog_share"))},
        {"loginFB", L + "FacebookWrapper", "login", "()V", K::None, {}, BRIDGE_VOID(loginFB())},

        {"shareFB", S, "share", "()V", K::None, {}, BRIDGE_VOID(shareFB())},
        {"clearAllNotification", Q, "clearAllNotification", "()V", K::None, {}, BRIDGE_VOID(clearAllNotification())},
        {"updateNotification", Q, "updateNotification", "(ILjava/lang/String;Ljava/lang/String;)V", K::None,
         {"7", "Judul", "Isi"}, BRIDGE_VOID(updateNotification(7, "Judul", "Isi"))},
    };
}

#undef BRIDGE_VOID
#undef BRIDGE_VALUE

}  // namespace bridgetest
