#pragma once
// A fresh engine on the virtual clock, an asset root in a temp folder holding tones made with sox, and
// an audio engine that starts and ends with every test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/storage/FileUtils.h"
#include "support/EngineReset.h"
#include "support/Frames.h"
#include "support/TempFolder.h"

namespace testutil {

// Makes `name` in folder: a 440 Hz sine of seconds at rate hertz with channels channels.
inline bool makeTone(const std::string& folder, const std::string& name, double seconds, int rate = 22050,
                     int channels = 1) {
    const std::string cmd = "sox -q -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " '" +
                            folder + name + "' synth " + std::to_string(seconds) + " sine 440 2>/dev/null";
    return std::system(cmd.c_str()) == 0;
}

class AudioFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::instance().setAssetRoot(tmp_.path());
    }

    static engine::Director& director() { return engine::Director::instance(); }
    // One frame of dt seconds on the virtual clock.
    static void frame(double dt) { testutil::frame(dt); }
    // `count` frames adding up to `seconds`.
    static void frames(double seconds, int count) { testutil::frames(seconds, count); }

    TempFolder tmp_;
};

}  // namespace testutil
