/*
 * Carries the stencil through the clipping node's life by hand, since it is not among the
 * children. On the way in the node's own step runs first and the stencil's second; on the way out
 * the stencil goes first. Changing the stencil of a running node replays the same steps, so the
 * old one has stopped before the new one starts.
 */
#include "engine/scene/ClippingNode.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

ClippingNodePtr ClippingNode::create() { return makeNode<ClippingNode>(); }
ClippingNodePtr ClippingNode::create(NodePtr stencil) { return makeNode<ClippingNode>(std::move(stencil)); }

ClippingNode::~ClippingNode() {
    // The stencil may outlive us in someone else's hands; leave it no dangling parent.
    if (stencil_ && stencil_->parent_ == this) stencil_->parent_ = nullptr;
}

bool ClippingNode::init(NodePtr stencil) {
    setStencil(std::move(stencil));
    return true;
}

void ClippingNode::detachStencil(bool cleanup) {
    if (!stencil_) return;
    // The local pointer keeps the old stencil alive through the calls below, while stencil_
    // already reads null to anything they call.
    NodePtr old = std::move(stencil_);
    stencil_.reset();
    if (running_) {
        old->onExitTransitionDidStart();
        old->onExit();
    }
    if (cleanup) old->cleanup();
    // Only a link to this node is cut; a stencil that kept another parent in setStencil still has
    // it.
    if (old->parent_ == this) old->parent_ = nullptr;
}

void ClippingNode::setStencil(NodePtr stencil) {
    // Without this return, setting the same stencil again would stop and clean up the very node
    // being set.
    if (stencil == stencil_) return;
    detachStencil(true);
    if (!stencil) return;
    if (stencil->parent_ && stencil->parent_ != this) {
        // Drawn twice and entered twice would follow; keep the shape but not the second parent.
        ENGINE_LOGW("ClippingNode", "stencil already has a parent; its transform stays relative to that one");
    } else {
        stencil->parent_ = this;
    }
    stencil_ = std::move(stencil);
    // On a node that is not running yet, onEnter starts the stencil later.
    if (running_) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::setAlphaThreshold(float threshold) { alphaThreshold_ = std::clamp(threshold, 0.f, 1.f); }

AffineTransform ClippingNode::stencilTransform(const AffineTransform& world) const {
    if (!stencil_) return world;
    return world.concat(stencil_->getNodeToParentTransform());
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

}  // namespace engine
