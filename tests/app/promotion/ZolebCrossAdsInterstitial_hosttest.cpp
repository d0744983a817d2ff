// The cross-promotion interstitial over the main menu: shown only with the exit ad cached, pushed
// once with one view, scaled by the tablet rule, closed by close, install or the back key's press
// without the menu also taking the release; the exit-ad check's overlay form; and shots.
#include "promotion/ZolebCrossAdsInterstitial.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/app/Application.h"
#include "app/promotion/CrossAdServer.h"
#include "promotion/ZolebCrossAdsDialog.h"
#include "screens/SceneMenu.h"
#include "screens/ZolebGUI.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebRes.h"

namespace {

using ::testing::ElementsAre;

// Catalogue ids of the two exit ads. View and click addresses are built from them, so a request
// tells which language's ad was used.
constexpr int kIdAd = 51;
constexpr int kEnAd = 52;

// Subclasses vary the setup through three overridable answers: which exit ads have a picture and
// whether the device is a tablet. By default the Indonesian picture alone exists, on a phone.
class InterstitialTest : public crossadtest::CrossAdsTest {
protected:
    // Which exit ads have a picture; the tablet answer.
    virtual bool idCached() const { return true; }
    virtual bool enCached() const { return false; }
    virtual bool tablet() const { return false; }
    // Both ads are always in the catalogue; the answers decide only whether a picture is served.
    // An uncached ad is therefore one that is listed but has no picture. The size of 800 by 400 is
    // what the scale checks below are worked out from.
    void prepare() override {
        recording::answer(crossadtest::kWrapper, "isTablet", "()Z", tablet() ? "true" : "false");
        if (idCached()) servePicture("exit_ads_id", 800, 400);
        if (enCached()) servePicture("exit_ads_en", 800, 400);
        answerCatalogue({{200, catalogueOf({entry(kIdAd, "exit_ads_id"), entry(kEnAd, "exit_ads_en")})}});
    }
    // The downloads must end before a test asks whether an ad is loaded. The language is set
    // before the menu is built, and the second afterwards lets the menu settle.
    void SetUp() override {
        crossadtest::CrossAdsTest::SetUp();
        ASSERT_TRUE(waitForNetwork());
        GlobalVar::setLanguage(GlobalVar::INDONESIAN);
        openScreen([] { return SceneMenu::scene(); });
        advance(1.0);
    }
    // Shows the interstitial with a callback that counts its runs.
    void show() {
        // The callback is handed a scene; each one is kept so that a test can check both how often
        // it ran and with what.
        ZolebCrossAdsInterstitial::showInterstitial([this](engine::Node* running) {
            ++callbacks;
            callbackScenes.push_back(running);
        });
    }
    // Null while another kind of scene is running, which is how tests see that the interstitial is
    // gone.
    ZolebCrossAdsInterstitial* interstitial() const { return runningSceneAs<ZolebCrossAdsInterstitial>(); }
    // Counts over the whole scene history of the test, not only since the last show.
    size_t pushes() const {
        return std::count_if(scenes().begin(), scenes().end(),
                             [](const harness::SceneRecord& r) { return r.kind == engine::SceneChange::Kind::Push; });
    }
    // Relies on the picture being the interstitial's first child; null when nothing is shown or it
    // has no children yet.
    engine::Node* picture() const {
        auto* shown = interstitial();
        return shown && !shown->getChildren().empty() ? shown->getChildren().front().get() : nullptr;
    }

    int callbacks = 0;
    std::vector<engine::Node*> callbackScenes;
};

class NothingCachedTest : public InterstitialTest {
protected:
    bool idCached() const override { return false; }
};

// A caller can always continue in its callback: with no ad to show it runs at once, inside
// showInterstitial, and gets the scene already running.
TEST_F(NothingCachedTest, WithoutThePictureTheCallbackRunsOnceAndNothingIsPushed) {
    EXPECT_FALSE(ZolebCrossAdsInterstitial::isLoaded());
    show();
    EXPECT_EQ(callbacks, 1);
    EXPECT_THAT(callbackScenes, ElementsAre(runningScene()));
    // Waiting a second more shows that no push and no second callback come late.
    advance(1.0);
    EXPECT_EQ(pushes(), 0u);
    EXPECT_EQ(callbacks, 1);
    ASSERT_TRUE(waitForNetwork());
    EXPECT_TRUE(requestsTo("/cross/v2/ads_view/").empty());
}

TEST_F(InterstitialTest, WithThePictureOnePushOneViewAndThePictureFillsThePhonesHeight) {
    EXPECT_TRUE(ZolebCrossAdsInterstitial::isLoaded());
    show();
    advance(0.5);
    EXPECT_EQ(pushes(), 1u);
    // Once an ad is up, the callback waits for the close.
    EXPECT_EQ(callbacks, 0);
    ASSERT_NE(interstitial(), nullptr);
    ASSERT_TRUE(waitForNetwork());
    EXPECT_THAT(requestsTo("/cross/v2/ads_view/"), ElementsAre(viewPath(kIdAd)));
    ASSERT_NE(picture(), nullptr);
    // 768 / 400 is 1.92, which makes the picture 1536 wide on a 1366 wide screen, so 85 are cut
    // off at each side. The centre, 683 and 384, is half the screen size.
    EXPECT_FLOAT_EQ(picture()->getScale(), 768.f / 400);
    EXPECT_EQ(picture()->getPosition(), engine::Vec2(683, 384));
    EXPECT_EQ(interstitial()->buttonInstall->getPosition(), engine::Vec2(683, 55));
    EXPECT_EQ(interstitial()->buttonClose->getPosition(), engine::Vec2(1306, 728));
    // The install button pulses between its two shapes every 0.5 s.
    EXPECT_NEAR(interstitial()->buttonInstall->getScaleX(), 1.38425f, 0.02f);
    expectNoAssetErrors();
}

class TabletTest : public InterstitialTest {
protected:
    bool tablet() const override { return true; }
};

// 1366 / 800 is 1.7075, giving a height of 683 of the 768 available: on a tablet the whole picture
// is visible, with a margin instead of a cut.
TEST_F(TabletTest, OnATabletThePictureFillsTheWidth) {
    show();
    advance(0.2);
    ASSERT_NE(picture(), nullptr);
    EXPECT_FLOAT_EQ(picture()->getScale(), 1366.f / 800);
}

TEST_F(InterstitialTest, ShownWhileAScreenIsBuiltItGoesOverThatScreenOnceItsFadeEnds) {
    // As a choice screen does: asked while it is built, before the fade to it is asked for.
    show();
    // The fade is requested after the interstitial, yet must come first in the history. An
    // immediate push would land on the old screen and be replaced along with it.
    engine::Director::instance().replaceScene(engine::TransitionFade::create(0.25f, SceneMenu::scene()));
    advance(1.0);
    ASSERT_NE(interstitial(), nullptr);
    // Guards the index below: with fewer than two records the unsigned subtraction would wrap
    // around.
    ASSERT_GE(scenes().size(), 2u);
    EXPECT_EQ(scenes()[scenes().size() - 2].transition, "TransitionFade");
    EXPECT_EQ(scenes().back().kind, engine::SceneChange::Kind::Push);
    ASSERT_TRUE(tap("internal/ButtonClose.png"));
    advance(0.5);
    EXPECT_NE(screenAs<SceneMenu>(), nullptr);
}

TEST_F(InterstitialTest, CloseAndInstallPopItOnceAndRunTheCallbackAfterThePop) {
    // Kept to compare pointers later: the same menu object must return, not a newly built one.
    auto* menuBelow = screenAs<SceneMenu>();
    std::vector<std::string> opened;
    // The hook holds a reference to a local vector, so it has to be taken off again before the
    // test returns.
    engine::Application::setOpenURLHook([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    show();
    advance(0.5);
    ASSERT_TRUE(tap("internal/ExitDialog/ButtonInstall.png"));
    ASSERT_TRUE(tap("internal/ButtonClose.png"));  // still there until the next frame: does nothing
    // Two taps in one frame give one callback. It has already run here, while the interstitial
    // leaves the screen only with the next frame.
    EXPECT_EQ(callbacks, 1);
    advance(0.2);
    EXPECT_THAT(opened, ElementsAre(clickUrl(kIdAd)));
    EXPECT_EQ(interstitial(), nullptr);
    EXPECT_EQ(screenAs<SceneMenu>(), menuBelow) << "the screen below reappears unchanged";

    show();
    advance(0.5);
    ASSERT_TRUE(tap("internal/ButtonClose.png"));
    advance(0.2);
    engine::Application::setOpenURLHook(nullptr);
    EXPECT_EQ(callbacks, 2);
    // Closing opens no link, so the count stays at the one from the install tap.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(screenAs<SceneMenu>(), menuBelow);
}

// The press closes the interstitial and brings the menu back, so the release could reach the menu
// and open its exit dialog. Held for 0.3 s, the release comes after the pop; with 0 it comes
// before any frame has run.
TEST_F(InterstitialTest, TheBackKeyClosesOnItsPressAndTheMenuNeverGetsItsRelease) {
    struct Case {
        const char* label;
        double held;  // seconds between press and release; 0: in one moment
    };
    for (const Case c : {Case{"held", 0.3}, Case{"tapped", 0}}) {
        SCOPED_TRACE(c.label);
        show();
        advance(0.5);
        ASSERT_NE(interstitial(), nullptr);
        // The count grows across both cases, so each compares with its own start.
        const int before = callbacks;
        keyDown(engine::KeyCode::Back);
        EXPECT_EQ(callbacks, before + 1);
        advance(c.held);
        keyUp(engine::KeyCode::Back);
        advance(0.5);
        EXPECT_EQ(interstitial(), nullptr);
        EXPECT_EQ(ZolebGUI::CURR_DIALOG, 0) << "the menu took the release";
    }
    // The next back key is the menu's again.
    pressBack();
    advance(0.3);
    // Shows that only the one release was withheld and the menu's back key still works.
    EXPECT_EQ(ZolebGUI::CURR_DIALOG, ZolebGUI::DIALOG_EXIT_ADS);
}

class EnglishTest : public InterstitialTest {
protected:
    bool idCached() const override { return false; }
    bool enCached() const override { return true; }
};

// The language is read at each check, not fixed at download time: under Indonesian nothing is
// loaded, and switching to English alone makes both classes report an ad.
TEST_F(EnglishTest, TheEnglishInterfaceUsesTheEnglishExitAd) {
    EXPECT_FALSE(ZolebCrossAdsInterstitial::isLoaded());
    EXPECT_FALSE(ZolebCrossAdsDialog::isExitAdsLoaded());
    GlobalVar::setLanguage(GlobalVar::ENGLISH);
    EXPECT_TRUE(ZolebCrossAdsInterstitial::isLoaded());
    EXPECT_TRUE(ZolebCrossAdsDialog::isExitAdsLoaded());
    show();
    advance(0.5);
    ASSERT_NE(interstitial(), nullptr);
    ASSERT_TRUE(waitForNetwork());
    EXPECT_THAT(requestsTo("/cross/v2/ads_view/"), ElementsAre(viewPath(kEnAd)));
}

// --- the overlay form of the exit-ad check (the app does not use it) ---

TEST_F(InterstitialTest, TheOverlayShowsTheExitAdAndHidingItTwiceFromItsCloseCallbackDoesNotRecurse) {
    // The close callback calls hideExitAds again, as a caller might, so the hide must be protected
    // against entering itself.
    auto* layer = screenAs<SceneMenu>();
    ASSERT_NE(layer, nullptr);
    int closes = 0;
    ZolebCrossAdsDialog::showExitAds(layer, "PanelDialog.png", "ButtonClose.png", [&](engine::MenuItem*) {
        ++closes;
        ZolebCrossAdsDialog::hideExitAds(layer);
    }, 300);
    EXPECT_FALSE(ZolebCrossAdsDialog::shouldShowExitAds);
    engine::Node* overlay = layer->getChildByName("ZOLEB_EXIT_ADS");
    ASSERT_NE(overlay, nullptr);
    // The last argument of showExitAds is the overlay's z-order.
    EXPECT_EQ(overlay->getLocalZOrder(), 300);
    advance(0.6);
    ASSERT_NE(findByName(overlay, "CLOSE"), nullptr);
    ASSERT_NE(findByName(overlay, "exit_ads_id"), nullptr);

    ZolebCrossAdsDialog::hideExitAds(layer);
    // One outer hide and one nested hide, but a single callback.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(layer->getChildByName("ZOLEB_EXIT_ADS"), nullptr);
    // Hiding renames the overlay at once, so a lookup by its old name finds nothing while the node
    // stays for its closing animation. It is removed within the next 0.4 s.
    EXPECT_EQ(layer->getChildByName("LAYER_USED"), overlay);
    advance(0.4);
    EXPECT_EQ(layer->getChildByName("LAYER_USED"), nullptr);
    expectNoAssetErrors();
}

// --- what a person sees ---

class InterstitialShot : public InterstitialTest, public ::testing::WithParamInterface<int> {
protected:
    // Together with the default Indonesian picture, both languages have an ad to draw.
    bool enCached() const override { return true; }
};

TEST_P(InterstitialShot, OverTheMenu) {
    GlobalVar::setLanguage(static_cast<GlobalVar::LANG_ID>(GetParam()));
    show();
    // A fixed wait on the test's clock, since the install button keeps pulsing and another moment
    // would catch it at another size.
    advance(0.75);
    const std::string name = std::string("cross-interstitial-") + (GetParam() != 0 ? "en" : "id") + ".png";
    EXPECT_TRUE(shot(std::string(AH_SHOT_DIR) + "/" + name));
    expectNoAssetErrors();
}

// The values are language ids: 0 writes the picture ending in "id", 1 the one ending in "en".
INSTANTIATE_TEST_SUITE_P(Languages, InterstitialShot, ::testing::Values(0, 1));

}  // namespace
