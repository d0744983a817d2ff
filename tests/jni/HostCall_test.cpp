// The generic host call against the recording host: arguments, results, missing methods, exceptions.

#include <gtest/gtest.h>

#include <cstdlib>

#include "JniTestSupport.h"
#include "support/LocalServer.h"
#include "RecordingHost.h"
#include "jni/Jni.h"
#include "support/LogCapture.h"

namespace {

constexpr const char* kWrapper = "com/revivuzurez/wrapper/CreativeWrapper";
constexpr const char* kFirebase = "com/revivuzurez/library/FirebaseWrapper";

using recording::HostCall;

class HostCallTest : public ::testing::Test {
protected:
    // Each fixture test goes through here, but a VM that already runs is kept, as
    // StartsOnceAndStoresTheVm checks. -Xcheck:jni makes the VM check the arguments of JNI calls.
    void SetUp() override { ASSERT_TRUE(recording::startRecordingHost({"-Xcheck:jni"})); }

    static std::vector<std::string> errorsMentioning(const std::vector<std::string>& errors, const std::string& word) {
        std::vector<std::string> out;
        for (const auto& e : errors) {
            if (e.find(word) != std::string::npos) out.push_back(e);
        }
        return out;
    }
};

// The first template argument is the result and the rest are the parameters, so <float,
// std::string_view> gives "(Ljava/lang/String;)F". std::string, std::string_view and const char*
// all become java.lang.String, and no parameters leave "()".
TEST(SignatureOf, BuildsDescriptorsInArgumentOrder) {
    EXPECT_EQ((jni::signatureOf<void>()), "()V");
    EXPECT_EQ((jni::signatureOf<void, std::string, const char*>()), "(Ljava/lang/String;Ljava/lang/String;)V");
    EXPECT_EQ((jni::signatureOf<void, int, std::string, std::string>()), "(ILjava/lang/String;Ljava/lang/String;)V");
    EXPECT_EQ((jni::signatureOf<bool, std::string>()), "(Ljava/lang/String;)Z");
    EXPECT_EQ((jni::signatureOf<int>()), "()I");
    EXPECT_EQ((jni::signatureOf<float, std::string_view>()), "(Ljava/lang/String;)F");
    EXPECT_EQ((jni::signatureOf<std::string>()), "()Ljava/lang/String;");
    EXPECT_EQ((jni::signatureOf<void, bool>()), "(Z)V");
    EXPECT_EQ((jni::signatureOf<void, std::string, std::string, int>()), "(Ljava/lang/String;Ljava/lang/String;I)V");
}

TEST_F(HostCallTest, ArgumentsReachTheHostInOrderAndByKind) {
    jni::callStatic(kWrapper, "showToast", "(Ljava/lang/String;I)V", std::string("hello"), 3);
    jni::callStatic(kWrapper, "showDialogUpdate", "(Z)V", true);
    jni::callStatic(kWrapper, "updateNotification", "(ILjava/lang/String;Ljava/lang/String;)V", -7, "title", "body");
    // Here the signature is built from the C++ types instead of written out, and must come out as
    // the literal text checked for calls[3] below.
    jni::callStatic(kWrapper, "scheduleNotification", jni::signatureOf<void, const char*, const char*, int>(), "t", "x",
                    86400);
    const auto calls = recording::takeCalls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].classPath, kWrapper);
    EXPECT_EQ(calls[0].method, "showToast");
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;I)V");
    // Records hold each argument as text whatever its Java type: the int 3 is read back as "3",
    // and the boolean of the next call as "true".
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"hello", "3"}));
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"true"}));
    EXPECT_EQ(calls[2].args, (std::vector<std::string>{"-7", "title", "body"}));
    EXPECT_EQ(calls[3].signature, "(Ljava/lang/String;Ljava/lang/String;I)V");
    EXPECT_EQ(calls[3].args, (std::vector<std::string>{"t", "x", "86400"}));
}

TEST_F(HostCallTest, ResultsComeBackByKind) {
    recording::answer(kWrapper, "isTablet", "()Z", "true");
    recording::answer(kWrapper, "getDeviceCapabilityCode", "()I", "2");
    recording::answer(kWrapper, "getSoundDuration", "(Ljava/lang/String;)F", "1.5");
    recording::answer(kWrapper, "getPackageName", "()Ljava/lang/String;", "com.revivuzurez.asmaulhusna");
    recording::answer(kWrapper, "createNotification", "(Ljava/lang/String;Ljava/lang/String;)I", "-12");

    EXPECT_TRUE(jni::callStatic<bool>(kWrapper, "isTablet", "()Z"));
    EXPECT_EQ(jni::callStatic<int>(kWrapper, "getDeviceCapabilityCode", "()I"), 2);
    EXPECT_FLOAT_EQ(jni::callStatic<float>(kWrapper, "getSoundDuration", "(Ljava/lang/String;)F", "sfx/ah1.ogg"), 1.5f);
    EXPECT_EQ(jni::callStatic<std::string>(kWrapper, "getPackageName", "()Ljava/lang/String;"),
              "com.revivuzurez.asmaulhusna");
    EXPECT_EQ(jni::callStatic<int>(kWrapper, "createNotification", "(Ljava/lang/String;Ljava/lang/String;)I", "a", "b"),
              -12);
}

TEST_F(HostCallTest, OneShotAnswersComeFirstThenTheStickyOne) {
    // The sticky answer is set first on purpose: the one-shot answer still wins although it was
    // added later. It is used up by the first call, so the three calls give false, true, true.
    recording::answer(kWrapper, "hasInternetAccess", "()Z", "true");
    recording::answerOnce(kWrapper, "hasInternetAccess", "()Z", "false");
    EXPECT_FALSE(jni::callStatic<bool>(kWrapper, "hasInternetAccess", "()Z"));
    EXPECT_TRUE(jni::callStatic<bool>(kWrapper, "hasInternetAccess", "()Z"));
    EXPECT_TRUE(jni::callStatic<bool>(kWrapper, "hasInternetAccess", "()Z"));
}

// The methods exist on the host but have no scripted answer, so the neutral values come without a
// failed lookup, unlike in the missing method cases below.
TEST_F(HostCallTest, UnscriptedMethodsAnswerNeutrally) {
    EXPECT_FALSE(jni::callStatic<bool>(kWrapper, "isTablet", "()Z"));
    EXPECT_EQ(jni::callStatic<int>(kWrapper, "getVersionSDK", "()I"), 0);
    EXPECT_EQ(jni::callStatic<float>(kWrapper, "getAvailableMemory", "()F"), 0.0f);
    EXPECT_EQ(jni::callStatic<std::string>(kWrapper, "getCountry", "()Ljava/lang/String;"), "");
}

// One error line naming method, class and signature; nothing reaches the host; a neutral result.
TEST_F(HostCallTest, MissingMethodLogsOneErrorAndGivesTheNeutralResult) {
    struct Case {
        const char* classPath;
        const char* method;
        const char* signature;
    };
    const Case cases[] = {
        {kWrapper, "noSuchMethod", "()Z"},
        {kWrapper, "isTablet", "()I"},  // exists, but not with this signature
        {"com/revivuzurez/library/NoSuchWrapper", "showBanner", "()V"},
        {kWrapper, "getUUID", "(I)Ljava/lang/String;"},
        {kWrapper, "getAvailableMemory", "(Z)F"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so the count of one below covers this call's error and
        // not those of earlier rounds.
        testutil::LogCapture log;
        const std::string sig = c.signature;
        // The last character of a signature tells the return kind, except that object types end in
        // ';'. "(Z)F" gives 'F', and "(I)Ljava/lang/String;" gives 'L'.
        const char kind = sig.back() == ';' ? 'L' : sig.back();
        switch (kind) {
            case 'Z': EXPECT_FALSE(jni::callStatic<bool>(c.classPath, c.method, c.signature)); break;
            case 'I': EXPECT_EQ(jni::callStatic<int>(c.classPath, c.method, c.signature), 0); break;
            // The F and L cases declare one parameter each, so they pass a value of that type,
            // true for (Z) and 5 for (I). A new case of either kind must take the same parameter.
            case 'F': EXPECT_EQ(jni::callStatic<float>(c.classPath, c.method, c.signature, true), 0.0f); break;
            case 'L': EXPECT_EQ(jni::callStatic<std::string>(c.classPath, c.method, c.signature, 5), ""); break;
            // Reached by the void signature, where there is no result to compare and only the log
            // is checked.
            default: jni::callStatic(c.classPath, c.method, c.signature); break;
        }
        const auto errors = log.errors();
        ASSERT_EQ(errors.size(), 1u) << c.classPath << "." << c.method << c.signature;
        EXPECT_NE(errors[0].find(c.classPath), std::string::npos) << errors[0];
        // The space before and the comma after tie the match to the whole method name, so a longer
        // name that merely contains it would not pass.
        EXPECT_NE(errors[0].find(std::string(" ") + c.method + ","), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.signature), std::string::npos) << errors[0];
        EXPECT_FALSE(jni::env()->ExceptionCheck());
    }
    EXPECT_TRUE(recording::takeCalls().empty());
}

TEST_F(HostCallTest, ThrowingMethodLeavesNoPendingExceptionAndTheNextCallWorks) {
    // A Java exception left pending would make most later JNI calls invalid, so the test looks for
    // one after each throwing call and then makes an ordinary call that has to give its scripted
    // answer.
    recording::throwOn(kWrapper, "isTablet", "()Z", "tablet check broke");
    recording::throwOn(kWrapper, "getPackageName", "()Ljava/lang/String;", "no package");
    recording::answer(kWrapper, "getDeviceCapabilityCode", "()I", "1");
    testutil::LogCapture log;

    EXPECT_FALSE(jni::callStatic<bool>(kWrapper, "isTablet", "()Z"));
    EXPECT_FALSE(jni::env()->ExceptionCheck());
    EXPECT_EQ(jni::callStatic<std::string>(kWrapper, "getPackageName", "()Ljava/lang/String;"), "");
    EXPECT_FALSE(jni::env()->ExceptionCheck());
    EXPECT_EQ(jni::callStatic<int>(kWrapper, "getDeviceCapabilityCode", "()I"), 1);

    const auto errors = log.errors();
    // Two errors for three calls: each throw logs one line with the exception's message, and the
    // call that succeeds logs nothing.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("tablet check broke"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("isTablet"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("no package"), std::string::npos) << errors[1];

    // std::nullopt lifts the scripted throw, after which the answer set on the next line takes
    // effect.
    recording::throwOn(kWrapper, "isTablet", "()Z", std::nullopt);
    recording::answer(kWrapper, "isTablet", "()Z", "true");
    EXPECT_TRUE(jni::callStatic<bool>(kWrapper, "isTablet", "()Z"));
    // Throwing calls are recorded as well: two that threw, the capability code and the repeated
    // isTablet make four.
    EXPECT_EQ(recording::takeCalls().size(), 4u);
}

TEST_F(HostCallTest, AnalyticsEventsCarryTheParametersPushedBeforeThem) {
    jni::callStatic(kFirebase, "addParameter", "(Ljava/lang/String;Ljava/lang/String;)V", "item_category", "game");
    jni::callStatic(kFirebase, "addParameter", "(Ljava/lang/String;I)V", "xp_count", 3);
    jni::callStatic(kFirebase, "logEvent", "(Ljava/lang/String;)V", "scene_bermain_2_pasang_nama");
    jni::callStatic(kFirebase, "logEvent", "(Ljava/lang/String;)V", "scene_menu");

    const auto calls = recording::takeCalls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1].signature, "(Ljava/lang/String;I)V");
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"xp_count", "3"}));
    EXPECT_EQ(calls[2].method, "logEvent");
    EXPECT_EQ(calls[2].args, std::vector<std::string>{"scene_bermain_2_pasang_nama"});
    // Both parameters were pushed before the first logEvent, which takes them in push order, with
    // the int kept as "3". The second logEvent must find none left over from the first.
    const std::vector<std::pair<std::string, std::string>> expected{{"item_category", "game"}, {"xp_count", "3"}};
    EXPECT_EQ(calls[2].parameters, expected);
    EXPECT_TRUE(calls[3].parameters.empty()) << calls[3].describe();
}

TEST_F(HostCallTest, RecordsKeepTabsAndLineBreaksOfArguments) {
    // Holds a tab, a line feed, a carriage return and a backslash followed by a letter, so text
    // that was escaped on the way and not fully restored would differ from the original.
    const std::string text = "a\tb\nc\\d\re";
    jni::callStatic(kWrapper, "shareText", "(Ljava/lang/String;)V", text);
    const auto calls = recording::takeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, std::vector<std::string>{text});
}

// The class path is not tied to the app's own wrappers. The property read here is set when the
// recording host starts, so the result also shows which host is running.
TEST_F(HostCallTest, CallsReachJdkClassesToo) {
    EXPECT_EQ(jni::callStatic<std::string>("java/lang/System", "getProperty", "(Ljava/lang/String;)Ljava/lang/String;",
                                           "asmaulhusna.host"),
              "recording");
}

TEST(VirtualMachineOptions, AreReadFromTheEnvironmentSplitOnSpaces) {
    // The leading, doubled and trailing spaces must not yield empty options: two entries come out,
    // not five.
    ASSERT_EQ(setenv("AH_JVM_OPTIONS", " -Xmx64m  -XX:+UseSerialGC ", 1), 0);
    EXPECT_EQ(jni::optionsFromEnvironment(), (std::vector<std::string>{"-Xmx64m", "-XX:+UseSerialGC"}));
    ASSERT_EQ(unsetenv("AH_JVM_OPTIONS"), 0);
    EXPECT_TRUE(jni::optionsFromEnvironment().empty());
}

TEST(VirtualMachineOptions, TheStartedVmHonoursThem) {
    // getenv returns null for an unset variable, which std::string must not be built from. Options
    // already present are kept and the new one is appended after a space.
    const char* before = std::getenv("AH_JVM_OPTIONS");
    const std::string options = std::string(before ? before : "") + " -Dasmaulhusna.jnitest=from-environment";
    // Has to come before the host starts, since the environment's options are handed to the VM at
    // its start.
    ASSERT_EQ(setenv("AH_JVM_OPTIONS", options.c_str(), 1), 0);
    ASSERT_TRUE(recording::startRecordingHost());
    EXPECT_EQ(jni::callStatic<std::string>("java/lang/System", "getProperty", "(Ljava/lang/String;)Ljava/lang/String;",
                                           "asmaulhusna.jnitest"),
              "from-environment");
}

// Holds only in a process where no VM has been started yet, because the first two checks expect
// none. The second start must succeed and leave the same VM pointer in place.
TEST(VirtualMachineStart, StartsOnceAndStoresTheVm) {
    EXPECT_EQ(jni::javaVM(), nullptr);
    EXPECT_EQ(jni::env(), nullptr);
    ASSERT_TRUE(recording::startRecordingHost());
    JavaVM* vm = jni::javaVM();
    ASSERT_NE(vm, nullptr);
    EXPECT_TRUE(jni::virtualMachineRunning());
    EXPECT_TRUE(recording::startRecordingHost());
    EXPECT_EQ(jni::javaVM(), vm);
    EXPECT_NE(jni::env(), nullptr);
}

// The VM's own list of the options it started with, as "[a, b, ...]".
std::string vmInputArguments() {
    // Needs a running VM, as jni::env() is null without one. The path goes from the factory to the
    // runtime bean, then to its argument list and that list's text.
    JNIEnv* e = jni::env();
    jclass factory = e->FindClass("java/lang/management/ManagementFactory");
    jmethodID getRuntime =
        e->GetStaticMethodID(factory, "getRuntimeMXBean", "()Ljava/lang/management/RuntimeMXBean;");
    jobject runtime = e->CallStaticObjectMethod(factory, getRuntime);
    jclass bean = e->FindClass("java/lang/management/RuntimeMXBean");
    jobject list = e->CallObjectMethod(runtime, e->GetMethodID(bean, "getInputArguments", "()Ljava/util/List;"));
    // toString is looked up on Object, but the call is virtual, so the list's own version runs and
    // gives its elements.
    jclass object = e->FindClass("java/lang/Object");
    auto text = static_cast<jstring>(e->CallObjectMethod(list, e->GetMethodID(object, "toString", "()Ljava/lang/String;")));
    // Clears an exception left by the calls above and reports it as a test failure.
    EXPECT_FALSE(jni::clearPendingException(e, "getInputArguments"));
    return text ? jni::toUtf8(e, text) : std::string();
}

TEST(VirtualMachineOptions, ASmallVmsOptionsComeBeforeTheCallersAndTheEnvironments) {
    ASSERT_TRUE(recording::startRecordingHost());
    const std::string arguments = vmInputArguments();
    // The four options are searched as one run, joined by the ", " that the list's text puts
    // between elements, so their order and adjacency are checked too.
    const size_t small = arguments.find("-XX:+UseSerialGC, -Xms4m, -Xmx64m, -XX:TieredStopAtLevel=1");
    ASSERT_NE(small, std::string::npos) << arguments;
    // Order matters because the VM lets a later setting such as -Xmx override an earlier one: the
    // small defaults come first so that callers and the environment can replace them.
    EXPECT_LT(small, arguments.find("-Dasmaulhusna.host=recording")) << arguments;
    for (const std::string& option : jni::optionsFromEnvironment()) {
        // rfind takes the last occurrence, so an environment option that repeats a default is
        // compared at its later place. With -XX:+UseSerialGC, find would return small itself and
        // the check would fail.
        EXPECT_LT(small, arguments.rfind(option)) << option << " in " << arguments;
    }
}

}  // namespace

namespace {

// The recording host fetches for real from the tests' local servers, so a test can serve the app's
// blocking fetch and its downloads from one server; a scripted answer still wins.
TEST_F(HostCallTest, UnscriptedFetchGetsFromALocalServerOnly) {
    testutil::LocalServer server;
    server.routes().Get("/ad", [&](const httplib::Request& req, httplib::Response& res) {
        // Only this route records its requests, so the /gone fetch does not show up in targets()
        // below.
        server.record(req);
        res.set_content("{\"items\":[]}", "application/json");
    });
    server.routes().Get("/gone", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.start();
    recording::reset();
    const auto fetch = [](const std::string& url) {
        return jni::callStatic<std::string>(kWrapper, "getStringFromURL", "(Ljava/lang/String;)Ljava/lang/String;", url);
    };
    // The n in each address tells the fetches apart in the server's list.
    EXPECT_EQ(fetch(server.url("/ad?n=1")), "{\"items\":[]}");
    EXPECT_EQ(fetch(server.url("/gone")), "");
    // Anything but plain http on this machine is never fetched.
    EXPECT_EQ(fetch("https://127.0.0.1:" + std::to_string(server.port()) + "/ad?n=2"), "");
    EXPECT_EQ(fetch("http://example.invalid/ad?n=3"), "");
    EXPECT_EQ(fetch("file:///etc/hostname"), "");
    // Set just before the last fetch, so that one is answered by the script although the server
    // could have served it.
    recording::answerOnce(kWrapper, "getStringFromURL", "(Ljava/lang/String;)Ljava/lang/String;", "scripted");
    EXPECT_EQ(fetch(server.url("/ad?n=4")), "scripted");
    // Only n=1 arrived: n=2 asked for https, n=3 named another host and n=4 was scripted. All six
    // fetches still count as host calls, whether or not they reached a server.
    EXPECT_EQ(server.targets(), (std::vector<std::string>{"/ad?n=1"}));
    EXPECT_EQ(recording::takeCalls().size(), 6u);
}

}  // namespace
