// The information page: its exact address in both languages, the close marker, links of a finished
// page going to the browser, the link rules, a failing server, and leaving only once.
#include "screens/SceneInfo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/WebPageFixture.h"
#include "engine/storage/UserDefault.h"
#include "screens/SceneKhususOrangTua.h"
#include "toolkit/GlobalVar.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The pages come from a local server run by the fixture, so the tests can read what was requested,
// hold an answer back or point the app at another host.
class InfoTest : public apptest::WebPageTest {
protected:
    SceneInfo* open(int language = 0) {
        // The stored language and the global are set alike, so the screen gets the same answer
        // from either.
        engine::UserDefault::instance().setIntegerForKey("USER_LANG", language);
        engine::UserDefault::instance().setBoolForKey("SET_LANG", true);
        GlobalVar::language = language;
        openScreen(&SceneInfo::scene);
        return screenAs<SceneInfo>();
    }
    SceneInfo* openLoaded(int language = 0) {
        SceneInfo* info = open(language);
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value; a failed load is noted and the screen is returned all the same.
        EXPECT_TRUE(waitForNetwork());
        // The network is done by now; this frame lets the screen act on the answer before a test
        // looks at it.
        frame();
        return info;
    }
};

TEST_F(InfoTest, AsksForThePageOfThisAppInTheInterfaceLanguage) {
    for (int language : {0, 1}) {
        SceneInfo* info = openLoaded(language);
        ASSERT_NE(info, nullptr);
        // For language 1 this ends in "&lang=EN&platform=android".
        const std::string expected = std::string("/info?package=com.zoleb.asmaulhusna&version=2.3.4&lang=") +
                                     (language ? "EN" : "ID") + "&platform=android";
        // The port is known only at run time, so the host part is put together here. The next
        // check compares what the server was really asked, which carries no host.
        EXPECT_EQ(info->pageUrl, "http://127.0.0.1:" + std::to_string(server.port()) + expected);
        EXPECT_THAT(requested(), Contains(expected));
    }
}

TEST_F(InfoTest, TheLoaderTurnsUntilThePageHasLoaded) {
    // Must come before the screen opens, or the page could arrive before the loader has been seen.
    holdPages();
    SceneInfo* info = open();
    EXPECT_TRUE(info->loader->isVisible());
    EXPECT_FALSE(info->webView->isVisible());
    const float before = info->loader->getRotation();
    advance(0.2);
    // 60 degrees in 0.2 s, a turn of 300 degrees a second. Comparing with the earlier angle allows
    // for turning during the opening.
    EXPECT_FLOAT_EQ(info->loader->getRotation(), before + 60);
    releasePages();
    ASSERT_TRUE(waitForNetwork());
    frame();
    EXPECT_FALSE(info->loader->isVisible());
    EXPECT_TRUE(info->webView->isVisible());
    // This number decides later what a tapped link does, as the link table below shows.
    EXPECT_EQ(info->pageLoaded, 1);
    EXPECT_NE(findByText(info->webView, "Asmaul"), nullptr);
    EXPECT_THAT(takeDescribedCalls(), Contains("AdMobBannerWrapper.hideBanner()V"));
    expectNoAssetErrors();
}

TEST_F(InfoTest, TheCloseMarkerReturnsToTheParentsAreaWithAFade) {
    openLoaded();
    ASSERT_TRUE(tapWord("Close"));
    frame();
    ASSERT_FALSE(scenes().empty());
    EXPECT_EQ(scenes().back().screen, "SceneKhususOrangTua");
    EXPECT_EQ(scenes().back().transition, "TransitionFade");
    EXPECT_DOUBLE_EQ(scenes().back().duration, 0.25);
    EXPECT_THAT(soundsStarted(), Contains("sfx/touch.ogg"));
    // The marker is dealt with inside the app and must not be handed on as an address.
    EXPECT_THAT(browser(), IsEmpty());
}

TEST_F(InfoTest, ALinkOfTheFinishedPageOpensTheBrowserAndTheScreenStartsOver) {
    SceneInfo* first = openLoaded();
    // Serves twice: as the count to exceed, and as the index of the first request made by the new
    // screen.
    const size_t pagesBefore = requested().size();
    ASSERT_TRUE(tapWord("Iqro"));
    frame();
    EXPECT_THAT(browser(), ElementsAre("market://details?id=com.zoleb.iqro"));
    ASSERT_FALSE(scenes().empty());
    EXPECT_EQ(scenes().back().screen, "SceneInfo");
    EXPECT_EQ(scenes().back().transition, "");
    SceneInfo* second = screenAs<SceneInfo>();
    // The old pointer is only compared and not dereferenced, since the replaced screen may be
    // gone.
    EXPECT_NE(second, first);
    ASSERT_TRUE(waitForNetwork());
    // The new screen loads its page afresh.
    EXPECT_GT(requested().size(), pagesBefore);
    // rfind with position 0 matches only at the start, so this asks whether the path begins with
    // "/info?".
    EXPECT_EQ(requested()[pagesBefore].rfind("/info?", 0), 0u);
}

// The url and pageLoaded are the input. answer is what the handler returns, true letting the web
// view load the address; the other flags are the side effects expected.
struct LinkCase {
    const char* url;
    int pageLoaded;
    bool answer;
    bool browser;
    bool rebuilt;  // a new information screen
    bool exits;
    bool loaderShown;
};

class InfoLinkTest : public InfoTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(InfoLinkTest, ShouldStartFollowsTheRules) {
    const LinkCase& c = GetParam();
    SceneInfo* info = openLoaded();
    // Overwritten by hand so that a row can pick the state it needs without a half-loaded page.
    info->pageLoaded = c.pageLoaded;
    const size_t before = replacements();
    // Called directly, so the test page need not contain the link of the row.
    EXPECT_EQ(info->onWebViewShouldStartLoading(info->webView, c.url), c.answer);
    EXPECT_EQ(browser().size(), c.browser ? 1u : 0u);
    if (c.browser) {
        EXPECT_EQ(browser().front(), c.url);
    }
    EXPECT_EQ(info->exitStarted, c.exits);
    // Once the screen is leaving, the loader is no longer of interest.
    if (!c.exits) {
        EXPECT_EQ(info->loader->isVisible(), c.loaderShown);
    }
    frame();
    // The || binds tighter than the ?:, so one replacement is expected if the row rebuilds or
    // exits, and none otherwise.
    EXPECT_EQ(replacements() - before, c.rebuilt || c.exits ? 1u : 0u);
    if (c.rebuilt) {
        EXPECT_EQ(scenes().back().screen, "SceneInfo");
    }
    if (c.exits) {
        EXPECT_EQ(scenes().back().screen, "SceneKhususOrangTua");
    }
}

// The exit marker counts anywhere in the address and in both states. An https link loads in the
// view with pageLoaded 0 but goes to the browser with 1. The script, intent, file, data and
// content rows are refused with no other effect, and the capitalised script row shows that case
// does not matter.
INSTANTIATE_TEST_SUITE_P(
    Table, InfoLinkTest,
    ::testing::Values(LinkCase{"plavio:exit", 0, false, false, false, true, false},
                      LinkCase{"https://www.example.org/?next=plavio:exit", 1, false, false, false, true, false},
                      LinkCase{"https://www.example.org/about", 0, true, false, false, false, true},
                      LinkCase{"https://www.example.org/about", 1, false, true, true, false, false},
                      LinkCase{"market://details?id=com.zoleb.iqro", 1, false, true, true, false, false},
                      LinkCase{"javascript:alert(1)", 0, false, false, false, false, false},
                      LinkCase{"JavaScript:alert(1)", 1, false, false, false, false, false},
                      LinkCase{"intent://scan/#Intent;scheme=zxing;end", 1, false, false, false, false, false},
                      LinkCase{"file:///etc/passwd", 0, false, false, false, false, false},
                      LinkCase{"data:text/html,hello", 1, false, false, false, false, false},
                      LinkCase{"content://settings/system", 1, false, false, false, false, false}));

TEST_F(InfoTest, AFailingServerShowsTheMessageAndKeepsTheLoaderTurning) {
    // Set before the screen opens, because the address is built from this host at that point.
    server::setAppsHost("http://127.0.0.1:9");
    SceneInfo* info = open();
    ASSERT_TRUE(waitForNetwork());
    frame();
    const auto boxes = messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Connection Failed");
    EXPECT_EQ(boxes[0].message, "Could not connect to server.\nCheck your internet connection");
    EXPECT_TRUE(info->loader->isVisible());
    EXPECT_FALSE(info->webView->isVisible());
    // The failure must not close the screen by itself; leaving stays up to the user.
    EXPECT_EQ(screenAs<SceneInfo>(), info);
}

TEST_F(InfoTest, LeavesOnceWhateverComesAfterTheFirstBack) {
    // Opened without waiting for the network, so the first back comes while the page is still
    // under way.
    SceneInfo* info = open();
    const size_t before = replacements();
    // Back while the page is still on its way, back again, the close marker: one finish.
    pressBack();
    pressBack();
    // The first back has already removed the web view, as the next line confirms, so null is
    // passed and the handler has to cope with it.
    EXPECT_FALSE(info->onWebViewShouldStartLoading(nullptr, "plavio:exit"));
    EXPECT_EQ(info->webView, nullptr);
    // The page's answer arriving later reaches no handler of the removed view.
    ASSERT_TRUE(waitForNetwork());
    frame();
    // Three attempts to leave, one replacement.
    EXPECT_EQ(replacements() - before, 1u);
    EXPECT_TRUE(messageBoxes().empty());
    advance(0.3);
    EXPECT_NE(screenAs<SceneKhususOrangTua>(), nullptr);
    size_t touches = 0;
    // The comparison counts as 1 or 0, so this adds up the touch sounds.
    for (const auto& name : soundsStarted()) touches += name == "sfx/touch.ogg";
    EXPECT_EQ(touches, 1u);
}

}  // namespace
