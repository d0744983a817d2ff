// A skeleton file: any text gives valid skeleton data or none, and valid data can be posed and every
// one of its animations played on it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto skeletonData = skeleton::SkeletonData::createFromJson(text, nullptr);
    if (!skeletonData) return 0;
    skeleton::Skeleton pose(*skeletonData);
    for (const auto& skin : skeletonData->skins()) pose.setSkin(skin->name());
    skeleton::AnimationState state(*skeletonData);
    for (const auto& animation : skeletonData->animations()) {
        state.setAnimation(0, animation.name(), true);
        for (float dt : {0.f, 0.1f, 0.5f, 2.f}) {
            state.update(dt);
            state.apply(pose);
            pose.updateWorldTransform();
            (void)pose.bounds();
        }
    }
    return 0;
}
