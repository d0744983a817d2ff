#pragma once
// One blocking GET through libcurl (internal to engine/net; runs on the network thread).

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
};

struct CurlResult {
    bool ok = false;       // transfer completed and status in 2xx
    long status = 0;       // HTTP status, 0 when none arrived
    int curlCode = 0;      // CURLE_* of the transfer
    std::string error;     // empty when ok
};

// body receives each chunk; returning false aborts the transfer. Aborted too when the engine ends.
CurlResult curlGet(const std::string& url, const CurlOptions& options,
                   const std::function<bool(const char* data, std::size_t size)>& body);

// curl_global_init, once per process; call before the first transfer from the main thread.
void curlGlobalInitOnce();

}  // namespace engine
