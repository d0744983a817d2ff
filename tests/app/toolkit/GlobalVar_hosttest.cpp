// GlobalVar against the recording host: the device-language probes and the host services.
#include "toolkit/GlobalVar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/EngineClock.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/util/LocalTime.h"
#include "shell/HostSettings.h"
#include "support/TempFolder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;

const std::string W = "com/revivuzurez/wrapper/CreativeWrapper";
const std::string kProbe = "(Ljava/lang/String;)Z";

class GlobalVarHostTest : public harness::AppHostTest {
protected:
    void beforeHost() override { engine::FileUtils::instance().setWritablePath(folder.path()); }
    // The language codes the host was asked about, in order.
    static std::vector<std::string> probes(const std::vector<recording::HostCall>& calls) {
        std::vector<std::string> out;
        for (const auto& c : calls) {
            EXPECT_EQ(c.classPath, W);
            EXPECT_EQ(c.method, "isEqualLanguageCode");
            EXPECT_EQ(c.signature, kProbe);
            out.push_back(c.args.empty() ? "?" : c.args[0]);
        }
        return out;
    }
    testutil::TempFolder folder;
};

const std::vector<std::string> kAllCodes = {"ID", "EN", "PT", "VI", "ES", "FR", "DE", "IT", "KO",
                                            "JA", "RU", "AR", "HI", "TR", "MS", "AF", "ZH"};

// --- language ---

TEST_F(GlobalVarHostTest, FirstRunTakesTheDeviceLanguage) {
    // The device speaks English: "ID" is denied, "EN" confirmed.
    recording::answerOnce(W, "isEqualLanguageCode", kProbe, "false");
    recording::answerOnce(W, "isEqualLanguageCode", kProbe, "true");
    EXPECT_EQ(GlobalVar::getLanguageCode(-1), "EN");
    EXPECT_THAT(probes(recording::takeCalls()), ElementsAre("ID", "EN"));
}

TEST_F(GlobalVarHostTest, ADeviceLanguageLaterInTheTableIsFoundInTableOrder) {
    for (int i = 0; i < 16; ++i) recording::answerOnce(W, "isEqualLanguageCode", kProbe, "false");
    recording::answerOnce(W, "isEqualLanguageCode", kProbe, "true");
    EXPECT_EQ(GlobalVar::getLanguageCode(-1), "ZH");
    EXPECT_EQ(probes(recording::takeCalls()), kAllCodes);
}

TEST_F(GlobalVarHostTest, AnUnknownDeviceLanguageFallsBackToTheStoredOne) {
    EXPECT_EQ(GlobalVar::getLanguageCode(-1), "ID");
    EXPECT_EQ(probes(recording::takeCalls()), kAllCodes);

    engine::UserDefault::instance().setIntegerForKey("USER_LANG", 1);
    EXPECT_EQ(GlobalVar::getLanguageCode(-1), "EN");
    EXPECT_EQ(probes(recording::takeCalls()), kAllCodes);
    EXPECT_EQ(GlobalVar::language, 1);
}

TEST_F(GlobalVarHostTest, OnceALanguageIsChosenTheHostIsNotAsked) {
    recording::answer(W, "isEqualLanguageCode", kProbe, "true");
    GlobalVar::setLanguage(GlobalVar::INDONESIAN);
    EXPECT_EQ(GlobalVar::getLanguageCode(-1), "ID");
    GlobalVar::setLanguage(GlobalVar::ENGLISH);
    EXPECT_EQ(GlobalVar::getLanguageCode(-1), "EN");
    EXPECT_THAT(recording::takeCalls(), IsEmpty());
}

TEST_F(GlobalVarHostTest, AnExplicitIdAsksNothing) {
    EXPECT_EQ(GlobalVar::getLanguageCode(5), "FR");
    EXPECT_THAT(recording::takeCalls(), IsEmpty());
}

TEST_F(GlobalVarHostTest, LanguageCheckIsTrueOnlyWhenTheHostSaysSo) {
    EXPECT_FALSE(GlobalVar::isEqualLanguageCode("EN"));
    recording::answer(W, "isEqualLanguageCode", kProbe, "true");
    EXPECT_TRUE(GlobalVar::isEqualLanguageCode("EN"));
    EXPECT_THAT(probes(recording::takeCalls()), ElementsAre("EN", "EN"));
}

// --- host services ---

struct ServiceRow {
    const char* service;
    std::function<void()> run;
    std::vector<std::string> calls;
};

TEST_F(GlobalVarHostTest, EachServiceReachesItsHostMethod) {
    const std::vector<ServiceRow> rows = {
        {"jniShowMail", [] { GlobalVar::jniShowMail(); }, {"CreativeWrapper.showMail()V"}},
        {"jniShowRate", [] { GlobalVar::jniShowRate(); }, {"CreativeWrapper.showRate()V"}},
        {"jniShowMore", [] { GlobalVar::jniShowMore(); }, {"CreativeWrapper.showMore()V"}},
        {"jniIsTablet", [] { GlobalVar::jniIsTablet(); }, {"CreativeWrapper.isTablet()Z"}},
        {"jniOpenOtherApps", [] { GlobalVar::jniOpenOtherApps("com.other"); },
         {"CreativeWrapper.openOtherApp(Ljava/lang/String;)V com.other"}},
        {"jniDisplayToast", [] { GlobalVar::jniDisplayToast("hai", 2); },
         {"CreativeWrapper.showToast(Ljava/lang/String;I)V hai 2"}},
        {"jniShowLoadingDialog", [] { GlobalVar::jniShowLoadingDialog("a", "b"); },
         {"CreativeWrapper.showLoadingDialog(Ljava/lang/String;Ljava/lang/String;)V a b"}},
        {"jniHideLoadingDialog", [] { GlobalVar::jniHideLoadingDialog(); }, {"CreativeWrapper.hideLoadingDialog()V"}},
        {"jniGetDeviceCapabilityCode", [] { GlobalVar::jniGetDeviceCapabilityCode(); },
         {"CreativeWrapper.getDeviceCapabilityCode()I"}},
        {"jniGetSDKVersionInt", [] { GlobalVar::jniGetSDKVersionInt(); }, {"CreativeWrapper.getVersionSDK()I"}},
        {"jniGetAndroidSDKVersion", [] { GlobalVar::jniGetAndroidSDKVersion(); },
         {"CreativeWrapper.getVersionSDK()I"}},
        {"jniHasInternet", [] { GlobalVar::jniHasInternet(); }, {"CreativeWrapper.hasInternetAccess()Z"}},
        {"jniGetUUID", [] { GlobalVar::jniGetUUID(); }, {"CreativeWrapper.getUUID()Ljava/lang/String;"}},
        {"jniGetCountry", [] { GlobalVar::jniGetCountry(); }, {"CreativeWrapper.getCountry()Ljava/lang/String;"}},
        {"jniGetStringFromURL", [] { GlobalVar::jniGetStringFromURL("https://127.0.0.1/x"); },
         {"CreativeWrapper.getStringFromURL(Ljava/lang/String;)Ljava/lang/String; https://127.0.0.1/x"}},
        {"jniGetPackageName", [] { GlobalVar::jniGetPackageName(); },
         {"CreativeWrapper.getPackageName()Ljava/lang/String;"}},
        {"jniShareImage", [] { GlobalVar::jniShareImage("/tmp/a.png"); },
         {"CreativeWrapper.shareImage(Ljava/lang/String;)V /tmp/a.png"}},
        {"jniAddNotificationExtra", [] { GlobalVar::jniAddNotificationExtra("k", "v"); },
         {"CreativeWrapper.addNotificationExtra(Ljava/lang/String;Ljava/lang/String;)V k v"}},
        {"jniCreateNotification", [] { GlobalVar::jniCreateNotification("t", "x"); },
         {"CreativeWrapper.createNotification(Ljava/lang/String;Ljava/lang/String;)I t x"}},
        {"jniUpdateNotification", [] { GlobalVar::jniUpdateNotification(4, "t", "x"); },
         {"CreativeWrapper.updateNotification(ILjava/lang/String;Ljava/lang/String;)V 4 t x"}},
        {"jniClearNotification", [] { GlobalVar::jniClearNotification(4); },
         {"CreativeWrapper.clearNotification(I)V 4"}},
        {"jniClearAllNotification", [] { GlobalVar::jniClearAllNotification(); },
         {"CreativeWrapper.clearAllNotification()V"}},
        {"jniScheduleNotification", [] { GlobalVar::jniScheduleNotification("Ayo", "Belajar", 86400); },
         {"CreativeWrapper.scheduleNotification(Ljava/lang/String;Ljava/lang/String;I)V Ayo Belajar 86400"}},
        {"jniCancelScheduledNotification", [] { GlobalVar::jniCancelScheduledNotification(); },
         {"CreativeWrapper.cancelScheduledNotification()V"}},
        {"getAppDirectory", [] { GlobalVar::getAppDirectory(); },
         {"CreativeWrapper.getAppDirectory()Ljava/lang/String;"}},
        {"jniGetName", [] { GlobalVar::jniGetName(); }, {}},
    };
    for (const auto& row : rows) EXPECT_EQ(callsOf(row.run), row.calls) << row.service;
}

TEST_F(GlobalVarHostTest, ShareUrlAndShareAppReachDifferentClasses) {
    recording::answer(W, "getPackageName", "()Ljava/lang/String;", "com.zoleb.asmaulhusna");
    GlobalVar::jniShareUrl("look");
    GlobalVar::jniShareApp();
    const auto calls = recording::takeCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].classPath, "com/revivuzurez/library/CreativeWrapper");
    EXPECT_EQ(calls[0].method, "shareText");
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;)V");
    EXPECT_THAT(calls[0].args, ElementsAre("look"));
    EXPECT_EQ(calls[1].method, "getPackageName");
    EXPECT_EQ(calls[2].classPath, W);
    EXPECT_EQ(calls[2].method, "shareText");
    EXPECT_EQ(calls[2].signature, "(Ljava/lang/String;)V");
    ASSERT_EQ(calls[2].args.size(), 1u);
    EXPECT_EQ(calls[2].args[0], std::string(host::kStoreWebHost) + "/store/apps/details?id=com.zoleb.asmaulhusna");
    EXPECT_EQ(calls[2].args[0].rfind("http://", 0), 0u);
}

TEST_F(GlobalVarHostTest, ShareAppWithoutAPackageNameEndsInTheEmptyQuery) {
    GlobalVar::jniShareApp();
    const auto calls = recording::takeCalls();
    ASSERT_EQ(calls.size(), 2u);
    ASSERT_EQ(calls[1].args.size(), 1u);
    EXPECT_THAT(calls[1].args[0], EndsWith("/store/apps/details?id="));
}

TEST_F(GlobalVarHostTest, TextResultsComeBackAsValues) {
    recording::answer(W, "getUUID", "()Ljava/lang/String;", "u-1");
    recording::answer(W, "getCountry", "()Ljava/lang/String;", "ID");
    const std::string uuid = GlobalVar::jniGetUUID();
    const std::string country = GlobalVar::jniGetCountry();
    recording::reset();
    EXPECT_EQ(uuid, "u-1");
    EXPECT_EQ(country, "ID");
    recording::answer(W, "getVersionSDK", "()I", "33");
    EXPECT_EQ(GlobalVar::jniGetSDKVersionInt(), 33);
    EXPECT_EQ(GlobalVar::jniGetAndroidSDKVersion(), 33);
}

struct ScreenshotCase {
    engine::LocalTime time;
    const char* name;
};

TEST_F(GlobalVarHostTest, ScreenshotIsNamedAfterTheLocalTime) {
    const std::vector<ScreenshotCase> cases = {
        {{2024, 12, 31, 23, 59, 59}, "Brenquidaval-20241231-235959.png"},
        {{2024, 1, 5, 3, 4, 5}, "Brenquidaval-202415-345.png"},
    };
    for (const auto& c : cases) {
        engine::setFixedLocalTime(c.time);
        GlobalVar::jniCopyScreenshot("shots/");
        const auto calls = recording::takeCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].classPath, W);
        EXPECT_EQ(calls[0].method, "copyFileToSD");
        EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;Ljava/lang/String;)V");
        EXPECT_THAT(calls[0].args, ElementsAre(folder.path() + "shots/", c.name));
    }
}

TEST_F(GlobalVarHostTest, LinksOpenInTheBrowserWithoutAHostCall) {
    std::vector<std::string> opened;
    engine::Application::setOpenURLHook([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    GlobalVar::jniShowUrl("https://127.0.0.1/info");
    GlobalVar::jniShowFB();
    GlobalVar::jniShowInstagram();
    GlobalVar::jniShowTwitter();
    GlobalVar::jniShowGooglePlus();
    EXPECT_THAT(opened, ElementsAre("https://127.0.0.1/info", host::kFacebookPage, host::kInstagramPage,
                                    host::kTwitterPage, host::kGooglePlusPage));
    EXPECT_THAT(recording::takeCalls(), IsEmpty());
}

TEST_F(GlobalVarHostTest, VersionIsTheApplicationsOwn) {
    engine::Application::setVersion("3.2.1");
    EXPECT_EQ(GlobalVar::jniGetVersion(), "3.2.1");
    EXPECT_THAT(recording::takeCalls(), IsEmpty());
}

TEST_F(GlobalVarHostTest, ExitEndsAudioThenTheEngineWithoutAHostCall) {
    std::mutex mutex;
    std::vector<std::string> order;
    auto note = [&](const std::string& what) {
        std::lock_guard<std::mutex> lock(mutex);
        order.push_back(what);
    };
    const int sink = engine::addLogSink([&](const engine::LogRecord& r) {
        if (r.message.find("older audio engine") != std::string::npos) note("legacy audio ended");
    });
    std::atomic<bool> threadDone{false};
    engine::EngineClock::instance().startThread("exit-test", [&] {
        while (engine::EngineClock::instance().sleepFor(1.0)) {
        }
        threadDone = true;
    });
    auto& director = engine::Director::instance();
    director.setEndHook([&] {
        note(threadDone ? "end hook after threads" : "end hook before threads");
    });

    GlobalVar::jniExitApp();
    engine::removeLogSink(sink);

    EXPECT_TRUE(director.hasEnded());
    EXPECT_TRUE(threadDone);
    EXPECT_THAT(order, ElementsAre("legacy audio ended", "end hook after threads"));
    EXPECT_THAT(recording::takeCalls(), IsEmpty());
}

}  // namespace
