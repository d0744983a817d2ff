#pragma once
// A scene is the root of what is on screen: the director runs one at a time. Transitions are scenes
// that hold the outgoing and the incoming scene for their duration.

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static std::shared_ptr<Scene> create() { return makeNode<Scene>(); }
    bool init() override;
};
using ScenePtr = std::shared_ptr<Scene>;

class LayerColor;

// Holds the outgoing scene (still running its actions and schedules) and the incoming one (started when
// the transition begins). The director turns input off until the transition finishes.
class TransitionScene : public Scene {
public:
    bool initWithDuration(float seconds, ScenePtr incoming);
    Scene* incoming() const { return in_.get(); }
    Scene* outgoing() const { return out_.get(); }
    float duration() const { return duration_; }
    // 0 at the start, 1 at the end.
    float progress() const;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity) override;

protected:
    friend class Director;
    // staysOnStack: the outgoing scene is pushed over, not replaced, so it rests after the fade
    // instead of being cleaned up.
    void setOutgoing(ScenePtr outgoing, bool staysOnStack) {
        out_ = std::move(outgoing);
        outgoingStaysOnStack_ = staysOnStack;
    }
    virtual void onProgress(float t) {}

    ScenePtr in_;
    ScenePtr out_;
    float duration_ = 0.f;
    double elapsed_ = 0;
    bool finished_ = false;
    bool outgoingStaysOnStack_ = false;
};

// First half: the outgoing scene fades to the colour; second half: the incoming scene fades in from it.
class TransitionFade : public TransitionScene {
public:
    static std::shared_ptr<TransitionFade> create(float seconds, ScenePtr incoming, Color3B color = colors::kBlack);
    bool init(float seconds, ScenePtr incoming, Color3B color);
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity) override;
    LayerColor* overlay() const { return overlay_.get(); }

protected:
    void onProgress(float t) override;
    std::shared_ptr<LayerColor> overlay_;
};

}  // namespace engine
