#pragma once
// For the web-page screens' tests: a local server on 127.0.0.1 that serves the demo pack's pages (the
// information, brand and store pages, their pictures, and a few redirects) as the apps host and the
// store host, with the studio's web domain set to 127.0.0.1; the system browser recorded instead of
// started; and the message boxes shown.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "engine/app/Application.h"
#include "engine/storage/FileUtils.h"
#include "engine/util/MessageBox.h"
#include "engine/web/WebView.h"
#include "support/Gate.h"
#include "support/LocalServer.h"
#include "shell/ServerSettings.h"

namespace apptest {

class WebPageTest : public harness::AppScreenTest {
protected:
    static constexpr const char* kPackage = "com.zoleb.asmaulhusna";
    static constexpr const char* kVersion = "2.3.4";

    void beforeLaunch() override {
        recording::answer("com/revivuzurez/wrapper/CreativeWrapper", "getPackageName", "()Ljava/lang/String;", kPackage);
        engine::Application::setVersion(kVersion);
        engine::Application::setOpenURLHook([this](const std::string& url) {
            std::lock_guard<std::mutex> lock(mutex_);
            browser_.push_back(url);
            return true;
        });
        engine::setMessageBoxHandler([this](const std::string& message, const std::string& title) {
            std::lock_guard<std::mutex> lock(mutex_);
            boxes_.push_back({message, title});
        });
        auto page = [this](const std::string& file) {
            return [this, file](const httplib::Request& req, httplib::Response& res) {
                server.record(req);
                if (pagesHeld_) pagesHeld_->wait();
                res.set_content(engine::FileUtils::instance().getStringFromFile(assetRoot() + "/web/" + file),
                                file.size() > 4 && file.substr(file.size() - 4) == ".png" ? "image/png" : "text/html");
            };
        };
        auto& routes = server.routes();
        routes.Get("/info", page("info.html"));
        routes.Get("/brand/gelvari", page("more.html"));
        routes.Get(std::string("/") + kPackage + "/android", page("store.html"));
        routes.Get("/com.zoleb.iqro/android", page("store-app.html"));
        for (const char* picture : {"logo.png", "app-iqro.png", "app-doa.png"})
            routes.Get(std::string("/web/") + picture, page(picture));
        routes.Get("/redirect-to-file", [this](const httplib::Request& req, httplib::Response& res) {
            server.record(req);
            res.set_redirect("file:///etc/passwd");
        });
        routes.Get("/redirect-in", [this](const httplib::Request& req, httplib::Response& res) {
            server.record(req);
            res.set_redirect(std::string("/") + "com.zoleb.iqro/android");
        });
        server.start();
        const std::string host = "http://127.0.0.1:" + std::to_string(server.port());
        server::setAppsHost(host);
        server::setStoreHost(host);
        server::setWebDomain("127.0.0.1");
    }
    void TearDown() override {
        releasePages();
        engine::Application::setOpenURLHook(nullptr);
        engine::setMessageBoxHandler(nullptr);
        server::setWebDomain("");
        harness::AppScreenTest::TearDown();
    }

    // Pages asked for from now on are answered only after releasePages(), so a test sees the screen
    // while its page is still loading.
    void holdPages() { pagesHeld_ = std::make_shared<testutil::Gate>(); }
    void releasePages() {
        if (pagesHeld_) pagesHeld_->open();
    }

    struct Box {
        std::string message;
        std::string title;
    };
    // The message boxes shown, in order.
    std::vector<Box> messageBoxes() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return boxes_;
    }
    std::vector<std::string> browser() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return browser_;
    }
    // Path and query of the pages asked of the server, in order.
    std::vector<std::string> requested() const { return server.targets(); }
    // The shown web view of the screen, or nullptr.
    engine::WebView* shownWebView() const {
        auto* view = static_cast<engine::WebView*>(findNode([](const engine::Node& n) {
            return dynamic_cast<const engine::WebView*>(&n) != nullptr;
        }));
        return view && isShown(*view) ? view : nullptr;
    }
    // Taps the shown page's word (a label drawn by the web view).
    bool tapWord(const std::string& word) {
        engine::WebView* view = shownWebView();
        engine::Node* label = view ? findByText(view, word) : nullptr;
        if (!label) {
            ADD_FAILURE() << "no word \"" << word << "\" on the shown page";
            return false;
        }
        tapAt(centreOf(*label));
        return true;
    }
    // Scene changes that replaced the screen so far.
    size_t replacements() const {
        size_t n = 0;
        for (const auto& s : scenes()) n += s.kind == engine::SceneChange::Kind::Replace;
        return n;
    }

    testutil::LocalServer server;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<testutil::Gate> pagesHeld_;
    std::vector<std::string> browser_;
    std::vector<Box> boxes_;
};

}  // namespace apptest
