#pragma once
// The dialog manager: opens one dialog at a time over the running screen layer (z 200, a black
// backdrop fading to 155, "sfx/ui_dialog"), keeps the shown dialog's id in CURR_DIALOG (screens test
// it to ignore input while a dialog is open), and closes a dialog with a short fade and grow before it
// restores the id. It also keeps PREV_SCENE, where the store page returns.
//
// A dialog that leaves without closeDialog (its screen replaced under it, as on the way out of the
// app) is forgotten when it is cleaned up: the pointers are cleared and the id restored, so nothing
// dangles and no stale id blocks the next screen. Static members only; main thread only.

namespace engine {
class Layer;
}  // namespace engine

class ZolebGUI {
public:
    ZolebGUI() = delete;

    enum DIALOG_ID { DIALOG_EXIT = 1, DIALOG_EXIT_ADS = 2, DIALOG_INFO_AWAL = 3 };

    // Id of the dialog shown; 0 for none.
    static int CURR_DIALOG;
    // Id to restore when a stacked dialog closes.
    static int PREV_DIALOG;
    // Where the store page returns: 0 the main menu, any other value the parents' area. 1 at load.
    static int PREV_SCENE;
    // The normal dialog shown and a stacked one over it; the parent layer owns them.
    static engine::Layer* _currDialog;
    static engine::Layer* _currDialogAdder;

    // Opens dialog id (a DIALOG_ID) over parent. The id is set before the dialog is built, so its
    // building sees it. A dialog still registered is removed at once and the new one goes on the
    // running screen layer instead of parent. Other ids build nothing and change nothing (ids
    // outside 1 to 7 also log "die"); so does a dialog that cannot be built.
    static void showDialog(engine::Layer* parent, int id, bool withBackdrop, bool stacked);
    // Fades the dialog's content out over 0.15 s while the dialog fades to 200 and grows to 1.2,
    // then removes it and only then restores the previous id.
    static void closeDialog(engine::Layer* dialog);
    // The dim backdrop: a window-size black layer under the dialog's nodes, fading to 155 in 0.15 s.
    static void addBasicUI(engine::Layer* dialog);
    // Forgets both dialogs without removing anything, then CURR_DIALOG := PREV_DIALOG and
    // PREV_DIALOG := 0.
    static void resetState();
};
