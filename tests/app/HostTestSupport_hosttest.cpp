// The VMs the app's host tests start check every JNI call the library makes, as the host-call layer's
// own tests do: a misuse is reported where it happens instead of corrupting the VM later.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AppHarness.h"
#include "engine/base/Log.h"
#include "support/HostTestSupport.h"

namespace {

using ::testing::Contains;

TEST(AppHostVm, RunsWithJniChecks) {
    engine::setLogToStderr(false);
    ASSERT_TRUE(apptest::startHostWithApp());
    EXPECT_THAT(recording::vmOptions(), Contains("-Xcheck:jni"));
}

class AppScreenVm : public harness::AppScreenTest {};

TEST_F(AppScreenVm, RunsWithJniChecks) { EXPECT_THAT(recording::vmOptions(), Contains("-Xcheck:jni")); }

}  // namespace
