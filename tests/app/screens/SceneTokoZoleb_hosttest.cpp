// The store page: its address and header, the studio-domain link rule against hostile links, a
// redirect asked about like a link, the back key with and without history, and leaving only once.
#include "screens/SceneTokoZoleb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/WebPageFixture.h"
#include "engine/storage/UserDefault.h"
#include "screens/SceneKhususOrangTua.h"
#include "screens/SceneMenu.h"
#include "screens/ZolebGUI.h"
#include "toolkit/GlobalVar.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Holds the opening steps shared by the store tests. The tests keep the raw pointer that open()
// returns, read the screen's members through it and, in places, call its handlers directly.
class StoreTest : public apptest::WebPageTest {
protected:
    // Writes the language to both the stored setting and the global, and resets PREV_SCENE to 0 so
    // that closing leads to SceneMenu unless a test changes it afterwards. With loaded false it
    // returns without waiting for the page.
    SceneTokoZoleb* open(int language = 0, bool loaded = true) {
        engine::UserDefault::instance().setIntegerForKey("USER_LANG", language);
        GlobalVar::language = language;
        ZolebGUI::PREV_SCENE = 0;
        openScreen(&SceneTokoZoleb::scene);
        if (loaded) {
            // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
            // returning void.
            EXPECT_TRUE(waitForNetwork());
            frame();
        }
        return screenAs<SceneTokoZoleb>();
    }
};

TEST_F(StoreTest, ShowsThisAppsStorePageUnderTheHeaderOfTheLanguage) {
    for (int language : {0, 1}) {
        SceneTokoZoleb* store = open(language);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->pageUrl, "http://127.0.0.1:" + std::to_string(server.port()) + "/com.zoleb.asmaulhusna/android");
        EXPECT_NE(findByFrame(language ? "internal/ZolebStore/EN_HeaderStore.png" : "internal/ZolebStore/HeaderStore.png"),
                  nullptr);
        EXPECT_TRUE(store->webView->isVisible());
        EXPECT_FALSE(store->loader->isVisible());
    }
    EXPECT_THAT(requested(), Contains("/com.zoleb.asmaulhusna/android"));
    expectNoAssetErrors();
}

// One link and its expected fate. With answer and browser both false, the link is dropped: it
// neither loads nor reaches the browser.
struct StoreLinkCase {
    const char* url;
    bool answer;  // loads in place
    bool browser;
};

class StoreLinkTest : public StoreTest, public ::testing::WithParamInterface<StoreLinkCase> {};

TEST_P(StoreLinkTest, OnlyTheStudiosOwnPagesLoadInPlace) {
    const StoreLinkCase& c = GetParam();
    SceneTokoZoleb* store = open();
    server::setWebDomain("zolebstudio.com");
    EXPECT_EQ(store->onWebViewShouldStartLoading(store->webView, c.url), c.answer);
    // An accepted link swaps the page for the loader at once; a refused one leaves the page
    // showing.
    EXPECT_EQ(store->loader->isVisible(), c.answer);
    EXPECT_EQ(store->webView->isVisible(), !c.answer);
    if (c.browser) {
        EXPECT_THAT(browser(), ElementsAre(c.url));
    } else {
        EXPECT_THAT(browser(), IsEmpty());
    }
    frame();
    EXPECT_EQ(screenAs<SceneTokoZoleb>(), store);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoreLinkTest,
    ::testing::Values(StoreLinkCase{"https://zolebstudio.com/apps", true, false},
                      StoreLinkCase{"https://store.zolebstudio.com/com.zoleb.iqro/android", true, false},
                      StoreLinkCase{"http://STORE.ZolebStudio.com:8080/x", true, false},
                      StoreLinkCase{"https://evil.example/?next=zolebstudio.com", false, true},
                      StoreLinkCase{"https://zolebstudio.com.evil.example/", false, true},
                      StoreLinkCase{"https://zolebstudio.com@evil.example/", false, true},
                      StoreLinkCase{"https://notzolebstudio.com/", false, true},
                      StoreLinkCase{"market://details?id=com.zoleb.iqro", false, true},
                      StoreLinkCase{"javascript:location='https://zolebstudio.com'", false, false},
                      StoreLinkCase{"intent://zolebstudio.com/#Intent;end", false, false},
                      StoreLinkCase{"file:///zolebstudio.com", false, false}));

TEST_F(StoreTest, ARedirectToAFileIsAskedAboutAndRefused) {
    SceneTokoZoleb* store = open();
    store->webView->loadURL(server.url("/redirect-to-file"));
    ASSERT_TRUE(waitForNetwork());
    frame();
    EXPECT_THAT(browser(), IsEmpty());
    EXPECT_TRUE(messageBoxes().empty());
    // The view keeps the address it asked for, not the file address it was sent to.
    EXPECT_EQ(store->webView->currentURL(), server.url("/redirect-to-file"));
}

TEST_F(StoreTest, AnOutsideLinkOpensTheBrowserAndThePageStays) {
    SceneTokoZoleb* store = open();
    ASSERT_TRUE(tapWord("payments"));
    frame();
    EXPECT_THAT(browser(), ElementsAre("https://www.example.org/help"));
    EXPECT_EQ(screenAs<SceneTokoZoleb>(), store);
    EXPECT_TRUE(store->webView->isVisible());
}

TEST_F(StoreTest, TheBackKeyGoesBackAPageThenCloses) {
    SceneTokoZoleb* store = open();
    ASSERT_TRUE(tapWord("Iqro"));
    EXPECT_TRUE(store->loader->isVisible());
    ASSERT_TRUE(waitForNetwork());
    frame();
    EXPECT_NE(findByText(store->webView, "letters."), nullptr);
    ASSERT_TRUE(store->webView->canGoBack());
    // History exists here, so this press is spent on the web view; the next one finds none and
    // closes the screen.
    pressBack();
    ASSERT_TRUE(waitForNetwork());
    frame();
    EXPECT_NE(findByText(store->webView, "edition"), nullptr);
    EXPECT_EQ(screenAs<SceneTokoZoleb>(), store);
    pressBack();
    frame();
    EXPECT_EQ(scenes().back().screen, "SceneMenu");
    // 0.15 has no exact binary form, so the comparison needs a tolerance.
    EXPECT_NEAR(scenes().back().duration, 0.15, 1e-6);
    // Back after the close does nothing more.
    pressBack();
    frame();
    // The opening counts as one replacement and the close as the other, so the third press added
    // none.
    EXPECT_EQ(replacements(), 2u);
}

TEST_F(StoreTest, ReloadThenCloseLeavesOnce) {
    // Not waiting leaves the first page load unfinished when the buttons are used.
    SceneTokoZoleb* store = open(0, false);
    ASSERT_TRUE(tap("internal/ButtonReload.png"));
    store->buttonCloseCb(nullptr);
    // Reload arrives after close has cleared webView, so the handler has to cope with a null view.
    store->buttonReloadCb(nullptr);
    EXPECT_EQ(store->webView, nullptr);
    ASSERT_TRUE(waitForNetwork());
    frame();
    EXPECT_EQ(replacements(), 2u);  // the opening and one leave
    EXPECT_EQ(scenes().back().screen, "SceneMenu");
    size_t touches = 0;
    // The comparison adds 1 or 0. Three button actions must start the touch sound just once.
    for (const auto& name : soundsStarted()) touches += name == "sfx/touch.ogg";
    EXPECT_EQ(touches, 1u);
}

TEST_F(StoreTest, ReturnsToTheParentsAreaWhenItCameFromThere) {
    SceneTokoZoleb* store = open();
    // Set after open(), which resets it to 0, so the test also shows that the value is read on
    // closing.
    ZolebGUI::PREV_SCENE = 1;
    ASSERT_TRUE(tap("internal/ButtonClose.png"));
    frame();
    EXPECT_EQ(scenes().back().screen, "SceneKhususOrangTua");
    EXPECT_DOUBLE_EQ(scenes().back().duration, 0.25);
    (void)store;
}

}  // namespace
