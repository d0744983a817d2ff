#pragma once
// The cross-promotion panel along an edge of a screen (the main menu's left edge): a more-apps button
// that opens the studio's more-apps page and, when the pictures of all four promoted icons
// ("icon_ads1" to "icon_ads4") are cached, a tinted strip with the four icons, each opening its app.
// It keeps no state of its own: everything lives in the nodes it adds, under a child named "SIDE_ADS".
// Main thread only.

namespace engine {
class Layer;
}  // namespace engine

class ZolebCrossAdsSide {
public:
    ZolebCrossAdsSide() = delete;

    // The edge the panel runs along: LEFT a vertical strip, TOP and BOTTOM horizontal ones.
    enum Position { LEFT = 0, TOP = 1, BOTTOM = 2 };

    // Builds the panel on the layer at local z; the cache is asked afresh on every build.
    static void add(engine::Layer* layer, Position position, int z);

    // The panel's local z order and visibility; setters do nothing on a layer without a panel.
    static void setZOrder(engine::Layer* layer, int z);
    static void setVisible(engine::Layer* layer, bool visible);
    // 0 without a panel.
    static int getZOrder(engine::Layer* layer);
    // false without a panel.
    static bool isVisible(engine::Layer* layer);
};
