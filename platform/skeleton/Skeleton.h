#pragma once
// One posed instance of a SkeletonData: each bone's local pose and world transform, each slot's current
// attachment and colour, the current skin. Cheap to make; never owns the data.
//
// Skeleton space: the owning node's space, y up, origin at the root bone's parent.

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;
    // Local pose (setup pose plus animation).
    float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f;
    // Skeleton space, valid after Skeleton::updateWorldTransform().
    engine::AffineTransform world;
    float worldX = 0.f, worldY = 0.f;
    float worldRotation = 0.f;  // degrees, counter-clockwise
};

struct Slot {
    const SlotData* data = nullptr;
    const RegionAttachment* attachment = nullptr;  // nullptr: shows nothing
    const Skin* attachmentSkin = nullptr;          // the skin the attachment was taken from
    engine::Color4B color;
};

class Skeleton {
public:
    // data must outlive the skeleton. Starts in the setup pose with world transforms computed.
    explicit Skeleton(const SkeletonData& data);

    const SkeletonData& data() const { return *data_; }
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    const std::vector<Slot>& slots() const { return slots_; }

    void setToSetupPose();
    void setBonesToSetupPose();
    // Setup attachments (looked up in the current skin, then the default skin) and colours.
    void setSlotsToSetupPose();
    // Parents before children: bones are stored in that order.
    void updateWorldTransform();

    // nullptr when there is none of that name.
    const Bone* findBone(const std::string& name) const;
    const Slot* findSlot(const std::string& name) const;

    // nullptr for none; the skin that is not the default one, or null before any setSkin.
    const Skin* skin() const { return skin_; }
    // Slots whose attachment came from the old skin take the new skin's attachment of the same name
    // (before any skin: slots showing their setup attachment take the new skin's one when it has it).
    // An unknown name logs one line and changes nothing.
    bool setSkin(const std::string& name);
    // By names; "" clears the slot. An unknown slot or attachment logs one line and changes nothing.
    bool setAttachment(const std::string& slot, const std::string& attachment);
    // Without logging; used by animations. An unknown name changes nothing.
    void setAttachmentQuietly(int slot, const std::string& attachment);

    // The attachment's corners in skeleton space, bottom-left, bottom-right, top-left, top-right.
    // False when the slot shows nothing.
    bool worldVertices(const Slot& slot, engine::Vec2 out[4]) const;
    // The box around every shown attachment's corners, in skeleton space; empty at the origin when
    // nothing is shown.
    engine::Rect bounds() const;

private:
    // The attachment of that name for the slot: current skin first, then the default skin.
    const RegionAttachment* lookup(int slot, const std::string& name, const Skin** from) const;

    const SkeletonData* data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    const Skin* skin_ = nullptr;
};

}  // namespace skeleton
