/*
 * Plays animation tracks on one skeleton and draws the posed result as textured quads. The
 * factories all end in initWithData, which must succeed before other methods run, because they
 * dereference the skeleton and state it creates. Each update advances the tracks, then refreshPose
 * rebuilds the bones from them. Drawing only reads that pose, so a track change shows once
 * refreshPose has run.
 */
#include "skeleton/SkeletonNode.h"

#include "engine/render/Renderer.h"

namespace skeleton {

namespace {
SkeletonNodePtr make(const SkeletonData* data, SkeletonDataPtr owned) {
    auto node = std::make_shared<SkeletonNode>();
    if (!node->initWithData(data, std::move(owned))) return nullptr;
    return node;
}
}  // namespace

SkeletonNodePtr SkeletonNode::createWithData(const SkeletonData& data) { return make(&data, nullptr); }

SkeletonNodePtr SkeletonNode::createWithData(SkeletonDataPtr data) {
    if (!data) return nullptr;
    // Read before the move: argument evaluation order is unspecified, so get() inside the call
    // could see an already emptied pointer.
    const SkeletonData* raw = data.get();
    return make(raw, std::move(data));
}

SkeletonNodePtr SkeletonNode::createWithFile(const std::string& jsonPath, const std::string& atlasPath, float scale) {
    // A failed load arrives as a null pointer, which the shared_ptr overload turns into nullptr.
    return createWithData(SkeletonData::createFromFiles(jsonPath, atlasPath, scale));
}

bool SkeletonNode::initWithData(const SkeletonData* data, SkeletonDataPtr owned) {
    if (!data) return false;
    data_ = data;
    ownedData_ = std::move(owned);
    skeleton_ = std::make_unique<Skeleton>(*data_);
    state_ = std::make_unique<AnimationState>(*data_);
    return true;
}

bool SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    if (!state_->setAnimation(track, name, loop)) return false;
    refreshPose();
    return true;
}

bool SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    return state_->addAnimation(track, name, loop, delay);
}

void SkeletonNode::clearTracks() {
    state_->clearTracks();
    refreshPose();
}

void SkeletonNode::clearTrack(int track) {
    state_->clearTrack(track);
    refreshPose();
}

std::string SkeletonNode::getCurrentAnimation(int track) const {
    const Animation* a = state_->getCurrent(track);
    return a ? a->name() : std::string();
}

engine::Rect SkeletonNode::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(skeleton_->bounds());
}

void SkeletonNode::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonNode::update(float dt) {
    // A completion listener may remove this node from its parent.
    auto keepAlive = shared_from_this();
    state_->update(dt * timeScale_);
    refreshPose();
}

// Starting from the setup pose keeps a cleared track's last values from lingering in the bones.
// World transforms come last because they derive from the local values the tracks have just
// written.
void SkeletonNode::refreshPose() {
    skeleton_->setBonesToSetupPose();
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
}

void SkeletonNode::draw(engine::Renderer& renderer, const engine::AffineTransform& transform) {
    uint8_t opacity = getDisplayedOpacity();
    // A fully transparent node still draws into a stencil, where its shape matters rather than its
    // colour.
    if (opacity == 0 && !renderer.isDrawingStencil()) return;
    engine::Color3B tint = getDisplayedColor();
    // Two triangles sharing the edge between corners 1 and 2.
    static constexpr uint16_t kIndices[6] = {0, 1, 2, 2, 1, 3};
    engine::Vec2 corners[4];
    for (const auto& slot : skeleton_->slots()) {
        const RegionAttachment* a = slot.attachment;
        if (!a || !a->region || !a->region->page->texture) continue;
        if (!skeleton_->worldVertices(slot, corners)) continue;
        // Dividing before the cast keeps products in byte range: tint 200 with slot 128 gives 100.
        engine::Color4B c{uint8_t(tint.r * slot.color.r / 255), uint8_t(tint.g * slot.color.g / 255),
                          uint8_t(tint.b * slot.color.b / 255), uint8_t(opacity * slot.color.a / 255)};
        engine::Vertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = {corners[i].x, corners[i].y, a->uvs[i].x, a->uvs[i].y, c};
        renderer.drawTriangles(a->region->page->texture, transform, v, 4, kIndices, 6,
                               engine::BlendFunc::kAlphaPremultiplied);
    }
}

}  // namespace skeleton
