/*
 * Maintains the scene tree and derives from each node's own settings what drawing and touch need:
 * transforms, displayed colours, child order. Transforms and sorting are lazy: setters only raise
 * a flag and the next read does the work, while colour and opacity are pushed down the tree at
 * once. Actions, timers and listeners live in the Director's managers under the node's address, so
 * entering, leaving, cleaning up and destroying a node must each tell those managers. Adding to or
 * removing from a running parent sends the child the same enter and exit calls that it gets when
 * the whole tree enters or leaves.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Shared by all nodes and only ever increased, so no two siblings can tie when sorted. It is a
// plain integer, so nodes must be created and added on one thread.
uint64_t gNextArrival = 1;
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
}  // namespace

Node::Node() : orderOfArrival_(gNextArrival++) {}

// The managers know this node by its raw address, so their entries have to go before the memory
// can be reused. Children held by someone else outlive the node, hence their back pointers are
// cleared.
Node::~Node() {
    auto& d = Director::instance();
    d.actionManager().removeAllActionsFromTarget(this);
    d.scheduler().unscheduleAllForTarget(this);
    d.eventDispatcher().removeEventListenersForTarget(this);
    for (auto& c : children_) c->parent_ = nullptr;
}

void Node::setPosition(Vec2 position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
    anchor_ = anchor;
    markTransformDirty();
}

void Node::setContentSize(Size size) {
    contentSize_ = size;
    markTransformDirty();
    // Called last, so an override already sees the new size.
    onContentSizeChanged();
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation3D_.z = degrees;
    markTransformDirty();
}

void Node::setRotation3D(Vec3 degrees) {
    rotation3D_ = degrees;
    markTransformDirty();
}

// --- colour and opacity ---

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    // 255 is the neutral factor, used when there is no parent or the parent does not cascade.
    uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int, so it cannot overflow: 128 under a parent at 128 gives 16384
    // / 255 = 64. Without cascading the walk stops here and the children keep their displayed
    // values.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    if (cascadeOpacity_)
        for (auto& c : children_) c->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setColor(Color3B color) {
    color_ = color;
    Color3B parentColor = (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : colors::kWhite;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(Color3B parentColor) {
    // Scaled per channel with truncation: 200 under 128 gives 100. White leaves the colour
    // unchanged.
    displayedColor_ = {static_cast<uint8_t>(color_.r * parentColor.r / 255),
                       static_cast<uint8_t>(color_.g * parentColor.g / 255),
                       static_cast<uint8_t>(color_.b * parentColor.b / 255)};
    if (cascadeColor_)
        for (auto& c : children_) c->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    cascadeOpacity_ = enabled;
    uint8_t own = displayedOpacity_;
    // Switching off passes 255, which returns the children to their own opacity; this node's
    // displayed value is not affected.
    for (auto& c : children_) c->updateDisplayedOpacity(enabled ? own : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
    cascadeColor_ = enabled;
    Color3B own = displayedColor_;
    for (auto& c : children_) c->updateDisplayedColor(enabled ? own : colors::kWhite);
}

// --- hierarchy ---

void Node::addChild(NodePtr child) {
    if (!child) return;
    // Read before the call because the order of argument evaluation is unspecified: the pointer
    // could be moved out before it is dereferenced.
    int z = child->localZ_;
    int tag = child->tag_;
    addChild(std::move(child), z, tag);
}

void Node::addChild(NodePtr child, int localZ) {
    if (!child) return;
    int tag = child->tag_;
    addChild(std::move(child), localZ, tag);
}

void Node::addChild(NodePtr child, int localZ, int tag) {
    // A child that already has a parent is silently refused; remove it from there first.
    if (!child || child.get() == this || child->parent_) return;
    child->localZ_ = localZ;
    child->tag_ = tag;
    child->parent_ = this;
    // Renewed on every add, so a node that is removed and added again lands above siblings of
    // equal z.
    child->orderOfArrival_ = gNextArrival++;
    Node* raw = child.get();
    children_.push_back(std::move(child));
    childrenNeedSort_ = true;
    // Recomputed before entering, since the values may date from another parent or from a time
    // without one.
    raw->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    raw->updateDisplayedColor(cascadeColor_ ? displayedColor_ : colors::kWhite);
    // Under a parent that is not running the child waits, and enters with the parent's own
    // onEnter().
    if (running_) {
        raw->onEnter();
        raw->onEnterTransitionDidFinish();
    }
}

void Node::addChild(NodePtr child, int localZ, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    int tag = child->tag_;
    addChild(std::move(child), localZ, tag);
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const NodePtr& c) { return c.get() == child; });
    if (it == children_.end()) return;
    NodePtr keep = *it;  // the child may be destroyed by the erase; finish with it first
    // The exit calls and cleanup run while the parent pointer is still set, so handlers can still
    // reach the parent and the scene.
    if (running_) {
        keep->onExitTransitionDidStart();
        keep->onExit();
    }
    if (cleanup) keep->cleanup();
    keep->parent_ = nullptr;
    // Searched again because those callbacks may have added, removed or sorted children, which
    // leaves the earlier iterator invalid.
    it = std::find(children_.begin(), children_.end(), keep);
    if (it != children_.end()) children_.erase(it);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<NodePtr> old;
    // Emptying the list first lets callbacks change the children without disturbing the loop. A
    // child that removes itself while exiting is no longer found, so it does not exit twice.
    old.swap(children_);
    for (auto& c : old) {
        if (running_) {
            c->onExitTransitionDidStart();
            c->onExit();
        }
        if (cleanup) c->cleanup();
        c->parent_ = nullptr;
    }
}

Node* Node::getChildByTag(int tag) const {
    // Searches direct children only, in stored order, without sorting first; with duplicate tags
    // the first match wins.
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenNeedSort_) return;
    // Arrivals 5 and 7 at z 0 and arrival 9 at z -1 come out as 9, 5, 7.
    std::stable_sort(children_.begin(), children_.end(), [](const NodePtr& a, const NodePtr& b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenNeedSort_ = false;
}

const std::vector<NodePtr>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Null when the topmost ancestor is not a scene, as in a detached subtree.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setLocalZOrder(int z) {
    localZ_ = z;
    if (parent_) parent_->childrenNeedSort_ = true;
}

void Node::reorderChild(Node* child, int localZ) {
    if (!child || child->parent_ != this) return;
    // A new arrival number moves the child above its equals even if z stays the same;
    // setLocalZOrder() alone keeps its old place among them.
    child->orderOfArrival_ = gNextArrival++;
    child->setLocalZOrder(localZ);
}

// --- geometry ---

AffineTransform Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    Vec2 anchorPts = getAnchorPointInPoints();
    // Most nodes never turn: no trigonometry for them.
    float c = 1.f, s = 0.f;
    if (rotation3D_.z != 0.f) {
        // Negated because positive angles turn anticlockwise with y pointing up: at 90 degrees c
        // is 0 and s is -1, so the node's x axis points down.
        float rad = -rotation3D_.z * kDegToRad;  // clockwise degrees
        c = std::cos(rad);
        s = std::sin(rad);
    }
    // Turning about the vertical axis shows as a horizontal squeeze.
    float sx = rotation3D_.y != 0.f ? scaleX_ * std::cos(rotation3D_.y * kDegToRad) : scaleX_;
    // The same squeeze for the height: a tilt of 60 degrees halves it.
    float sy = rotation3D_.x != 0.f ? scaleY_ * std::cos(rotation3D_.x * kDegToRad) : scaleY_;
    AffineTransform t;
    t.a = c * sx;
    t.b = s * sx;
    t.c = -s * sy;
    t.d = c * sy;
    // Position is where the anchor lands (or the lower-left corner when the anchor is ignored).
    Vec2 pivot = anchorPts;
    Vec2 at = ignoreAnchorForPosition_ ? position_ + anchorPts : position_;
    // Chooses the translation that puts the pivot on the target point. With size 100 by 50, anchor
    // (0.5, 0.5), position (200, 100) and no scale or turn, the corner lands at (150, 75); with
    // the anchor ignored it lands at (200, 100).
    t.tx = at.x - (t.a * pivot.x + t.c * pivot.y);
    t.ty = at.y - (t.b * pivot.x + t.d * pivot.y);
    transform_ = t;
    transformDirty_ = false;
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor goes on the left, the same order visit() uses on the way down.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Rect Node::getBoundingBox() const {
    Rect r{0, 0, contentSize_.width, contentSize_.height};
    return getNodeToParentTransform().applyToRect(r);
}

Vec2 Node::convertTouchToNodeSpace(const Touch& touch) const { return convertToNodeSpace(touch.location); }

// --- lifecycle ---

void Node::childrenOnEnter() {
    // The copy keeps the loop valid and the nodes alive if an onEnter() changes the children.
    auto copy = getChildren();
    for (auto& c : copy) c->onEnter();
}

void Node::onEnter() {
    // Set before the children enter, so a child added by one of their callbacks is entered by
    // addChild(); the copied list does not contain it.
    running_ = true;
    childrenOnEnter();
    resume();
}

void Node::onEnterTransitionDidFinish() {
    // A copy: the callback may clear or replace itself.
    if (auto callback = onEnterTransitionDidFinishCallback_) callback();
    auto copy = getChildren();
    for (auto& c : copy) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    auto copy = getChildren();
    for (auto& c : copy) c->onExitTransitionDidStart();
}

void Node::onExit() {
    // Actions and timers are paused, not dropped, so a node removed without cleanup picks them up
    // again at its next onEnter().
    pause();
    running_ = false;
    auto copy = getChildren();
    for (auto& c : copy) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::instance().eventDispatcher().removeEventListenersForTarget(this);
    auto copy = children_;
    for (auto& c : copy) c->cleanup();
}

// --- actions ---

Action* Node::runAction(std::shared_ptr<Action> action) {
    if (!action) return nullptr;
    Action* raw = action.get();
    // An action started before the node enters is added paused, and the resume() in onEnter() sets
    // it going.
    Director::instance().actionManager().addAction(std::move(action), this, !running_ || paused_);
    return raw;
}

void Node::stopAllActions() { Director::instance().actionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { Director::instance().actionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { Director::instance().actionManager().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return Director::instance().actionManager().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const {
    return Director::instance().actionManager().getNumberOfRunningActionsInTarget(this);
}

// --- scheduling ---

void Node::scheduleUpdate() {
    Director::instance().scheduler().scheduleUpdate(
        this, [this](float dt) { update(dt); }, !running_ || paused_, weak_from_this());
}

void Node::unscheduleUpdate() { Director::instance().scheduler().unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0.f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Director::instance().scheduler().schedule(std::move(callback), this, interval, repeat, delay, !running_ || paused_,
                                              key, weak_from_this());
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // Zero extra repeats means a single run, after the delay.
    schedule(std::move(callback), 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { Director::instance().scheduler().unschedule(key, this); }
void Node::unscheduleAllCallbacks() { Director::instance().scheduler().unscheduleAllForTarget(this); }
bool Node::isScheduled(const std::string& key) const {
    return Director::instance().scheduler().isScheduled(key, const_cast<Node*>(this));
}

void Node::pause() {
    paused_ = true;
    auto& d = Director::instance();
    d.scheduler().pauseTarget(this);
    d.actionManager().pauseTarget(this);
    d.eventDispatcher().pauseEventListenersForTarget(this);
}

void Node::resume() {
    paused_ = false;
    auto& d = Director::instance();
    d.scheduler().resumeTarget(this);
    d.actionManager().resumeTarget(this);
    d.eventDispatcher().resumeEventListenersForTarget(this);
}

// --- drawing ---

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity) {
    if (!visible_) return;
    AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    const auto& kids = getChildren();
    size_t i = 0;
    // Sorting puts negative z in front, so one index splits the list: with z -2, -1, 0, 3 two
    // children are drawn before this node and two after.
    for (; i < kids.size() && kids[i]->localZ_ < 0; ++i) kids[i]->visit(renderer, world, displayedOpacity_);
    draw(renderer, world);
    for (; i < kids.size(); ++i) kids[i]->visit(renderer, world, displayedOpacity_);
}

// Walks in the same order as visit(), so a higher number means drawn later. Hidden nodes are
// numbered too.
void Node::assignEventOrder(uint64_t& counter) {
    const auto& kids = getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->localZ_ < 0; ++i) kids[i]->assignEventOrder(counter);
    eventOrder_ = counter++;
    for (; i < kids.size(); ++i) kids[i]->assignEventOrder(counter);
}

}  // namespace engine
