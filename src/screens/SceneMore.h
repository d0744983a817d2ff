#pragma once
// The studio's brand page of apps, from the apps host, shown in the web view; it returns to the main
// menu. The page's screen is that of every information and brand page (webpage::BrowsingPage).
// Main thread only.

#include <string>

#include "screens/WebPageSteps.h"

class SceneMore : public webpage::BrowsingPage<SceneMore> {
public:
    static const char* screenName();
    // The brand page in the interface language.
    static std::string address();
    // Back to the main menu, over a 0.25 s fade.
    void finish();
};
