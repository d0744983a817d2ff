/*
 * Places an attachment's four corners in its bone's space and pairs them with the texture
 * coordinates of its atlas region.
 */
#include "skeleton/AttachmentLoader.h"

#include <cmath>
#include <numbers>

#include "engine/base/Log.h"

namespace skeleton {

void RegionAttachment::computeOffsets() {
    float radians = rotation * std::numbers::pi_v<float> / 180.f;
    float cosR = std::cos(radians), sinR = std::sin(radians);
    float hw = width * 0.5f, hh = height * 0.5f;
    const engine::Vec2 corners[4] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
    for (int i = 0; i < 4; ++i) {
        // Scale first, then turn, then shift: a 20 x 10 picture at (5, 0) turned by 90 has its
        // bottom-left corner (-10, -5) land on (10, -10).
        float px = corners[i].x * scaleX, py = corners[i].y * scaleY;
        offsets[i] = {x + px * cosR - py * sinR, y + px * sinR + py * cosR};
    }
}

bool AttachmentLoader::resolve(RegionAttachment& attachment) const {
    const AtlasRegion* region = atlas_ ? atlas_->findRegion(attachment.regionName) : nullptr;
    if (!region) {
        ENGINE_LOGE("skeleton", "atlas has no region %s (attachment %s)", attachment.regionName.c_str(),
                    attachment.name.c_str());
        attachment.region = nullptr;
        return false;
    }
    attachment.region = region;
    // v grows downwards while the bone's y grows upwards, so the bottom corners take v2.
    attachment.uvs[0] = {region->u, region->v2};
    attachment.uvs[1] = {region->u2, region->v2};
    attachment.uvs[2] = {region->u, region->v};
    attachment.uvs[3] = {region->u2, region->v};
    return true;
}

}  // namespace skeleton
