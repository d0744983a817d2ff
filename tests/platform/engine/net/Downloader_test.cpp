// File downloads against a local server: the file lands only when complete, failures leave nothing,
// and handlers run on the main thread as they are when the task completes.

#include <gmock/gmock.h>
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
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
namespace fs = std::filesystem;

// Holds the four arguments of onTaskError so they can be checked after the frame that delivered
// them. The field order matters, because watch fills the struct by position.
struct ErrorSeen {
    DownloadTask task;
    DownloadError code;
    long internal;
    std::string message;
};

// Gives each test a local server, an empty place to download into and a record of outcomes. A test
// adds its routes, starts the server, attaches handlers with watch and creates tasks; it then
// pumps frames until an outcome arrives, because completions are delivered by frames on the main
// thread. Only after that are the records and the files on disk compared.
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
            // The 404 carries a body on purpose: if the downloader stored whatever arrives, this
            // text would end up in the target file.
            res.set_content("not here", "text/plain");
        });
    }
    void TearDown() override {
        NetFixture::TearDown();
        release_.open();  // a held answer goes, so the server can stop
        // Comes last, since a route still waiting on the gate would keep the server from stopping.
        server_.stop();
    }
    // Records every outcome, and the thread it came on.
    void watch(Downloader& d) {
        // Both handlers capture the fixture, and setting them replaces those the downloader had.
        // The offMain_ flag is sticky, so one call on a wrong thread is enough to fail a later
        // check.
        d.onFileTaskSuccess = [this](const DownloadTask& t) {
            offMain_ = offMain_ || std::this_thread::get_id() != mainThread_;
            successes_.push_back(t);
        };
        d.onTaskError = [this](const DownloadTask& t, DownloadError code, long internal, const std::string& msg) {
            offMain_ = offMain_ || std::this_thread::get_id() != mainThread_;
            errors_.push_back({t, code, internal, msg});
        };
    }
    // Counts errors as well as successes, so a test that waits for a success stops at an
    // unexpected error too and fails on its next check instead of waiting on.
    bool anyOutcome() const { return !successes_.empty() || !errors_.empty(); }

    // Binary-safe, with a zero byte inside.
    inline static const std::string kPayload = std::string("PK\x03\x04 demo\0pack", 15) + std::string(70000, 'x');
    // Holds a route's second half until the test opens it; outlives the server that waits on it.
    testutil::Gate release_;
    testutil::LocalServer server_;
    testutil::TempFolder tmp_;
    // Taken while the fixture is constructed, which happens on the same thread that later runs the
    // test body and its frames.
    std::thread::id mainThread_ = std::this_thread::get_id();
    std::vector<DownloadTask> successes_;
    std::vector<ErrorSeen> errors_;
    bool offMain_ = false;
};

TEST_F(DownloaderTest, SuccessWritesTheWholeFileIntoANewFolder) {
    server_.start();
    Downloader d;
    watch(d);
    // Neither of the two folders in this path exists yet; the download has to create both.
    const std::string path = tmp_.path() + "downloads/promo/pack.zip";
    d.createDownloadFileTask(server_.url("/files/pack.zip"), path, "promo-pack");
    ASSERT_TRUE(pumpFramesUntil([&] { return anyOutcome(); }));
    ASSERT_EQ(successes_.size(), 1u);
    EXPECT_TRUE(errors_.empty());
    EXPECT_FALSE(offMain_);
    EXPECT_EQ(successes_[0].identifier, "promo-pack");
    EXPECT_EQ(successes_[0].requestURL, server_.url("/files/pack.zip"));
    EXPECT_EQ(successes_[0].storagePath, path);
    // Compares every byte. The zero byte inside the payload would expose code that treats the body
    // as a C string.
    EXPECT_EQ(testutil::readFileRaw(path), kPayload);
    EXPECT_THAT(testutil::filesEndingWith(tmp_.path(), ".part"), IsEmpty());
}

TEST_F(DownloaderTest, NotFoundWritesNothingAndReportsTheStatus) {
    server_.start();
    Downloader d;
    watch(d);
    const std::string fresh = tmp_.path() + "fresh.bin";
    const std::string existing = tmp_.path() + "existing.bin";
    // A file already at the target must survive a failed download, neither emptied nor replaced.
    testutil::writeFileRaw(existing, "old contents");
    d.createDownloadFileTask(server_.url("/missing"), fresh, "fresh");
    d.createDownloadFileTask(server_.url("/missing"), existing, "existing");
    // Waits for both errors, since checking after the first would leave the other task unobserved.
    ASSERT_TRUE(pumpFramesUntil([&] { return errors_.size() == 2; }));
    EXPECT_TRUE(successes_.empty());
    EXPECT_FALSE(offMain_);
    for (const ErrorSeen& e : errors_) {
        SCOPED_TRACE(e.task.identifier);
        EXPECT_EQ(e.code, DownloadError::HttpStatus);
        // The meaning of internal depends on the code: for HttpStatus it is the HTTP status, for
        // Network it is the curl error number.
        EXPECT_EQ(e.internal, 404);
        EXPECT_FALSE(e.message.empty());
    }
    // Side by side: either may end first.
    EXPECT_THAT((std::vector<std::string>{errors_[0].task.identifier, errors_[1].task.identifier}),
                UnorderedElementsAre("fresh", "existing"));
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(testutil::readFileRaw(existing), "old contents");
    EXPECT_THAT(testutil::filesEndingWith(tmp_.path(), ".part"), IsEmpty());
}

TEST_F(DownloaderTest, UnreachableServerIsANetworkError) {
    Downloader d;
    watch(d);
    const std::string path = tmp_.path() + "x.bin";
    d.createDownloadFileTask("http://127.0.0.1:" + std::to_string(testutil::closedPort()) + "/x", path, "x");
    ASSERT_TRUE(pumpFramesUntil([&] { return anyOutcome(); }));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].code, DownloadError::Network);
    // Only a nonzero value is required, as zero is curl's code for success; which connection error
    // comes back is left open.
    EXPECT_NE(errors_[0].internal, 0);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_THAT(testutil::filesEndingWith(tmp_.path(), ".part"), IsEmpty());
}

TEST_F(DownloaderTest, FileAppearsOnlyOnceCompleteWhileItStreamsIntoPart) {
    // Set on a server thread and read by the test thread, hence atomic.
    std::atomic<bool> halfSent{false};
    server_.routes().Get("/stream", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream", [&](size_t, httplib::DataSink& sink) {
            sink.write("first half|", 11);
            halfSent = true;
            // Blocks the server's thread in the middle of the body, so the transfer stays half
            // done for as long as the test needs.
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
    // Both conditions are needed: the server has sent its half, and the client has opened its
    // partial file. Before that, a missing target file would prove nothing.
    ASSERT_TRUE(pumpFramesUntil([&] { return halfSent && testutil::filesEndingWith(tmp_.path(), ".part").size() == 1; }));
    // The server holds the second half back: frames come and go, the file does not appear.
    for (int i = 0; i < 6; ++i) director().mainLoop(1.0 / 60, true);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(anyOutcome());
    // From here the body can finish. The target must then hold both halves, and the partial file
    // must be gone.
    release_.open();
    ASSERT_TRUE(pumpFramesUntil([&] { return anyOutcome(); }));
    ASSERT_EQ(successes_.size(), 1u);
    EXPECT_EQ(testutil::readFileRaw(path), "first half|second half");
    EXPECT_THAT(testutil::filesEndingWith(tmp_.path(), ".part"), IsEmpty());
}

TEST_F(DownloaderTest, HandlersAreReadWhenTheTaskCompletes) {
    server_.start();
    Downloader d;
    int firstHandler = 0;
    d.onFileTaskSuccess = [&](const DownloadTask&) { ++firstHandler; };
    d.createDownloadFileTask(server_.url("/files/pack.zip"), tmp_.path() + "a.zip", "a");
    watch(d);  // replaces both handlers before any frame ran the completion
    ASSERT_TRUE(pumpFramesUntil([&] { return anyOutcome(); }));
    // Would be 1 if the task had taken a copy of the handler when it was created.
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
    // Errors are recorded with a prefix, so the failing task b1 cannot be mistaken for a success
    // in the comparison.
    b.onTaskError = [&](const DownloadTask& t, DownloadError, long, const std::string&) { seenByB.push_back("error " + t.identifier); };
    a.createDownloadFileTask(server_.url("/files/pack.zip"), tmp_.path() + "a1.zip", "a1");
    b.createDownloadFileTask(server_.url("/missing"), tmp_.path() + "b1.zip", "b1");
    a.createDownloadFileTask(server_.url("/files/pack.zip"), tmp_.path() + "a2.zip", "a2");
    // The two downloaders finish in no fixed order, so the wait is for the full count of both. A
    // report sent to the wrong one would show up in the lists.
    ASSERT_TRUE(pumpFramesUntil([&] { return seenByA.size() == 2 && seenByB.size() == 1; }));
    EXPECT_THAT(seenByA, UnorderedElementsAre("a1", "a2"));
    EXPECT_EQ(seenByB, (std::vector<std::string>{"error b1"}));
}

TEST_F(DownloaderTest, ADestroyedDownloaderDropsItsCompletions) {
    server_.start();
    int calls = 0;
    const std::string path = tmp_.path() + "gone.zip";
    {
        // No frame runs inside this block, so no completion can reach the handlers while the
        // downloader is alive. Any later call would therefore come after its destruction.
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

TEST_F(DownloaderTest, AStalledServerHoldsUpNoOtherTask) {
    std::atomic<bool> release{false};
    std::atomic<bool> stalled{false};
    server_.routes().Get("/stalled", [&](const httplib::Request&, httplib::Response& res) {
        stalled = true;
        // Waits for release, but for at most about 500 times 10 ms, or 5 seconds, so a failing
        // test cannot hold the server for good.
        for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        res.set_content("late", "text/plain");
    });
    server_.start();
    Downloader d;
    watch(d);
    d.createDownloadFileTask(server_.url("/stalled"), tmp_.path() + "late.txt", "late");
    // The second task may start only once the server is holding the first. Otherwise the quick one
    // might finish first merely because the other had not begun.
    ASSERT_TRUE(pumpFramesUntil([&] { return stalled.load(); }));
    d.createDownloadFileTask(server_.url("/files/pack.zip"), tmp_.path() + "pack.zip", "quick");
    ASSERT_TRUE(pumpFramesUntil([&] { return !successes_.empty(); }));
    EXPECT_EQ(successes_[0].identifier, "quick");
    release = true;
    ASSERT_TRUE(pumpFramesUntil([&] { return successes_.size() == 2; }));
    EXPECT_EQ(successes_[1].identifier, "late");
}

TEST_F(DownloaderTest, OnlyHttpAndHttpsAreFetchedRedirectsIncluded) {
    const std::string secret = tmp_.path() + "secret.txt";
    testutil::writeFileRaw(secret, "local only");
    // The request itself is plain HTTP and allowed; only the redirect points at a local file. The
    // scheme has to be checked again for the redirect's target.
    server_.routes().Get("/to-file", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file://" + secret);
    });
    server_.routes().Get("/to-pack", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("/files/pack.zip");
    });
    server_.start();
    Downloader d;
    watch(d);
    struct Case {
        std::string url;
        bool lands;
    };
    // Covers a forbidden scheme asked for directly, one reached through a redirect, and an
    // ordinary redirect that must still be followed.
    const std::vector<Case> cases = {{"file://" + secret, false},
                                     {server_.url("/to-file"), false},
                                     {"ftp://127.0.0.1:" + std::to_string(testutil::closedPort()) + "/x", false},
                                     {server_.url("/to-pack"), true}};
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        // The same downloader serves all cases, so old outcomes must go first; otherwise
        // anyOutcome would hold at once for the next case.
        successes_.clear();
        errors_.clear();
        // Each case gets its own target, so a file from one case cannot answer the existence check
        // of another.
        const std::string path = tmp_.path() + "got" + std::to_string(i);
        d.createDownloadFileTask(cases[i].url, path, "case");
        ASSERT_TRUE(pumpFramesUntil([&] { return anyOutcome(); }));
        EXPECT_EQ(fs::exists(path), cases[i].lands);
        if (cases[i].lands) {
            EXPECT_EQ(testutil::readFileRaw(path), kPayload);
        } else {
            ASSERT_EQ(errors_.size(), 1u);
            // A refused scheme is reported as a network error even when the server did answer with
            // a redirect. For the ftp case the curl code also tells a refusal from a failed
            // connection to the closed port.
            EXPECT_EQ(errors_[0].code, DownloadError::Network);
            EXPECT_EQ(errors_[0].internal, 1);  // CURLE_UNSUPPORTED_PROTOCOL
        }
    }
    EXPECT_THAT(testutil::filesEndingWith(tmp_.path(), ".part"), IsEmpty());
}

TEST_F(DownloaderTest, ABodyOverTheCapFailsAndLeavesNoFile) {
    // The cap is inclusive: a body of exactly 1000 bytes lands, and 1001 bytes fail.
    constexpr size_t kCap = 1000;
    server_.routes().Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::string(std::stoul(req.matches[1]), 'b'), "application/octet-stream");
    });
    // No length announced: the cap must count the bytes as they come.
    server_.routes().Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        const size_t total = std::stoul(req.matches[1]);
        // Captures total by value, because the provider is called after the route's handler has
        // returned.
        res.set_chunked_content_provider("application/octet-stream", [total](size_t offset, httplib::DataSink& sink) {
            if (offset >= total) {
                sink.done();
                return true;
            }
            // Sends up to 300 bytes per call. A total of 1000 goes out as 300, 300, 300 and 100;
            // for 1001 the last piece has 101 bytes and crosses the cap.
            const std::string piece(std::min<size_t>(300, total - offset), 'c');
            sink.write(piece.data(), piece.size());
            return true;
        });
    });
    server_.start();
    Downloader d;
    watch(d);
    struct Case {
        std::string target;
        bool lands;
    };
    const std::vector<Case> cases = {{"/sized/1000", true},    {"/sized/1001", false},
                                     {"/chunked/1000", true},  {"/chunked/1001", false},
                                     {"/sized/10000000", false}};
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].target);
        successes_.clear();
        errors_.clear();
        const std::string path = tmp_.path() + "capped" + std::to_string(i);
        // The last argument sets the cap for this task alone.
        d.createDownloadFileTask(server_.url(cases[i].target), path, "capped", kCap);
        ASSERT_TRUE(pumpFramesUntil([&] { return anyOutcome(); }));
        EXPECT_EQ(fs::exists(path), cases[i].lands);
        if (cases[i].lands) {
            EXPECT_EQ(fs::file_size(path), kCap);
        } else {
            ASSERT_EQ(errors_.size(), 1u);
            EXPECT_EQ(errors_[0].code, DownloadError::Network);
            EXPECT_EQ(errors_[0].internal, 63);  // CURLE_FILESIZE_EXCEEDED
        }
        // Checked inside the loop, so a partial file left behind is reported with the case that
        // left it.
        EXPECT_THAT(testutil::filesEndingWith(tmp_.path(), ".part"), IsEmpty());
    }
}

TEST_F(DownloaderTest, PicturesUpToFourMebibytesLandByDefault) {
    server_.routes().Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::string(std::stoul(req.matches[1]), 'p'), "image/png");
    });
    server_.start();
    Downloader d;
    watch(d);
    const size_t fourMiB = 4u << 20;
    // No cap is passed, so the default applies. The two sizes sit on either side of it: 4194304
    // bytes land and 4194305 fail.
    d.createDownloadFileTask(server_.url("/sized/" + std::to_string(fourMiB)), tmp_.path() + "max.png", "max");
    d.createDownloadFileTask(server_.url("/sized/" + std::to_string(fourMiB + 1)), tmp_.path() + "over.png", "over");
    // One success and one error are expected in either order, so the wait adds both lists up.
    ASSERT_TRUE(pumpFramesUntil([&] { return successes_.size() + errors_.size() == 2; }));
    ASSERT_EQ(successes_.size(), 1u);
    EXPECT_EQ(successes_[0].identifier, "max");
    EXPECT_EQ(fs::file_size(tmp_.path() + "max.png"), fourMiB);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].task.identifier, "over");
    EXPECT_FALSE(fs::exists(tmp_.path() + "over.png"));
}

}  // namespace
