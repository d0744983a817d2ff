#pragma once
// The first screen: the start-up pings and bookkeeping, the studio intro (logo and lettering sliding
// out from behind a line, grey stripes, the jingle), then the six texture packs and the mascot skeleton
// loaded behind a progress bar, then the language choice or the title card.
//
// Unlike the other screens it takes no input (no listeners, no opening or closing steps, no freeze
// flag); its whole timing is one action sequence on the layer. Main thread only.

#include <array>
#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "toolkit/ZolebRes.h"

class SceneSplash : public engine::Layer {
public:
    // Seconds from the start of the stripes' run; the first stripe leaves at 1.5 s.
    static constexpr float kFirstStripeDelay = 1.5f;
    static constexpr int kStripeCount = 7;
    // Six texture packs and one skeleton.
    static constexpr int kLoadStepCount = 7;

    // A new scene holding a new splash layer as its only child, tag 1.
    static engine::ScenePtr scene();
    ~SceneSplash() override;
    bool init() override;

    // Unfolds the progress bar and schedules the seven loading steps.
    void loadAsset();
    // Leaves for the language choice while "bLang" holds (default true), else for the title card.
    void finish();
    // The jingle once, direct, at the effect volume; the intro plays it through its own action.
    void playRevivUzurez();
    // Archive poll: declared for the extraction road, never scheduled by the splash itself.
    void update(float dt) override;

    // Owned by the scene graph; the layer only points at them.
    engine::Sprite* loadingPanel = nullptr;
    engine::ProgressTimer* loadingBar = nullptr;
    engine::Label* statusLabel = nullptr;


private:
    void sendPings();
    void keepBooks();
    // "splash/hd_gfx/" or, on a low-end device with double resources, "splash/sd_gfx/".
    std::string pictureFolder() const;
    // The stripes' total delay D (1.5 s plus seven draws).
    float addStripes(const std::string& folder);
    void addIntroPictures(const std::string& folder);
    void addProgressBar(const std::string& folder);
    // Step index's time has come: its pack (or the skeleton) starts loading off the main thread.
    void loadStep(int index);
    // Per frame while loading: finishes the next step, in index order, once its time has come and what
    // it loads is in; one step a frame, so every seventh of the bar shows even when packs come in
    // together.
    void finishNextStep();

    // A step's time has come and what it loads is in.
    std::array<bool, kLoadStepCount> stepReady_{};
    // The mascot's skeleton, read and waiting for its step to put it in the pool.
    ZolebRes::preloadedSkeletonData skeleton_;
    int stepsFinished_ = 0;
};
