#pragma once
// The cross-promotion interstitial: a full-screen exit ad pushed over the running scene. Placeholder:
// the choice screens' two entry points with their final names and signatures; no exit-ad picture is
// ever cached yet, so it never shows and runs the close callback at once. Main thread only.

#include <functional>

namespace engine {
class Node;
}  // namespace engine

class ZolebCrossAdsInterstitial {
public:
    ZolebCrossAdsInterstitial() = delete;

    // What runs after the interstitial closes, or instead of it when it cannot show; it is given the
    // running scene.
    using CloseCallback = std::function<void(engine::Node*)>;
    // The last callback given to showInterstitial; empty at start.
    static CloseCallback _closeAdsCallback;

    // Whether the exit ad's picture is cached. Always false for now.
    static bool isLoaded();
    // Keeps the callback; shows the interstitial when loaded, else runs the callback at once.
    static void showInterstitial(CloseCallback callback);
};
