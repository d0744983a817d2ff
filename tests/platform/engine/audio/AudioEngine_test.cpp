// The audio engine on the virtual clock: durations decoded from Ogg files the tests make with sox,
// finish callbacks after the duration of running frames, ids, limits. Every behaviour case runs twice:
// with no device and with SDL's dummy device, which must not change anything.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "support/AudioFixture.h"
#include "support/LogCapture.h"

namespace {

using namespace engine;

// Plays short tones and moves the clock by hand with frame() and frames(), then compares states,
// positions and finish records with the time that has passed. SetUp writes half.ogg (0.5 s) and
// one.ogg (1.0 s) and opens a device if the parameter asks for one. recordFinish() ties a sound to
// finished_, where its callback leaves an entry that named() can rebuild for comparison. Sound
// time moves only with running frames, so expected moments are counted in steps of this length.
constexpr double kFrame = 1.0 / 60;

using testutil::makeTone;

enum class Device { None, Dummy };
// GoogleTest finds this overload through the argument's namespace and uses it to print the
// parameter in failure messages.
void PrintTo(Device d, std::ostream* os) { *os << (d == Device::None ? "no device" : "dummy device"); }

class AudioEngineTest : public testutil::AudioFixture, public ::testing::WithParamInterface<Device> {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        ASSERT_TRUE(makeTone(tmp_.path(), "half.ogg", 0.5)) << "sox is needed (scripts/setup installs it)";
        ASSERT_TRUE(makeTone(tmp_.path(), "one.ogg", 1.0));
        if (GetParam() == Device::Dummy) {
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            // SDL chooses its driver when audio is initialised, so the variable has to be set
            // before this call.
            ASSERT_TRUE(AudioEngine::openDevice());
        }
    }
    // Records finishes as "id path".
    void recordFinish(int id) {
        // The callback holds this, so it must not fire after the fixture is gone.
        AudioEngine::setFinishCallback(id, [this](int finished, const std::string& path) {
            finished_.push_back(std::to_string(finished) + " " + path);
            // Stays true once set: a single call on another thread is enough to fail the check
            // later.
            offMain_ = offMain_ || std::this_thread::get_id() != mainThread_;
        });
    }
    // Has to build the same text as recordFinish(). The path is the one given to play2d, not the
    // resolved one.
    static std::string named(int id, const std::string& path) { return std::to_string(id) + " " + path; }

    std::vector<std::string> finished_;
    // Initialised while the fixture is constructed, on the thread that then runs the test body and
    // its frames.
    std::thread::id mainThread_ = std::this_thread::get_id();
    bool offMain_ = false;
};

// Test names may hold only letters, digits and underscores, so these differ from the spaced texts
// of PrintTo.
INSTANTIATE_TEST_SUITE_P(Devices, AudioEngineTest, ::testing::Values(Device::None, Device::Dummy),
                         [](const auto& info) { return info.param == Device::None ? "NoDevice" : "DummyDevice"; });

TEST_P(AudioEngineTest, DurationsAreDecodedFromTheFile) {
    struct Case {
        const char* name;
        double seconds;
        int rate;
        int channels;
    };
    // Rate and channel count vary because the duration is samples per channel divided by the rate:
    // b.ogg has 55125 per channel, and 55125 / 44100 = 1.25 s. Counting both channels would give
    // 2.5 s.
    const std::vector<Case> cases = {{"a.ogg", 0.5, 22050, 1}, {"b.ogg", 1.25, 44100, 2}, {"c.ogg", 3.0, 16000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(makeTone(tmp_.path(), c.name, c.seconds, c.rate, c.channels));
        EXPECT_NEAR(AudioEngine::getDurationOfFile(c.name), c.seconds, 0.002);
        // A bare name and a full path must lead to the same file.
        EXPECT_NEAR(AudioEngine::getDurationOfFile(tmp_.path() + c.name), c.seconds, 0.002);
        const int id = AudioEngine::play2d(c.name);
        ASSERT_GE(id, 0);
        EXPECT_NEAR(AudioEngine::getDuration(id), c.seconds, 0.002);
    }
    testutil::writeFileRaw(tmp_.path() + "text.ogg", "not an ogg file at all");
    EXPECT_EQ(AudioEngine::getDurationOfFile("text.ogg"), AudioEngine::kTimeUnknown);
    EXPECT_EQ(AudioEngine::getDurationOfFile("nowhere.ogg"), AudioEngine::kTimeUnknown);
}

TEST_P(AudioEngineTest, DurationsOfDamagedOrUnusualFiles) {
    // The options stand before the file name, so sox applies them to the output; -n means there is
    // no input file and synth makes the sound. True means that sox exited with 0.
    auto sox = [this](const std::string& options, const std::string& name, const std::string& synth) {
        const std::string cmd = "sox -q -n " + options + " '" + tmp_.path() + name + "' synth " + synth + " 2>/dev/null";
        return std::system(cmd.c_str()) == 0;
    };
    // Noise does not compress: a file longer than two of the largest pages, whose end is read apart.
    ASSERT_TRUE(sox("-r 44100 -c 2 -C 10", "noise.ogg", "4 whitenoise"));
    // The source of the damaged variants below.
    ASSERT_TRUE(sox("-r 44100 -c 2", "whole.ogg", "10 sine 440"));
    // A comment longer than the first read: the headers span many pages.
    testutil::writeFileRaw(tmp_.path() + "comment.txt", std::string(300000, 'c'));
    ASSERT_TRUE(sox("-r 22050 -c 1 --comment-file '" + tmp_.path() + "comment.txt'", "commented.ogg", "1.5 sine 440"));
    const std::string whole = testutil::readFileRaw(tmp_.path() + "whole.ogg");
    ASSERT_GT(whole.size(), 10000u);
    std::string notVorbis = whole;
    // The first "vorbis" is the signature in the identification header. With one letter changed,
    // the Ogg pages are still there but hold no stream that can be recognised as Vorbis.
    const size_t id = notVorbis.find("vorbis");
    ASSERT_NE(id, std::string::npos);
    notVorbis[id] = 'V';
    testutil::writeFileRaw(tmp_.path() + "notvorbis.ogg", notVorbis);
    testutil::writeFileRaw(tmp_.path() + "cut.ogg", whole.substr(0, whole.size() * 3 / 5));
    // A reader that looks backwards for the last page meets this bare "OggS" first. It has no page
    // behind it, and the duration must still come from the real last page.
    testutil::writeFileRaw(tmp_.path() + "trailing.ogg", whole + std::string(5000, 'x') + "OggS");
    testutil::writeFileRaw(tmp_.path() + "empty.ogg", "");

    // The largest Ogg page is 65307 bytes, so two of them take 130614. This makes sure the noise
    // really is longer than that.
    ASSERT_GT(testutil::readFileRaw(tmp_.path() + "noise.ogg").size(), 140000u);
    EXPECT_NEAR(AudioEngine::getDurationOfFile("noise.ogg"), 4.0, 0.002);
    EXPECT_NEAR(AudioEngine::getDurationOfFile("commented.ogg"), 1.5, 0.002);
    EXPECT_NEAR(AudioEngine::getDurationOfFile("trailing.ogg"), 10.0, 0.002);
    EXPECT_EQ(AudioEngine::getDurationOfFile("notvorbis.ogg"), AudioEngine::kTimeUnknown);
    EXPECT_EQ(AudioEngine::getDurationOfFile("empty.ogg"), AudioEngine::kTimeUnknown);
    // What its whole pages hold: less than the whole tone, and something.
    const double cut = AudioEngine::getDurationOfFile("cut.ogg");
    // Three fifths of a 10 s tone is about 6 s, but headers take space and a page cut in half does
    // not count, hence the wide bounds.
    EXPECT_GT(cut, 2.0);
    EXPECT_LT(cut, 9.0);
    // A file whose duration cannot be found is refused, while one that is merely cut short still
    // plays.
    EXPECT_EQ(AudioEngine::play2d("notvorbis.ogg"), AudioEngine::kInvalidId);
    EXPECT_GE(AudioEngine::play2d("cut.ogg"), 0);
}

TEST_P(AudioEngineTest, FinishCallbackComesOnTheMainThreadAfterTheDuration) {
    const int id = AudioEngine::play2d("half.ogg");
    ASSERT_GE(id, 0);
    recordFinish(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);
    frames(29 * kFrame, 29);  // 0.483 s
    EXPECT_TRUE(finished_.empty());
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 29 * kFrame, 1e-6);
    frames(2 * kFrame, 2);  // 0.517 s
    EXPECT_EQ(finished_, std::vector<std::string>{named(id, "half.ogg")});
    EXPECT_FALSE(offMain_);
    // A finished sound is forgotten, so its id now gets the same answer as an unknown one.
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Error);
    // Two more seconds must not bring a second callback.
    frames(2.0, 120);
    EXPECT_EQ(finished_.size(), 1u);
}

TEST_P(AudioEngineTest, OneLongFrameEndsTheSoundToo) {
    const int id = AudioEngine::play2d("half.ogg");
    recordFinish(id);
    // The step jumps from 0 to 3 s, past the end at 0.5 s, and still gives exactly one finish.
    frame(3.0);
    EXPECT_EQ(finished_, std::vector<std::string>{named(id, "half.ogg")});
}

TEST_P(AudioEngineTest, StoppedAndLoopingSoundsNeverFinish) {
    const int stopped = AudioEngine::play2d("half.ogg");
    const int looping = AudioEngine::play2d("half.ogg", true);
    // Long enough to be still playing after 3.25 s, so that stopAll() is what ends it and not its
    // own length.
    ASSERT_TRUE(makeTone(tmp_.path(), "long.ogg", 5.0));
    const int stoppedByAll = AudioEngine::play2d("long.ogg");
    recordFinish(stopped);
    recordFinish(looping);
    recordFinish(stoppedByAll);
    frames(0.25, 15);
    AudioEngine::stop(stopped);
    EXPECT_EQ(AudioEngine::getState(stopped), AudioState::Error);
    frames(3.0, 180);
    EXPECT_TRUE(finished_.empty());
    EXPECT_EQ(AudioEngine::getState(looping), AudioState::Playing);
    EXPECT_TRUE(AudioEngine::isLoop(looping));
    EXPECT_NEAR(AudioEngine::getCurrentTime(looping), 0.25, 1e-6);  // 3.25 s into a 0.5 s loop
    AudioEngine::stopAll();
    // Neither the loop nor the long sound may report a finish after stopAll().
    frames(1.0, 60);
    EXPECT_TRUE(finished_.empty());
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
}

TEST_P(AudioEngineTest, PauseStopsTheSoundsClock) {
    const int id = AudioEngine::play2d("half.ogg");
    recordFinish(id);
    frames(0.25, 15);
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Paused);
    // Four times the sound's length passes while it is paused; counted, this would end it.
    frames(2.0, 120);
    EXPECT_TRUE(finished_.empty());
    AudioEngine::resume(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);
    frames(0.2, 12);  // 0.45 s played
    EXPECT_TRUE(finished_.empty());
    frames(0.1, 6);  // 0.55 s played
    EXPECT_EQ(finished_, std::vector<std::string>{named(id, "half.ogg")});
}

TEST_P(AudioEngineTest, PauseAllAndResumeAllMoveEverySound) {
    const int a = AudioEngine::play2d("half.ogg");
    const int b = AudioEngine::play2d("one.ogg");
    recordFinish(a);
    recordFinish(b);
    frames(0.1, 6);
    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(a), AudioState::Paused);
    EXPECT_EQ(AudioEngine::getState(b), AudioState::Paused);
    frames(5.0, 300);
    EXPECT_TRUE(finished_.empty());
    AudioEngine::resumeAll();
    frames(0.5, 30);  // a: 0.6 s of 0.5; b: 0.6 s of 1.0
    EXPECT_EQ(finished_, std::vector<std::string>{named(a, "half.ogg")});
    // b is now at 1.1 s and ends; a must not be reported again.
    frames(0.5, 30);
    EXPECT_EQ(finished_, (std::vector<std::string>{named(a, "half.ogg"), named(b, "one.ogg")}));
}

TEST_P(AudioEngineTest, FramesWithTheLoopStoppedDoNotCount) {
    const int id = AudioEngine::play2d("half.ogg");
    recordFinish(id);
    director().stopAnimation();
    // Frames run here, but with the director's loop stopped none of this time reaches the sound.
    frames(2.0, 120);
    EXPECT_TRUE(finished_.empty());
    director().startAnimation();
    // Only now does the clock count: 0.45 s is short of the end, and the next 0.1 s passes it.
    frames(0.45, 27);
    EXPECT_TRUE(finished_.empty());
    frames(0.1, 6);
    EXPECT_EQ(finished_.size(), 1u);
}

TEST_P(AudioEngineTest, SoundsEndingInOneFrameFinishInTheOrderPlayed) {
    std::vector<int> ids;
    for (int i = 0; i < 4; ++i) {
        ids.push_back(AudioEngine::play2d(i % 2 ? "one.ogg" : "half.ogg"));
        recordFinish(ids.back());
    }
    // All four end inside this one step, at 0.5 s or 1.0 s. Ordered by end time, both half.ogg
    // sounds would come first; the order expected is that of the play2d calls.
    frame(1.5);
    EXPECT_EQ(finished_, (std::vector<std::string>{named(ids[0], "half.ogg"), named(ids[1], "one.ogg"),
                                                   named(ids[2], "half.ogg"), named(ids[3], "one.ogg")}));
}

TEST_P(AudioEngineTest, AFinishCallbackMayPlayTheNextSound) {
    int second = AudioEngine::kInvalidId;
    const int first = AudioEngine::play2d("half.ogg");
    AudioEngine::setFinishCallback(first, [&](int, const std::string&) {
        // This adds a sound while the engine is still handling the end of another, so its walk
        // over the sounds has to allow for additions.
        second = AudioEngine::play2d("half.ogg");
        recordFinish(second);
    });
    // The first sound ends at about 0.5 s, leaving the second at most some 0.05 s played, so
    // nothing is recorded yet.
    frames(0.55, 33);
    ASSERT_GE(second, 0);
    EXPECT_NE(second, first);
    EXPECT_TRUE(finished_.empty());
    frames(0.55, 33);
    EXPECT_EQ(finished_, std::vector<std::string>{named(second, "half.ogg")});
}

TEST_P(AudioEngineTest, IdsAreNeverReused) {
    std::vector<int> ids;
    // Each round gives up ids in three ways: by stop(), by reaching the end, and by end() with a
    // loop still playing. The numbering has to continue through all three, even across end().
    for (int round = 0; round < 3; ++round) {
        ids.push_back(AudioEngine::play2d("half.ogg"));
        AudioEngine::stop(ids.back());
        ids.push_back(AudioEngine::play2d("half.ogg"));
        frames(0.6, 36);  // ends by itself
        ids.push_back(AudioEngine::play2d("half.ogg", true));
        AudioEngine::uncacheAll();
        AudioEngine::end();
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_GE(ids[i], 0);
        // Compares each id with the earlier ones, so each pair is checked once.
        for (size_t j = 0; j < i; ++j) EXPECT_NE(ids[i], ids[j]) << "at " << i << " and " << j;
    }
}

TEST_P(AudioEngineTest, MissingOrUndecodableFileGivesMinusOneAndOneLogLine) {
    testutil::writeFileRaw(tmp_.path() + "broken.ogg", "OggS but not really");
    for (const std::string& path : std::vector<std::string>{"sfx/nowhere.ogg", "broken.ogg", tmp_.path() + "absent.ogg"}) {
        SCOPED_TRACE(path);
        // Made anew for each path, so that the single line expected belongs to this play alone.
        testutil::LogCapture log;
        const int id = AudioEngine::play2d(path);
        const auto lines = log.lines();
        EXPECT_EQ(id, AudioEngine::kInvalidId);
        ASSERT_EQ(lines.size(), 1u);
        // The line has to name the path as the caller gave it.
        EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
    }
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
}

TEST_P(AudioEngineTest, PlaysBeyondTheInstanceLimitAreRefused) {
    // A limit of 0 is refused and leaves the current limit in place.
    EXPECT_FALSE(AudioEngine::setMaxAudioInstance(0));
    EXPECT_EQ(AudioEngine::getMaxAudioInstance(), AudioEngine::kDefaultMaxInstances);
    ASSERT_TRUE(AudioEngine::setMaxAudioInstance(2));
    const int a = AudioEngine::play2d("half.ogg");
    const int b = AudioEngine::play2d("one.ogg", true);
    EXPECT_GE(a, 0);
    EXPECT_GE(b, 0);
    // a and b fill both places.
    EXPECT_EQ(AudioEngine::play2d("half.ogg"), AudioEngine::kInvalidId);
    AudioEngine::pause(b);  // a paused sound still holds its place
    EXPECT_EQ(AudioEngine::play2d("half.ogg"), AudioEngine::kInvalidId);
    frames(0.6, 36);  // a ends by itself
    const int c = AudioEngine::play2d("half.ogg");
    // a's end freed one place although b is still held by its pause. The new id is larger than
    // those before it.
    EXPECT_GT(c, b);
    AudioEngine::stop(b);
    // Stopping b frees its place even while it is paused.
    EXPECT_GE(AudioEngine::play2d("half.ogg"), 0);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 2);
}

TEST_P(AudioEngineTest, UnknownIdsAreIgnored) {
    const int live = AudioEngine::play2d("half.ogg");
    recordFinish(live);
    // One is the value a failed play returns, the other a number that no play in this test has
    // returned.
    for (int id : {AudioEngine::kInvalidId, 4711}) {
        SCOPED_TRACE(id);
        AudioEngine::stop(id);
        AudioEngine::pause(id);
        AudioEngine::resume(id);
        AudioEngine::setVolume(id, 0.5f);
        // The callback must be dropped, not kept for later: a stray "unknown" entry would break
        // the comparison at the end.
        AudioEngine::setFinishCallback(id, [&](int, const std::string&) { finished_.push_back("unknown"); });
        EXPECT_EQ(AudioEngine::getState(id), AudioState::Error);
        EXPECT_EQ(AudioEngine::getVolume(id), 0.f);
        EXPECT_EQ(AudioEngine::getDuration(id), AudioEngine::kTimeUnknown);
    }
    frames(1.0, 60);
    EXPECT_EQ(finished_, std::vector<std::string>{named(live, "half.ogg")});
}

TEST_P(AudioEngineTest, VolumeIsKeptWithinZeroToOne) {
    struct Case {
        float set;
        float expected;
    };
    const int id = AudioEngine::play2d("one.ogg", true, 0.8f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.8f);
    // Values outside the range move to the nearer end: 1.5 becomes 1 and -0.2 becomes 0.
    for (const Case& c : std::vector<Case>{{0.3f, 0.3f}, {0.f, 0.f}, {1.5f, 1.f}, {-0.2f, 0.f}, {1.f, 1.f}}) {
        AudioEngine::setVolume(id, c.set);
        EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), c.expected) << c.set;
    }
}

TEST_P(AudioEngineTest, UncacheStopsThatFilesSoundsWithoutCallbacks) {
    AudioEngine::preload("half.ogg");
    const int a = AudioEngine::play2d("half.ogg");
    const int b = AudioEngine::play2d(tmp_.path() + "half.ogg");  // same file by its full path
    const int c = AudioEngine::play2d("one.ogg");
    for (int id : {a, b, c}) recordFinish(id);
    // Sounds are matched by the file they resolve to, not by the text of the path, so b stops
    // along with a.
    AudioEngine::uncache("half.ogg");
    EXPECT_EQ(AudioEngine::getState(a), AudioState::Error);
    EXPECT_EQ(AudioEngine::getState(b), AudioState::Error);
    EXPECT_EQ(AudioEngine::getState(c), AudioState::Playing);
    // Past the end of one.ogg at 1.0 s, and long past the point where a and b would have finished.
    frames(1.1, 66);
    EXPECT_EQ(finished_, std::vector<std::string>{named(c, "one.ogg")});
    EXPECT_GE(AudioEngine::play2d("half.ogg"), 0);  // decoded again on demand
}

TEST_P(AudioEngineTest, EndStopsEverythingSilently) {
    const int id = AudioEngine::play2d("half.ogg");
    recordFinish(id);
    // Changed only so that the check below can see end() put the default back.
    AudioEngine::setMaxAudioInstance(1);
    AudioEngine::end();
    // Comes on an engine that has already ended, so it has to cope with finding nothing left to
    // stop.
    AudioEngine::endLegacy();
    EXPECT_FALSE(AudioEngine::isDeviceOpen());
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Error);
    EXPECT_EQ(AudioEngine::getMaxAudioInstance(), AudioEngine::kDefaultMaxInstances);
    frames(1.0, 60);
    EXPECT_TRUE(finished_.empty());
    // Usable again afterwards.
    const int again = AudioEngine::play2d("half.ogg");
    recordFinish(again);
    frames(0.6, 36);
    EXPECT_EQ(finished_, std::vector<std::string>{named(again, "half.ogg")});
}

TEST_P(AudioEngineTest, TheEngineSurvivesADirectorResetBetweenPlays) {
    const int before = AudioEngine::play2d("half.ogg", true);
    AudioEngine::stop(before);
    director().restart();  // drops every schedule, the engine's clock tick among them
    const int id = AudioEngine::play2d("half.ogg");
    recordFinish(id);
    // The finish can only come if play2d scheduled the clock tick again after the restart; an
    // engine that believed its old schedule still stood would leave this sound at 0 s for good.
    frames(0.6, 36);
    EXPECT_EQ(finished_, std::vector<std::string>{named(id, "half.ogg")});
}

TEST_P(AudioEngineTest, EventHandlerSeesStartsStopsAndFinishesBeforeTheFinishCallback) {
    std::vector<std::string> events;
    // The handler refers to the local events vector, so it has to be removed before the test
    // returns.
    AudioEngine::setEventHandler([&](const AudioEvent& e) {
        const char* kind = e.kind == AudioEvent::Kind::Started   ? "start"
                           : e.kind == AudioEvent::Kind::Stopped ? "stop"
                                                                 : "finish";
        char time[16];
        // Two decimals hide the rounding error of adding up 1/60 steps, so 15 frames read as 0.25.
        std::snprintf(time, sizeof time, "%.2f", e.time);
        events.push_back(std::string(kind) + " " + named(e.id, e.path) + " " + time);
    });
    const int half = AudioEngine::play2d("half.ogg");
    AudioEngine::setFinishCallback(half, [&](int, const std::string&) { events.push_back("callback"); });
    const int one = AudioEngine::play2d("one.ogg");
    const int stopped = AudioEngine::play2d("one.ogg", true);
    // A refused play sends no event: the expected list has no entry for it.
    EXPECT_EQ(AudioEngine::play2d("nowhere.ogg"), AudioEngine::kInvalidId);
    frames(0.25, 15);
    AudioEngine::stop(stopped);
    // The half second is complete in this stretch, which puts "finish" and then "callback" in the
    // list.
    frames(0.25, 15);
    // Finish callbacks are skipped by uncache(), but the event handler is still told of the stop,
    // here at 0.50 s.
    AudioEngine::uncache("one.ogg");
    // Null removes the handler, so the start and stop of the next sound leave no trace.
    AudioEngine::setEventHandler(nullptr);
    const int unseen = AudioEngine::play2d("half.ogg");
    AudioEngine::stop(unseen);
    EXPECT_EQ(events, (std::vector<std::string>{
                          "start " + named(half, "half.ogg") + " 0.00",
                          "start " + named(one, "one.ogg") + " 0.00",
                          "start " + named(stopped, "one.ogg") + " 0.00",
                          "stop " + named(stopped, "one.ogg") + " 0.25",
                          "finish " + named(half, "half.ogg") + " 0.50",
                          "callback",
                          "stop " + named(one, "one.ogg") + " 0.50",
                      }));
}

}  // namespace
