/*
 * Clears a pending Java exception, with or without a log line. clearPendingException takes the
 * throwable, clears the pending state, and only then has describe call back into Java for its
 * text.
 */
#include "jni/Exceptions.h"

#include <string>

#include "engine/base/Log.h"
#include "jni/LocalRef.h"
#include "jni/Text.h"

namespace jni {
namespace {

// Throwable.toString(), or a placeholder when even that fails (its own exception is dropped).
std::string describe(JNIEnv* env, jthrowable throwable) {
    LocalRef<jclass> objectClass(env, env->FindClass("java/lang/Object"));
    if (!objectClass) {
        env->ExceptionClear();
        return "(unknown exception)";
    }
    // Looked up on Object, yet the call runs the throwable's own toString override, since
    // CallObjectMethod dispatches virtually.
    jmethodID toString = env->GetMethodID(objectClass.get(), "toString", "()Ljava/lang/String;");
    if (toString == nullptr) {
        env->ExceptionClear();
        return "(unknown exception)";
    }
    LocalRef<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(throwable, toString)));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "(unknown exception)";
    }
    return toUtf8(env, text.get());
}

}  // namespace

bool clearPendingException(JNIEnv* env, const char* context) {
    if (env == nullptr || !env->ExceptionCheck()) return false;
    LocalRef<jthrowable> throwable(env, env->ExceptionOccurred());
    // Must come before describe, whose FindClass, GetMethodID and CallObjectMethod are not allowed
    // while an exception is pending; the local reference keeps the throwable usable.
    env->ExceptionClear();
    const std::string text = describe(env, throwable.get());
    ENGINE_LOGE("jni", "Java exception in %s: %s", context ? context : "host call", text.c_str());
    return true;
}

bool clearPendingExceptionQuietly(JNIEnv* env) {
    if (env == nullptr || !env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace jni
