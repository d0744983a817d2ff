#pragma once
// Clips its children to the shape of a stencil node. The stencil is drawn only into the stencil
// buffer, by its geometry, whatever its opacity or colour; with an alpha threshold below 1 only its
// pixels whose alpha is above the threshold count.
//
// The stencil is not a child (it is neither drawn nor touched) but shares the clipping node's life:
// it enters, exits and is cleaned up with it, and its transform is relative to the clipping node.

#include "engine/scene/Node.h"

namespace engine {

class ClippingNode;
using ClippingNodePtr = std::shared_ptr<ClippingNode>;

class ClippingNode : public Node {
public:
    static ClippingNodePtr create();
    static ClippingNodePtr create(NodePtr stencil);
    ~ClippingNode() override;
    bool init() override { return true; }
    bool init(NodePtr stencil);

    // A running clipping node starts the new stencil and stops (and cleans up) the old one.
    void setStencil(NodePtr stencil);
    Node* getStencil() const { return stencil_.get(); }
    const NodePtr& getStencilPtr() const { return stencil_; }

    // Inverted: children show only where the stencil is not.
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    // 0..1; 1 (the default) takes the stencil's whole geometry, lower values only its pixels with
    // alpha above the threshold.
    void setAlphaThreshold(float threshold);
    float getAlphaThreshold() const { return alphaThreshold_; }

    // For the renderer: the stencil's transform to world space given this node's world transform.
    AffineTransform stencilTransform(const AffineTransform& world) const;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity) override;

private:
    void detachStencil(bool cleanup);

    NodePtr stencil_;
    bool inverted_ = false;
    float alphaThreshold_ = 1.f;
};

}  // namespace engine
