// Threads that the layer attaches: daemon while they live, detached when they end, and no local
// reference left behind however many calls they make. The VM runs with -Xcheck:jni, which prints
// "WARNING: JNI local refs: N, exceeds capacity: M" on stdout when a thread holds too many.

#include <gtest/gtest.h>
#include <pthread.h>

#include <thread>

#include "JniTestSupport.h"
#include "RecordingHost.h"
#include "jni/Jni.h"

namespace {

constexpr const char* kWrapper = "com/revivuzurez/wrapper/CreativeWrapper";

class AttachedThreads : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(recording::startRecordingHost({"-Xcheck:jni"})); }
};

TEST_F(AttachedThreads, ManyCallsFromAFreshThreadLeakNoLocalReferences) {
    constexpr int kCalls = 100000;
    recording::answer(kWrapper, "getPackageName", "()Ljava/lang/String;", "com.revivuzurez.asmaulhusna");
    recording::answer(kWrapper, "isEqualLanguageCode", "(Ljava/lang/String;)Z", "true");
    int packageNames = 0;
    int confirmed = 0;
    std::string whileAlive;

    jnitest::StdoutCapture out;
    std::thread worker([&] {
        pthread_setname_np(pthread_self(), "jni-soak");
        for (int i = 0; i < kCalls / 2; ++i) {
            if (jni::callStatic<std::string>(kWrapper, "getPackageName", "()Ljava/lang/String;") ==
                "com.revivuzurez.asmaulhusna") {
                ++packageNames;
            }
            if (jni::callStatic<bool>(kWrapper, "isEqualLanguageCode", "(Ljava/lang/String;)Z", "EN")) ++confirmed;
            // Keep the recording's log small; its own call makes and releases references too.
            if (i % 1000 == 999) recording::reset(), recording::answer(kWrapper, "getPackageName",
                                                                       "()Ljava/lang/String;",
                                                                       "com.revivuzurez.asmaulhusna"),
                                 recording::answer(kWrapper, "isEqualLanguageCode", "(Ljava/lang/String;)Z", "true");
        }
        whileAlive = recording::describeThread("jni-soak");
    });
    worker.join();
    const std::string vmOutput = out.finish();

    EXPECT_EQ(packageNames, kCalls / 2);
    EXPECT_EQ(confirmed, kCalls / 2);
    EXPECT_EQ(vmOutput.find("exceeds capacity"), std::string::npos) << vmOutput.substr(0, 2000);
    EXPECT_EQ(whileAlive, "daemon");
    EXPECT_EQ(recording::describeThread("jni-soak"), "") << "the thread is still attached after its end";
}

// The check above must be able to fail: a thread that keeps its references makes the VM complain.
TEST_F(AttachedThreads, TheVmReportsAThreadThatKeepsItsReferences) {
    jnitest::StdoutCapture out;
    std::thread worker([] {
        JNIEnv* env = jni::env();
        for (int i = 0; i < 100; ++i) {
            jstring kept = env->NewString(nullptr, 0);
            (void)kept;
            (void)jni::callStatic<bool>(kWrapper, "isTablet", "()Z");
        }
    });
    worker.join();
    EXPECT_NE(out.finish().find("exceeds capacity"), std::string::npos);
}

TEST_F(AttachedThreads, EachThreadGetsItsOwnEnvAndLeavesTheVmWhenItEnds) {
    JNIEnv* mainEnv = jni::env();
    JNIEnv* workerEnv = nullptr;
    JNIEnv* workerEnvAgain = nullptr;
    std::string state;
    std::thread worker([&] {
        pthread_setname_np(pthread_self(), "jni-worker");
        workerEnv = jni::env();
        workerEnvAgain = jni::env();
        state = recording::describeThread("jni-worker");
    });
    worker.join();
    ASSERT_NE(workerEnv, nullptr);
    EXPECT_NE(workerEnv, mainEnv);
    EXPECT_EQ(workerEnv, workerEnvAgain);
    EXPECT_EQ(state, "daemon");
    EXPECT_EQ(recording::describeThread("jni-worker"), "");
}

// The thread that started the VM was attached by the VM, not by the layer: it stays attached.
TEST_F(AttachedThreads, TheStartingThreadStaysAttached) {
    pthread_setname_np(pthread_self(), "jni-main");
    EXPECT_NE(jni::env(), nullptr);
    EXPECT_TRUE(recording::takeCalls().empty());
    EXPECT_EQ(jni::env()->ExceptionCheck(), JNI_FALSE);
}

}  // namespace
