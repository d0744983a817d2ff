// Fire-and-forget GET against a local server: what the server receives, how outcomes reach the main
// thread, and that failures never touch it uninvited.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "support/Gate.h"
#include "support/LocalServer.h"

namespace {

using namespace engine;
using testutil::pumpFramesUntil;
using ::testing::UnorderedElementsAre;

// Runs requests through the shared HttpClient against a local server. A test adds routes, starts
// the server, calls get with a callback that stores the response, and pumps frames until it is
// there, since callbacks run only during frames. Tests that need an unfinished request park it in
// a route and let it go later, at the latest in TearDown.
class HttpClientTest : public testutil::NetFixture {
protected:
    void TearDown() override {
        NetFixture::TearDown();  // ends the clock: joins the network thread
        release_.open();         // a held answer goes, so the server can stop
        server_.stop();
    }
    // Answers every path under /s/<status> with that status and a body naming it.
    void serveStatuses() {
        server_.routes().Get(R"(/s/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            // Keeps the request's target, so tests can check what arrived and how many requests
            // there were.
            server_.record(req);
            res.status = std::stoi(req.matches[1]);
            res.set_content("status " + std::string(req.matches[1]), "text/plain");
        });
    }

    // Holds the slow routes' answers until TearDown; outlives the server that waits on it.
    testutil::Gate release_;
    testutil::LocalServer server_;
};

TEST_F(HttpClientTest, ServerReceivesTheExactPathAndQuery) {
    serveStatuses();
    server_.start();
    // Ends with a parameter that has no value, which must arrive with its equals sign and not be
    // dropped.
    const std::string target = "/s/200?app=asmaulhusna&v=1.2&lang=id&empty=";
    std::optional<HttpResponse> got;
    HttpClient::instance().get(server_.url(target), [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(pumpFramesUntil([&] { return got.has_value(); }));
    // Comparing the whole list also shows that the request was sent exactly once.
    EXPECT_EQ(server_.targets(), std::vector<std::string>{target});
    EXPECT_TRUE(got->succeeded);
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, "status 200");
    EXPECT_EQ(got->url, server_.url(target));
    EXPECT_TRUE(got->error.empty());
}

TEST_F(HttpClientTest, OnlyStatusesIn2xxSucceed) {
    serveStatuses();
    server_.start();
    struct Case {
        int status;
        bool succeeded;
    };
    // The values 299 and 400 probe the edges, and 204 shows that success is not tied to 200 alone.
    const std::vector<Case> cases = {{200, true}, {204, true}, {299, true}, {400, false},
                                     {404, false}, {500, false}, {503, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        std::optional<HttpResponse> got;
        HttpClient::instance().get(server_.url("/s/" + std::to_string(c.status)), [&](const HttpResponse& r) { got = r; });
        ASSERT_TRUE(pumpFramesUntil([&] { return got.has_value(); }));
        EXPECT_EQ(got->succeeded, c.succeeded);
        EXPECT_EQ(got->status, c.status);
        // The error text is empty exactly when the request succeeded, so a 404 carries one even
        // though the server answered.
        EXPECT_EQ(got->error.empty(), c.succeeded);
    }
}

TEST_F(HttpClientTest, CompletionRunsOnTheMainThreadDuringAFrame) {
    serveStatuses();
    server_.start();
    // Atomic because the callback would write these from another thread if the rule under test
    // were broken.
    std::atomic<bool> ranElsewhere{false};
    std::atomic<bool> ran{false};
    const auto mainThread = std::this_thread::get_id();
    HttpClient::instance().get(server_.url("/s/200"), [&](const HttpResponse&) {
        if (std::this_thread::get_id() != mainThread) ranElsewhere = true;
        ran = true;
    });
    // Without frames the completion waits in the main-thread queue, however long the request took.
    ASSERT_TRUE(testutil::networkCaughtUp());
    // The server has already seen the request, so what keeps the callback from running is the lack
    // of a frame and not a request that never left.
    EXPECT_EQ(server_.targets().size(), 1u);
    EXPECT_FALSE(ran);
    ASSERT_TRUE(pumpFramesUntil([&] { return ran.load(); }));
    EXPECT_FALSE(ranElsewhere);
}

TEST_F(HttpClientTest, ASlowRequestHoldsUpNoOther) {
    std::atomic<bool> release{false};
    std::atomic<bool> stalled{false};
    server_.routes().Get("/stalled", [&](const httplib::Request&, httplib::Response& res) {
        stalled = true;
        // The loop gives up after about 5 seconds, so a failed test does not leave the route
        // waiting forever.
        for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        res.set_content("late", "text/plain");
    });
    serveStatuses();
    server_.start();
    // Needs no lock, as the callbacks that append to it run on the thread that pumps the frames.
    std::vector<std::string> order;
    HttpClient::instance().get(server_.url("/stalled"), [&](const HttpResponse& r) { order.push_back(r.body); });
    // Makes sure the first request is being held before the others start; otherwise their
    // finishing first would say nothing.
    ASSERT_TRUE(pumpFramesUntil([&] { return stalled.load(); }));
    for (const char* t : {"/s/200", "/s/201"})
        HttpClient::instance().get(server_.url(t), [&](const HttpResponse& r) { order.push_back(r.body); });
    ASSERT_TRUE(pumpFramesUntil([&] { return order.size() == 2; }));
    // The two quick requests may finish in either order; what counts is that both arrive while the
    // first is stalled.
    EXPECT_THAT(order, UnorderedElementsAre("status 200", "status 201"));
    release = true;
    ASSERT_TRUE(pumpFramesUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order[2], "late");
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetchedRedirectsIncluded) {
    const std::string secret = ::testing::TempDir() + "ah_http_secret.txt";
    { std::ofstream(secret) << "local only"; }
    server_.routes().Get("/to-file", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect("file://" + secret); });
    server_.routes().Get("/to-ok", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/s/200"); });
    serveStatuses();
    server_.start();
    struct Case {
        std::string url;
        bool succeeded;
    };
    // The last case shows that redirects as such are followed: the client ends up with the body of
    // /s/200, not with the redirect answer.
    const std::vector<Case> cases = {{"file://" + secret, false}, {server_.url("/to-file"), false}, {server_.url("/to-ok"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::optional<HttpResponse> got;
        HttpClient::instance().get(c.url, [&](const HttpResponse& r) { got = r; });
        ASSERT_TRUE(pumpFramesUntil([&] { return got.has_value(); }));
        EXPECT_EQ(got->succeeded, c.succeeded);
        // On a refusal the body must be empty, so no text of the local file reaches the callback.
        EXPECT_EQ(got->body, c.succeeded ? "status 200" : "");
    }
    std::remove(secret.c_str());
}

TEST_F(HttpClientTest, BodiesOverOneMebibyteFail) {
    server_.routes().Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::string(std::stoul(req.matches[1]), 'j'), "application/json");
    });
    server_.start();
    const size_t oneMiB = 1u << 20;
    struct Case {
        size_t size;
        bool succeeded;
    };
    // The limit is inclusive: 1048576 bytes pass and 1048577 fail. The third size lies far beyond
    // it.
    for (const Case& c : {Case{oneMiB, true}, Case{oneMiB + 1, false}, Case{10u * 1000 * 1000, false}}) {
        SCOPED_TRACE(c.size);
        std::optional<HttpResponse> got;
        HttpClient::instance().get(server_.url("/sized/" + std::to_string(c.size)), [&](const HttpResponse& r) { got = r; });
        ASSERT_TRUE(pumpFramesUntil([&] { return got.has_value(); }));
        EXPECT_EQ(got->succeeded, c.succeeded);
        // A body that goes over the limit is not handed over in part; the callback gets an empty
        // one.
        EXPECT_EQ(got->body.size(), c.succeeded ? c.size : 0u);
    }
}

TEST_F(HttpClientTest, UnreachablePortFailsQuietly) {
    const std::string url = "http://127.0.0.1:" + std::to_string(testutil::closedPort()) + "/s/200";
    // Without a callback: nothing to observe but a frame loop that keeps running.
    HttpClient::instance().get(url);
    std::optional<HttpResponse> got;
    // The same address once more, now with a callback. Its arrival also shows that the client
    // still works after a failure nobody listened to.
    HttpClient::instance().get(url, [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(pumpFramesUntil([&] { return got.has_value(); }));
    EXPECT_FALSE(got->succeeded);
    // No HTTP answer came, so there is no status to report and the field is 0.
    EXPECT_EQ(got->status, 0);
    EXPECT_FALSE(got->error.empty());
}

TEST_F(HttpClientTest, SlowServerTimesOut) {
    // The answer waits until the test is over, far past the timeout.
    server_.routes().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
        release_.wait();
        res.set_content("late", "text/plain");
    });
    server_.start();
    // Set before the request is made. The route answers only when TearDown opens the gate, so the
    // wait below can end in time only through this timeout.
    HttpClient::instance().setTimeout(0.3);
    std::optional<HttpResponse> got;
    HttpClient::instance().get(server_.url("/slow"), [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(pumpFramesUntil([&] { return got.has_value(); }));
    EXPECT_FALSE(got->succeeded);
    EXPECT_TRUE(got->body.empty());
}

TEST_F(HttpClientTest, EngineEndCutsARunningRequestShortAndDropsItsCompletion) {
    std::atomic<bool> received{false};
    server_.routes().Get("/hang", [&](const httplib::Request&, httplib::Response& res) {
        received = true;
        release_.wait();
        res.set_content("late", "text/plain");
    });
    server_.start();
    bool ran = false;
    HttpClient::instance().get(server_.url("/hang"), [&](const HttpResponse&) { ran = true; });
    // Ending the engine before the server had the request would test a queued request, not a
    // running one.
    ASSERT_TRUE(pumpFramesUntil([&] { return received.load(); }));
    // The gate is still closed, so the join can return promptly only if the running request is cut
    // off.
    director().end();  // joins the network thread
    EXPECT_FALSE(ran);
    // Requests after the end are dropped.
    HttpClient::instance().get(server_.url("/hang"), [&](const HttpResponse&) { ran = true; });
    // Gives a completion left over from either request a frame in which it could run, so that the
    // last check means something.
    director().mainLoop(1.0 / 60, true);
    EXPECT_FALSE(ran);
}

}  // namespace
