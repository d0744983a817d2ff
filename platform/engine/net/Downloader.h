#pragma once
// File downloads: each task GETs an http or https URL into a storage path on the engine's network
// thread, beside any other running request. The file lands only when complete: bytes go to a temporary
// "<path>.<n>.part" of its own, renamed over the path on success and removed on failure, so a reader
// never sees half a file and a failed task leaves the old file (if any) untouched. Any status outside
// 2xx, another scheme (redirects included) or a body over the task's cap is an error.
//
// Main thread: create tasks, set handlers and destroy the downloader there. Handlers run on the main
// thread when a task completes; they are read then, so replacing them takes effect for every task not
// yet completed. A downloader destroyed before its tasks complete drops their completions (the transfer
// itself still runs).

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct DownloadTask {
    std::string identifier;
    std::string requestURL;
    std::string storagePath;
};

enum class DownloadError {
    None = 0,
    // Unreachable, timed out, cut short, not http or https (CURLE_UNSUPPORTED_PROTOCOL), over the cap
    // (CURLE_FILESIZE_EXCEEDED); errorCodeInternal = the CURLE_* code.
    Network = 1,
    HttpStatus = 2,  // the server answered outside 2xx; errorCodeInternal = the status
    File = 3,        // the storage path could not be written; errorCodeInternal = errno
};

class Downloader {
public:
    using SuccessHandler = std::function<void(const DownloadTask& task)>;
    using ErrorHandler = std::function<void(const DownloadTask& task, DownloadError errorCode, long errorCodeInternal,
                                            const std::string& errorStr)>;

    Downloader();
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // Bytes a file may have unless a task says otherwise: room for a picture.
    static constexpr std::size_t kDefaultMaxBytes = 4u << 20;

    // The storage path is taken as given (absolute, e.g. under the writable folder); its folder is
    // created when missing. A body over maxBytes fails the task.
    void createDownloadFileTask(const std::string& url, const std::string& storagePath,
                                const std::string& identifier = "", std::size_t maxBytes = kDefaultMaxBytes);

    // One of each per downloader; replaceable at any time (main thread).
    SuccessHandler onFileTaskSuccess;
    ErrorHandler onTaskError;

    // Seconds without a byte arriving before a task gives up; default 10.
    double stallTimeoutSeconds = 10;

private:
    // Expires with the downloader, so late completions find it gone.
    std::shared_ptr<int> alive_;
};

}  // namespace engine
