#pragma once
// The usage report: for each of the four quiz games its best score and its stored average, on a sheet
// that slides in from above and out again; the banner and the native-ad ribbon are shown. Leaves only
// for the parents' area, by its close button or the back key.
//
// Main thread only. Node pointers are non-owning: the scene graph owns the children.

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class SceneRapor : public engine::Layer {
public:
    // A new scene holding a new report as its only child, tag 1.
    static engine::ScenePtr scene();
    bool init() override;

    // The back key works the close button.
    void onKeyReleased(engine::KeyCode key);

    void playOpening();
    void afterOpening();
    void playClosing();
    void afterClosing();
    virtual void ButtonCloseCallback(engine::MenuItem* sender);

    float relativeX = 0;
    // Holds buttonClose; a child of reportSheet.
    engine::Menu* menu = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* panelDialog = nullptr;
    engine::Sprite* panelRapor = nullptr;
    engine::Sprite* textRapor = nullptr;
    engine::MenuItemSprite* buttonClose = nullptr;
    // Everything that slides.
    engine::Layer* reportSheet = nullptr;
    engine::Label* labelBest1 = nullptr;
    engine::Label* labelBest2 = nullptr;
    engine::Label* labelBest3 = nullptr;
    engine::Label* labelBest4 = nullptr;
    engine::Label* labelAvg1 = nullptr;
    engine::Label* labelAvg2 = nullptr;
    engine::Label* labelAvg3 = nullptr;
    engine::Label* labelAvg4 = nullptr;
    bool isFrozen = false;
    // 0: back to the parents' area, the only way out.
    int closeTarget = 0;

private:
    void addNodes();
    void addScoreLabels();
};
