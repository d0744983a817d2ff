#pragma once
// The app's one way to reach the host: a static method found by its class path and name, with the
// signature built from the kinds of the arguments and of the result ("(" + arguments + ")" + result).
// A host without the method gets no call: the layer logs it and the result is false, 0, 0.0 or "".

#include <string>

#include "jni/Call.h"

namespace host {

// The host application's wrapper class: the one place its path is written.
inline constexpr const char* kWrapperClass = "com/revivuzurez/wrapper/CreativeWrapper";
// The package of the host's library classes (ads, analytics, sharing).
inline constexpr const char* kLibraryPackage = "com/revivuzurez/library/";

inline std::string libraryClass(const char* simpleName) { return std::string(kLibraryPackage) + simpleName; }

// Text arguments are C strings or std::string; text results come back by value.
template <typename R = void, typename... Args>
R call(const std::string& classPath, const std::string& method, const Args&... args) {
    return jni::callStatic<R>(classPath, method, jni::signatureOf<R, Args...>(), args...);
}

}  // namespace host
