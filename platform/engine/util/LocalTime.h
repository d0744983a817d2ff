#pragma once
// Calendar time on the device's clock. A fixed time can be set (the runner's --date, or a test), so
// "today" is chosen: daily reminders, dates shown.
// Separate from the engine clock, which measures elapsed seconds and never jumps.

#include <optional>

namespace engine {

struct LocalTime {
    int year = 1970;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
    int hour = 0;   // 0-23
    int minute = 0;
    int second = 0;  // 0-60 (leap second)

    bool operator==(const LocalTime&) const = default;
};

// The fixed time when one is set, else the system's local time. Thread-safe.
LocalTime localTimeNow();

// From now on the clock answers value and stands still; std::nullopt returns to the system clock.
void setFixedLocalTime(std::optional<LocalTime> value);

}  // namespace engine
