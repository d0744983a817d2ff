#pragma once
// The host-call layer in one include. What the app needs:
//   jni::callStatic<R>(classPath, method, signature, args...)   one static host call (jni/Call.h)
//   jni::signatureOf<R, Args...>()                              its JNI signature from C++ kinds
//   jni::toUtf8(env, jstring) / jni::newString(env, utf8)       text inside native methods (jni/Text.h)
//   jni::env(), jni::javaVM()                                   this thread's env, attached on demand (jni/Vm.h)
//   asmaulhusna_app_init(JNIEnv*)                               the start hook the app defines (jni/Vm.h)
// Lower level: jni::getStaticMethodInfo (jni/StaticMethod.h), jni::LocalRef (jni/LocalRef.h),
// jni::clearPendingException (jni/Exceptions.h). The runner and the tests also start the VM
// themselves: jni::startVirtualMachine, jni::loadLibrary (jni/VirtualMachine.h).

#include "jni/Call.h"
#include "jni/Exceptions.h"
#include "jni/LocalRef.h"
#include "jni/StaticMethod.h"
#include "jni/Text.h"
#include "jni/VirtualMachine.h"
#include "jni/Vm.h"
