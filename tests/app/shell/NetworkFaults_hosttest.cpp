// The network fault matrix: every request the app makes, against a local server that fails it in each
// way a network can. Whatever the fault, the app does not crash, leaves no partial file behind, keeps
// its settings whole and ends in the request's own failure behaviour.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/UserDefault.h"
#include "screens/SceneBahasa.h"
#include "shell/ServerSettings.h"
#include "support/Gate.h"
#include "support/LocalServer.h"
#include "toolkit/ZolebUserData.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string W = "com/revivuzurez/wrapper/CreativeWrapper";
const std::string kPackage = "com.zoleb.asmaulhusna";
const std::string kQuery = "?key=5e2f90ab4c7d13e86f0a9b24d71c3e58&platform=android&package=com.zoleb.asmaulhusna";

// Seconds: requests give up this soon here, so the slow answer outlasts them without a long wait.
constexpr double kTimeout = 0.5;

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

// One request of the app: the route its server answers, how the app is made to send it, and what the
// app must show once it has failed.
struct AppRequest {
    const char* name;
    const char* route;  // regular expression over the path
    // Points the app's host for this request at baseUrl; runs before launch.
    std::function<void(const std::string& baseUrl)> pointHostAt;
    // Makes the app send it (after launch); nothing for requests the launch itself sends.
    std::function<void(NetworkFaultTest&)> send;
    // The request's failure behaviour, checked once the network has caught up.
    std::function<void(NetworkFaultTest&)> expectFailureBehaviour;
};

// Test names and failure messages show the request and the fault by name.
void PrintTo(const AppRequest& request, std::ostream* out) { *out << request.name; }
void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.name; }

class NetworkFaultTest : public harness::AppScreenTest,
                         public ::testing::WithParamInterface<std::tuple<AppRequest, FaultCase>> {
public:
    const AppRequest& request() const { return std::get<0>(GetParam()); }
    Fault fault() const { return std::get<1>(GetParam()).fault; }

    // The request targets the server received, once the network thread has finished what was sent.
    std::vector<std::string> receivedTargets() {
        EXPECT_TRUE(testutil::networkCaughtUp(kTimeout + 5));
        return server.targets();
    }
    // Reads the settings as the next start of the app would.
    static void restartStore() {
        engine::UserDefault::instance().reloadForTests();
        ZolebUserData::init();
    }
    using harness::AppScreenTest::advance;
    using harness::AppScreenTest::runningScene;
    using harness::AppScreenTest::writablePath;

    testutil::LocalServer server;
    testutil::Gate slowAnswer;

protected:
    void beforeLaunch() override {
        recording::answer(W, "getPackageName", "()Ljava/lang/String;", kPackage);
        engine::HttpClient::instance().setTimeout(kTimeout);
        server.routes().Get(request().route, [this](const httplib::Request& req, httplib::Response& res) {
            server.record(req);
            answerWithFault(res);
        });
        server.start();
        const int port = fault() == Fault::Refused ? testutil::closedPort() : server.port();
        request().pointHostAt("http://127.0.0.1:" + std::to_string(port));
    }
    void TearDown() override {
        slowAnswer.open();
        server.stop();
        request().pointHostAt("");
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
                slowAnswer.wait(kTimeout * 6);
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
                res.set_content(std::string(3u << 20, ' ') + "{}", "application/json");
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
};

// --- the requests ---

// The start-up pings: the splash sends each once with no callback; the answer is never read, so
// every failure ends the same way: the start goes on to the next screen, "f_st" stays false (the
// install ping is not sent again) and the bookkeeping is stored.
void expectPingsFailedQuietly(NetworkFaultTest& t) {
    const auto targets = t.receivedTargets();
    if (t.fault() == Fault::Refused) {
        EXPECT_TRUE(targets.empty());
    } else {
        EXPECT_THAT(targets, ElementsAre("/api/app_install" + kQuery, "/api/app_open" + kQuery));
    }
    NetworkFaultTest::restartStore();
    auto& store = engine::UserDefault::instance();
    EXPECT_FALSE(store.getBoolForKey("f_st", true));
    EXPECT_EQ(ZolebUserData::LoadIntData("FORCE_UNZIP", 0), 13);
    t.advance(20);
    EXPECT_NE(t.runningScene(), nullptr);
    EXPECT_NE(dynamic_cast<SceneBahasa*>(t.runningScene()->getChildByTag(1)), nullptr)
        << "the start goes on to the language choice";
}

const std::vector<AppRequest> kRequests = {
    {"Pings", R"(/api/app_(install|open))", [](const std::string& url) { server::setContentHost(url); }, nullptr,
     expectPingsFailedQuietly},
};

// --- the matrix ---

TEST_P(NetworkFaultTest, EndsInTheRequestsFailureBehaviour) {
    if (request().send) request().send(*this);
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
