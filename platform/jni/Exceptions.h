#pragma once
// A Java exception left pending makes the next JNI call illegal, so every host call ends here.

#include <jni.h>

namespace jni {

// When an exception is pending: clears it and logs one error line with `context` and the
// exception's text. Returns whether one was pending. Safe with a null env.
bool clearPendingException(JNIEnv* env, const char* context);

// Clears a pending exception without a log line (for failures that the caller reports itself).
bool clearPendingExceptionQuietly(JNIEnv* env);

}  // namespace jni
