#include "screens/SceneKhususOrangTua.h"

#include "screens/ScreenSteps.h"

engine::ScenePtr SceneKhususOrangTua::scene() { return screen::sceneOf<SceneKhususOrangTua>(); }
