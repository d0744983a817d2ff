/*
 * Streams each download into a part file of its own and reports the outcome on the main thread.
 * createDownloadFileTask gives startTransfer two callbacks that share one PartFile: one writes
 * each chunk, the other finishes the file and sorts the result into an error kind. Both run on the
 * one network thread, so PartFile needs no lock. The outcome is then copied into a closure posted
 * to the main thread, where the handlers are read and called.
 */
#include "engine/net/Downloader.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/EngineClock.h"
#include "engine/net/CurlTransfer.h"

namespace engine {

namespace {

constexpr const char* kTag = "Downloader";

// internal is read according to error: a system error code for File, the status for HttpStatus,
// the CURLE_* code for Network.
struct Outcome {
    DownloadError error = DownloadError::None;
    long internal = 0;
    std::string message;
};

// Network thread: the body of one task, streamed into a temporary file of its own beside the storage
// path (two tasks for one path never share it), renamed over the path once complete.
class PartFile {
public:
    PartFile(std::string storagePath, std::string partPath)
        : storagePath_(std::move(storagePath)), partPath_(std::move(partPath)) {}
    // A transfer cut short by the engine's end never reaches finish(), so the handle is closed
    // here.
    ~PartFile() { close(); }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // False aborts the transfer; the errno kept here lets finish() tell a disk failure from a
    // network one.
    bool write(const char* data, std::size_t size) {
        if (!open()) return false;
        if (std::fwrite(data, 1, size, file_) == size) return true;
        writeErrno_ = errno;
        return false;
    }

    Outcome finish(const CurlResult& r) {
        namespace fs = std::filesystem;
        Outcome out;
        // An empty body writes nothing, yet lands as an empty file.
        if (r.ok && open() && std::fflush(file_) != 0) writeErrno_ = errno;
        // Closed before the rename or removal below, since some platforms refuse both on an open
        // file.
        close();
        std::error_code ec;
        // Tested first: a refused write also ends the transfer with a curl error, which would
        // otherwise be reported as Network.
        if (writeErrno_ != 0) {
            out.error = DownloadError::File;
            out.internal = writeErrno_;
            out.message = "cannot write " + partPath_ + ": " + std::strerror(writeErrno_);
        } else if (!r.ok && r.status != 0 && r.curlCode == 0) {
            // Only when curl itself had no complaint: a 404 gives HttpStatus with 404, while a
            // timeout after a 200 header has curlCode 28 and falls to Network.
            out.error = DownloadError::HttpStatus;
            out.internal = r.status;
            out.message = r.error;
        } else if (!r.ok) {
            out.error = DownloadError::Network;
            out.internal = r.curlCode;
            out.message = r.error;
        } else {
            fs::rename(partPath_, storagePath_, ec);
            if (ec) {
                out.error = DownloadError::File;
                out.internal = ec.value();
                out.message = "cannot move " + partPath_ + " into place: " + ec.message();
            }
        }
        // ec can be reused, as out already holds the rename's code; a part file that was never
        // created is no error here.
        if (out.error != DownloadError::None) fs::remove(partPath_, ec);
        return out;
    }

private:
    // Opens on the first chunk, or in finish() for an empty body. A failure is remembered in
    // writeErrno_ and not retried.
    bool open() {
        if (file_) return true;
        if (writeErrno_ != 0) return false;
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::path(storagePath_).parent_path();
        // The result in ec is not looked at: without the folder, fopen fails and supplies the
        // errno.
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
        file_ = std::fopen(partPath_.c_str(), "wb");
        if (!file_) writeErrno_ = errno;
        return file_ != nullptr;
    }
    void close() {
        if (file_) std::fclose(file_);
        file_ = nullptr;
    }

    std::string storagePath_;
    std::string partPath_;
    std::FILE* file_ = nullptr;
    int writeErrno_ = 0;
};

// The counter is shared by all downloaders: "a.png" asked for twice in a row gives "a.png.1.part"
// and "a.png.2.part".
std::string partPathFor(const std::string& storagePath) {
    static std::atomic<unsigned long> next{1};
    return storagePath + "." + std::to_string(next++) + ".part";
}

}  // namespace

// The int's value means nothing; only its lifetime is watched.
Downloader::Downloader() : alive_(std::make_shared<int>(0)) {}

Downloader::~Downloader() = default;

void Downloader::createDownloadFileTask(const std::string& url, const std::string& storagePath,
                                        const std::string& identifier, std::size_t maxBytes) {
    DownloadTask task{identifier, url, storagePath};
    CurlOptions options;
    options.timeoutSeconds = 0;  // a large file may take long; a stall ends it instead
    options.stallSeconds = stallTimeoutSeconds;
    options.maxBodyBytes = maxBytes;
    auto part = std::make_shared<PartFile>(storagePath, partPathFor(storagePath));
    std::weak_ptr<int> alive = alive_;
    const bool started = startTransfer(
        url, options, [part](const char* data, std::size_t size) { return part->write(data, size); },
        [this, alive, task, part](const CurlResult& r) {
            // Runs before any check on the downloader, so the file lands even when nobody is left
            // to be told.
            const Outcome out = part->finish(r);
            if (out.error != DownloadError::None)
                ENGINE_LOGW(kTag, "%s (%s) failed: %s", task.identifier.c_str(), task.requestURL.c_str(),
                            out.message.c_str());
            if (EngineClock::instance().hasEnded()) return;  // no frame will run it
            // `this` is only touched on the main thread, after checking it still exists.
            Director::instance().postToMainThread([this, alive, task, out] {
                if (!alive.lock()) return;
                // Copies: a handler may replace itself or destroy the downloader.
                if (out.error == DownloadError::None) {
                    if (SuccessHandler h = onFileTaskSuccess) h(task);
                } else if (ErrorHandler h = onTaskError) {
                    h(task, out.error, out.internal, out.message);
                }
            });
        });
    // Neither callback runs in this case, so no handler hears of the task.
    if (!started) ENGINE_LOGW(kTag, "%s: the engine has ended, task dropped", identifier.c_str());
}

}  // namespace engine
