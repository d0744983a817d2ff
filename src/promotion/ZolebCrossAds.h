#pragma once
// Cross-promotion of the studio's other apps. Placeholder: start-up's entry point with its final
// name and signature; it notes the call in the log and fetches nothing yet. Main thread only.

#include <string>

class ZolebCrossAds {
public:
    ZolebCrossAds() = delete;

    // Start-up, with the host's package name (empty when the host has none).
    static void initWithPackageName(const std::string& packageName);
};
