#pragma once
// Runs actions on their targets, in the order they were started, across all targets. Completions in
// the same frame therefore happen in start order. A target removed with clean-up (or destroyed) gets no
// further steps, even when that happens inside one of its own actions.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Node;

class ActionManager {
public:
    // target must be held by a shared_ptr (every node is); paused actions wait for resumeTarget().
    void addAction(ActionPtr action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAll();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // now: animation time in seconds.
    void update(double now);
    double now() const { return now_; }

private:
    struct Entry {
        ActionPtr action;
        Node* target = nullptr;
        std::weak_ptr<Node> life;
        double servedUntil = 0;
        bool paused = false;
        bool alive = true;
    };
    [[nodiscard]] ActionPtr retire(Entry& e);
    [[nodiscard]] ActionPtr release(Entry& e);
    void stopUnlessTargetGone(Entry& e);
    void unindex(Entry& e);
    void compactIfWorthIt();
    void compact();

    // Start order. Entries live at stable addresses (the index points at them); dead ones are dropped
    // by compact(), never during update(). A dead entry outside an update holds no action.
    std::vector<std::unique_ptr<Entry>> entries_;
    // Live entries of each target, in start order: pause, resume and removal touch only the target's.
    std::unordered_map<const Node*, std::vector<Entry*>> byTarget_;
    size_t dead_ = 0;
    double now_ = 0;
    int updating_ = 0;
};

}  // namespace engine
