#pragma once
// What a placeholder screen shows until its real screen lands: its class name in the middle of the
// play area, so a road that ends there can be seen and tested. Main thread only.

#include "engine/scene/Layer.h"

namespace placeholder {

void showName(engine::Layer& layer, const char* className);

}  // namespace placeholder
