#pragma once
// Lookup of a static host method by slash-separated class path, name and JNI signature.

#include <jni.h>

#include <optional>

#include "jni/LocalRef.h"

namespace jni {

// Everything needed to call one static method on the calling thread. Keep it for one call only:
// the env belongs to this thread and the class reference is released when the info ends.
struct StaticMethodInfo {
    JNIEnv* env = nullptr;
    LocalRef<jclass> classRef;
    jmethodID methodId = nullptr;
};

// Attaches the calling thread when needed. When there is no VM, or the class or the method is missing,
// logs one error line "Failed to find static method id of <method>, class <class path>, signature
// <signature>", leaves no exception pending and returns nothing.
[[nodiscard]] std::optional<StaticMethodInfo> getStaticMethodInfo(const char* classPath, const char* method,
                                                                   const char* signature);

// The same lookup without the error line, for callers that have a fallback of their own.
[[nodiscard]] std::optional<StaticMethodInfo> findStaticMethod(const char* classPath, const char* method,
                                                                const char* signature);

}  // namespace jni
