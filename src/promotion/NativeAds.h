#pragma once
// The native text-ad client. Placeholder: start-up's two entry points with their final names and
// signatures; they note the call in the log and start no ticker yet. Main thread only.

#include <string>

class NativeAds {
public:
    NativeAds() = delete;

    // The ad-spot identifier of this app.
    static void initWithAdspotID(const std::string& adspotID);
    // The house ad shown while offline: title, text, store package and icon path.
    static void setOfflineData(const std::string& title, const std::string& text, const std::string& package,
                               const std::string& iconPath);
};
