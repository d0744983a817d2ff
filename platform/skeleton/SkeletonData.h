#pragma once
// The shared, immutable description of a skeleton: bones, slots (draw order), skins with their region
// attachments, and animations, read from this runtime's JSON (see README.md).
//
// Ownership: held by std::shared_ptr<const SkeletonData>; keeps its atlas (and so the page textures and
// the regions its attachments point at) alive. Many SkeletonNodes may show one data at once.
//
// createFromJson and createFromFile touch nothing but the file and the loader's atlas, so they run on
// any thread when that atlas was read with Atlas::readFile; createFromFiles loads its pages through the
// texture cache (main thread).

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Types.h"
#include "skeleton/Animation.h"
#include "skeleton/AttachmentLoader.h"

namespace skeleton {

struct BoneData {
    std::string name;
    int parent = -1;      // index of the parent bone, always before this one; -1 for the root
    float x = 0.f, y = 0.f;  // relative to the parent, design units at the data's scale, y up
    float rotation = 0.f;    // degrees, counter-clockwise
    float scaleX = 1.f, scaleY = 1.f;
};

struct SlotData {
    std::string name;
    int bone = -1;
    std::string attachment;  // shown in the setup pose; "" for none
    engine::Color4B color;   // tints the attachment (straight alpha)
};

// Attachments of one skin, by slot and name.
class Skin {
public:
    explicit Skin(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    // nullptr when this skin has no such attachment for the slot.
    const RegionAttachment* find(int slot, const std::string& attachment) const;
    void add(int slot, RegionAttachment attachment);
    const std::map<std::pair<int, std::string>, RegionAttachment>& attachments() const { return attachments_; }

private:
    std::string name_;
    // std::map: attachments never move once added, so slots may point at them.
    std::map<std::pair<int, std::string>, RegionAttachment> attachments_;
};

class SkeletonData;
using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

class SkeletonData {
public:
    static constexpr const char* kDefaultSkin = "default";

    // scale multiplies every length (bone and attachment positions, attachment sizes, translate keys).
    // loader may be null: attachments then keep their geometry but draw nothing. nullptr and one log
    // line when the text is not a valid skeleton.
    static SkeletonDataPtr createFromJson(const std::string& json, const AttachmentLoader* loader, float scale = 1.f);
    // path through FileUtils; nullptr and one log line when missing or invalid.
    static SkeletonDataPtr createFromFile(const std::string& path, const AttachmentLoader* loader, float scale = 1.f);
    // The usual pair: a skeleton file and its atlas.
    static SkeletonDataPtr createFromFiles(const std::string& jsonPath, const std::string& atlasPath, float scale = 1.f);

    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;

    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    // The "default" skin first (empty when the file has none), then the named ones in file order.
    const std::vector<std::unique_ptr<Skin>>& skins() const { return skins_; }
    const Skin& defaultSkin() const { return *skins_.front(); }
    const std::vector<Animation>& animations() const { return animations_; }
    float scale() const { return scale_; }

    // Index, or -1 / nullptr when there is none of that name.
    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const Skin* findSkin(const std::string& name) const;
    const Animation* findAnimation(const std::string& name) const;

private:
    SkeletonData() = default;
    friend class SkeletonReader;

    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<std::unique_ptr<Skin>> skins_;
    std::vector<Animation> animations_;
    float scale_ = 1.f;
    AtlasPtr atlas_;  // kept alive for the attachments' regions
};

}  // namespace skeleton
