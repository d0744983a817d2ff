#pragma once
// Placeholder of the dialog manager: only the two values the parents' area and the store page read,
// with their final names, until the real manager lands. Main thread only.

class ZolebGUI {
public:
    ZolebGUI() = delete;

    // Id of the open dialog; 0 for none.
    static int CURR_DIALOG;
    // Where the store page returns: 0 the main menu, anything else the parents' area.
    static int PREV_SCENE;
};
