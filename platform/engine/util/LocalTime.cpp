/*
 * Answers with a fixed time if one is set, else converts the system clock to local calendar
 * fields; one mutex guards the fixed value.
 */
#include "engine/util/LocalTime.h"

#include <ctime>
#include <mutex>

namespace engine {
namespace {

std::mutex& fixedMutex() {
    static std::mutex m;
    return m;
}
std::optional<LocalTime>& fixedValue() {
    static std::optional<LocalTime> v;
    return v;
}

}  // namespace

LocalTime localTimeNow() {
    {
        std::lock_guard<std::mutex> lock(fixedMutex());
        if (fixedValue()) return *fixedValue();
    }
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    // tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
    return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

void setFixedLocalTime(std::optional<LocalTime> value) {
    std::lock_guard<std::mutex> lock(fixedMutex());
    fixedValue() = value;
}

}  // namespace engine
