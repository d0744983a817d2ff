#include "engine/util/LocalTime.h"

#include <ctime>
#include <mutex>

namespace engine {
namespace {

std::mutex& overrideMutex() {
    static std::mutex m;
    return m;
}
std::optional<LocalTime>& overrideValue() {
    static std::optional<LocalTime> v;
    return v;
}

}  // namespace

LocalTime localTimeNow() {
    {
        std::lock_guard<std::mutex> lock(overrideMutex());
        if (overrideValue()) return *overrideValue();
    }
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

void setLocalTimeOverrideForTests(std::optional<LocalTime> value) {
    std::lock_guard<std::mutex> lock(overrideMutex());
    overrideValue() = value;
}

}  // namespace engine
