/*
 * Turns plain C++ functions into calls on host classes, each naming its class and method by string
 * and passing its arguments straight on. The type given to call is the type of the answer; calls
 * without one are made for their effect only. No state or result is kept here, so each query asks
 * the host again. The compiler cannot check the names, so a method renamed on the host side must
 * be renamed in its string too.
 */
#include "shell/Bridge.h"

#include "shell/HostCall.h"

namespace {

using host::call;
using Text = const char*;

constexpr const char* W = host::kWrapperClass;
constexpr const char* G = host::kPlayGamesClass;

// Builds the full class name anew for each call. The returned string is a temporary that lives
// until the whole call expression ends, so it outlasts the host call it is passed to.
std::string L(const char* simpleName) { return host::libraryClass(simpleName); }

}  // namespace

// --- the wrapper class ---
bool isBannerLoaded() { return call<bool>(W, "hasInternetAccess"); }
std::string getUUID() { return call<std::string>(W, "getUUID"); }
std::string getCountry() { return call<std::string>(W, "getCountry"); }
bool isInternetAvailable() { return call<bool>(W, "hasInternetAccess"); }
// The C++ name and the host name need not agree: this one reaches "showToast". Search for the
// string, not the function name, when following a call to the host.
void displayToast(Text message, int duration) { call(W, "showToast", message, duration); }
void showMore() { call(W, "showMore"); }
void showRate() { call(W, "showRate"); }
void showMail() { call(W, "showMail"); }
bool isAppInstalled(Text packageName) { return call<bool>(W, "isAppInstalled", packageName); }
void openOtherApps(Text packageName) { call(W, "openOtherApp", packageName); }
std::string getStringFromURL(Text url) { return call<std::string>(W, "getStringFromURL", url); }
std::string getPackageName() { return call<std::string>(W, "getPackageName"); }
void showLoadingDialog(Text first, Text second) { call(W, "showLoadingDialog", first, second); }
void hideLoadingDialog() { call(W, "hideLoadingDialog"); }
bool isTablet() { return call<bool>(W, "isTablet"); }
int getVersionSDK() { return call<int>(W, "getVersionSDK"); }
float getAvailableMemory() { return call<float>(W, "getAvailableMemory"); }
int getDeviceCapabilityCode() { return call<int>(W, "getDeviceCapabilityCode"); }
void showDialogUpdate(bool flag) { call(W, "showDialogUpdate", flag); }
// The arguments go on in this order, folder before file. Both are plain text, so swapping them
// would still compile.
void copyScreenshot(Text folderPath, Text fileName) { call(W, "copyFileToSD", folderPath, fileName); }
void exitApp() { call(W, "exit"); }

// --- game services ---
bool isGPGSignedIn() { return call<bool>(G, "getSignedInGPGS"); }
void GPGOpenLeaderboard() { call(G, "getLeaderboardGPGS"); }
// Score first, then leaderboard, while the two score queries below take the leaderboard alone.
void GPGSubmitScore(int score, Text leaderboard) { call(G, "submitScoreGPGS", score, leaderboard); }
std::string GPGGetPlayerName() { return call<std::string>(G, "getPlayerNameGPGS"); }
bool GPGIsScoreLoaded(Text leaderboard) { return call<bool>(G, "isScoreLoaded", leaderboard); }
int GPGGetScore(Text leaderboard) { return call<int>(G, "getScore", leaderboard); }

// --- the library classes ---
void showBanner() { call(L("VmaxBannerWrapperNoAPI"), "showBanner"); }
void hideBanner() { call(L("VmaxBannerWrapperNoAPI"), "hideBanner"); }
void changeBannerToTop() { call(L("VmaxBannerWrapperNoAPI"), "changeBannerToTop"); }
void changeBannerToBottom() { call(L("VmaxBannerWrapperNoAPI"), "changeBannerToBottom"); }
void showInterstitial() { call(L("ChartboostWrapper"), "showCrossInterstitial"); }
void showInterstitialID() { call(L("ChartboostWrapper"), "showInterstitialID"); }
void showInterstitialEN() { call(L("ChartboostWrapper"), "showInterstitialEN"); }
void showCrossPromotion() { call(L("ChartboostWrapper"), "showCrossInterstitial"); }
void showInterstitialVideo() { call(L("VmaxInterstitialVideoWrapper"), "showInterstitialVideo"); }
// Asking and showing are separate host calls, and nothing here joins them: showInterstitialVideo
// does not ask first, so a caller that cares must do so. The same holds for the reward video and
// the triggered ads.
bool isInterstitialVideoAvailable() {
    return call<bool>(L("VmaxInterstitialVideoWrapper"), "isInterstitialVideoAvailable");
}
bool isRewardVideoAvailable() { return call<bool>(L("AdMobRewardedVideoWrapper"), "isRewardedVideoLoaded"); }
void showRewardVideo() { call(L("AdMobRewardedVideoWrapper"), "showRewardedVideo"); }
// This and showCloseAdsMust differ only in the host method they name; any difference in behaviour
// is decided on the host side.
void showCloseAds() { call(L("VmaxInterstitialWrapper"), "showInterstitial"); }
void showCloseAdsMust() { call(L("VmaxInterstitialWrapper"), "showInterstitialMust"); }
bool isTriggeredAdsReady() { return call<bool>(L("AdMobTriggeredAdsWrapper"), "isTriggeredAdsReady"); }
void showTriggeredAds() { call(L("AdMobTriggeredAdsWrapper"), "showTriggeredAds"); }
void showBannerAdmob() { call(L("AdMobBannerWrapper"), "showBanner"); }
void hideBannerAdmob() { call(L("AdMobBannerWrapper"), "hideBanner"); }
void showInterstitialAdmob() { call(L("AdMobInterstitialAdsWrapper"), "showInterstitialAds"); }
void logScreen(Text screenName) { call(L("FirebaseWrapper"), "logScreen", screenName); }
void logEvent(Text eventName) { call(L("FirebaseWrapper"), "logScreen", eventName); }
void logAction(Text first, Text second) { call(L("FirebaseWrapper"), "logEvent", first, second); }
// The two GA functions go to a different class from the Firebase ones above. Neither group
// forwards to the other, so a screen wanted in both needs two calls.
void logScreenGA(Text screenName) { call(L("AnalyticsWrapper"), "logScreen", screenName); }
void logEventGA(Text first, Text second) { call(L("AnalyticsWrapper"), "logEvent", first, second); }
void loginFB() { call(L("FacebookWrapper"), "login"); }

// --- the host activities ---
void shareFB() { call(host::kShareActivityClass, "share"); }
void clearAllNotification() { call(host::kNotificationActivityClass, "clearAllNotification"); }
// The id goes first, then title and text; the two texts have the same type, so their order is not
// checked by the compiler.
void updateNotification(int notificationId, Text title, Text text) {
    call(host::kNotificationActivityClass, "updateNotification", notificationId, title, text);
}
