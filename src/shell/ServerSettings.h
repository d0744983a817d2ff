#pragma once
// The network services the app talks to, each a base URL (scheme and host, no trailing slash) that is
// a setting: the maker's content server that receives the start-up pings (with its built-in API key),
// the native-ad server, the IP geolocation service and the cross-promotion server. Main thread only.
//
// Each host in use is the one set last, else its environment variable (read once), else the default.
// The runner and tests point them at local servers this way.

#include <string>

namespace server {

// Built-in key the content server knows the app by: 32 lowercase hexadecimal digits.
inline constexpr const char* kContentApiKey = "5e2f90ab4c7d13e86f0a9b24d71c3e58";
inline constexpr const char* kDefaultContentHost = "https://content.zolebstudio.com";
// "AH_NATIVE_AD_HOST": answers "/ad" with one native text ad.
inline constexpr const char* kDefaultNativeAdHost = "https://native.zolebstudio.com";
// "AH_IP_LOOKUP_HOST": answers "/json/" with the caller's "country".
inline constexpr const char* kDefaultIpLookupHost = "https://ip-api.com";
// "AH_CROSS_ADS_HOST": the studio's catalogue of promoted apps ("/cross/v2/..."), with their view and
// click reports.
inline constexpr const char* kDefaultCrossAdsHost = "https://cross.zolebstudio.com";

// "AH_CONTENT_HOST".
const std::string& contentHost();
// An empty host returns to the environment or the default; likewise below.
void setContentHost(const std::string& baseUrl);
const std::string& nativeAdHost();
void setNativeAdHost(const std::string& baseUrl);
const std::string& ipLookupHost();
void setIpLookupHost(const std::string& baseUrl);
const std::string& crossAdsHost();
void setCrossAdsHost(const std::string& baseUrl);

// host + path + "?key=" + key + "&platform=android&package=" + package.
std::string contentUrl(const std::string& path, const std::string& packageName);

}  // namespace server
