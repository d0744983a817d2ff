#include "shell/ServerSettings.h"

#include "engine/util/Environment.h"

namespace server {

namespace {

std::string& overrideHost() {
    static std::string host;
    return host;
}

const std::string& environmentOrDefaultHost() {
    static const std::string host = [] {
        const std::string value = engine::environmentValue("AH_CONTENT_HOST");
        return value.empty() ? std::string(kDefaultContentHost) : value;
    }();
    return host;
}

}  // namespace

const std::string& contentHost() {
    const std::string& set = overrideHost();
    return set.empty() ? environmentOrDefaultHost() : set;
}

void setContentHost(const std::string& baseUrl) { overrideHost() = baseUrl; }

std::string contentUrl(const std::string& path, const std::string& packageName) {
    return contentHost() + path + "?key=" + kContentApiKey + "&platform=android&package=" + packageName;
}

}  // namespace server
