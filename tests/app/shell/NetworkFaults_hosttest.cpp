// The network fault matrix: every request the app makes, against a local server that fails it in each
// way a network can. Whatever the fault, the app does not crash, leaves no partial file behind, keeps
// its settings whole and ends in the request's own failure behaviour.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/UserDefault.h"
#include "engine/util/MessageBox.h"
#include "promotion/NativeAds.h"
#include "promotion/ZolebCrossAds.h"
#include "screens/SceneBahasa.h"
#include "screens/SceneInfo.h"
#include "shell/ServerSettings.h"
#include "support/Gate.h"
#include "support/LocalServer.h"
#include "support/TempFolder.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebUserData.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

const std::string W = "com/revivuzurez/wrapper/CreativeWrapper";
const std::string kPackage = "com.zoleb.asmaulhusna";
const std::string kQuery = "?key=5e2f90ab4c7d13e86f0a9b24d71c3e58&platform=android&package=com.zoleb.asmaulhusna";

// Seconds HTTP requests wait in the slow rows (elsewhere the default 10, so a busy machine answers the
// healthy requests in time): a slow answer outlasts them without a long wait.
constexpr double kTimeout = 1;
// Seconds a download waits for a byte before it gives up (the downloader's own), and the host's fetch
// (the recording host's).
constexpr double kDownloadStall = 10;
// The house ad's title, answered while the client is offline.
const std::string kHouseAdTitle = "Bersama Yomkap Belajar Wudhu";

enum class Fault {
    Refused,
    NotFound,
    ServerError,
    SlowerThanTheTimeout,
    BodyCutShort,
    BodyOverTheCap,
    WrongJsonTypes,
    RedirectToAnotherScheme,
};

struct FaultCase {
    const char* name;
    Fault fault;
};

const std::vector<FaultCase> kFaults = {
    {"Refused", Fault::Refused},
    {"NotFound", Fault::NotFound},
    {"ServerError", Fault::ServerError},
    {"SlowerThanTheTimeout", Fault::SlowerThanTheTimeout},
    {"BodyCutShort", Fault::BodyCutShort},
    {"BodyOverTheCap", Fault::BodyOverTheCap},
    {"WrongJsonTypes", Fault::WrongJsonTypes},
    {"RedirectToAnotherScheme", Fault::RedirectToAnotherScheme},
};

class NetworkFaultTest;

// One request of the app: the route its server answers, where the app is told to send it, and what
// the app must show once it has failed. Every other request of the app finds a healthy server.
struct AppRequest {
    const char* name;
    const char* route;  // regular expression over the path
    // Seconds the client waits for an answer before it gives up.
    double timeout;
    // Points the app at baseUrl for this request (hosts before launch; URLs inside answers are read
    // when the healthy answers are made). Null for a request that shares its host with another, so
    // it cannot be refused alone.
    void (*pointAt)(NetworkFaultTest& t, const std::string& baseUrl);
    // Makes the app send it and waits until it has failed; the failure behaviour checked after.
    void (*sendAndFail)(NetworkFaultTest& t);
    void (*expectFailureBehaviour)(NetworkFaultTest& t);
};

// Test names and failure messages show the request and the fault by name.
void PrintTo(const AppRequest& request, std::ostream* out) { *out << request.name; }
void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.name; }

class NetworkFaultTest : public harness::AppScreenTest,
                         public ::testing::WithParamInterface<std::tuple<AppRequest, FaultCase>> {
public:
    const AppRequest& request() const { return std::get<0>(GetParam()); }
    Fault fault() const { return std::get<1>(GetParam()).fault; }

    // The request targets the server received that start with prefix, once the network is idle and
    // the completions have run (one may send the next request: the open ping follows the install's).
    std::vector<std::string> received(const std::string& prefix) {
        EXPECT_TRUE(waitForNetwork(kDownloadStall + 5));
        std::vector<std::string> out;
        for (const std::string& t : server.targets())
            if (t.rfind(prefix, 0) == 0) out.push_back(t);
        return out;
    }
    // Reads the settings as the next start of the app would.
    static void restartStore() {
        engine::UserDefault::instance().reload();
        ZolebUserData::init();
    }
    // The native-ad ticker's first request cycle (the ad, its icon, the IP lookup) to its end: its
    // fifth tick asks for the ad.
    void untilFirstAdCycleEnds() {
        advance(4.5);
        waitForNetwork(kDownloadStall + 5);
        advance(0.5);
        waitForNetwork(kDownloadStall + 5);
    }
    // The message boxes shown, titles only.
    std::vector<std::string> messageBoxTitles() {
        std::lock_guard<std::mutex> lock(boxesMutex_);
        return boxTitles_;
    }
    using harness::AppScreenTest::advance;
    using harness::AppScreenTest::frame;
    using harness::AppScreenTest::openScreen;
    using harness::AppScreenTest::runningScene;
    using harness::AppScreenTest::screenAs;
    using harness::AppScreenTest::waitForNetwork;
    using harness::AppScreenTest::writablePath;

    testutil::LocalServer server;
    testutil::Gate slowAnswer;
    // Where the ad's icon and impression URLs point.
    std::string iconBase;
    std::string impressionBase;
    // Where the catalogue's picture URL points.
    std::string pictureBase;

protected:
    void beforeLaunch() override {
        recording::answer(W, "getPackageName", "()Ljava/lang/String;", kPackage);
        recording::answer(W, "hasInternetAccess", "()Z", "true");
        if (fault() == Fault::SlowerThanTheTimeout) engine::HttpClient::instance().setTimeout(kTimeout);
        engine::setMessageBoxHandler([this](const std::string&, const std::string& title) {
            std::lock_guard<std::mutex> lock(boxesMutex_);
            boxTitles_.push_back(title);
        });
        // The faulty route first: the server answers with the first route that matches.
        server.routes().Get(request().route, [this](const httplib::Request& req, httplib::Response& res) {
            server.record(req);
            answerWithFault(res);
        });
        addHealthyRoutes();
        server.start();
        const std::string healthy = server.url("");
        server::setContentHost(healthy);
        server::setNativeAdHost(healthy);
        server::setIpLookupHost(healthy);
        server::setAppsHost(healthy);
        server::setCrossAdsHost(healthy);
        iconBase = impressionBase = pictureBase = healthy;
        if (request().pointAt)
            request().pointAt(*this, fault() == Fault::Refused
                                         ? "http://127.0.0.1:" + std::to_string(testutil::closedPort())
                                         : healthy);
        // The VM's first fetch loads its HTTP client; done now, unrecorded, so the ticker's is quick.
        GlobalVar::jniGetStringFromURL(server.url("/warm").c_str());
        (void)takeHostCalls();
    }
    void TearDown() override {
        slowAnswer.open();
        server.stop();
        server::setContentHost("");
        server::setNativeAdHost("");
        server::setIpLookupHost("");
        server::setAppsHost("");
        server::setCrossAdsHost("");
        engine::setMessageBoxHandler(nullptr);
        engine::HttpClient::instance().setTimeout(10);
        harness::AppScreenTest::TearDown();
    }

private:
    void answerWithFault(httplib::Response& res) {
        switch (fault()) {
            case Fault::Refused:
                break;  // nothing listens
            case Fault::NotFound:
                res.status = 404;
                res.set_content("{\"error\":\"not found\"}", "application/json");
                break;
            case Fault::ServerError:
                res.status = 500;
                res.set_content("<html>oops</html>", "text/html");
                break;
            case Fault::SlowerThanTheTimeout:
                slowAnswer.wait(request().timeout + 2);
                res.set_content("{}", "application/json");
                break;
            case Fault::BodyCutShort:
                // Promises 4096 bytes, sends a few, then the connection drops.
                res.set_content_provider(4096, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
                    sink.write("{\"ad\":{\"title\":\"Cut", 19);
                    return false;
                });
                break;
            case Fault::BodyOverTheCap:
                // Over every cap: 1 MiB for answers, 4 MiB for pictures, downloads and pages.
                res.set_content(std::string(5u << 20, ' ') + "{}", "application/json");
                break;
            case Fault::WrongJsonTypes:
                res.set_content(R"({"status":["ok"],"ad":7,"country":{"code":1},"items":"none","title":null,)"
                                R"("icon":[],"url":12.5,"link":false,"data":[[[]]]})",
                                "application/json");
                break;
            case Fault::RedirectToAnotherScheme:
                res.status = 302;
                res.set_header("Location", "file:///etc/passwd");
                break;
        }
    }

    std::mutex boxesMutex_;
    std::vector<std::string> boxTitles_;

    void addHealthyRoutes() {
        auto answer = [this](const std::string& body, const char* type) {
            return [this, body, type](const httplib::Request& req, httplib::Response& res) {
                server.record(req);
                res.set_content(body, type);
            };
        };
        server.routes().Get(R"(/api/app_(install|open))", answer("{}", "application/json"));
        server.routes().Get("/ad", [this](const httplib::Request& req, httplib::Response& res) {
            server.record(req);
            res.set_content(R"({"items":[{"creative_url":")" + iconBase + R"(/icons/a.png","imp_url":")" +
                                impressionBase + R"(/imp/a","click_url":"https://127.0.0.1/click/a","title":"Title a",)"
                                R"("displayed_advertiser":"Advertiser a"}]})",
                            "application/json");
        });
        server.routes().Get(R"(/icons/\w+\.png)",
                            answer(testutil::readFileRaw(assetRoot() + "/native_data/icon.png"), "image/png"));
        server.routes().Get(R"(/imp/\w+)", answer("", "text/plain"));
        server.routes().Get("/json/", answer(R"({"country":"Indonesia"})", "application/json"));
        server.routes().Get(R"(/cross/v2/ads_request/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            server.record(req);
            res.set_content(R"({"ads":[{"id_unit":3,"name_unit":"icon_ads1","url_image":")" + pictureBase +
                                R"(/pics/icon_ads1.png"}]})",
                            "application/json");
        });
        server.routes().Get(R"(/pics/\w+\.png)",
                            answer(testutil::readFileRaw(assetRoot() + "/native_data/icon.png"), "image/png"));
        server.routes().Get(R"(/cross/v2/ads_view/.*)", answer("", "text/plain"));
        server.routes().Get("/info", answer(testutil::readFileRaw(assetRoot() + "/web/info.html"), "text/html"));
        server.routes().Get("/warm", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    }
};

// --- the requests ---

// The start-up pings: the splash sends each once with no callback; the answer is never read, so
// every failure ends the same way: the start goes on to the next screen, "f_st" stays false (the
// install ping is not sent again) and the bookkeeping is stored.
void expectPingsFailedQuietly(NetworkFaultTest& t) {
    const auto targets = t.received("/api/");
    const std::string install = "/api/app_install" + kQuery, open = "/api/app_open" + kQuery;
    if (t.fault() == Fault::Refused) {
        EXPECT_THAT(targets, IsEmpty());
    } else {
        EXPECT_THAT(targets, ElementsAre(install, open));
    }
    NetworkFaultTest::restartStore();
    auto& store = engine::UserDefault::instance();
    EXPECT_FALSE(store.getBoolForKey("f_st", true));
    EXPECT_EQ(ZolebUserData::LoadIntData("FORCE_UNZIP", 0), 13);
    t.advance(20);
    ASSERT_NE(t.runningScene(), nullptr);
    EXPECT_NE(dynamic_cast<SceneBahasa*>(t.runningScene()->getChildByTag(1)), nullptr)
        << "the start goes on to the language choice";
}

// The ad itself, and its icon: either failing is the client's failure step once the ribbon asks for
// the icon: offline, the house ad answers and no impression goes out.
void expectTheHouseAd(NetworkFaultTest& t) {
    (void)NativeAds::getAdvertiserIcon();
    EXPECT_TRUE(NativeAds::isOfflineMode());
    EXPECT_EQ(NativeAds::getTitle(), kHouseAdTitle);
    EXPECT_THAT(t.received("/imp/"), IsEmpty());
}

void expectNoIconAskedAndTheHouseAd(NetworkFaultTest& t) {
    EXPECT_THAT(t.received("/icons/"), IsEmpty());
    expectTheHouseAd(t);
}

// A failed IP lookup changes nothing but the country: the ad is shown online, and (the host naming
// no country) the app does not take itself to be in Indonesia.
void expectTheAdStillOnline(NetworkFaultTest& t) {
    EXPECT_FALSE(NativeAds::isOfflineMode());
    EXPECT_EQ(NativeAds::getTitle(), "Title a");
    EXPECT_FALSE(NativeAds::isIndonesia());
}

// The impression is sent once, whatever becomes of it, and the ad stays online.
void expectOneImpressionAndTheAdOnline(NetworkFaultTest& t) {
    NativeAds::getTitle();
    NativeAds::getAdvertiserName();
    const auto sent = t.received("/imp/");
    EXPECT_EQ(sent.size(), t.fault() == Fault::Refused ? 0u : 1u);
    NativeAds::getTitle();
    EXPECT_EQ(t.received("/imp/").size(), sent.size()) << "not sent again";
    EXPECT_FALSE(NativeAds::isOfflineMode());
    EXPECT_EQ(NativeAds::getTitle(), "Title a");
}

// The information page of the parents' area: a page that cannot be loaded shows the connection
// message once and keeps the loader turning in place of the page. A redirect to another scheme is a
// navigation the screen is asked about and refuses: nothing is loaded and nothing said. An answer that
// is no page of ours (JSON) is still a page, shown as it is.
void openTheInformationPage(NetworkFaultTest& t) {
    t.openScreen(&SceneInfo::scene);
    EXPECT_TRUE(t.waitForNetwork(kTimeout + 5));
    t.frame();
}

void expectTheConnectionMessage(NetworkFaultTest& t) {
    auto* info = t.screenAs<SceneInfo>();
    ASSERT_NE(info, nullptr);
    if (t.fault() == Fault::WrongJsonTypes) {
        EXPECT_THAT(t.messageBoxTitles(), IsEmpty());
        EXPECT_TRUE(info->webView->isVisible());
        return;
    }
    if (t.fault() == Fault::RedirectToAnotherScheme) {
        EXPECT_THAT(t.messageBoxTitles(), IsEmpty());
    } else {
        EXPECT_THAT(t.messageBoxTitles(), ElementsAre("Connection Failed"));
    }
    EXPECT_TRUE(info->loader->isVisible());
    EXPECT_FALSE(info->webView->isVisible());
}

// The cross-promotion catalogue: an answer that fails or is no catalogue leaves the catalogue empty
// (no picture asked for) and is asked again at the retry thread's next tick, 25 s on.
void expectAnEmptyCatalogueAskedAgain(NetworkFaultTest& t) {
    const size_t asked = t.received("/cross/v2/ads_request/").size();
    EXPECT_EQ(asked, t.fault() == Fault::Refused ? 0u : 1u);
    EXPECT_THAT(ZolebCrossAds::adsVector, IsEmpty());
    EXPECT_THAT(t.received("/pics/"), IsEmpty());
    t.advance(25.5);
    EXPECT_EQ(t.received("/cross/v2/ads_request/").size(), t.fault() == Fault::Refused ? 0u : 2u);
    EXPECT_THAT(ZolebCrossAds::adsVector, IsEmpty());
}

// A catalogue picture that fails is not cached: the ad counts as not loaded and its sprite is empty.
void expectThePictureNotLoaded(NetworkFaultTest& t) {
    EXPECT_TRUE(t.waitForNetwork(kDownloadStall + 5));
    EXPECT_EQ(ZolebCrossAds::getAdIdByName("icon_ads1"), 3);
    EXPECT_FALSE(ZolebCrossAds::isLoaded("icon_ads1"));
    EXPECT_EQ(ZolebCrossAds::getSprite("icon_ads1")->getContentSize(), engine::Size(0, 0));
}

// A view report goes out once per sprite, whatever becomes of it; the ad stays shown.
void expectOneViewAndThePictureShown(NetworkFaultTest& t) {
    EXPECT_TRUE(t.waitForNetwork(kDownloadStall + 5));
    ASSERT_TRUE(ZolebCrossAds::isLoaded("icon_ads1"));
    EXPECT_GT(ZolebCrossAds::getSprite("icon_ads1")->getContentSize().width, 0.f);
    EXPECT_EQ(t.received("/cross/v2/ads_view/").size(), 1u);
    EXPECT_TRUE(ZolebCrossAds::isLoaded("icon_ads1"));
}

void untilFirstAdCycleEnds(NetworkFaultTest& t) { t.untilFirstAdCycleEnds(); }
void startedByTheLaunch(NetworkFaultTest&) {}

const std::vector<AppRequest> kRequests = {
    {"Pings", R"(/api/app_(install|open))", kTimeout,
     [](NetworkFaultTest&, const std::string& url) { server::setContentHost(url); }, startedByTheLaunch,
     expectPingsFailedQuietly},
    {"NativeAd", "/ad", kDownloadStall, [](NetworkFaultTest&, const std::string& url) { server::setNativeAdHost(url); },
     untilFirstAdCycleEnds, expectNoIconAskedAndTheHouseAd},
    {"AdIcon", R"(/icons/\w+\.png)", kDownloadStall,
     [](NetworkFaultTest& t, const std::string& url) { t.iconBase = url; }, untilFirstAdCycleEnds, expectTheHouseAd},
    {"IpLookup", "/json/", kDownloadStall, [](NetworkFaultTest&, const std::string& url) { server::setIpLookupHost(url); },
     untilFirstAdCycleEnds, expectTheAdStillOnline},
    {"Impression", R"(/imp/\w+)", kTimeout,
     [](NetworkFaultTest& t, const std::string& url) { t.impressionBase = url; }, untilFirstAdCycleEnds,
     expectOneImpressionAndTheAdOnline},
    {"Catalogue", R"(/cross/v2/ads_request/.*)", kDownloadStall,
     [](NetworkFaultTest&, const std::string& url) { server::setCrossAdsHost(url); }, startedByTheLaunch,
     expectAnEmptyCatalogueAskedAgain},
    {"CataloguePicture", R"(/pics/\w+\.png)", kDownloadStall,
     [](NetworkFaultTest& t, const std::string& url) { t.pictureBase = url; }, startedByTheLaunch,
     expectThePictureNotLoaded},
    {"CatalogueView", R"(/cross/v2/ads_view/.*)", kTimeout, nullptr, startedByTheLaunch,
     expectOneViewAndThePictureShown},
    {"InformationPage", "/info", kTimeout, [](NetworkFaultTest&, const std::string& url) { server::setAppsHost(url); },
     openTheInformationPage, expectTheConnectionMessage},
};

// --- the matrix ---

TEST_P(NetworkFaultTest, EndsInTheRequestsFailureBehaviour) {
    if (!request().pointAt && fault() == Fault::Refused)
        GTEST_SKIP() << request().name << " shares its host with another request: it cannot be refused alone";
    request().sendAndFail(*this);
    request().expectFailureBehaviour(*this);

    // Nothing half-written is left anywhere in the writable folder, and the settings file is whole.
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(writablePath(), ec)) {
        const std::string name = entry.path().filename().string();
        EXPECT_THAT(name, Not(HasSubstr(".part"))) << entry.path();
        EXPECT_THAT(name, Not(HasSubstr(".tmp."))) << entry.path();
        EXPECT_THAT(name, Not(HasSubstr(".damaged"))) << entry.path();
    }
    EXPECT_TRUE(std::filesystem::exists(writablePath() + "UserDefault.xml"));
}

INSTANTIATE_TEST_SUITE_P(Matrix, NetworkFaultTest, ::testing::Combine(::testing::ValuesIn(kRequests),
                                                                      ::testing::ValuesIn(kFaults)),
                         [](const ::testing::TestParamInfo<NetworkFaultTest::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
