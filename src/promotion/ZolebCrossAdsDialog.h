#pragma once
// The exit-ad check. Placeholder: the main menu's flag and question with their final names; no exit
// ad is ever loaded yet. Main thread only.

class ZolebCrossAdsDialog {
public:
    ZolebCrossAdsDialog() = delete;

    // The next back key of the main menu offers the exit-ad dialog; true at start, then owned by the
    // main menu's back key.
    static bool shouldShowExitAds;

    // Whether the exit ad's picture is cached. Always false for now.
    static bool isExitAdsLoaded();
};
