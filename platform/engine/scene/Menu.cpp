/*
 * Follows one touch at a time from a menu to its items and lets the items show their state. A
 * touch that begins on an item makes it the tracked one; moving off and back switches its selected
 * look, and releasing over it runs its callback. Sprite items answer a change of state by
 * switching images, toggle items by stepping to the next sub-item before the callback. Release,
 * cancel, exit, cleanup and disabling all return the menu to idle through dropTouch.
 */
#include "engine/scene/Menu.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"

namespace engine {

namespace {

// Shown on screen: the node and every ancestor visible, and drawn with some area (no zero scale,
// anywhere up the chain, nor a quarter turn about an axis).
bool isShown(const Node& node) {
    for (const Node* n = &node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    AffineTransform t = node.getNodeToWorldTransform();
    // The determinant is the factor by which the transform scales area: 0.25 at half scale, 0 when
    // one axis is flattened. fabs keeps mirrored nodes, whose determinant is negative, and the
    // small threshold absorbs rounding.
    return std::fabs(t.a * t.d - t.b * t.c) > 1e-12f;
}

}  // namespace

// --- MenuItem ---

bool MenuItem::init(MenuItemCallback callback) {
    setAnchorPoint({0.5f, 0.5f});
    callback_ = std::move(callback);
    return true;
}

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }
void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the item (or its menu) from the scene; keep both alive for the call.
    auto keep = shared_from_this();
    // Calls a copy, so the function object survives if callback_ is reassigned while it runs.
    auto callback = callback_;
    callback(this);
}

// --- MenuItemSprite ---

std::shared_ptr<MenuItemSprite> MenuItemSprite::create(NodePtr normal, NodePtr selected, NodePtr disabled,
                                                       MenuItemCallback callback) {
    return makeNode<MenuItemSprite>(std::move(normal), std::move(selected), std::move(disabled),
                                    std::move(callback));
}

bool MenuItemSprite::init(NodePtr normal, NodePtr selected, NodePtr disabled, MenuItemCallback callback) {
    if (!MenuItem::init(std::move(callback))) return false;
    setNormalImage(std::move(normal));
    setSelectedImage(std::move(selected));
    setDisabledImage(std::move(disabled));
    return true;
}

void MenuItemSprite::replaceImage(NodePtr& slot, NodePtr image) {
    if (slot == image) return;
    if (slot) removeChild(slot.get(), true);
    slot = std::move(image);
    if (slot) {
        // Images fill the item's box: the item's lower-left corner is theirs.
        slot->setAnchorPoint({0, 0});
        slot->setPosition(0, 0);
        // A node used for two slots already has a parent the second time and is not added again.
        if (!slot->getParent()) addChild(slot);
    }
}

void MenuItemSprite::setNormalImage(NodePtr image) {
    replaceImage(normal_, std::move(image));
    // Only the normal image sizes the item; a larger selected or disabled image leaves the box,
    // and so the touch area, as it is. Without a normal image the size is empty.
    setContentSize(normal_ ? normal_->getContentSize() : Size{});
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(NodePtr image) {
    replaceImage(selectedImage_, std::move(image));
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(NodePtr image) {
    replaceImage(disabled_, std::move(image));
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // The normal image is the fallback: a disabled item without a disabled image shows it, and so
    // does a selected one without a selected image. Disabled wins over selected.
    Node* shown = normal_.get();
    if (!enabled_) {
        if (disabled_) shown = disabled_.get();
    } else if (selected_ && selectedImage_) {
        shown = selectedImage_.get();
    }
    // Compares nodes, not slots, so an image shared by two slots stays visible when either is due.
    for (Node* image : {normal_.get(), selectedImage_.get(), disabled_.get()})
        if (image) image->setVisible(image == shown);
}

// --- MenuItemToggle ---

std::shared_ptr<MenuItemToggle> MenuItemToggle::createWithCallback(MenuItemCallback callback,
                                                                   std::vector<MenuItemPtr> items) {
    return makeNode<MenuItemToggle>(std::move(callback), std::move(items));
}

bool MenuItemToggle::init(MenuItemCallback callback, std::vector<MenuItemPtr> items) {
    if (!MenuItem::init(std::move(callback))) return false;
    // Null items are dropped here and in addSubItem, so code that walks subItems_ need not test
    // for them.
    for (auto& item : items)
        if (item) subItems_.push_back(std::move(item));
    selectedIndex_ = 0;
    if (!subItems_.empty()) {
        selectedIndex_ = subItems_.size();  // forces the first one to be shown
        setSelectedIndex(0);
    }
    return true;
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    // The bounds check also covers an empty toggle, which yields null.
    return selectedIndex_ < subItems_.size() ? subItems_[selectedIndex_].get() : nullptr;
}

void MenuItemToggle::addSubItem(MenuItemPtr item) {
    if (!item) return;
    subItems_.push_back(std::move(item));
    if (subItems_.size() == 1) {
        selectedIndex_ = 1;
        setSelectedIndex(0);
    }
}

void MenuItemToggle::setSelectedIndex(size_t index) {
    // An index out of range is ignored, and so is the current one once it is shown.
    if (index >= subItems_.size() || (index == selectedIndex_ && shown_)) return;
    selectedIndex_ = index;
    // Only the current sub-item is a child, so only it draws; it sits centred in the toggle's box.
    if (shown_) removeChild(shown_.get(), false);
    // The previous sub-item was removed without cleanup because it stays in subItems_ and may be
    // shown again.
    shown_ = subItems_[index];
    // The new one may still hang under some other parent and has to leave it before addChild.
    if (shown_->getParent()) shown_->removeFromParentAndCleanup(false);
    Size size = shown_->getContentSize();
    // The toggle takes the size of the current sub-item, so its touch area can change with each
    // step. An 80 by 40 sub-item is placed at (40, 20).
    setContentSize(size);
    shown_->setAnchorPoint({0.5f, 0.5f});
    shown_->setPosition(size.width / 2, size.height / 2);
    addChild(shown_);
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Hidden sub-items are told too, so that they agree with the toggle when their turn comes.
    for (auto& item : subItems_) item->setEnabled(enabled);
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (shown_) shown_->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (shown_) shown_->unselected();
}

void MenuItemToggle::activate() {
    if (!enabled_) return;
    // Steps before the callback, which therefore sees the new selection. With three sub-items,
    // index 2 wraps to (2 + 1) % 3 = 0. The step happens even when no callback is set.
    if (!subItems_.empty()) setSelectedIndex((selectedIndex_ + 1) % subItems_.size());
    MenuItem::activate();
}

// --- Menu ---

bool Menu::init(std::vector<MenuItemPtr> items) {
    if (!Layer::init()) return false;
    setPosition(0, 0);
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](const Touch& t) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](const Touch& t) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](const Touch& t) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](const Touch& t) { onTouchCancelled(t); };
    for (auto& item : items)
        if (item) addChild(item);
    return true;
}

void Menu::onEnter() {
    // Registered on entering (not in init) so a menu cleaned up and added again still listens.
    if (!listenerAdded_) {
        Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
        listenerAdded_ = true;
    }
    Layer::onEnter();
}

void Menu::onExit() {
    // A touch still held at this point would leave its item selected and tracking_ set, and
    // onTouchBegan would then refuse later touches.
    dropTouch();
    Layer::onExit();
}

void Menu::cleanup() {
    Layer::cleanup();  // removes the listener with the node's others
    listenerAdded_ = false;
    dropTouch();
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) dropTouch();
}

void Menu::dropTouch() {
    // selected_ is null while the finger is off the tracked item, and also when idle, so this may
    // be called at any time.
    if (selected_) selected_->unselected();
    selected_.reset();
    tracked_.reset();
    tracking_ = false;
}

// Searches from the last child to the first, so where items overlap the later one wins. Disabled
// or hidden items are passed over and do not block an item under them. The point is converted once
// into the menu's space, in which the bounding boxes are compared.
MenuItem* Menu::itemAt(Vec2 scenePoint) const {
    Vec2 local = convertToNodeSpace(scenePoint);
    const auto& kids = getChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (!item || !item->isEnabled() || !isShown(*item)) continue;
        if (item->getBoundingBox().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(const Touch& touch) {
    // A second finger is refused while the first is tracked; the other handlers ignore it by its
    // id.
    if (!enabled_ || tracking_ || !isShown(*this)) return false;
    MenuItem* item = itemAt(touch.location);
    if (!item) return false;
    // Shares ownership, so the item outlives its removal from the menu while the finger is down.
    tracked_ = std::static_pointer_cast<MenuItem>(item->shared_from_this());
    selected_ = tracked_;
    tracking_ = true;
    touchId_ = touch.id;
    selected_->selected();
    return true;
}

void Menu::onTouchMoved(const Touch& touch) {
    if (!tracking_ || touch.id != touchId_) return;
    // Asks for the topmost item and not just the tracked item's box, so an item that gets covered,
    // hidden or disabled during the touch counts as left. Sliding onto a neighbour selects
    // nothing; tracked_ is kept so that coming back selects the item again.
    bool onTracked = tracked_ && itemAt(touch.location) == tracked_.get();
    if (onTracked && !selected_) {
        selected_ = tracked_;
        selected_->selected();
    } else if (!onTracked && selected_) {
        selected_->unselected();
        selected_.reset();
    }
}

void Menu::onTouchEnded(const Touch& touch) {
    if (!tracking_ || touch.id != touchId_) return;
    // Taken before dropTouch clears tracked_. The menu is idle and the item unselected by the time
    // the callback runs, so the callback may disable or remove the menu.
    MenuItemPtr item = tracked_;
    bool onTracked = item && itemAt(touch.location) == item.get();
    dropTouch();
    // The menu may go away inside the callback; nothing of it is used afterwards.
    if (onTracked) item->activate();
}

void Menu::onTouchCancelled(const Touch& touch) {
    if (!tracking_ || touch.id != touchId_) return;
    dropTouch();
}

// --- alignment ---

void Menu::alignItemsVertically(float padding) {
    std::vector<Node*> items;
    for (auto& c : getChildren()) items.push_back(c.get());
    float total = 0;
    for (Node* n : items) total += n->getContentSize().height * n->getScaleY();
    // The test for an empty list keeps size() - 1 from wrapping round to a huge unsigned number.
    total += padding * static_cast<float>(items.empty() ? 0 : items.size() - 1);
    // First child on top.
    float y = total / 2;
    // Centres the column on the menu's origin, placing nodes by their centres as the anchor from
    // MenuItem::init expects. Heights 40 and 20 with padding 10 give a total of 70: y starts at
    // 35, the first centre is 15, y drops to -15 and the second centre is -25.
    for (Node* n : items) {
        float h = n->getContentSize().height * n->getScaleY();
        n->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    std::vector<Node*> items;
    for (auto& c : getChildren()) items.push_back(c.get());
    float total = 0;
    for (Node* n : items) total += n->getContentSize().width * n->getScaleX();
    total += padding * static_cast<float>(items.empty() ? 0 : items.size() - 1);
    // First child on the left.
    float x = -total / 2;
    // The same scheme from left to right: widths 60 and 40 with padding 20 give a total of 120, so
    // x starts at -60 and the centres fall at -30 and 40.
    for (Node* n : items) {
        float w = n->getContentSize().width * n->getScaleX();
        n->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

}  // namespace engine
