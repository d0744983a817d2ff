// The brand page: its exact address in both languages and the close marker back to the main menu.
#include "screens/SceneMore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/WebPageFixture.h"
#include "engine/storage/UserDefault.h"
#include "toolkit/GlobalVar.h"

namespace {

using ::testing::Contains;

class MoreTest : public apptest::WebPageTest {};

TEST_F(MoreTest, AsksForTheBrandPageInTheInterfaceLanguageAndClosesToTheMenu) {
    for (int language : {0, 1}) {
        // The stored setting and the live variable are set together, so whichever one is read
        // gives the same language.
        engine::UserDefault::instance().setIntegerForKey("USER_LANG", language);
        engine::UserDefault::instance().setBoolForKey("SET_LANG", true);
        GlobalVar::language = language;
        openScreen(&SceneMore::scene);
        // The page arrives over the network, so its request and its words can be checked only
        // after the wait and one more frame.
        ASSERT_TRUE(waitForNetwork());
        frame();
        EXPECT_THAT(requested(), Contains(std::string("/brand/gelvari?lang=") + (language ? "EN" : "ID")));
        EXPECT_THAT(takeDescribedCalls(), Contains("FirebaseWrapper.logEvent(Ljava/lang/String;)V scene_more"));
        ASSERT_TRUE(tapWord("Close"));
        frame();
        EXPECT_EQ(scenes().back().screen, "SceneMenu");
        EXPECT_DOUBLE_EQ(scenes().back().duration, 0.25);
        // Outlasts the 0.25 s fade, so the second language starts from a settled menu.
        advance(0.3);
    }
    expectNoAssetErrors();
}

TEST_F(MoreTest, ALinkOfTheFinishedPageOpensTheBrowser) {
    openScreen(&SceneMore::scene);
    ASSERT_TRUE(waitForNetwork());
    frame();
    ASSERT_TRUE(tapWord("prayers"));
    frame();
    EXPECT_THAT(browser(), Contains("https://play.google.com/store/apps/details?id=com.zoleb.doa"));
    // The link goes to the outside browser and the brand page stays up underneath, with no screen
    // change.
    EXPECT_EQ(scenes().back().screen, "SceneMore");
}

}  // namespace
