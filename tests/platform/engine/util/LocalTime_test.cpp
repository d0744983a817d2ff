/*
 * Checks that a fixed local time is returned unchanged and that clearing it brings back the system
 * clock.
 */
#include "engine/util/LocalTime.h"
#include "support/EngineReset.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using engine::LocalTime;

engine::LocalTime systemNow() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 1 mean February 2024.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

class LocalTimeTest : public testutil::EngineTest {};

TEST_F(LocalTimeTest, OverrideIsReturnedExactly) {
    for (LocalTime fixed : {LocalTime{2024, 2, 29, 23, 59, 59}, LocalTime{1999, 12, 31, 0, 0, 0}, LocalTime{2030, 1, 1, 12, 30, 5}}) {
        engine::setFixedLocalTime(fixed);
        EXPECT_EQ(engine::localTimeNow(), fixed);
    }
}

TEST_F(LocalTimeTest, WithoutOverrideFollowsTheSystemClock) {
    engine::setFixedLocalTime(LocalTime{2000, 1, 1, 0, 0, 0});
    // An override is set first so that this proves nullopt removes it.
    engine::setFixedLocalTime(std::nullopt);
    LocalTime before = systemNow();
    LocalTime now = engine::localTimeNow();
    LocalTime after = systemNow();
    // The second may tick between the reads, so matching either neighbour is enough.
    EXPECT_TRUE(now == before || now == after) << now.year << "-" << now.month << "-" << now.day;
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.year, 2024);
}

}  // namespace
