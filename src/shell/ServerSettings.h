#pragma once
// The network services the app talks to, each a base URL (scheme and host, no trailing slash) that is
// a setting: the maker's content server that receives the start-up pings (with its API key, a setting
// too),
// the native-ad server, the IP geolocation service, the apps host of the information and brand pages,
// the store host and the cross-promotion server. Beside them the studio's web domain, the one the store
// page treats as its own (a bare domain, no scheme). Main thread only.
//
// Each value in use is the one set last, else its environment variable (read once), else the default.
// The runner and tests point them at local servers this way.

#include <string>

namespace server {

// "AH_CONTENT_API_KEY": the key the content server knows the app by, 32 lowercase hexadecimal digits.
inline constexpr const char* kDefaultContentApiKey = "5e2f90ab4c7d13e86f0a9b24d71c3e58";
inline constexpr const char* kDefaultContentHost = "https://content.zolebstudio.com";
// "AH_NATIVE_AD_HOST": answers "/ad" with one native text ad.
inline constexpr const char* kDefaultNativeAdHost = "https://native.zolebstudio.com";
// "AH_IP_LOOKUP_HOST": answers "/json/" with the caller's "country".
inline constexpr const char* kDefaultIpLookupHost = "https://ip-api.com";
// "AH_APPS_HOST": the information page "/info" and the brand page "/brand/gelvari".
inline constexpr const char* kDefaultAppsHost = "https://apps.zolebstudio.com";
// "AH_STORE_HOST": a store page per package, "/<package>/android".
inline constexpr const char* kDefaultStoreHost = "https://store.zolebstudio.com";
// "AH_WEB_DOMAIN": both hosts above are sub-domains of it.
inline constexpr const char* kDefaultWebDomain = "zolebstudio.com";
// "AH_CROSS_ADS_HOST": the studio's catalogue of promoted apps ("/cross/v2/..."), with their view and
// click reports.
inline constexpr const char* kDefaultCrossAdsHost = "https://cross.zolebstudio.com";

// "AH_CONTENT_HOST".
const std::string& contentHost();
// An empty value returns to the environment or the default; likewise below.
void setContentHost(const std::string& baseUrl);
const std::string& nativeAdHost();
void setNativeAdHost(const std::string& baseUrl);
const std::string& ipLookupHost();
void setIpLookupHost(const std::string& baseUrl);
const std::string& appsHost();
void setAppsHost(const std::string& baseUrl);
const std::string& storeHost();
void setStoreHost(const std::string& baseUrl);
const std::string& webDomain();
void setWebDomain(const std::string& domain);
const std::string& crossAdsHost();
void setCrossAdsHost(const std::string& baseUrl);
// A value that is not 32 lowercase hexadecimal digits is refused (it goes into a URL's query) and the
// environment's or the default key stays in use.
const std::string& contentApiKey();
void setContentApiKey(const std::string& key);

// host + path + "?key=" + key + "&platform=android&package=" + package.
std::string contentUrl(const std::string& path, const std::string& packageName);

}  // namespace server
