#pragma once
// The maker's content server that receives the start-up pings: a base URL (scheme and host, no
// trailing slash) and the built-in API key. Main thread only.

#include <string>

namespace server {

// Built-in key the content server knows the app by: 32 lowercase hexadecimal digits.
inline constexpr const char* kContentApiKey = "5e2f90ab4c7d13e86f0a9b24d71c3e58";
inline constexpr const char* kDefaultContentHost = "https://content.zolebstudio.com";

// The host in use: the one set last, else "AH_CONTENT_HOST" from the environment (read once), else the
// default. The runner and tests point it at a local server this way.
const std::string& contentHost();
// An empty host returns to the environment or the default.
void setContentHost(const std::string& baseUrl);

// host + path + "?key=" + key + "&platform=android&package=" + package.
std::string contentUrl(const std::string& path, const std::string& packageName);

}  // namespace server
