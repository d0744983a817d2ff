#pragma once
// The exit ad: the one promoted app whose cached picture is the catalogue entry "exit_ads_id"
// (Indonesian interface) or "exit_ads_en" (any other language). This class answers whether it can be
// shown, holds the flag with which the main menu's back key alternates the exit-ad dialog and the
// plain exit dialog, fits the picture into the exit-ad panel, and offers an overlay form of the exit ad
// that the app itself does not use. Static members only; main thread only.

#include <memory>
#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Menu.h"

namespace engine {
class Layer;
class Sprite;
}  // namespace engine

class ZolebCrossAdsDialog {
public:
    ZolebCrossAdsDialog() = delete;

    // The next back key of the main menu offers the exit-ad dialog; true at start, then owned by the
    // main menu's back key.
    static bool shouldShowExitAds;

    // "exit_ads_id" while GlobalVar::language is 0, "exit_ads_en" otherwise.
    static std::string exitAdsName();
    // The exit ad's picture is cached (ZolebCrossAds::isLoaded).
    static bool isExitAdsLoaded();

    // The scale k that fits a picture of this size into the exit-ad panel's 595 x 336: the side with
    // the larger excess in points decides (equal excess: the height), at most 1; when the picture
    // would still overflow at its final scale k - 0.05, the smaller of 595 / w and 336 / h instead.
    static float fitFactor(engine::Size picture);

    // The exit ad as a button: its cached picture (one view report), the same picture greyed at 0.99
    // while pressed, and a black copy at opacity 155 behind it. Its node name is the ad's name, so a
    // handler knows which ad the sender shows.
    static std::shared_ptr<engine::MenuItemSprite> createExitAdButton(const std::string& name,
                                                                      engine::MenuItemCallback callback);

    // --- the overlay form (no caller in the app) ---
    // Clears shouldShowExitAds and adds the overlay "ZOLEB_EXIT_ADS" to the layer at z: a dim
    // backdrop, the frame (scaled to 723 x 547) dropping in from above with the exit ad, its install
    // and exit buttons, and the close button (named "CLOSE", given closeCallback) at the frame's
    // top-right corner.
    static void showExitAds(engine::Layer* layer, engine::Sprite* frame, engine::MenuItemSprite* closeButton,
                            engine::MenuItemCallback closeCallback, int zOrder);
    // The same with the frame and the close button made from texture-pack frame names.
    static void showExitAds(engine::Layer* layer, const std::string& frameName, const std::string& closeName,
                            engine::MenuItemCallback closeCallback, int zOrder);
    // Takes the overlay away: renamed first (so a close callback that hides again finds nothing), its
    // close button activated, its backdrop faded and the rest moved up out of view, removed 0.35 s later.
    static void hideExitAds(engine::Layer* layer);
};
