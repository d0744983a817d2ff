#include "screens/DialogInfoAwal.h"

#include "screens/ScreenSteps.h"
#include "screens/ZolebGUI.h"

bool DialogInfoAwal::init() {
    if (!engine::Layer::init()) return false;
    screen::listenAsDialog(this, [this](engine::KeyCode key) {
        if (key == engine::KeyCode::Back) ZolebGUI::closeDialog(this);
    });
    return true;
}
