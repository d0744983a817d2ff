#include "HostTestSupport.h"

#include "engine/director/Director.h"
#include "jni/VirtualMachine.h"

namespace apptest {

bool startHostWithApp() {
    static bool loaded = false;
    // Every JNI call the library makes is checked, as in the host-call layer's own tests.
    if (!recording::startRecordingHost({"-Xcheck:jni"})) return false;
    if (!loaded) loaded = jni::loadLibrary(AH_APP_LIBRARY);
    (void)recording::takeCalls();
    return loaded;
}

void advance(double seconds) {
    auto& director = engine::Director::instance();
    const double frame = director.getAnimationInterval();
    while (seconds > 1e-9) {
        double step = seconds < frame ? seconds : frame;
        director.mainLoop(step, true);
        seconds -= step;
    }
}

}  // namespace apptest
