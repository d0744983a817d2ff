// The native start hook: the platform's load handler calls it once when the host loads the library.
#include <memory>

#include "engine/base/Log.h"
#include "jni/Jni.h"
#include "shell/AppShell.h"

namespace {
// The one AppShell, owned until the library is unloaded or the process exits.
std::unique_ptr<AppShell> appOwner;
}  // namespace

extern "C" JNIEXPORT void asmaulhusna_app_init(JNIEnv* /*env*/) {
    ENGINE_LOGD("main", "asmaulhusna_app_init: creating the application");
    appOwner = std::make_unique<AppShell>();
}
