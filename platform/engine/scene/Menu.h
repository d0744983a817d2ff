#pragma once
// Menus: a full-window container of tappable items. The menu owns one swallowing one-by-one touch
// listener; a touch that begins on a hittable item (enabled, shown with every ancestor, non-zero
// scale, its bounding box in the menu's space containing the point, edges inside) is claimed. The item
// is selected while the finger stays on it and activated when the touch ends on it. A disabled menu
// claims nothing. One touch at a time: a second finger goes to the listeners behind.
//
// Items are hit front to back (the one drawn last first). Images of items are plain nodes (normally
// sprites) owned by the item as children.

#include <functional>
#include <memory>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"

namespace engine {

class MenuItem;
using MenuItemPtr = std::shared_ptr<MenuItem>;
using MenuItemCallback = std::function<void(MenuItem*)>;

class MenuItem : public Node {
public:
    static std::shared_ptr<MenuItem> create(MenuItemCallback callback = nullptr) {
        return makeNode<MenuItem>(std::move(callback));
    }
    bool init() override { return init(nullptr); }
    bool init(MenuItemCallback callback);

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }

    // Called by the menu while a finger rests on the item, and when it leaves or lifts.
    virtual void selected();
    virtual void unselected();
    // Calls the callback with this item (the item is kept alive for the call). Does nothing while
    // disabled, from a menu or from code alike.
    virtual void activate();

    void setCallback(MenuItemCallback callback) { callback_ = std::move(callback); }

    // The item's rectangle in its parent's space, as the menu hit-tests it.
    Rect rect() const { return getBoundingBox(); }

protected:
    bool enabled_ = true;
    bool selected_ = false;
    MenuItemCallback callback_;
};

// A button of up to three images: normal, selected (while pressed) and disabled. A missing selected or
// disabled image falls back to the normal one. The item's content size is the normal image's.
class MenuItemSprite : public MenuItem {
public:
    static std::shared_ptr<MenuItemSprite> create(NodePtr normal, NodePtr selected, NodePtr disabled = nullptr,
                                                  MenuItemCallback callback = nullptr);
    static std::shared_ptr<MenuItemSprite> create(NodePtr normal, NodePtr selected, MenuItemCallback callback) {
        return create(std::move(normal), std::move(selected), nullptr, std::move(callback));
    }
    bool init() override { return init(nullptr, nullptr, nullptr, nullptr); }
    bool init(NodePtr normal, NodePtr selected, NodePtr disabled, MenuItemCallback callback);

    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selectedImage_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }
    // Each replaces the image child (nullptr removes it; the normal image also sets the content size).
    void setNormalImage(NodePtr image);
    void setSelectedImage(NodePtr image);
    void setDisabledImage(NodePtr image);

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

private:
    void replaceImage(NodePtr& slot, NodePtr image);
    void updateImagesVisibility();

    NodePtr normal_;
    NodePtr selectedImage_;
    NodePtr disabled_;
};

// Cycles through its sub-items on every activation, then calls its callback; shows the current one.
class MenuItemToggle : public MenuItem {
public:
    static std::shared_ptr<MenuItemToggle> createWithCallback(MenuItemCallback callback,
                                                              std::vector<MenuItemPtr> items);
    bool init() override { return init(nullptr, {}); }
    bool init(MenuItemCallback callback, std::vector<MenuItemPtr> items);

    // Out-of-range indices are ignored.
    void setSelectedIndex(size_t index);
    size_t getSelectedIndex() const { return selectedIndex_; }
    MenuItem* getSelectedItem() const;
    const std::vector<MenuItemPtr>& getSubItems() const { return subItems_; }
    void addSubItem(MenuItemPtr item);

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;
    void activate() override;

private:
    std::vector<MenuItemPtr> subItems_;
    size_t selectedIndex_ = 0;
    MenuItemPtr shown_;
};

class Menu : public Layer {
public:
    static std::shared_ptr<Menu> create(std::vector<MenuItemPtr> items = {}) {
        return makeNode<Menu>(std::move(items));
    }
    bool init() override { return init(std::vector<MenuItemPtr>{}); }
    bool init(std::vector<MenuItemPtr> items);

    // Disabling drops a touch in progress: its end activates nothing, even if enabled again by then.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Lines the items up centred on the menu's own origin (its lower-left corner), padding in design
    // units between neighbours; callers move the menu to place the row or column.
    void alignItemsVertically(float padding = 5.f);
    void alignItemsHorizontally(float padding = 5.f);

    // The hittable item under a point in scene space, or nullptr.
    MenuItem* itemAt(Vec2 scenePoint) const;
    MenuItem* selectedItem() const { return selected_.get(); }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

private:
    bool onTouchBegan(const Touch& touch);
    void onTouchMoved(const Touch& touch);
    void onTouchEnded(const Touch& touch);
    void onTouchCancelled(const Touch& touch);
    void dropTouch();

    bool enabled_ = true;
    std::shared_ptr<EventListenerTouchOneByOne> listener_;
    bool listenerAdded_ = false;
    // The item the claimed touch began on; selected only while the finger is on it.
    MenuItemPtr tracked_;
    MenuItemPtr selected_;
    bool tracking_ = false;
    int touchId_ = 0;
};
using MenuPtr = std::shared_ptr<Menu>;

}  // namespace engine
