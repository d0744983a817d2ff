// ZolebAudio against the recording host: the sound length the host reports.
#include "toolkit/ZolebAudio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "AppHarness.h"
#include "engine/base/Log.h"

namespace {

using ::testing::ElementsAre;

const std::string W = "com/revivuzurez/wrapper/CreativeWrapper";
const std::string kSignature = "(Ljava/lang/String;)F";

class ZolebAudioHostTest : public harness::AppHostTest {};

TEST_F(ZolebAudioHostTest, TheWrapperReportsTheLengthOfTheOggFile) {
    // The answer is scripted as text and comes back as a float. 2.5 has an exact binary form, so
    // comparing for equality is sound.
    recording::answer(W, "getSoundDuration", kSignature, "2.5");
    // The second argument has no effect.
    EXPECT_EQ(ZolebAudio::getDuration("sfx/ah12", 7.f), 2.5f);
    const auto calls = recording::takeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].classPath, W);
    EXPECT_EQ(calls[0].method, "getSoundDuration");
    EXPECT_EQ(calls[0].signature, kSignature);
    // The caller passes the bare name, and the host receives it with ".ogg" appended.
    EXPECT_THAT(calls[0].args, ElementsAre("sfx/ah12.ogg"));
}

TEST_F(ZolebAudioHostTest, AnUnscriptedHostAnswersZero) {
    EXPECT_EQ(ZolebAudio::getDuration("sfx/touch", 0.f), 0.f);
    // The one recorded call shows that the zero came from asking the host, not from skipping it.
    EXPECT_EQ(recording::takeCalls().size(), 1u);
}

}  // namespace
