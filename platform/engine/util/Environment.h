#pragma once
// The process environment, read through the platform so the app never calls the C library for it.
// On a phone there is none; here the runner's and the tests' settings (base URLs of servers) come this way.

#include <string>

namespace engine {

// The variable's value; empty text when it is not set or set empty. Thread-safe while nothing in the
// process changes the environment.
[[nodiscard]] std::string environmentValue(const std::string& name);

}  // namespace engine
