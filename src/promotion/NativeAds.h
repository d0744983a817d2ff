#pragma once
// The native text-ad client and its ribbon. Placeholder: start-up's two entry points and the ribbon's
// two, with their final names and signatures; they note the call in the log and start no ticker and
// build no ribbon yet. Main thread only.

#include <string>

#include "engine/base/Types.h"

namespace engine {
class Layer;
}

class NativeAds {
public:
    NativeAds() = delete;

    // The ad-spot identifier of this app.
    static void initWithAdspotID(const std::string& adspotID);
    // The house ad shown while offline: title, text, store package and icon path.
    static void setOfflineData(const std::string& title, const std::string& text, const std::string& package,
                               const std::string& iconPath);

    // Puts the ribbon up on the layer (which owns its nodes) at the position, in the font and colours.
    static void createTextAds(engine::Layer* layer, engine::Vec2 position, const std::string& fontFile, float fontSize,
                              engine::Color3B textColor, engine::Color3B buttonColor, int zOrder);
    // Takes the current ribbon off screen.
    static void removeAds();
};
