#include "support/HostTestSupport.h"

#include "jni/VirtualMachine.h"
#include "support/Frames.h"

namespace apptest {

bool startHostWithApp() {
    static bool loaded = false;
    // Every JNI call the library makes is checked, as in the host-call layer's own tests.
    if (!recording::startRecordingHost({"-Xcheck:jni"})) return false;
    if (!loaded) loaded = jni::loadLibrary(AH_APP_LIBRARY);
    (void)recording::takeCalls();
    return loaded;
}

void advance(double seconds) { testutil::advance(seconds); }

}  // namespace apptest
