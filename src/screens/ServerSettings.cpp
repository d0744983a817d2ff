/*
 * Keeps each host in a function-local static object, which reads its environment variable on the
 * first call of either its getter or its setter. Later calls share that object, so a set value
 * shows in the next read, and contentUrl uses whatever content host is current.
 */
#include "screens/ServerSettings.h"

#include <cstdlib>

namespace server {

namespace {

// One setting: the value set last, else the environment's (read once), else the default.
class HostSetting {
public:
    HostSetting(const char* variable, const char* fallback) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty counts as missing: "AH_APPS_HOST=" still gives the
        // default. The null test must come first, as getenv returns null for an unknown name.
        environmentOrDefault_ = value && *value ? value : fallback;
    }
    // The reference names one of two strings, so read it again after a set instead of keeping it.
    const std::string& get() const { return set_.empty() ? environmentOrDefault_ : set_; }
    void set(const std::string& value) { set_ = value; }

private:
    std::string environmentOrDefault_;
    std::string set_;
};

HostSetting& contentSetting() {
    static HostSetting setting("AH_CONTENT_HOST", kDefaultContentHost);
    return setting;
}
HostSetting& appsSetting() {
    static HostSetting setting("AH_APPS_HOST", kDefaultAppsHost);
    return setting;
}
HostSetting& storeSetting() {
    static HostSetting setting("AH_STORE_HOST", kDefaultStoreHost);
    return setting;
}
HostSetting& webDomainSetting() {
    static HostSetting setting("AH_WEB_DOMAIN", kDefaultWebDomain);
    return setting;
}

}  // namespace

const std::string& contentHost() { return contentSetting().get(); }
void setContentHost(const std::string& baseUrl) { contentSetting().set(baseUrl); }

const std::string& appsHost() { return appsSetting().get(); }
void setAppsHost(const std::string& baseUrl) { appsSetting().set(baseUrl); }

const std::string& storeHost() { return storeSetting().get(); }
void setStoreHost(const std::string& baseUrl) { storeSetting().set(baseUrl); }

const std::string& webDomain() { return webDomainSetting().get(); }
void setWebDomain(const std::string& domain) { webDomainSetting().set(domain); }

std::string contentUrl(const std::string& path, const std::string& packageName) {
    // The host ends without a slash, so path must bring its own: "/ping" with package "a.b" gives
    // the host, then "/ping?key=", the key and "&platform=android&package=a.b".
    return contentHost() + path + "?key=" + kContentApiKey + "&platform=android&package=" + packageName;
}

}  // namespace server
