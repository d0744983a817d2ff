#pragma once
// Quiz game 2, match the name: a name's picture stands as a black silhouette in a frame and its voice is
// spoken; the child drags the right one of three pictures onto it. A right drop snaps the picture onto
// the silhouette and brings the next question; a wrong one sends it back, costs points and speaks the
// name again; a drop elsewhere only sends it back. Tapping the silhouette speaks the name again.
// Clock, score, feedback and the roads out are the quiz framework's. Main thread only.

#include <array>

#include "activities/AsmaTable.h"
#include "activities/QuizFramework.h"
#include "engine/base/Types.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class SceneBermain2PasangNama : public engine::Layer {
public:
    // The silhouette's tag; the pictures' tags are their slot numbers.
    static constexpr int kSilhouetteTag = 9;
    static constexpr float kSilhouetteScale = 0.7f;
    static constexpr float kPictureScale = 0.5f;

    // A new scene holding a newly built game with tag 1; building it starts the game.
    static engine::ScenePtr scene();
    SceneBermain2PasangNama();
    ~SceneBermain2PasangNama() override;
    bool init() override;

    void ButtonBackCallback(engine::MenuItem* item);
    void ButtonInfoCallback(engine::MenuItem* item);

    void playOpening();
    // A new silhouette and three new pictures; does nothing once the game has stopped playing.
    void resetSoal();
    // Speaks the asked name; voices may overlap.
    void sAsma();
    // The pictures and voices of the ninety-nine names.
    void initSrc();

    QuizFramework quiz;
    float relativeX = 0;
    // Non-owning: the scene graph owns the layer's children.
    engine::Sprite* panelDialog = nullptr;
    engine::Sprite* panelBermain = nullptr;
    // Home positions of the pictures of slots 0, 1 and 2.
    std::array<engine::Vec2, 3> optionPos{};
    AsmaTable::Column asmaImage{};
    AsmaTable::Column asmaSound{};
    QuizFramework::Drag drag;

private:
    void onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    // The touch that holds the picture ends (judged) or is taken away by the system (not judged).
    void drop(const engine::Touch& touch, bool judged);
    // The dragged picture goes home in 0.3 s; drags are taken again when it is there.
    void sendHome(engine::Node& picture);
    engine::Vec2 silhouettePos() const;
};
