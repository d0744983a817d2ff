#include "shell/ServerSettings.h"

#include "engine/util/Environment.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace server {

namespace {

constexpr const char* kTag = "ServerSettings";

// One host setting: an override, else the environment variable (read once), else the default.
class HostSetting {
public:
    HostSetting(const char* variable, const char* fallback) {
        const std::string value = engine::environmentValue(variable);
        environmentOrDefault_ = value.empty() ? fallback : value;
    }
    const std::string& get() const { return override_.empty() ? environmentOrDefault_ : override_; }
    void set(const std::string& baseUrl) { override_ = baseUrl; }

private:
    std::string environmentOrDefault_;
    std::string override_;
};

HostSetting& content() {
    static HostSetting setting("AH_CONTENT_HOST", kDefaultContentHost);
    return setting;
}

HostSetting& nativeAd() {
    static HostSetting setting("AH_NATIVE_AD_HOST", kDefaultNativeAdHost);
    return setting;
}

HostSetting& ipLookup() {
    static HostSetting setting("AH_IP_LOOKUP_HOST", kDefaultIpLookupHost);
    return setting;
}

HostSetting& apps() {
    static HostSetting setting("AH_APPS_HOST", kDefaultAppsHost);
    return setting;
}

HostSetting& store() {
    static HostSetting setting("AH_STORE_HOST", kDefaultStoreHost);
    return setting;
}

HostSetting& web() {
    static HostSetting setting("AH_WEB_DOMAIN", kDefaultWebDomain);
    return setting;
}

HostSetting& crossAds() {
    static HostSetting setting("AH_CROSS_ADS_HOST", kDefaultCrossAdsHost);
    return setting;
}

bool isApiKey(const std::string& text) {
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

class ApiKeySetting {
public:
    ApiKeySetting() {
        const std::string value = engine::environmentValue("AH_CONTENT_API_KEY");
        if (isApiKey(value)) {
            environmentOrDefault_ = value;
        } else {
            if (!value.empty()) ENGINE_LOGW(kTag, "AH_CONTENT_API_KEY is not 32 lowercase hexadecimal digits; ignored");
            environmentOrDefault_ = kDefaultContentApiKey;
        }
    }
    const std::string& get() const { return override_.empty() ? environmentOrDefault_ : override_; }
    void set(const std::string& key) {
        if (!key.empty() && !isApiKey(key)) {
            ENGINE_LOGW(kTag, "content API key refused: not 32 lowercase hexadecimal digits");
            return;
        }
        override_ = key;
    }

private:
    std::string environmentOrDefault_;
    std::string override_;
};

ApiKeySetting& apiKey() {
    static ApiKeySetting setting;
    return setting;
}

}  // namespace

const std::string& contentHost() { return content().get(); }
void setContentHost(const std::string& baseUrl) { content().set(baseUrl); }
const std::string& nativeAdHost() { return nativeAd().get(); }
void setNativeAdHost(const std::string& baseUrl) { nativeAd().set(baseUrl); }
const std::string& ipLookupHost() { return ipLookup().get(); }
void setIpLookupHost(const std::string& baseUrl) { ipLookup().set(baseUrl); }
const std::string& appsHost() { return apps().get(); }
void setAppsHost(const std::string& baseUrl) { apps().set(baseUrl); }
const std::string& storeHost() { return store().get(); }
void setStoreHost(const std::string& baseUrl) { store().set(baseUrl); }
const std::string& webDomain() { return web().get(); }
void setWebDomain(const std::string& domain) { web().set(domain); }
const std::string& crossAdsHost() { return crossAds().get(); }
void setCrossAdsHost(const std::string& baseUrl) { crossAds().set(baseUrl); }
const std::string& contentApiKey() { return apiKey().get(); }
void setContentApiKey(const std::string& key) { apiKey().set(key); }

std::string contentUrl(const std::string& path, const std::string& packageName) {
    return contentHost() + path + "?key=" + contentApiKey() + "&platform=android&package=" + packageName;
}

}  // namespace server
