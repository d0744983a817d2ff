/*
 * Copies an environment variable into a string, with unset read as empty.
 */
#include "engine/util/Environment.h"

#include <cstdlib>

namespace engine {

std::string environmentValue(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? std::string(value) : std::string();
}

}  // namespace engine
