#pragma once
// The network hosts the app talks to, each a setting holding a base URL (scheme and host, no trailing
// slash): the maker's content server that receives the start-up pings, the apps host of the
// information and brand pages, and the store host. Beside them the studio's web domain, the one the
// store page treats as its own (a bare domain, no scheme). Main thread only.
//
// Each value is the one set last, else its variable from the environment (read once), else the
// default. The runner and tests point them at a local server this way.

#include <string>

namespace server {

// Built-in key the content server knows the app by: 32 lowercase hexadecimal digits.
inline constexpr const char* kContentApiKey = "5e2f90ab4c7d13e86f0a9b24d71c3e58";
inline constexpr const char* kDefaultContentHost = "https://content.zolebstudio.com";
inline constexpr const char* kDefaultAppsHost = "https://apps.zolebstudio.com";
inline constexpr const char* kDefaultStoreHost = "https://store.zolebstudio.com";
inline constexpr const char* kDefaultWebDomain = "zolebstudio.com";

// "AH_CONTENT_HOST".
const std::string& contentHost();
// An empty value returns to the environment or the default (so do the other setters).
void setContentHost(const std::string& baseUrl);

// "AH_APPS_HOST".
const std::string& appsHost();
void setAppsHost(const std::string& baseUrl);

// "AH_STORE_HOST".
const std::string& storeHost();
void setStoreHost(const std::string& baseUrl);

// "AH_WEB_DOMAIN".
const std::string& webDomain();
void setWebDomain(const std::string& domain);

// host + path + "?key=" + key + "&platform=android&package=" + package.
std::string contentUrl(const std::string& path, const std::string& packageName);

}  // namespace server
