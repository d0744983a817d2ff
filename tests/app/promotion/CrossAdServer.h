#pragma once
// The cross-promotion client's outside world for its tests and the screens that show its ads: one
// local server on 127.0.0.1 standing in for the catalogue ("/cross/v2/ads_request/PACKAGE/android"),
// the ads' pictures ("/pics/NAME.png") and the view reports ("/cross/v2/ads_view/..."), with a request
// log. The app boots with the cross-promotion host pointed at it and the package below.

#include <httplib.h>

#include <deque>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "support/LocalServer.h"
#include "support/TempFolder.h"
#include "shell/ServerSettings.h"
#include "support/Pictures.h"

namespace crossadtest {

inline const std::string kWrapper = "com/revivuzurez/wrapper/CreativeWrapper";
inline const std::string kPackage = "com.zoleb.asmaulhusna";
inline const std::string kCataloguePath = "/cross/v2/ads_request/com.zoleb.asmaulhusna/android";

class CrossAdsTest : public harness::AppScreenTest {
protected:
    struct Answer {
        int status = 200;
        std::string body;
    };

    // What the catalogue requests get, in turn; the last answer repeats. Before launch or later.
    void answerCatalogue(std::vector<Answer> answers) {
        std::lock_guard<std::mutex> lock(mutex_);
        catalogue_.assign(answers.begin(), answers.end());
    }
    // A width x height picture served at pictureUrl(name).
    void servePicture(const std::string& name, int width, int height) {
        const std::string bytes = pngBytes(width, height);
        std::lock_guard<std::mutex> lock(mutex_);
        pictures_[name] = bytes;
    }
    std::string pictureUrl(const std::string& name) const { return server.url("/pics/" + name + ".png"); }
    // The bytes of a width x height PNG of diagonal blue and yellow bands, a picture a person can tell
    // from a blank.
    std::string pngBytes(int width, int height) {
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                const bool blue = ((x + y) / 40) % 2 == 0;
                p[0] = blue ? 30 : 255;
                p[1] = blue ? 136 : 193;
                p[2] = blue ? 229 : 7;
                p[3] = 255;
            }
        const std::string path = scratch_.path() + std::to_string(width) + "x" + std::to_string(height) + ".png";
        testutil::writePngPixels(path, width, height, rgba);
        return testutil::readFileRaw(path);
    }
    // A picture already in the cache, as an earlier run left it.
    void cachePicture(const std::string& name, int width, int height) {
        testutil::writeFileRaw(cacheFile(name), pngBytes(width, height));
    }
    std::string cacheFile(const std::string& name) const { return writablePath() + "internal/unit_" + name + "_ads.png"; }
    // {"id_unit":id,"name_unit":"name","url_image":"<pictureUrl(name)>"}.
    std::string entry(int id, const std::string& name) const {
        return R"({"id_unit":)" + std::to_string(id) + R"(,"name_unit":")" + name + R"(","url_image":")" +
               pictureUrl(name) + R"("})";
    }
    static std::string catalogueOf(const std::vector<std::string>& entries) {
        std::string json = R"({"ads":[)";
        for (size_t i = 0; i < entries.size(); ++i) json += (i ? "," : "") + entries[i];
        return json + "]}";
    }

    // Requests received whose target starts with prefix, in arrival order.
    std::vector<std::string> requestsTo(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& t : server.targets())
            if (t.rfind(prefix, 0) == 0) out.push_back(t);
        return out;
    }
    static std::string viewPath(int id) { return "/cross/v2/ads_view/" + std::to_string(id) + "/" + kPackage + "/android"; }
    std::string clickUrl(int id) const {
        return server.url("/cross/v2/ads_click/" + std::to_string(id) + "/" + kPackage + "/android");
    }

    // Runs before the server starts and the app launches: answers, files already in the cache.
    virtual void prepare() {}

    void beforeLaunch() override {
        recording::answer(kWrapper, "getPackageName", "()Ljava/lang/String;", kPackage);
        answerCatalogue({{200, catalogueOf({})}});
        prepare();
        server.routes().Get(R"(/cross/v2/ads_request/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            server.record(req);
            std::lock_guard<std::mutex> lock(mutex_);
            const Answer answer = catalogue_.front();
            if (catalogue_.size() > 1) catalogue_.pop_front();
            res.status = answer.status;
            res.set_content(answer.body, "application/json");
        });
        server.routes().Get(R"(/pics/(.*)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            server.record(req);
            std::lock_guard<std::mutex> lock(mutex_);
            const auto it = pictures_.find(req.matches[1]);
            if (it == pictures_.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "image/png");
        });
        server.routes().Get(R"(/cross/v2/ads_view/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            server.record(req);
            res.set_content("", "text/plain");
        });
        server.start();
        server::setCrossAdsHost(server.url(""));
    }

    testutil::LocalServer server;

private:
    testutil::TempFolder scratch_;
    std::mutex mutex_;
    std::deque<Answer> catalogue_;
    std::map<std::string, std::string> pictures_;
};

}  // namespace crossadtest
