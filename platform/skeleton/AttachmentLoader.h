#pragma once
// Resolves region attachments against an atlas while skeleton data is read: finds the region each
// attachment names and computes its texture coordinates.

#include <memory>
#include <string>

#include "engine/base/Types.h"
#include "skeleton/Atlas.h"

namespace skeleton {

// A picture fastened to a bone: a rectangle of width x height (design units, at the data's scale)
// centred on (x, y) in the bone's space, turned by rotation (degrees, counter-clockwise) and scaled.
struct RegionAttachment {
    std::string name;        // the name a slot knows it by
    std::string regionName;  // the atlas region it shows
    float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f, width = 0.f, height = 0.f;
    // Corners in the bone's space and their texture coordinates, in the order bottom-left,
    // bottom-right, top-left, top-right.
    engine::Vec2 offsets[4];
    engine::Vec2 uvs[4];
    // nullptr when unresolved: the attachment still has geometry (bounds) but draws nothing.
    const AtlasRegion* region = nullptr;

    // Fills offsets from the placement fields.
    void computeOffsets();
};

class AttachmentLoader {
public:
    explicit AttachmentLoader(AtlasPtr atlas) : atlas_(std::move(atlas)) {}

    // Points the attachment at its region and sets its texture coordinates. False (and one log line
    // naming the region) when the atlas has no such region; the attachment is then left unresolved.
    bool resolve(RegionAttachment& attachment) const;
    const AtlasPtr& atlas() const { return atlas_; }

private:
    AtlasPtr atlas_;
};

}  // namespace skeleton
