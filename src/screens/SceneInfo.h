#pragma once
// The information page of this app, from the apps host, shown in the web view; it returns to the
// parents' area. The page's screen is that of every information and brand page (webpage::BrowsingPage).
// Main thread only.

#include <string>

#include "screens/WebPageSteps.h"

class SceneInfo : public webpage::BrowsingPage<SceneInfo> {
public:
    static const char* screenName();
    // The page for this app's package and version, in the interface language.
    static std::string address();
    // Back to the parents' area, over a 0.25 s fade.
    void finish();
};
