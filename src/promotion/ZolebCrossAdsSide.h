#pragma once
// The cross-promotion side panel of the main menu. Placeholder: the menu's entry point with its final
// name and signature; it adds nothing yet. Main thread only.

namespace engine {
class Layer;
}  // namespace engine

class ZolebCrossAdsSide {
public:
    ZolebCrossAdsSide() = delete;

    // The edge the panel runs along; the app uses LEFT only.
    enum Position { LEFT = 0, TOP = 1, BOTTOM = 2 };

    // Builds the panel on the layer at local z.
    static void add(engine::Layer* layer, Position position, int z);
};
