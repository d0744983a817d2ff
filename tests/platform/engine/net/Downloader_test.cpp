// File downloads against a local server: the file lands only when complete, failures leave nothing,
// and handlers run on the main thread as they are when the task completes.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/Downloader.h"
#include "support/Gate.h"
#include "support/LocalServer.h"
#include "support/TempFolder.h"

namespace {

using namespace engine;
using testutil::pumpFramesUntil;
namespace fs = std::filesystem;

struct ErrorSeen {
    DownloadTask task;
    DownloadError code;
    long internal;
    std::string message;
};

class DownloaderTest : public testutil::NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        server_.routes().Get("/files/pack.zip", [this](const httplib::Request& req, httplib::Response& res) {
            server_.record(req);
            res.set_content(kPayload, "application/octet-stream");
        });
        server_.routes().Get("/missing", [this](const httplib::Request& req, httplib::Response& res) {
            server_.record(req);
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
    }
    void TearDown() override {
        NetFixture::TearDown();
        release_.open();  // a held answer goes, so the server can stop
        server_.stop();
    }
    // Records every outcome, and the thread it came on.
    void watch(Downloader& d) {
        d.onFileTaskSuccess = [this](const DownloadTask& t) {
            offMain_ = offMain_ || std::this_thread::get_id() != mainThread_;
            successes_.push_back(t);
        };
        d.onTaskError = [this](const DownloadTask& t, DownloadError code, long internal, const std::string& msg) {
            offMain_ = offMain_ || std::this_thread::get_id() != mainThread_;
            errors_.push_back({t, code, internal, msg});
        };
    }
    bool anyOutcome() const { return !successes_.empty() || !errors_.empty(); }

    // Binary-safe, with a zero byte inside.
    inline static const std::string kPayload = std::string("PK\x03\x04 demo\0pack", 15) + std::string(70000, 'x');
    // Holds a route's second half until the test opens it; outlives the server that waits on it.
    testutil::Gate release_;
    testutil::LocalServer server_;
    testutil::TempFolder tmp_;
    std::thread::id mainThread_ = std::this_thread::get_id();
    std::vector<DownloadTask> successes_;
    std::vector<ErrorSeen> errors_;
    bool offMain_ = false;
};

TEST_F(DownloaderTest, SuccessWritesTheWholeFileIntoANewFolder) {
    server_.start();
    Downloader d;
    watch(d);
    const std::string path = tmp_.path() + "downloads/promo/pack.zip";
    d.createDownloadFileTask(server_.url("/files/pack.zip"), path, "promo-pack");
    ASSERT_TRUE(pumpFramesUntil([&] { return anyOutcome(); }));
    ASSERT_EQ(successes_.size(), 1u);
    EXPECT_TRUE(errors_.empty());
    EXPECT_FALSE(offMain_);
    EXPECT_EQ(successes_[0].identifier, "promo-pack");
    EXPECT_EQ(successes_[0].requestURL, server_.url("/files/pack.zip"));
    EXPECT_EQ(successes_[0].storagePath, path);
    EXPECT_EQ(testutil::readFileRaw(path), kPayload);
    EXPECT_FALSE(fs::exists(path + ".part"));
}

TEST_F(DownloaderTest, NotFoundWritesNothingAndReportsTheStatus) {
    server_.start();
    Downloader d;
    watch(d);
    const std::string fresh = tmp_.path() + "fresh.bin";
    const std::string existing = tmp_.path() + "existing.bin";
    testutil::writeFileRaw(existing, "old contents");
    d.createDownloadFileTask(server_.url("/missing"), fresh, "fresh");
    d.createDownloadFileTask(server_.url("/missing"), existing, "existing");
    ASSERT_TRUE(pumpFramesUntil([&] { return errors_.size() == 2; }));
    EXPECT_TRUE(successes_.empty());
    EXPECT_FALSE(offMain_);
    for (const ErrorSeen& e : errors_) {
        SCOPED_TRACE(e.task.identifier);
        EXPECT_EQ(e.code, DownloadError::HttpStatus);
        EXPECT_EQ(e.internal, 404);
        EXPECT_FALSE(e.message.empty());
        EXPECT_FALSE(fs::exists(e.task.storagePath + ".part"));
    }
    EXPECT_EQ(errors_[0].task.identifier, "fresh");
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(testutil::readFileRaw(existing), "old contents");
}

TEST_F(DownloaderTest, UnreachableServerIsANetworkError) {
    Downloader d;
    watch(d);
    const std::string path = tmp_.path() + "x.bin";
    d.createDownloadFileTask("http://127.0.0.1:" + std::to_string(testutil::closedPort()) + "/x", path, "x");
    ASSERT_TRUE(pumpFramesUntil([&] { return anyOutcome(); }));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].code, DownloadError::Network);
    EXPECT_NE(errors_[0].internal, 0);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path + ".part"));
}

TEST_F(DownloaderTest, FileAppearsOnlyOnceCompleteWhileItStreamsIntoPart) {
    std::atomic<bool> halfSent{false};
    server_.routes().Get("/stream", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream", [&](size_t, httplib::DataSink& sink) {
            sink.write("first half|", 11);
            halfSent = true;
            release_.wait();
            sink.write("second half", 11);
            sink.done();
            return true;
        });
    });
    server_.start();
    Downloader d;
    watch(d);
    const std::string path = tmp_.path() + "stream.bin";
    d.createDownloadFileTask(server_.url("/stream"), path, "stream");
    ASSERT_TRUE(pumpFramesUntil([&] { return halfSent && fs::exists(path + ".part"); }));
    // The server holds the second half back: frames come and go, the file does not appear.
    for (int i = 0; i < 6; ++i) director().mainLoop(1.0 / 60, true);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(anyOutcome());
    release_.open();
    ASSERT_TRUE(pumpFramesUntil([&] { return anyOutcome(); }));
    ASSERT_EQ(successes_.size(), 1u);
    EXPECT_EQ(testutil::readFileRaw(path), "first half|second half");
    EXPECT_FALSE(fs::exists(path + ".part"));
}

TEST_F(DownloaderTest, HandlersAreReadWhenTheTaskCompletes) {
    server_.start();
    Downloader d;
    int firstHandler = 0;
    d.onFileTaskSuccess = [&](const DownloadTask&) { ++firstHandler; };
    d.createDownloadFileTask(server_.url("/files/pack.zip"), tmp_.path() + "a.zip", "a");
    watch(d);  // replaces both handlers before any frame ran the completion
    ASSERT_TRUE(pumpFramesUntil([&] { return anyOutcome(); }));
    EXPECT_EQ(firstHandler, 0);
    ASSERT_EQ(successes_.size(), 1u);
    EXPECT_EQ(successes_[0].identifier, "a");
}

TEST_F(DownloaderTest, EachDownloaderReportsOnlyItsOwnTasks) {
    server_.start();
    Downloader a;
    Downloader b;
    std::vector<std::string> seenByA, seenByB;
    a.onFileTaskSuccess = [&](const DownloadTask& t) { seenByA.push_back(t.identifier); };
    b.onFileTaskSuccess = [&](const DownloadTask& t) { seenByB.push_back(t.identifier); };
    b.onTaskError = [&](const DownloadTask& t, DownloadError, long, const std::string&) { seenByB.push_back("error " + t.identifier); };
    a.createDownloadFileTask(server_.url("/files/pack.zip"), tmp_.path() + "a1.zip", "a1");
    b.createDownloadFileTask(server_.url("/missing"), tmp_.path() + "b1.zip", "b1");
    a.createDownloadFileTask(server_.url("/files/pack.zip"), tmp_.path() + "a2.zip", "a2");
    ASSERT_TRUE(pumpFramesUntil([&] { return seenByA.size() == 2 && seenByB.size() == 1; }));
    EXPECT_EQ(seenByA, (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(seenByB, (std::vector<std::string>{"error b1"}));
}

TEST_F(DownloaderTest, ADestroyedDownloaderDropsItsCompletions) {
    server_.start();
    int calls = 0;
    const std::string path = tmp_.path() + "gone.zip";
    {
        Downloader d;
        d.onFileTaskSuccess = [&](const DownloadTask&) { ++calls; };
        d.onTaskError = [&](const DownloadTask&, DownloadError, long, const std::string&) { ++calls; };
        d.createDownloadFileTask(server_.url("/files/pack.zip"), path, "gone");
    }
    // The transfer still runs and lands; only the report is dropped.
    ASSERT_TRUE(pumpFramesUntil([&] { return fs::exists(path); }));
    // Its report is posted by now; the frame after runs it, and it is dropped.
    ASSERT_TRUE(testutil::networkCaughtUp());
    director().mainLoop(1.0 / 60, true);
    EXPECT_EQ(calls, 0);
}

}  // namespace
