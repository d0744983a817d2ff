#pragma once
// The generic host call: one static method, looked up anew on every call (nothing is cached), with
// arguments of the kinds text, int, bool and float and a result of void, bool, int, float or text.
//
//   bool tablet = jni::callStatic<bool>("com/revivuzurez/wrapper/CreativeWrapper", "isTablet", "()Z");
//   jni::callStatic("com/revivuzurez/wrapper/CreativeWrapper", "showToast", "(Ljava/lang/String;I)V", msg, 3);
//
// Text arguments become new host strings, released after the call. When the method is missing the
// lookup's error line is logged and the result is false, 0, 0.0f or empty text; when the method throws,
// the exception is logged and cleared and the result is neutral too. Callable from any thread.

#include <jni.h>

#include <array>
#include <string>
#include <string_view>
#include <type_traits>

#include "jni/Exceptions.h"
#include "jni/LocalRef.h"
#include "jni/StaticMethod.h"
#include "jni/Text.h"

namespace jni {

namespace detail {

// One argument, converted for the call; a text argument owns its host string until the call is over.
class Argument {
public:
    Argument(JNIEnv*, bool value) { value_.z = value ? JNI_TRUE : JNI_FALSE; }
    Argument(JNIEnv*, int value) { value_.i = value; }
    Argument(JNIEnv*, float value) { value_.f = value; }
    // A null C string is passed as empty text.
    Argument(JNIEnv* env, const char* value) : text_(newString(env, value ? value : "")) { value_.l = text_.get(); }
    Argument(JNIEnv* env, const std::string& value) : text_(newString(env, value)) { value_.l = text_.get(); }
    Argument(JNIEnv* env, std::string_view value) : text_(newString(env, value)) { value_.l = text_.get(); }
    // Any other kind (double, long, char, pointers ...) has no descriptor here: refuse it at compile time.
    template <typename T>
    Argument(JNIEnv*, T) = delete;

    [[nodiscard]] jvalue value() const { return value_; }

private:
    LocalRef<jstring> text_;
    jvalue value_{};
};

template <typename T>
constexpr bool kIsText = std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view> ||
                         std::is_same_v<T, const char*> || std::is_same_v<T, char*>;

template <typename T>
std::string descriptorOf() {
    using U = std::decay_t<T>;
    if constexpr (std::is_same_v<U, void>) return "V";
    else if constexpr (std::is_same_v<U, bool>) return "Z";
    else if constexpr (std::is_same_v<U, int>) return "I";
    else if constexpr (std::is_same_v<U, float>) return "F";
    else if constexpr (kIsText<U>) return "Ljava/lang/String;";
    else static_assert(!sizeof(U*), "host calls take text, int, bool or float");
}

}  // namespace detail

// The JNI signature for a result kind R and argument kinds Args:
// signatureOf<void, std::string, int>() is "(Ljava/lang/String;I)V".
template <typename R, typename... Args>
[[nodiscard]] std::string signatureOf() {
    std::string signature = "(";
    ((signature += detail::descriptorOf<Args>()), ...);
    signature += ")";
    signature += detail::descriptorOf<R>();
    return signature;
}

template <typename R = void, typename... Args>
R callStatic(const std::string& classPath, const std::string& method, const std::string& signature,
             const Args&... args) {
    static_assert(std::is_same_v<R, void> || std::is_same_v<R, bool> || std::is_same_v<R, int> ||
                      std::is_same_v<R, float> || std::is_same_v<R, std::string>,
                  "host calls return void, bool, int, float or std::string");
    auto info = getStaticMethodInfo(classPath.c_str(), method.c_str(), signature.c_str());
    if (!info) {
        if constexpr (!std::is_same_v<R, void>) return R{};
        else return;
    }
    JNIEnv* env = info->env;
    jclass cls = info->classRef.get();
    // Held until the call returns; their host strings are released with them.
    std::array<detail::Argument, sizeof...(Args)> held{detail::Argument(env, args)...};
    std::array<jvalue, sizeof...(Args) + 1> values{};  // +1: never a zero-length array
    for (size_t i = 0; i < held.size(); ++i) values[i] = held[i].value();
    const std::string context = classPath + "." + method + " " + signature;

    if constexpr (std::is_same_v<R, void>) {
        env->CallStaticVoidMethodA(cls, info->methodId, values.data());
        clearPendingException(env, context.c_str());
    } else if constexpr (std::is_same_v<R, bool>) {
        const jboolean result = env->CallStaticBooleanMethodA(cls, info->methodId, values.data());
        if (clearPendingException(env, context.c_str())) return false;
        return result == JNI_TRUE;
    } else if constexpr (std::is_same_v<R, int>) {
        const jint result = env->CallStaticIntMethodA(cls, info->methodId, values.data());
        if (clearPendingException(env, context.c_str())) return 0;
        return static_cast<int>(result);
    } else if constexpr (std::is_same_v<R, float>) {
        const jfloat result = env->CallStaticFloatMethodA(cls, info->methodId, values.data());
        if (clearPendingException(env, context.c_str())) return 0.0f;
        return static_cast<float>(result);
    } else {
        LocalRef<jstring> result(env,
                                 static_cast<jstring>(env->CallStaticObjectMethodA(cls, info->methodId, values.data())));
        if (clearPendingException(env, context.c_str())) return std::string();
        return toUtf8(env, result.get());
    }
}

}  // namespace jni
