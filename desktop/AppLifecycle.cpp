#include "AppLifecycle.h"

#include "DemoScene.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"

namespace desktop {

AppLifecycle& appLifecycle() {
    static AppLifecycle hooks{
        [] { engine::Director::instance().runWithScene(createDemoScene()); },
        [] {
            ENGINE_LOGI("Runner", "host pause");
            engine::Director::instance().stopAnimation();
        },
        [] {
            ENGINE_LOGI("Runner", "host resume");
            engine::Director::instance().startAnimation();
        },
    };
    return hooks;
}

}  // namespace desktop
