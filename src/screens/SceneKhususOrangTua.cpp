#include "screens/SceneKhususOrangTua.h"

#include "screens/Placeholder.h"
#include "screens/ScreenSteps.h"

engine::ScenePtr SceneKhususOrangTua::scene() { return screen::sceneOf<SceneKhususOrangTua>(); }

bool SceneKhususOrangTua::init() {
    if (!engine::Layer::init()) return false;
    placeholder::showName(*this, "SceneKhususOrangTua");
    return true;
}
