#pragma once
// The name display the learning screens share: background, foreground decoration, ornament and the four
// "YESIAM" panels (picture, meaning, Latin name, number) with their moves: hidden before the first name,
// a name sliding in, the name leaving for the next one, and the panels shrinking away when the screen
// closes. It also speaks a name, one name voice at a time. Main thread only.

#include <functional>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class AsmaDisplay {
public:
    // The node name of the four panels; panel moves act on every child of the layer so named.
    static constexpr const char* kPanelName = "YESIAM";
    // Tag of a panel's content (the picture or the label).
    static constexpr int kContentTag = 1;
    // Which way the names move: forward names come in from the right, back ones from the left.
    enum DIRECTION { FORWARD = 1, BACK = 2 };

    // Adds, in this order: background, the shared foreground decoration (not animated), ornament and the
    // panels of the picture, the meaning, the Latin name and the number. relativeX is the play area's
    // offset the screen took when it was built.
    void build(engine::Layer& layer, float relativeX);
    // Transparent (children too) and out to the right, before the first name comes in.
    void hidePanels();
    // Replaces the panels' contents by the name's, then slides the panels in from the side the
    // direction gives (0.45 s, faded in over 0.25 s). number is the name's number (index + 1).
    void showName(int number, const char* latin, const char* arti, const char* image, int direction);
    // The panels leave for the next name: left going forward, right going back (0.45 s, faded out from
    // 0.25 s on), and wait there out of view.
    void leave(int direction);
    // The panels shrink to nothing, the picture's last (0.25 s).
    void shrinkPanels();
    // The picture now shown in its panel, or nullptr before the first name.
    engine::Node* picture() const;
    // The picture squashes and springs back (0.55 s): flattened in 0.15 s, then midway runs (if any),
    // stretched in 0.15 s, back to its size in 0.25 s, then done runs (if any). Nothing before the
    // first name.
    void squashPicture(std::function<void()> midway = {}, std::function<void()> done = {});

    // Stops the name voice held in CustomVar::S_VOICE and starts this one, keeping its id there.
    static void sayName(const char* sound);
    // A label wider than room is scaled down to it: the demo font is wider than the one the panels and
    // rows were drawn for, and a text must not run into its neighbours. room <= 0 leaves it alone.
    static void fitLabel(engine::Node& label, float room);

    // Owned by the layer.
    engine::Sprite* background = nullptr;
    engine::Sprite* ornament = nullptr;
    engine::Sprite* panelArab = nullptr;
    engine::Sprite* panelArti = nullptr;
    engine::Sprite* panelLatin = nullptr;
    engine::Sprite* panelNomor = nullptr;

private:
    // The layer's children named kPanelName, in the order they were added.
    std::vector<engine::Node*> panels() const;

    engine::Layer* layer_ = nullptr;
    float relativeX_ = 0;
};
