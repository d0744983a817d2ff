#pragma once
// The host's VM, stored once it is known, and the calling thread's JNIEnv.
//
// The VM becomes known in one of two ways: the host loads the app's library and its load handler
// (JNI_OnLoad, exported by this layer) runs `onLoad`; or the runner/tests start a VM themselves
// (jni/VirtualMachine.h), which stores it too.

#include <jni.h>

// The app's native start hook. The app defines it (exported, C linkage); the load handler calls it
// once per process with the loading thread's env, when the host loads the app's library.
//
// The layer deliberately has no weak default of this symbol: the platform library is often in the
// process's global symbol scope before the app's library arrives (the runner links the platform and
// the VM loads the app with dlopen's local scope), and the dynamic linker then binds every reference,
// the app's own included, to the first definition it meets, which would be the do-nothing default.
// The load handler looks the hook up by name in every loaded object instead; without the app there is
// nothing to call and the load goes on.
extern "C" void asmaulhusna_app_init(JNIEnv* env);

namespace jni {

// The JNI version the load handler reports to the host.
inline constexpr jint kOnLoadVersion = JNI_VERSION_1_4;

void setJavaVM(JavaVM* vm);
[[nodiscard]] JavaVM* javaVM();

// The load handler's work: stores the VM, gets the env and calls the app's start hook the first
// time one is found (so a library loaded without the app does not use up the call). Returns the
// JNI version for the host. JNI_OnLoad of this layer forwards here.
jint onLoad(JavaVM* vm);

// The calling thread's env; attaches the thread as a daemon (named after the native thread) when it
// is not attached yet. A thread attached here is detached when it ends. Null when no VM is known or
// the attach failed (logged). The env is valid on the calling thread only: never keep it for another.
[[nodiscard]] JNIEnv* env();

}  // namespace jni
