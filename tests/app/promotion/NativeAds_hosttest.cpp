// The native-ad client against a local ad server, on the virtual clock: the request cycle and its
// refresh, the response rules and failures, the impression, the click and the IP lookup.
#include "promotion/NativeAds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NativeAdServer.h"
#include "engine/app/Application.h"
#include "engine/scene/Sprite.h"
#include "support/Gate.h"

namespace {

using nativeadtest::kAdRequest;
using nativeadtest::kWrapper;
using nativeadtest::NativeAdTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// --- the cycle ---

class NativeAdCycle : public NativeAdTest {
protected:
    void prepare() override {
        // Icons of an earlier run: the first two icons of this one remove numbers 0 and 1.
        testutil::writeFileRaw(writablePath() + "adicon0.png", "old");
        testutil::writeFileRaw(writablePath() + "adicon1.png", "old");
        // The refreshed ad's icon waits for the test, so the cycle cannot end (and leave offline mode)
        // within the frames after the refresh tick. Registered first, this route wins over the fixture's.
        server.routes().Get("/icons/b.png", [this](const httplib::Request& req, httplib::Response& res) {
            server.record(req);
            secondIcon.wait();
            res.set_content(testutil::readFileRaw(assetRoot() + "/native_data/icon.png"), "image/png");
        });
    }

    testutil::Gate secondIcon;
};

TEST_F(NativeAdCycle, RequestsAtTickFiveThenEverySixtyOneTicksWithANewIconFile) {
    advance(3.5);
    waitForNetwork();
    EXPECT_THAT(requests("/ad"), IsEmpty());
    EXPECT_TRUE(NativeAds::isOfflineMode());

    advance(1);  // the fifth tick
    waitForNetwork();
    // The blocking fetch and the file download ask the same URL; then the icon comes.
    EXPECT_THAT(requests("/ad"), ElementsAre(kAdRequest, kAdRequest));
    EXPECT_THAT(requests("/icons"), ElementsAre("/icons/a.png"));
    EXPECT_FALSE(NativeAds::isOfflineMode());
    EXPECT_TRUE(exists("adicon3.png"));
    EXPECT_FALSE(exists("adicon0.png"));
    EXPECT_TRUE(exists("adicon1.png"));
    EXPECT_EQ(NativeAds::getTitle(), "Title a");

    answerAds({adJson("b"), adJson("b")});
    advance(60);
    waitForNetwork();
    // Only the parse step's refill of the fetched text, at the tick after the icon.
    EXPECT_EQ(requests("/ad").size(), 3u);
    EXPECT_FALSE(NativeAds::isOfflineMode());

    advance(1);  // 61 ticks after the icon
    EXPECT_TRUE(NativeAds::isOfflineMode());
    secondIcon.open();
    waitForNetwork();
    EXPECT_EQ(requests("/ad").size(), 5u);
    EXPECT_THAT(requests("/icons"), ElementsAre("/icons/a.png", "/icons/b.png"));
    EXPECT_FALSE(exists("adicon1.png"));
    EXPECT_TRUE(exists("adicon3.png"));
    EXPECT_TRUE(exists("adicon4.png"));
    EXPECT_FALSE(NativeAds::isOfflineMode());
    EXPECT_EQ(NativeAds::getTitle(), "Title b");
    EXPECT_THAT(testutil::filesEndingWith(writablePath(), ".part"), IsEmpty());
}

// --- which text is parsed: the file when it is long enough, else the fetched text ---

struct LengthCase {
    const char* what;
    std::string file;
    std::string fetch;
    bool iconAsked;
};

class NativeAdResponseLength : public NativeAdTest, public ::testing::WithParamInterface<LengthCase> {
protected:
    void prepare() override {
        LengthCase c = GetParam();
        // "ad" stands for a complete ad of this server.
        if (c.file == "ad") c.file = adJson("file");
        if (c.fetch == "ad") c.fetch = adJson("fetch");
        answerAds({c.file, c.fetch});
    }
};

TEST_P(NativeAdResponseLength, PicksTheTextToParse) {
    const LengthCase& c = GetParam();
    untilFirstCycleEnds();
    EXPECT_EQ(!requests("/icons").empty(), c.iconAsked);
    EXPECT_EQ(NativeAds::isOfflineMode(), !c.iconAsked);
}

// "{"items":[{}]}" has 14 characters; with a space, 15.
INSTANTIATE_TEST_SUITE_P(
    Table, NativeAdResponseLength,
    ::testing::Values(LengthCase{"File14FetchAd", R"({"items":[{}]})", "ad", true},
                      LengthCase{"File14Fetch14", R"({"items":[{}]})", R"({"items":[{}]})", false},
                      LengthCase{"File15FetchAd", R"({"items": [{}]})", "ad", false},
                      LengthCase{"FileAdFetchEmpty", "ad", "", true}),
    [](const ::testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.what); });

TEST_F(NativeAdTest, TheFileWinsOverTheFetchedTextWhenLongEnough) {
    answerAds({adJson("file"), adJson("fetch")});
    untilFirstCycleEnds();
    EXPECT_THAT(requests("/icons"), ElementsAre("/icons/file.png"));
    EXPECT_EQ(NativeAds::getTitle(), "Title file");
}

// --- responses that are no ad: the failure step, no icon, no crash ---

struct BadCase {
    const char* what;
    std::string body;
    int status;
    // Whether a response file arrived (then only the refresh asks again, else every fifth tick).
    bool fileArrived;
};

std::string without(std::string ad, const std::string& member) {
    const size_t at = ad.find("\"" + member + "\"");
    const size_t end = ad.find("\",", at);
    const size_t stop = end == std::string::npos ? ad.find("\"}", at) + 1 : end + 2;
    ad.erase(at, stop - at);
    if (ad.find(",}") != std::string::npos) ad.replace(ad.find(",}"), 2, "}");
    return ad;
}

class NativeAdBadResponse : public NativeAdTest, public ::testing::WithParamInterface<BadCase> {
protected:
    void prepare() override {
        std::string body = GetParam().body;
        // "ad" stands for a complete ad, "-member" for one lacking that member.
        if (body == "ad") body = adJson("a");
        if (!body.empty() && body[0] == '-') body = without(adJson("a"), body.substr(1));
        answerAds({body, body, GetParam().status});
    }
};

TEST_P(NativeAdBadResponse, IsTheFailureStep) {
    const BadCase& c = GetParam();
    untilFirstCycleEnds();
    EXPECT_THAT(requests("/icons"), IsEmpty());
    EXPECT_TRUE(NativeAds::isOfflineMode());
    EXPECT_EQ(NativeAds::getTitle(), "Bersama Yomkap Belajar Wudhu");
    EXPECT_THAT(testutil::filesEndingWith(writablePath(), ".part"), IsEmpty());
    // Five ticks on the counter is back at 5: a request again only while no file ever arrived.
    const size_t asked = requests("/ad").size();
    advance(5);
    waitForNetwork();
    EXPECT_EQ(requests("/ad").size() > asked, !c.fileArrived);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NativeAdBadResponse,
    ::testing::Values(BadCase{"NoCreativeUrl", "-creative_url", 200, true}, BadCase{"NoImpUrl", "-imp_url", 200, true},
                      BadCase{"NoClickUrl", "-click_url", 200, true}, BadCase{"NoTitle", "-title", 200, true},
                      BadCase{"NoAdvertiser", "-displayed_advertiser", 200, true},
                      BadCase{"TitleANumber", R"({"items":[{"creative_url":"http://127.0.0.1/i.png","imp_url":"x",)"
                                              R"("click_url":"x","title":7,"displayed_advertiser":"x"}]})",
                              200, true},
                      BadCase{"RootAnArray", R"([{"items":[1,2,3]}, "padding"])", 200, true},
                      BadCase{"ItemsAnObject", R"({"items":{"title":"x"}})", 200, true},
                      BadCase{"ItemsEmpty", R"({"items":[]}         )", 200, true},
                      BadCase{"FirstItemAText", R"({"items":["an ad"]})", 200, true},
                      BadCase{"NotJson", "<html>no ads today</html>", 200, true},
                      BadCase{"NestedTooDeep", std::string(100, '[') + std::string(100, ']'), 200, true},
                      BadCase{"EmptyBody", "", 200, true}, BadCase{"ServerError", "ad", 500, false},
                      BadCase{"TenMegabytes", std::string(10'000'000, ' '), 200, false}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.what); });

class NativeAdRefused : public NativeAdTest {
protected:
    void beforeLaunch() override {
        NativeAdTest::beforeLaunch();
        server::setNativeAdHost("http://127.0.0.1:" + std::to_string(testutil::closedPort()));
    }
};

TEST_F(NativeAdRefused, ARefusedConnectionIsTheFailureStepAndTickFiveAsksAgain) {
    untilFirstCycleEnds();
    EXPECT_TRUE(NativeAds::isOfflineMode());
    EXPECT_THAT(requests("/icons"), IsEmpty());
    const size_t checks = [&] {
        size_t n = 0;
        for (const auto& line : describe(takeHostCalls())) n += line == "CreativeWrapper.hasInternetAccess()Z";
        return n;
    }();
    EXPECT_EQ(checks, 1u);
    advance(5);
    waitForNetwork();
    EXPECT_THAT(describe(takeHostCalls()), ::testing::Contains("CreativeWrapper.hasInternetAccess()Z"));
}

class NativeAdOffline : public NativeAdTest {
protected:
    bool online() const override { return false; }
};

TEST_F(NativeAdOffline, WithoutInternetOnlyTheDownloadAsksAndTheAdStillComes) {
    untilFirstCycleEnds();
    // No blocking fetch: one request, the download's.
    EXPECT_THAT(requests("/ad"), ElementsAre(kAdRequest));
    EXPECT_FALSE(NativeAds::isOfflineMode());
}

// --- impression and click ---

TEST_F(NativeAdTest, OneImpressionPerAdHoweverManyGettersRun) {
    untilFirstCycleEnds();
    for (int i = 0; i < 3; ++i) {
        NativeAds::getAdvertiserName();
        NativeAds::getAdvertiserIcon();
        NativeAds::getTitle();
    }
    waitForNetwork();
    EXPECT_THAT(requests("/imp"), ElementsAre("/imp/a"));
}

TEST_F(NativeAdTest, OfflineGettersAnswerTheHouseAdAndSendNoImpression) {
    EXPECT_TRUE(NativeAds::isOfflineMode());
    EXPECT_EQ(NativeAds::getAdvertiserName(), "Yomkap Wudhu");
    EXPECT_EQ(NativeAds::getTitle(), "Bersama Yomkap Belajar Wudhu");
    EXPECT_EQ(NativeAds::getUrl(), "http://play.google.com/store/apps/details?id=dod.izivavoduda.rerovevorar");
    auto icon = NativeAds::getAdvertiserIcon();
    EXPECT_EQ(harness::imageNameOf(*icon), "native_data/icon.png");
    EXPECT_FLOAT_EQ(icon->getScale(), 1.f);
    waitForNetwork();
    EXPECT_THAT(requests("/imp"), IsEmpty());
}

TEST_F(NativeAdTest, OnlineGettersAnswerTheAdAndItsCachedIcon) {
    untilFirstCycleEnds();
    EXPECT_EQ(NativeAds::getAdvertiserName(), "Advertiser a");
    EXPECT_EQ(NativeAds::getTitle(), "Title a");
    EXPECT_EQ(NativeAds::getUrl(), "https://127.0.0.1/click/a");
    auto icon = NativeAds::getAdvertiserIcon();
    EXPECT_EQ(harness::imageNameOf(*icon), writablePath() + "adicon3.png");
    EXPECT_FLOAT_EQ(icon->getScale(), 0.33f);
}

TEST_F(NativeAdTest, AMissingIconFileIsTheFailureStepAndTheHouseIconAnswers) {
    untilFirstCycleEnds();
    std::filesystem::remove(writablePath() + "adicon3.png");
    auto icon = NativeAds::getAdvertiserIcon();
    EXPECT_EQ(harness::imageNameOf(*icon), "native_data/icon.png");
    EXPECT_TRUE(NativeAds::isOfflineMode());
    EXPECT_EQ(NativeAds::getTitle(), "Bersama Yomkap Belajar Wudhu");
    waitForNetwork();
    EXPECT_THAT(requests("/imp"), IsEmpty());
}

struct ClickCase {
    const char* what;
    bool online;
    std::string clickUrl;  // of the online ad
    std::vector<std::string> opened;
    std::vector<std::string> hostCalls;
    std::string itemName;
};

class NativeAdClick : public NativeAdTest, public ::testing::WithParamInterface<ClickCase> {
protected:
    void prepare() override {
        std::string ad = adJson("a");
        ad.replace(ad.find("https://127.0.0.1/click/a"), 25, GetParam().clickUrl);
        answerAds({ad, ad});
    }
};

TEST_P(NativeAdClick, OpensTheAdOrTheHouseAppAndLogsIt) {
    const ClickCase& c = GetParam();
    if (c.online) untilFirstCycleEnds();
    ASSERT_EQ(NativeAds::isOfflineMode(), !c.online);
    std::vector<std::string> opened;
    engine::Application::setOpenURLHook([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    NativeAds::getTitle();  // the ribbon's last getter
    (void)takeHostCalls();
    NativeAds::TextAdsClickCallback(nullptr);
    engine::Application::setOpenURLHook(nullptr);
    EXPECT_EQ(opened, c.opened);
    std::vector<std::string> expected = c.hostCalls;
    expected.push_back("FirebaseWrapper.addParameter(Ljava/lang/String;Ljava/lang/String;)V item_name " + c.itemName);
    expected.push_back("FirebaseWrapper.logEvent(Ljava/lang/String;)V clicked_native_ad");
    EXPECT_EQ(describe(takeHostCalls()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NativeAdClick,
    ::testing::Values(
        ClickCase{"OnlineHttps", true, "https://127.0.0.1/click/a", {"https://127.0.0.1/click/a"}, {}, "https://127.0.0.1/click/a"},
        ClickCase{"OnlineHttp", true, "http://127.0.0.1/click/a", {"http://127.0.0.1/click/a"}, {}, "http://127.0.0.1/click/a"},
        ClickCase{"OnlineFileUrl", true, "file:///etc/passwd", {}, {}, "file:///etc/passwd"},
        ClickCase{"OnlineIntent", true, "intent://x#Intent;end", {}, {}, "intent://x#Intent;end"},
        ClickCase{"Offline", false, "https://127.0.0.1/click/a", {},
                  {"CreativeWrapper.openOtherApp(Ljava/lang/String;)V dod.izivavoduda.rerovevorar"},
                  "dod.izivavoduda.rerovevorar"}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.what); });

// --- the IP lookup ---

struct LocationCase {
    const char* what;
    std::string answer;
    bool indonesia;     // with no country from the host
    bool askedAgain;    // by the next icon success
};

class NativeAdLocation : public NativeAdTest, public ::testing::WithParamInterface<LocationCase> {
protected:
    void prepare() override { answerLocation(GetParam().answer); }
};

TEST_P(NativeAdLocation, KeepsTheCountryOrWhatItCanAndAsksAgainWhenShort) {
    const LocationCase& c = GetParam();
    untilFirstCycleEnds();
    EXPECT_EQ(NativeAds::isIndonesia(), c.indonesia);
    // The icon success of the first cycle asks again while the answer kept is under 3 characters.
    EXPECT_EQ(requests("/json/").size(), c.askedAgain ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NativeAdLocation,
    ::testing::Values(LocationCase{"Indonesia", R"({"country":"Indonesia"})", true, false},
                      LocationCase{"Elsewhere", R"({"country":"Malaysia"})", false, false},
                      LocationCase{"EmptyObject", "{}", false, true},
                      LocationCase{"NotJson", "Indonesia?", false, true},
                      LocationCase{"CountryANumber", R"({"country":62})", false, true},
                      LocationCase{"NoCountry", R"({"countryCode":"ID"})", false, false}),
    [](const ::testing::TestParamInfo<LocationCase>& info) { return std::string(info.param.what); });

class NativeAdShortLocation : public NativeAdTest {
protected:
    void prepare() override { answerLocation("{}"); }
};

TEST_F(NativeAdShortLocation, AFailedLookupLeavesTheOnlineAdAlone) {
    waitForNetwork();  // the lookup at start: "{}", too short to keep
    // The icon success asks again, of a closed port; its failure is no icon's.
    server::setIpLookupHost("http://127.0.0.1:" + std::to_string(testutil::closedPort()));
    untilFirstCycleEnds();
    EXPECT_FALSE(NativeAds::isOfflineMode());
    EXPECT_EQ(NativeAds::getTitle(), "Title a");
}

TEST_F(NativeAdShortLocation, AnIncompleteAdStartsNoLookupAfterALaterIcon) {
    answerAds({without(adJson("a"), "title"), without(adJson("a"), "title")});
    untilFirstCycleEnds();
    answerAds({adJson("b"), adJson("b")});
    advance(61);
    waitForNetwork();
    EXPECT_FALSE(NativeAds::isOfflineMode());
    // Only the lookup at start: the incomplete ad set the location aside.
    EXPECT_EQ(requests("/json/").size(), 1u);
}

TEST_F(NativeAdTest, TheHostsCountryDecidesIndonesiaBeforeTheLookup) {
    untilFirstCycleEnds();  // the lookup said "Indonesia"
    recording::answerOnce(kWrapper, "getCountry", "()Ljava/lang/String;", "Malaysia");
    EXPECT_FALSE(NativeAds::isIndonesia());
    recording::answerOnce(kWrapper, "getCountry", "()Ljava/lang/String;", "Indonesia");
    EXPECT_TRUE(NativeAds::isIndonesia());
    // Kept: the host is not asked again.
    (void)takeHostCalls();
    EXPECT_TRUE(NativeAds::isIndonesia());
    EXPECT_THAT(describe(takeHostCalls()), IsEmpty());
}

TEST(NativeAdsRefreshRate, IsOneTickAfterTheRateGiven) {
    EXPECT_EQ(NativeAds::setRefreshRate(60), 61);
    EXPECT_EQ(NativeAds::setRefreshRate(0), 1);
}

}  // namespace
