/*
 * Runs dialogs through two registered pointers, one normal and one stacked, and a pair of ids that
 * screens read. showDialog sets the ids, builds the dialog and registers it; closeDialog
 * unregisters it first, animates it and restores the ids at the end. A watcher node inside each
 * shown dialog does the same bookkeeping when the dialog is removed some other way. A pointer that
 * is still set at clean-up is what tells the two ways apart, so it must be cleared before any
 * deliberate removal.
 */
#include "screens/ZolebGUI.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "screens/DialogExit.h"
#include "screens/DialogExitAds.h"
#include "screens/DialogInfoAwal.h"
#include "screens/ScreenSteps.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAudio.h"

int ZolebGUI::CURR_DIALOG = 0;
int ZolebGUI::PREV_DIALOG = 0;
int ZolebGUI::PREV_SCENE = 1;
engine::Layer* ZolebGUI::_currDialog = nullptr;
engine::Layer* ZolebGUI::_currDialogAdder = nullptr;

namespace {

constexpr float kFadeSeconds = 0.15f;
constexpr int kDialogZ = 200;

// Clears the pointers that still name the dialog; true when one did.
bool forget(const engine::Node* dialog) {
    // Only addresses are compared, so the dialog is not touched. It must not be null, since null
    // would match an empty pointer and count as found.
    bool found = false;
    if (ZolebGUI::_currDialogAdder == dialog) {
        ZolebGUI::_currDialogAdder = nullptr;
        found = true;
    }
    if (ZolebGUI::_currDialog == dialog) {
        ZolebGUI::_currDialog = nullptr;
        found = true;
    }
    return found;
}

// With dialog 3 stacked on dialog 1 the ids are CURR 3 and PREV 1; this gives CURR 1 and PREV 0. A
// second call would then give CURR 0 with dialog 1 still open, so it must run once per closing.
void restoreId() {
    ZolebGUI::CURR_DIALOG = ZolebGUI::PREV_DIALOG;
    ZolebGUI::PREV_DIALOG = 0;
}

// A child of every dialog that sees the dialog's clean-up, whatever removes it: a dialog still
// registered then is one that left without closeDialog.
class DialogWatch : public engine::Node {
public:
    void cleanup() override {
        engine::Node::cleanup();
        // After closeDialog the pointers no longer name this dialog, so nothing is restored here
        // and the closing callback does it instead.
        if (forget(getParent())) restoreId();
    }
};

engine::LayerPtr buildDialog(int id) {
    switch (id) {
        case ZolebGUI::DIALOG_EXIT: return engine::makeNode<DialogExit>();
        case ZolebGUI::DIALOG_EXIT_ADS: return engine::makeNode<DialogExitAds>();
        case ZolebGUI::DIALOG_INFO_AWAL: return engine::makeNode<DialogInfoAwal>();
        default: return nullptr;
    }
}

void fadeOut(engine::Node* node) {
    // Stops running actions first, so that an unfinished fade or move does not compete with the
    // fade-out.
    node->stopAllActions();
    node->setCascadeOpacityEnabled(true);
    node->runAction(engine::FadeOut::create(kFadeSeconds));
}

}  // namespace

void ZolebGUI::showDialog(engine::Layer* parent, int id, bool withBackdrop, bool stacked) {
    if (id < 1 || id > 7) ENGINE_LOGE("ZolebGUI", "die");
    if (id < DIALOG_EXIT || id > DIALOG_INFO_AWAL) return;

    // Kept for the failure path below, because the ids change before it is known whether the
    // dialog can be built.
    const int previousCurr = CURR_DIALOG;
    const int previousPrev = PREV_DIALOG;
    if (stacked) PREV_DIALOG = CURR_DIALOG;
    CURR_DIALOG = id;

    // A reference to the static pointer itself, so setting it to null below unregisters the
    // dialog. The stacked dialog is taken first when there is one.
    engine::Layer*& old = _currDialogAdder ? _currDialogAdder : _currDialog;
    if (_currDialogAdder || (!stacked && _currDialog)) {
        engine::Layer* gone = old;
        old = nullptr;  // before the removal, so its clean-up restores nothing
        gone->removeFromParent();
        if (auto* screenLayer = dynamic_cast<engine::Layer*>(
                engine::Director::instance().getRunningSceneChild(screen::kScreenTag)))
            parent = screenLayer;
    }

    // A null parent gives a null dialog, so both failures leave by the same path.
    engine::LayerPtr dialog = parent ? buildDialog(id) : nullptr;
    if (!dialog) {
        ENGINE_LOGE("ZolebGUI", "dialog %d could not be shown", id);
        CURR_DIALOG = previousCurr;
        PREV_DIALOG = previousPrev;
        return;
    }
    if (withBackdrop) addBasicUI(dialog.get());
    dialog->addChild(engine::makeNode<DialogWatch>());
    parent->addChild(dialog, kDialogZ);
    (stacked ? _currDialogAdder : _currDialog) = dialog.get();
    playEffect("sfx/ui_dialog", false, false);
}

void ZolebGUI::closeDialog(engine::Layer* dialog) {
    if (!dialog) return;
    // Three levels get their own fade; deeper nodes follow through the cascading opacity that
    // fadeOut turns on.
    for (const auto& child : dialog->getChildren()) {
        for (const auto& grandchild : child->getChildren()) {
            for (const auto& greatGrandchild : grandchild->getChildren()) fadeOut(greatGrandchild.get());
            fadeOut(grandchild.get());
        }
        fadeOut(child.get());
    }
    if (_currDialogAdder)
        _currDialogAdder = nullptr;
    else
        _currDialog = nullptr;

    dialog->setCascadeOpacityEnabled(true);
    dialog->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeTo::create(kFadeSeconds, 200), engine::ScaleTo::create(kFadeSeconds, 1.2f)),
        engine::CallFunc::create([dialog] {
            // Clears a pointer that still names this dialog, or the watcher would restore the ids
            // during the removal and restoreId below would run a second time.
            forget(dialog);
            dialog->removeFromParent();
            restoreId();
        })));
}

void ZolebGUI::addBasicUI(engine::Layer* dialog) {
    // Needs GlobalVar::winSize, which start-up fills before the first scene.
    auto backdrop = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), GlobalVar::winSize.width,
                                               GlobalVar::winSize.height);
    dialog->addChild(backdrop, -1);
    backdrop->runAction(engine::FadeTo::create(kFadeSeconds, 155));
}

void ZolebGUI::resetState() {
    // With the pointers cleared first, a dialog cleaned up later is not found by its watcher and
    // leaves the ids alone.
    _currDialog = nullptr;
    _currDialogAdder = nullptr;
    restoreId();
}
