#include "engine/net/Downloader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/EngineClock.h"
#include "engine/net/CurlTransfer.h"
#include "engine/net/NetWorker.h"

namespace engine {

namespace {

constexpr const char* kTag = "Downloader";

struct Outcome {
    DownloadError error = DownloadError::None;
    long internal = 0;
    std::string message;
};

// Network thread. Writes "<path>.part", then renames it over the path.
Outcome downloadToFile(const DownloadTask& task, const CurlOptions& options) {
    namespace fs = std::filesystem;
    Outcome out;
    const std::string partPath = task.storagePath + ".part";
    std::error_code ec;
    const fs::path folder = fs::path(task.storagePath).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);

    std::FILE* file = std::fopen(partPath.c_str(), "wb");
    if (!file) {
        out.error = DownloadError::File;
        out.internal = errno;
        out.message = "cannot write " + partPath + ": " + std::strerror(errno);
        return out;
    }
    int writeErrno = 0;
    const CurlResult r = curlGet(task.requestURL, options, [&](const char* data, std::size_t size) {
        if (std::fwrite(data, 1, size, file) == size) return true;
        writeErrno = errno;
        return false;
    });
    const bool flushed = std::fflush(file) == 0;
    if (!flushed && writeErrno == 0) writeErrno = errno;
    std::fclose(file);

    if (writeErrno != 0 || (r.ok && !flushed)) {
        out.error = DownloadError::File;
        out.internal = writeErrno;
        out.message = "cannot write " + partPath + ": " + std::strerror(writeErrno);
    } else if (!r.ok && r.status != 0 && r.curlCode == 0) {
        out.error = DownloadError::HttpStatus;
        out.internal = r.status;
        out.message = r.error;
    } else if (!r.ok) {
        out.error = DownloadError::Network;
        out.internal = r.curlCode;
        out.message = r.error;
    } else {
        fs::rename(partPath, task.storagePath, ec);
        if (ec) {
            out.error = DownloadError::File;
            out.internal = ec.value();
            out.message = "cannot move " + partPath + " into place: " + ec.message();
        }
    }
    if (out.error != DownloadError::None) fs::remove(partPath, ec);
    return out;
}

}  // namespace

Downloader::Downloader() : alive_(std::make_shared<int>(0)) {}

Downloader::~Downloader() = default;

void Downloader::createDownloadFileTask(const std::string& url, const std::string& storagePath,
                                        const std::string& identifier) {
    curlGlobalInitOnce();
    DownloadTask task{identifier, url, storagePath};
    CurlOptions options;
    options.timeoutSeconds = 0;  // a large file may take long; a stall ends it instead
    options.stallSeconds = stallTimeoutSeconds;
    std::weak_ptr<int> alive = alive_;
    const bool queued = NetWorker::instance().enqueue([this, alive, task, options] {
        const Outcome out = downloadToFile(task, options);
        if (out.error != DownloadError::None)
            ENGINE_LOGW(kTag, "%s (%s) failed: %s", task.identifier.c_str(), task.requestURL.c_str(), out.message.c_str());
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
    if (!queued) ENGINE_LOGW(kTag, "%s: the engine has ended, task dropped", identifier.c_str());
}

}  // namespace engine
