#pragma once
// The bridge functions: exported with C linkage under plain names, each making exactly one static host
// call by the host-call convention (shell/HostCall.h) and returning its result. Text arguments are C
// strings (null passes as empty text); text results are values, valid after the call. A host without
// the method gets no call and the result is false, 0, 0.0 or "". No state; callable from any thread.

#include <string>

#define AH_BRIDGE extern "C" __attribute__((visibility("default")))

// --- the wrapper class (host::kWrapperClass) ---
AH_BRIDGE bool isBannerLoaded();  // asks "hasInternetAccess", as isInternetAvailable does
AH_BRIDGE std::string getUUID();
AH_BRIDGE std::string getCountry();
AH_BRIDGE bool isInternetAvailable();
AH_BRIDGE void displayToast(const char* message, int duration);
AH_BRIDGE void showMore();
AH_BRIDGE void showRate();
AH_BRIDGE void showMail();
AH_BRIDGE bool isAppInstalled(const char* packageName);
AH_BRIDGE void openOtherApps(const char* packageName);
// Blocks until the host has the body.
AH_BRIDGE std::string getStringFromURL(const char* url);
AH_BRIDGE std::string getPackageName();
AH_BRIDGE void showLoadingDialog(const char* first, const char* second);
AH_BRIDGE void hideLoadingDialog();
AH_BRIDGE bool isTablet();
AH_BRIDGE int getVersionSDK();
AH_BRIDGE float getAvailableMemory();
AH_BRIDGE int getDeviceCapabilityCode();
AH_BRIDGE void showDialogUpdate(bool flag);
// The host answers through the file-copied native.
AH_BRIDGE void copyScreenshot(const char* folderPath, const char* fileName);
AH_BRIDGE void exitApp();

// --- game services (host::kPlayGamesClass) ---
AH_BRIDGE bool isGPGSignedIn();
AH_BRIDGE void GPGOpenLeaderboard();
AH_BRIDGE void GPGSubmitScore(int score, const char* leaderboard);
AH_BRIDGE std::string GPGGetPlayerName();
AH_BRIDGE bool GPGIsScoreLoaded(const char* leaderboard);
AH_BRIDGE int GPGGetScore(const char* leaderboard);

// --- the library classes (host::libraryClass) ---
AH_BRIDGE void showBanner();
AH_BRIDGE void hideBanner();
AH_BRIDGE void changeBannerToTop();
AH_BRIDGE void changeBannerToBottom();
AH_BRIDGE void showInterstitial();  // "showCrossInterstitial", as showCrossPromotion
AH_BRIDGE void showInterstitialID();
AH_BRIDGE void showInterstitialEN();
AH_BRIDGE void showCrossPromotion();
AH_BRIDGE void showInterstitialVideo();
AH_BRIDGE bool isInterstitialVideoAvailable();
AH_BRIDGE bool isRewardVideoAvailable();
AH_BRIDGE void showRewardVideo();
AH_BRIDGE void showCloseAds();
AH_BRIDGE void showCloseAdsMust();
AH_BRIDGE bool isTriggeredAdsReady();
AH_BRIDGE void showTriggeredAds();
AH_BRIDGE void showBannerAdmob();
AH_BRIDGE void hideBannerAdmob();
AH_BRIDGE void showInterstitialAdmob();  // "showInterstitialAds" with no argument
AH_BRIDGE void logScreen(const char* screenName);
AH_BRIDGE void logEvent(const char* eventName);  // the host's "logScreen", not its "logEvent"
AH_BRIDGE void logAction(const char* first, const char* second);
AH_BRIDGE void logScreenGA(const char* screenName);
AH_BRIDGE void logEventGA(const char* first, const char* second);
AH_BRIDGE void loginFB();

// --- the host activities of two other packages ---
AH_BRIDGE void shareFB();
AH_BRIDGE void clearAllNotification();
AH_BRIDGE void updateNotification(int notificationId, const char* title, const char* text);
