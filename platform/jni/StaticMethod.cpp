#include "jni/StaticMethod.h"

#include "engine/base/Log.h"
#include "jni/Exceptions.h"
#include "jni/Vm.h"

namespace jni {

std::optional<StaticMethodInfo> findStaticMethod(const char* classPath, const char* method, const char* signature) {
    JNIEnv* e = env();
    if (e == nullptr || classPath == nullptr || method == nullptr || signature == nullptr) return std::nullopt;
    // A failed FindClass or GetStaticMethodID leaves NoClassDefFoundError / NoSuchMethodError pending;
    // the caller's one error line reports it, so it is cleared quietly.
    LocalRef<jclass> cls(e, e->FindClass(classPath));
    if (!cls) {
        clearPendingExceptionQuietly(e);
        return std::nullopt;
    }
    jmethodID id = e->GetStaticMethodID(cls.get(), method, signature);
    if (id == nullptr) {
        clearPendingExceptionQuietly(e);
        return std::nullopt;
    }
    // Class initialisation (a static initialiser) can throw too.
    if (clearPendingException(e, "static method lookup")) return std::nullopt;
    return StaticMethodInfo{e, std::move(cls), id};
}

std::optional<StaticMethodInfo> getStaticMethodInfo(const char* classPath, const char* method, const char* signature) {
    auto info = findStaticMethod(classPath, method, signature);
    if (!info) {
        ENGINE_LOGE("jni", "Failed to find static method id of %s, class %s, signature %s", method ? method : "(null)",
                    classPath ? classPath : "(null)", signature ? signature : "(null)");
    }
    return info;
}

}  // namespace jni
