#pragma once
// Placeholder of the rating or sharing prompt: an empty dialog that claims every touch and closes
// through ZolebGUI::closeDialog on the back key, until the real dialog lands. Built only by
// ZolebGUI::showDialog. Main thread only.

#include "engine/scene/Layer.h"

class DialogInfoAwal : public engine::Layer {
public:
    bool init() override;
};
