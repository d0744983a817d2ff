/*
 * Holds one Setting for each service address and one for the API key, and lets the public getters
 * and setters forward to them. A Setting is built inside its accessor function on first use, where
 * it settles the environment or default value once; a value set later lies over that one without
 * erasing it. contentUrl reads the content host and the key when it is called, so a link built
 * earlier keeps the values of its time.
 */
#include "shell/ServerSettings.h"

#include "engine/util/Environment.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace server {

namespace {

constexpr const char* kTag = "ServerSettings";

// A value accepted by any setting; the API key narrows it.
bool anyText(const std::string&) { return true; }

// One setting: an override, else the environment variable (read once), else the default. A value the
// setting does not accept is logged and left unused.
class Setting {
public:
    // Runs at the setting's first use, so a change to the environment after that goes unseen. The
    // fallback is taken without the accepts test; an environment value that fails the test leaves
    // it in place.
    Setting(const char* variable, const char* fallback, bool (*accepts)(const std::string&) = anyText)
        : variable_(variable), accepts_(accepts) {
        const std::string value = engine::environmentValue(variable);
        environmentOrDefault_ = fallback;
        if (value.empty()) return;
        if (accepts_(value)) environmentOrDefault_ = value;
        else ENGINE_LOGW(kTag, "%s: the environment's value is refused", variable_);
    }
    // An empty override means none is set. The reference points into the setting, so the text
    // behind it changes with the next set(); copy it to keep the old value.
    const std::string& get() const { return override_.empty() ? environmentOrDefault_ : override_; }
    void set(const std::string& value) {
        // Empty text skips the test because it clears the override, and the API key's test would
        // refuse it. A refused value returns before the assignment, so an earlier override stays
        // in force.
        if (!value.empty() && !accepts_(value)) {
            ENGINE_LOGW(kTag, "%s: the value set is refused", variable_);
            return;
        }
        override_ = value;
    }

private:
    // Kept as a pointer for the log lines, so the name must outlive the setting; the string
    // literals passed below do.
    const char* variable_;
    bool (*accepts_)(const std::string&);
    std::string environmentOrDefault_;
    std::string override_;
};

// A static inside a function is built on the first call, so code that runs during static
// initialization can still use it. The accessors below work the same way.
Setting& content() {
    static Setting setting("AH_CONTENT_HOST", kDefaultContentHost);
    return setting;
}

Setting& nativeAd() {
    static Setting setting("AH_NATIVE_AD_HOST", kDefaultNativeAdHost);
    return setting;
}

Setting& ipLookup() {
    static Setting setting("AH_IP_LOOKUP_HOST", kDefaultIpLookupHost);
    return setting;
}

Setting& apps() {
    static Setting setting("AH_APPS_HOST", kDefaultAppsHost);
    return setting;
}

Setting& store() {
    static Setting setting("AH_STORE_HOST", kDefaultStoreHost);
    return setting;
}

Setting& web() {
    static Setting setting("AH_WEB_DOMAIN", kDefaultWebDomain);
    return setting;
}

Setting& crossAds() {
    static Setting setting("AH_CROSS_ADS_HOST", kDefaultCrossAdsHost);
    return setting;
}

// The length is tested as well as the digits, since all_of is true for empty text. Capitals fail:
// 31 digits and an "A" are refused.
bool isApiKey(const std::string& text) {
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// It goes into the pings' query: 32 lowercase hexadecimal digits, nothing else.
Setting& apiKey() {
    static Setting setting("AH_CONTENT_API_KEY", kDefaultContentApiKey, isApiKey);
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

// The parts are joined as they are, so path must bring its leading slash: "/ping" and "a.b" give
// the host, then "/ping?key=", the key and "&platform=android&package=a.b".
std::string contentUrl(const std::string& path, const std::string& packageName) {
    return contentHost() + path + "?key=" + contentApiKey() + "&platform=android&package=" + packageName;
}

}  // namespace server
