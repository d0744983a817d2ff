#pragma once
// GET transfers through libcurl (internal to engine/net). One network thread drives a curl multi handle
// that runs every started transfer side by side, so a slow or stalled server holds up no other request.
// The thread starts with the first transfer and is registered with the engine clock: the engine's end
// stops and joins it, and transfers still running then are cut short and report nothing.
//
// Only http and https are spoken, redirects included: a URL or a Location of any other scheme (file,
// ftp, ...) fails as unsupported, so a server's answer can never make the engine read a local file.

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

struct CurlOptions {
    double timeoutSeconds = 10;  // whole transfer; 0 = none
    // Downloads may be long: instead of a whole-transfer limit, give up when fewer than 1 byte/s
    // arrive for this many seconds (0 = off). The connection itself always times out at timeoutSeconds
    // or 10 s.
    double stallSeconds = 0;
    // Bytes of body at most (0 = no cap). A larger body fails with curlCode CURLE_FILESIZE_EXCEEDED,
    // as soon as its declared length or its bytes so far pass the cap.
    std::size_t maxBodyBytes = 0;
    // false: a 3xx answer ends the transfer (not ok) and names its target in redirectUrl, so the
    // caller decides whether to go there.
    bool followRedirects = true;
};

struct CurlResult {
    bool ok = false;       // transfer completed and status in 2xx
    long status = 0;       // HTTP status, 0 when none arrived
    int curlCode = 0;      // CURLE_* of the transfer
    std::string error;     // empty when ok
    std::string redirectUrl;  // absolute target of a 3xx not followed; empty otherwise
};

// Network thread: receives each chunk of the body; returning false aborts the transfer (curlCode
// CURLE_WRITE_ERROR).
using BodySink = std::function<bool(const char* data, std::size_t size)>;
// Network thread: once, when the transfer has ended. Not called for transfers cut short by the
// engine's end.
using TransferDone = std::function<void(const CurlResult& result)>;

// Any thread. Starts the GET at once beside the running ones; false (and nothing runs) once the
// engine has ended.
bool startTransfer(const std::string& url, const CurlOptions& options, BodySink body, TransferDone done);

// Any thread. Transfers started and not yet done; a transfer's done() (which posts its completion to
// the main thread) has run before it stops counting. Lets a host loop wait for the network.
std::size_t transfersInFlight();

// curl_global_init, once per process; called before the first transfer.
void curlGlobalInitOnce();

}  // namespace engine
