/*
 * Drives each ad operation with a chosen service id and compares the Java wrapper calls it makes,
 * in order, with an expected list. The service id, the banner flag and the cross-interstitial
 * counter are static members of ZolebAds, so they outlive a single call; tests that change the
 * service put 3 back at their end. The last two tests go the other way: they call the wrappers'
 * native notices from a Java thread, then run one frame to see what the main thread does with
 * them.
 */
#include "promotion/ZolebAds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "support/HostTestSupport.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Class path prefix in JNI form, with its closing slash, so a wrapper's name is appended directly.
// Expected calls below carry only the short class name.
const std::string kLib = "com/revivuzurez/library/";

class ZolebAdsTest : public harness::AppHostTest {};

// One operation under one service. The list must match exactly, in order and number, and an empty
// list means the host must not be called at all. The operation's name serves only the failure
// message.
struct Row {
    int service;
    const char* operation;
    std::function<void()> run;
    std::vector<std::string> calls;
};

// All rows run in one app run, so state carries over from row to row. The single swallowed request
// before the table is enough for every service: the first showInterstitial row of each one already
// expects its call.
TEST_F(ZolebAdsTest, EachServiceReachesItsOwnWrapperClasses) {
    // The first interstitial request of a run makes no host call.
    EXPECT_THAT(callsOf([] { ZolebAds::showInterstitial(false); }), IsEmpty());

    // These lambdas drop any returned value, since the table judges host calls alone; results are
    // checked in the tests further down.
    auto hide = [] { ZolebAds::hideBanner(); };
    // Showing hides first: under services 0 to 3 the same wrapper gets hideBanner and then
    // showBanner.
    auto show = [] { ZolebAds::showBanner(); };
    auto ready = [] { ZolebAds::isInterstitialReady(); };
    auto interstitial = [] { ZolebAds::showInterstitial(false); };
    auto top = [] { ZolebAds::setBannerToTop(); };
    auto bottom = [] { ZolebAds::setBannerToBottom(); };
    auto backdrop = [] { ZolebAds::setBannerBackdropVisible(true); };
    auto bannerReady = [] { ZolebAds::isBannerReady(); };
    // Under services 0, 2 and 3 this makes the very calls of isInterstitialReady; service 1 alone
    // has a separate video wrapper to ask.
    auto video = [] { ZolebAds::isInterstitialVideoAvailable(); };
    // With no video ready this makes two requests after the check. Under service 0 both reach the
    // same AdMob method with true, where showInterstitial(false) passes false; under service 1
    // they go to two different Vmax classes.
    auto showVideo = [] { ZolebAds::showInterstitialVideo(); };
    auto triggeredReady = [] { ZolebAds::isTriggeredAdsReady(); };
    auto triggered = [] { ZolebAds::showTriggeredAds(); };

    // An expected call is the method name, its JNI signature and then the arguments:
    // "showInterstitialAds(Z)V false" takes a boolean, returns nothing and was given false. No
    // readiness answer is scripted in this test, so each wrapper counts as not ready, which is
    // what sends service 3 on from AdMob to Kidoz. Service 7 stands for an id without wrappers.
    const std::vector<Row> rows = {
        {0, "hideBanner", hide, {"AdMobBannerWrapper.hideBanner()V"}},
        {0, "showBanner", show, {"AdMobBannerWrapper.hideBanner()V", "AdMobBannerWrapper.showBanner()V"}},
        {0, "isInterstitialReady", ready, {"AdMobInterstitialAdsWrapper.isInterstitialReady()Z"}},
        {0, "showInterstitial", interstitial, {"AdMobInterstitialAdsWrapper.showInterstitialAds(Z)V false"}},
        {0, "setBannerToTop", top, {"AdMobBannerWrapper.changeBannerToTop()V"}},
        {0, "setBannerToBottom", bottom, {"AdMobBannerWrapper.changeBannerToBottom()V"}},
        {0, "setBannerBackdropVisible", backdrop, {"AdMobBannerWrapper.setBackdropVisibility(Z)V true"}},
        {0, "isBannerReady", bannerReady, {}},
        {0, "isInterstitialVideoAvailable", video, {"AdMobInterstitialAdsWrapper.isInterstitialReady()Z"}},
        // No video ready: an interstitial is asked for first, then the video request is one more.
        {0, "showInterstitialVideo", showVideo,
         {"AdMobInterstitialAdsWrapper.isInterstitialReady()Z", "AdMobInterstitialAdsWrapper.showInterstitialAds(Z)V true",
          "AdMobInterstitialAdsWrapper.showInterstitialAds(Z)V true"}},
        {0, "isTriggeredAdsReady", triggeredReady, {"AdMobTriggeredAdsWrapper.isTriggeredAdsReady()Z"}},
        {0, "showTriggeredAds", triggered, {"AdMobTriggeredAdsWrapper.showTriggeredAds()V"}},

        {1, "hideBanner", hide, {"VmaxBannerWrapperNoAPI.hideBanner()V"}},
        {1, "showBanner", show, {"VmaxBannerWrapperNoAPI.hideBanner()V", "VmaxBannerWrapperNoAPI.showBanner()V"}},
        {1, "isInterstitialReady", ready, {"VmaxInterstitialWrapper.isInterstitialReady()Z"}},
        {1, "showInterstitial", interstitial, {"VmaxInterstitialWrapper.showInterstitial()V"}},
        {1, "setBannerToTop", top, {"VmaxBannerWrapperNoAPI.changeBannerToTop()V"}},
        {1, "setBannerToBottom", bottom, {"VmaxBannerWrapperNoAPI.changeBannerToBottom()V"}},
        {1, "setBannerBackdropVisible", backdrop, {}},
        {1, "isBannerReady", bannerReady, {}},
        {1, "isInterstitialVideoAvailable", video, {"VmaxInterstitialVideoWrapper.isInterstitialVideoAvailable()Z"}},
        {1, "showInterstitialVideo", showVideo,
         {"VmaxInterstitialVideoWrapper.isInterstitialVideoAvailable()Z", "VmaxInterstitialWrapper.showInterstitial()V",
          "VmaxInterstitialVideoWrapper.showInterstitialVideo()V"}},

        {2, "hideBanner", hide, {"KidozBannerWrapper.hideBanner()V"}},
        {2, "showBanner", show, {"KidozBannerWrapper.hideBanner()V", "KidozBannerWrapper.showBanner()V"}},
        {2, "isInterstitialReady", ready, {"KidozInterstitialAdsWrapper.isInterstitialReady()Z"}},
        {2, "showInterstitial", interstitial, {"KidozInterstitialAdsWrapper.showInterstitialAds(Z)V false"}},
        {2, "setBannerToTop", top, {"KidozBannerWrapper.changeBannerToTop()V"}},
        {2, "setBannerToBottom", bottom, {"KidozBannerWrapper.changeBannerToBottom()V"}},
        {2, "setBannerBackdropVisible", backdrop, {"KidozBannerWrapper.setBackdropVisibility(Z)V true"}},
        {2, "isBannerReady", bannerReady, {"KidozBannerWrapper.isBannerReady()Z"}},
        {2, "isInterstitialVideoAvailable", video, {"KidozInterstitialAdsWrapper.isInterstitialReady()Z"}},

        {3, "hideBanner", hide, {"AdMobBannerWrapper.hideBanner()V"}},
        {3, "showBanner", show, {"AdMobBannerWrapper.hideBanner()V", "AdMobBannerWrapper.showBanner()V"}},
        // Neither network is ready: AdMob is asked, then Kidoz.
        {3, "isInterstitialReady", ready,
         {"AdMobInterstitialAdsWrapper.isInterstitialReady()Z", "KidozInterstitialAdsWrapper.isInterstitialReady()Z"}},
        // AdMob not ready: Kidoz shows without being asked.
        {3, "showInterstitial", interstitial,
         {"AdMobInterstitialAdsWrapper.isInterstitialReady()Z", "KidozInterstitialAdsWrapper.showInterstitialAds(Z)V false"}},
        {3, "setBannerToTop", top, {"AdMobBannerWrapper.changeBannerToTop()V"}},
        {3, "setBannerToBottom", bottom, {"AdMobBannerWrapper.changeBannerToBottom()V"}},
        {3, "setBannerBackdropVisible", backdrop, {"AdMobBannerWrapper.setBackdropVisibility(Z)V true"}},
        {3, "isBannerReady", bannerReady, {"AdMobBannerWrapper.isBannerReady()Z"}},
        {3, "isInterstitialVideoAvailable", video,
         {"AdMobInterstitialAdsWrapper.isInterstitialReady()Z", "KidozInterstitialAdsWrapper.isInterstitialReady()Z"}},

        {7, "hideBanner", hide, {}},
        {7, "showBanner", show, {}},
        {7, "isInterstitialReady", ready, {}},
        {7, "showInterstitial", interstitial, {}},
        {7, "setBannerToTop", top, {}},
        {7, "setBannerBackdropVisible", backdrop, {}},
        {7, "isBannerReady", bannerReady, {}},
        {7, "isInterstitialVideoAvailable", video, {}},
        {7, "showInterstitialVideo", showVideo, {}},
        // The triggered ads ignore the service.
        {7, "isTriggeredAdsReady", triggeredReady, {"AdMobTriggeredAdsWrapper.isTriggeredAdsReady()Z"}},
        {7, "showTriggeredAds", triggered, {"AdMobTriggeredAdsWrapper.showTriggeredAds()V"}},
    };
    // Expectations, not assertions, so one wrong row does not keep the remaining rows from
    // running.
    for (const Row& row : rows) {
        // The id is written straight into the static member just before the run, so a row depends
        // on no earlier row's service.
        ZolebAds::_AdServiceID = row.service;
        EXPECT_EQ(callsOf(row.run), row.calls) << "service " << row.service << ", " << row.operation;
    }
    // Tests that set no service rely on 3, where banners go to AdMob and interstitials to AdMob,
    // then Kidoz.
    ZolebAds::_AdServiceID = 3;
}

// The flag is kept apart from the host calls: service 7 makes no banner call, yet hide and show
// must still change it. The banner notices read their decision from such a kept state.
TEST_F(ZolebAdsTest, BannerFlagFollowsHideAndShowWhateverTheService) {
    ZolebAds::_AdServiceID = 7;
    ZolebAds::hideBanner();
    EXPECT_FALSE(ZolebAds::_allowBanner);
    ZolebAds::showBanner();
    EXPECT_TRUE(ZolebAds::_allowBanner);
    ZolebAds::_AdServiceID = 3;
}

TEST_F(ZolebAdsTest, AReadyAdMobIsUsedAloneUnderService3) {
    // This answer stays in force for repeated calls: the readiness check, and the one
    // showInterstitial makes itself, both use it until it is replaced below.
    recording::answer(kLib + "AdMobInterstitialAdsWrapper", "isInterstitialReady", "()Z", "true");
    // A true from AdMob ends the check, so Kidoz must not appear in the list.
    EXPECT_THAT(callsOf([] { EXPECT_TRUE(ZolebAds::isInterstitialReady()); }),
                ElementsAre("AdMobInterstitialAdsWrapper.isInterstitialReady()Z"));
    // Uses up the request that makes no host call; without it the list checked next would be
    // empty.
    ZolebAds::showInterstitial(false);  // the run's first request
    EXPECT_THAT(callsOf([] { ZolebAds::showInterstitial(false); }),
                ElementsAre("AdMobInterstitialAdsWrapper.isInterstitialReady()Z",
                            "AdMobInterstitialAdsWrapper.showInterstitialAds(Z)V false"));

    // With the answers swapped, the true result can come only from the second network asked.
    recording::answer(kLib + "AdMobInterstitialAdsWrapper", "isInterstitialReady", "()Z", "false");
    recording::answer(kLib + "KidozInterstitialAdsWrapper", "isInterstitialReady", "()Z", "true");
    EXPECT_TRUE(ZolebAds::isInterstitialReady());
}

// Odd calls only count and even calls show, so four calls make 0, 1, 0 and 1 host calls.
TEST_F(ZolebAdsTest, CrossInterstitialShowsOnEverySecondCall) {
    std::vector<size_t> callsPerRequest;
    for (int i = 0; i < 4; ++i) callsPerRequest.push_back(callsOf([] { ZolebAds::showCrossInterstitial(); }).size());
    EXPECT_EQ(callsPerRequest, (std::vector<size_t>{0, 1, 0, 1}));
    // The counter is not reset after a show; it goes on counting calls, and ends at 4 only when it
    // starts this test at 0.
    EXPECT_EQ(ZolebAds::_crossInterstitialCounter, 4);
}

// Loaded and not-loaded notices are treated alike, and so are the three wrappers that send them.
TEST_F(ZolebAdsTest, BannerNoticeFromAJavaThreadReHidesOnlyAHiddenBannerOnTheMainThread) {
    const std::vector<std::pair<const char*, const char*>> notices = {
        {"AdMobBannerWrapper", "onBannerLoaded"},     {"InmobiBannerAdsWrapper", "onBannerLoaded"},
        {"KidozBannerWrapper", "onBannerLoaded"},     {"AdMobBannerWrapper", "onBannerNotLoaded"},
        {"InmobiBannerAdsWrapper", "onBannerNotLoaded"}, {"KidozBannerWrapper", "onBannerNotLoaded"},
    };
    for (auto [wrapper, native] : notices) {
        SCOPED_TRACE(std::string(wrapper) + "." + native);
        // Clears the banner flag. The hide call this makes itself is then taken off the record, so
        // that what is found later comes from the notice.
        ZolebAds::hideBanner();
        (void)recording::takeCalls();
        // Any text returned here fails the test at once, as the checks after it mean nothing
        // unless the notice got through.
        ASSERT_EQ(recording::callNativeOnJavaThread(kLib + wrapper, native), "");
        // Nothing happens on the host's thread; the next frame hides again.
        EXPECT_THAT(harness::AppScreenTest::describe(recording::takeCalls()), IsEmpty());
        // One frame at 60 per second, enough for the main thread to run what the notice left for
        // it.
        apptest::advance(1.0 / 60);
        // The hide goes to AdMob even when Inmobi or Kidoz sent the notice, because the current
        // service, 3, picks the wrapper and not the sender.
        EXPECT_THAT(harness::AppScreenTest::describe(recording::takeCalls()), ElementsAre("AdMobBannerWrapper.hideBanner()V"));

        // The opposite case: with the banner allowed, the same notice must lead to no call, even
        // after a frame.
        ZolebAds::showBanner();
        (void)recording::takeCalls();
        ASSERT_EQ(recording::callNativeOnJavaThread(kLib + wrapper, native), "");
        apptest::advance(1.0 / 60);
        EXPECT_THAT(harness::AppScreenTest::describe(recording::takeCalls()), IsEmpty());
    }
}

// The notices must still be callable from Java, since the wrappers send them, but they may not
// cause a host call.
TEST_F(ZolebAdsTest, InterstitialNoticesDoNothing) {
    for (const char* wrapper : {"AdMobInterstitialAdsWrapper", "KidozInterstitialAdsWrapper", "ChartboostWrapper",
                                "VmaxInterstitialWrapper", "InmobiInterstitialAdsWrapper"}) {
        EXPECT_EQ(recording::callNativeOnJavaThread(kLib + wrapper, "onInterstitialShown"), "") << wrapper;
        EXPECT_EQ(recording::callNativeOnJavaThread(kLib + wrapper, "onInterstitialDismissed"), "") << wrapper;
    }
    // Amazon's notices carry the network's name in the method name, so they cannot join the loop
    // above.
    EXPECT_EQ(recording::callNativeOnJavaThread(kLib + "AmazonInterstitialAdsWrapper", "onAmazonInterstitialShown"), "");
    EXPECT_EQ(recording::callNativeOnJavaThread(kLib + "AmazonInterstitialAdsWrapper", "onAmazonInterstitialDismissed"),
              "");
    // A frame has to pass before the check, because work handed to the main thread would show up
    // only then.
    apptest::advance(1.0 / 60);
    EXPECT_THAT(harness::AppScreenTest::describe(recording::takeCalls()), IsEmpty());
}

}  // namespace
