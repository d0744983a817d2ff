#pragma once
// The scene-graph node: transform, colour and opacity, children, running state, and the node's share
// of the scheduler, the action manager and the event dispatcher.
//
// Ownership: nodes are always held by std::shared_ptr (make them with Node::create() or
// engine::makeNode<T>()); a parent owns its children; the parent pointer is a plain back pointer.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class Action;
class Renderer;
class Scene;
struct Touch;

class Node;
using NodePtr = std::shared_ptr<Node>;

// Creates a node of type T and runs its init(args...); returns nullptr when init fails.
template <class T, class... Args>
std::shared_ptr<T> makeNode(Args&&... args) {
    auto node = std::make_shared<T>();
    if (!node->init(std::forward<Args>(args)...)) return nullptr;
    return node;
}

class Node : public std::enable_shared_from_this<Node> {
public:
    static constexpr int kInvalidTag = -1;

    static std::shared_ptr<Node> create() { return makeNode<Node>(); }
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    virtual bool init() { return true; }

    // --- transform (position and content size in the parent's space) ---
    virtual void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    // Anchor in fractions of the content size; the point that sits at the position and that scale and
    // rotation pivot on.
    virtual void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
    // Layers and scenes place their lower-left corner at the position but still pivot on the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorForPosition_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    virtual void setContentSize(Size size);
    Size getContentSize() const { return contentSize_; }

    void setScale(float s) { setScale(s, s); }
    virtual void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise, like the 2D rotation of the scene. The 3D form's y turns the node about its
    // vertical axis (drawn as a horizontal squeeze by cos(y)); z is the 2D rotation.
    void setRotation(float degrees);
    float getRotation() const { return rotation3D_.z; }
    void setRotation3D(Vec3 degrees);
    Vec3 getRotation3D() const { return rotation3D_; }

    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // --- colour and opacity; displayed values include the parent's where cascading is on ---
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(Color3B color);
    Color3B getColor() const { return color_; }
    Color3B getDisplayedColor() const { return displayedColor_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(Color3B parentColor);

    // --- hierarchy ---
    void addChild(NodePtr child);
    void addChild(NodePtr child, int localZ);
    virtual void addChild(NodePtr child, int localZ, int tag);
    void addChild(NodePtr child, int localZ, const std::string& name);
    // cleanup: also stop the child's actions, schedules and listeners (recursively).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByTag(int tag) const { return dynamic_cast<T*>(getChildByTag(tag)); }
    // Children in draw order (local z, then order of adding).
    const std::vector<NodePtr>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene this node is in, or nullptr.
    Scene* getScene() const;

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    void reorderChild(Node* child, int localZ);
    // Order of adding among siblings; breaks ties between equal local z.
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    // Not owned.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // --- geometry ---
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    // The content rectangle in the parent's space (scale and rotation included).
    virtual Rect getBoundingBox() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
    Vec2 convertToWorldSpace(Vec2 nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const { return convertToNodeSpace(worldPoint) - getAnchorPointInPoints(); }
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const { return convertToWorldSpace(nodePoint + getAnchorPointInPoints()); }
    Vec2 convertTouchToNodeSpace(const Touch& touch) const;

    // --- lifecycle: a node runs while it is in the running scene ---
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    // Called from onEnterTransitionDidFinish, before the children's: once the node's scene has become
    // the running one (at once without a transition, when the fade ends with one, again when a scene
    // pushed over it pops) or when the node is added to a running scene. The callback may replace or
    // clear itself (nullptr) while it runs, e.g. to act only the first time.
    void setOnEnterTransitionDidFinishCallback(std::function<void()> callback) {
        onEnterTransitionDidFinishCallback_ = std::move(callback);
    }
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions, schedules and listeners of this node and its descendants.
    virtual void cleanup();

    // --- actions ---
    // Returns the action (owned by the action manager while it runs).
    Action* runAction(std::shared_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling; callbacks run on the main thread, keyed by name per node ---
    void scheduleUpdate();
    void unscheduleUpdate();
    // Called every frame after scheduleUpdate(); seconds since the last frame.
    virtual void update(float dt) {}
    void schedule(std::function<void(float)> callback, const std::string& key) { schedule(std::move(callback), 0.f, key); }
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    // repeat: extra runs after the first (kRepeatForever for no end); delay before the first run.
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // Pauses this node's actions, schedules and listeners (not its children's).
    virtual void pause();
    virtual void resume();

    // --- drawing ---
    // Draws this node and its children in draw order; children with negative z first.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity);
    // Draws this node's own content with its world transform.
    virtual void draw(Renderer& renderer, const AffineTransform& transform) {}

    // Order used by touch dispatch: set on each visit of the running scene in draw order.
    uint64_t getEventOrder() const { return eventOrder_; }
    void assignEventOrder(uint64_t& counter);

protected:
    // Keeps its stencil's parent pointer so the stencil's transform is relative to it.
    friend class ClippingNode;

    void sortChildrenIfNeeded() const;
    void markTransformDirty() { transformDirty_ = true; }
    virtual void onContentSizeChanged() {}
    void childrenOnEnter();

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    Vec3 rotation3D_;
    bool ignoreAnchorForPosition_ = false;
    bool visible_ = true;

    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B color_ = colors::kWhite;
    Color3B displayedColor_ = colors::kWhite;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    int localZ_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;
    uint64_t orderOfArrival_ = 0;
    uint64_t eventOrder_ = 0;

    Node* parent_ = nullptr;
    mutable std::vector<NodePtr> children_;
    mutable bool childrenNeedSort_ = false;
    bool running_ = false;
    std::function<void()> onEnterTransitionDidFinishCallback_;
    bool paused_ = false;

    mutable bool transformDirty_ = true;
    mutable AffineTransform transform_;
};

}  // namespace engine
