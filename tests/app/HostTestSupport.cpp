#include "HostTestSupport.h"

#include "engine/director/Director.h"
#include "jni/VirtualMachine.h"

namespace apptest {

bool startHostWithApp() {
    static bool loaded = false;
    if (!recording::startRecordingHost()) return false;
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

std::vector<std::string> describe(const std::vector<recording::HostCall>& calls) {
    std::vector<std::string> out;
    for (const auto& c : calls) {
        std::string line = c.classPath.substr(c.classPath.rfind('/') + 1) + "." + c.method + c.signature;
        for (const auto& a : c.args) line += " " + a;
        out.push_back(line);
    }
    return out;
}

}  // namespace apptest
