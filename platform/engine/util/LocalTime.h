#pragma once
// Calendar time on the device's clock, injectable so tests can fix "today" (daily rewards, dates shown).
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

// The override when one is set, else the system's local time. Thread-safe.
LocalTime localTimeNow();

// std::nullopt returns to the system clock.
void setLocalTimeOverrideForTests(std::optional<LocalTime> value);

}  // namespace engine
