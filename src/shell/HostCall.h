#pragma once
// The app's one way to reach the host: a static method found by its class path and name, with the
// signature built from the kinds of the arguments and of the result ("(" + arguments + ")" + result).
// A host without the method gets no call: the layer logs it and the result is false, 0, 0.0 or "".
// Callable from any thread (the layer attaches it); nothing is cached, every call looks the method up.

#include <string>

#include "jni/Call.h"

namespace host {

// The host application's wrapper class: the one place its path is written.
inline constexpr const char* kWrapperClass = "com/revivuzurez/wrapper/CreativeWrapper";
// The game-services wrapper beside it.
inline constexpr const char* kPlayGamesClass = "com/revivuzurez/wrapper/CreativePlayGames";
// The package of the host's library classes (ads, analytics, sharing).
inline constexpr const char* kLibraryPackage = "com/revivuzurez/library/";
// The host activities of two other packages: sharing to Facebook, and notifications.
inline constexpr const char* kShareActivityClass = "com/pradolix/stavumor/AppActivity";
inline constexpr const char* kNotificationActivityClass = "com/revivuzurez/qirvanesto/AppActivity";

inline std::string libraryClass(const char* simpleName) { return std::string(kLibraryPackage) + simpleName; }

// Text arguments are C strings (null passes as "") or std::string; text results come back by value.
template <typename R = void, typename... Args>
R call(const std::string& classPath, const std::string& method, const Args&... args) {
    return jni::callStatic<R>(classPath, method, jni::signatureOf<R, Args...>(), args...);
}

}  // namespace host
