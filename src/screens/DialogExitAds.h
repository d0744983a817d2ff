#pragma once
// Placeholder of the exit-ad dialog: an empty dialog that claims every touch and closes
// through ZolebGUI::closeDialog on the back key, until the real dialog lands. Built only by
// ZolebGUI::showDialog. Main thread only.

#include "engine/scene/Layer.h"

class DialogExitAds : public engine::Layer {
public:
    bool init() override;
};
