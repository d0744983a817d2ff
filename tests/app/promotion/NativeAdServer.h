#pragma once
// The native-ad client's outside world for its tests: one local server on 127.0.0.1 standing in for the
// native-ad server ("/ad"), the ad's icons ("/icons/NAME.png"), impression URLs ("/imp/...") and the
// IP lookup ("/json/"), with a request log; the recording host's blocking fetch reaches the same
// server. The app boots with both hosts pointed at it and the host online.

#include <httplib.h>

#include <mutex>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "support/LocalServer.h"
#include "support/TempFolder.h"
#include "shell/ServerSettings.h"
#include "toolkit/GlobalVar.h"

namespace nativeadtest {

inline const std::string kWrapper = "com/revivuzurez/wrapper/CreativeWrapper";
inline const std::string kAdRequest = "/ad?adspot_id=Uv9pRn2eKsW&ad_type=5&audience_id_type=3&os=android&number=1";

class NativeAdTest : public harness::AppScreenTest {
protected:
    // What "/ad" answers; the blocking fetch (the host VM's client) and the download apart.
    struct AdAnswer {
        std::string file;
        std::string fetch;
        int status = 200;
    };

    // A complete ad whose icon, impression and click URLs are named after name.
    std::string adJson(const std::string& name) const {
        return R"({"items":[{"creative_url":")" + server.url("/icons/" + name + ".png") + R"(","imp_url":")" +
               server.url("/imp/" + name) + R"(","click_url":"https://127.0.0.1/click/)" + name +
               R"(","title":"Title )" + name + R"(","displayed_advertiser":"Advertiser )" + name + R"("}]})";
    }
    void answerAds(AdAnswer answer) {
        std::lock_guard<std::mutex> lock(mutex_);
        ad_ = std::move(answer);
    }
    void answerLocation(std::string body) {
        std::lock_guard<std::mutex> lock(mutex_);
        location_ = std::move(body);
    }

    // Runs before the server starts: answers, files already in the writable folder.
    virtual void prepare() {}
    // The host's internet check.
    virtual bool online() const { return true; }

    void beforeLaunch() override {
        answerAds({adJson("a"), adJson("a")});
        icon_ = testutil::readFileRaw(assetRoot() + "/native_data/icon.png");
        recording::answer(kWrapper, "hasInternetAccess", "()Z", online() ? "true" : "false");
        prepare();
        server.routes().Get("/ad", [this](const httplib::Request& req, httplib::Response& res) {
            server.record(req);
            std::lock_guard<std::mutex> lock(mutex_);
            const bool fromHost = req.get_header_value("User-Agent").rfind("Java-http-client", 0) == 0;
            res.status = ad_.status;
            res.set_content(fromHost ? ad_.fetch : ad_.file, "application/json");
        });
        server.routes().Get(R"(/icons/\w+\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            server.record(req);
            res.set_content(icon_, "image/png");
        });
        server.routes().Get(R"(/imp/\w+)", [this](const httplib::Request& req, httplib::Response& res) {
            server.record(req);
            res.set_content("", "text/plain");
        });
        server.routes().Get("/json/", [this](const httplib::Request& req, httplib::Response& res) {
            server.record(req);
            std::lock_guard<std::mutex> lock(mutex_);
            res.set_content(location_, "application/json");
        });
        server.routes().Get("/warm", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
        server.start();
        // The VM's first fetch loads its HTTP client, which may outlast the virtual clock's wait for the
        // ticker on a busy machine: load it now, unrecorded.
        GlobalVar::jniGetStringFromURL(server.url("/warm").c_str());
        (void)takeHostCalls();
        server::setNativeAdHost(server.url(""));
        server::setIpLookupHost(server.url(""));
    }

    // Request targets that start with prefix, in arrival order.
    std::vector<std::string> requests(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& t : server.targets())
            if (t.rfind(prefix, 0) == 0) out.push_back(t);
        return out;
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(writablePath() + name); }

    // The ticker made its first tick at launch: four seconds on, its fifth asks for the ad; then the
    // request cycle (response, icon) runs to its end without the clock moving. Tests then step whole
    // seconds from halfway between two ticks: a tick comes at the first frame past its second, so
    // ticks can fall a frame or two behind whole seconds.
    void untilFirstCycleEnds() {
        advance(4.5);
        waitForNetwork();
    }

    testutil::LocalServer server;

private:
    std::mutex mutex_;
    AdAnswer ad_;
    std::string location_ = R"({"country":"Indonesia"})";
    std::string icon_;
};

}  // namespace nativeadtest
