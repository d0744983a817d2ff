// The SDL device mirrors the engine: with SDL's disk driver the mixed output lands in a file we read back.
// The disk driver writes in real time, so these tests sleep between frames.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "support/AudioFixture.h"

namespace {

using namespace engine;

class AudioDiskDeviceTest : public testutil::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        out_ = tmp_.path() + "mix.raw";
        ASSERT_TRUE(testutil::makeTone(tmp_.path(), "tone.ogg", 0.5)) << "sox is needed (scripts/setup installs it)";
        // Before the device opens: SDL reads these once.
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", out_.c_str(), 1);
        if (!AudioEngine::openDevice()) GTEST_SKIP() << "SDL's disk audio driver is not available";
    }
    // Frames of wall-clock length, so the disk driver keeps writing while they run.
    static void realFrames(double seconds) {
        const int n = static_cast<int>(seconds * 60);
        for (int i = 0; i < n; ++i) {
            frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
        }
    }
    // 16-bit samples of the mixed output (the device's format: signed 16-bit, native order) that are not 0.
    std::size_t nonSilentSamples() const {
        const std::string bytes = testutil::readFileRaw(out_);
        std::size_t loud = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            std::int16_t s;
            std::memcpy(&s, bytes.data() + i, 2);
            if (s > 64 || s < -64) ++loud;
        }
        return loud;
    }

    std::string out_;
};

TEST_F(AudioDiskDeviceTest, APlayedToneReachesTheOutput) {
    ASSERT_TRUE(AudioEngine::isDeviceOpen());
    bool finished = false;
    const int id = AudioEngine::play2d("tone.ogg");
    ASSERT_GE(id, 0);
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    realFrames(0.7);
    EXPECT_TRUE(finished);
    AudioEngine::closeDevice();
    EXPECT_FALSE(AudioEngine::isDeviceOpen());
    // A 440 Hz tone at 44100 Hz stereo for 0.5 s is ~44100 samples; most are far from zero.
    EXPECT_GT(nonSilentSamples(), 20000u);
}

TEST_F(AudioDiskDeviceTest, ASoundAtVolumeZeroOrPausedIsSilent) {
    const int quiet = AudioEngine::play2d("tone.ogg", true, 0.f);
    // Started silent so nothing reaches the output before the pause; loud while paused.
    const int paused = AudioEngine::play2d("tone.ogg", true, 0.f);
    AudioEngine::pause(paused);
    AudioEngine::setVolume(paused, 1.f);
    realFrames(0.4);
    AudioEngine::closeDevice();
    EXPECT_EQ(nonSilentSamples(), 0u);
    // The engine still knows both; the device only stopped mirroring them.
    EXPECT_EQ(AudioEngine::getState(quiet), AudioState::Playing);
    EXPECT_EQ(AudioEngine::getState(paused), AudioState::Paused);
}

TEST_F(AudioDiskDeviceTest, AStoppedSoundLeavesTheOutput) {
    const int id = AudioEngine::play2d("tone.ogg", true);
    realFrames(0.3);
    AudioEngine::stop(id);
    // Let the driver flush what was mixed before the stop, then only silence follows.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::size_t beforeQuiet = nonSilentSamples();
    EXPECT_GT(beforeQuiet, 0u);
    realFrames(0.4);
    AudioEngine::closeDevice();
    EXPECT_EQ(nonSilentSamples(), beforeQuiet);
}

}  // namespace
