#pragma once
// A scene-graph node showing one posed skeleton: tracks of animations, skins, attachments per slot,
// and drawing of its region attachments in slot order through the renderer's triangle hook.
//
// The skeleton's origin sits at the node's position (content size stays zero). The node advances in
// its per-frame update, scheduled when it enters the running scene, so a paused node or a stopped frame
// loop freezes it. Main thread only.
//
// Data ownership: a node made from files owns its data; createWithData(const SkeletonData&) shares data
// the caller keeps alive for longer than the node; the shared_ptr form shares ownership.

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

class SkeletonNode;
using SkeletonNodePtr = std::shared_ptr<SkeletonNode>;

class SkeletonNode : public engine::Node {
public:
    using CompleteListener = AnimationState::CompleteListener;

    // Not owned: data must outlive the node.
    static SkeletonNodePtr createWithData(const SkeletonData& data);
    static SkeletonNodePtr createWithData(const SkeletonData&&) = delete;
    static SkeletonNodePtr createWithData(SkeletonDataPtr data);
    // Reads both files (through FileUtils) and owns the data. nullptr (and the reader's log line) when
    // either is missing or invalid.
    static SkeletonNodePtr createWithFile(const std::string& jsonPath, const std::string& atlasPath, float scale = 1.f);

    SkeletonNode() = default;
    bool initWithData(const SkeletonData* data, SkeletonDataPtr owned);

    const SkeletonData& getData() const { return *data_; }
    Skeleton& getSkeleton() { return *skeleton_; }
    const Skeleton& getSkeleton() const { return *skeleton_; }
    AnimationState& getState() { return *state_; }

    // --- animations (see AnimationState); the pose follows at once ---
    bool setAnimation(int track, const std::string& name, bool loop);
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0.f);
    void setMix(const std::string& from, const std::string& to, float seconds) { state_->setMix(from, to, seconds); }
    void setDefaultMix(float seconds) { state_->setDefaultMix(seconds); }
    // Every track stops; the bones return to the setup pose.
    void clearTracks();
    void clearTrack(int track);
    void setCompleteListener(CompleteListener listener) { state_->setCompleteListener(std::move(listener)); }
    // The animation's name on the track, or "" when it is empty.
    std::string getCurrentAnimation(int track = 0) const;
    // Multiplies the node's time: 2 plays twice as fast, 0 holds.
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // --- skins and attachments (see Skeleton); unknown names log one line and do nothing ---
    bool setSkin(const std::string& name) { return skeleton_->setSkin(name); }
    bool setAttachment(const std::string& slot, const std::string& attachment) {
        return skeleton_->setAttachment(slot, attachment);
    }
    const Bone* findBone(const std::string& name) const { return skeleton_->findBone(name); }
    const Slot* findSlot(const std::string& name) const { return skeleton_->findSlot(name); }

    // The box around the shown attachments' corners, in the parent's space.
    engine::Rect getBoundingBox() const override;

    void onEnter() override;
    void update(float dt) override;
    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform) override;

private:
    // Bones to the setup pose, the tracks over them, then world transforms.
    void refreshPose();

    const SkeletonData* data_ = nullptr;
    SkeletonDataPtr ownedData_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    float timeScale_ = 1.f;
};

}  // namespace skeleton
