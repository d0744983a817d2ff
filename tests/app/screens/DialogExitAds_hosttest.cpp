// The exit-ad dialog over the main menu, with the exit ad's picture from a local cross-promotion
// server: the menu's back key alternating it with the exit dialog, the picture's fit, the opening,
// the ad and install taps, the exit road, both languages, a picture that is no picture, and shots.
#include "screens/DialogExitAds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/app/Application.h"
#include "app/promotion/CrossAdServer.h"
#include "promotion/ZolebCrossAdsDialog.h"
#include "screens/DialogExit.h"
#include "screens/SceneMenu.h"
#include "screens/ZolebGUI.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAudio.h"

namespace {

using ::testing::ElementsAre;

// The two ids tell the ads apart in what the tests count: `views(kIdAd)` looks for requests to
// `viewPath(41)`, and a tap on that ad has to open `clickUrl(41)`.
constexpr int kIdAd = 41;
constexpr int kEnAd = 42;

// Derived fixtures change the served picture by overriding `pictureSize()` or the whole of
// `prepare()`. `SetUp()` then waits for the network and opens the menu in language 0, so a test
// body starts on the menu with no dialog open.
class ExitAdTest : public crossadtest::CrossAdsTest {
protected:
    // The exit ads' picture size; 0 x 0 serves none.
    virtual engine::Size pictureSize() const { return {600, 340}; }
    void prepare() override {
        const engine::Size size = pictureSize();
        // A width of 0 skips only the pictures. The catalogue below still lists both ads, so a
        // fixture without pictures has known ads that have nothing to show.
        if (size.width > 0) {
            servePicture("exit_ads_id", static_cast<int>(size.width), static_cast<int>(size.height));
            servePicture("exit_ads_en", static_cast<int>(size.width), static_cast<int>(size.height));
        }
        answerCatalogue({{200, catalogueOf({entry(kIdAd, "exit_ads_id"), entry(kEnAd, "exit_ads_en")})}});
    }
    void SetUp() override {
        crossadtest::CrossAdsTest::SetUp();
        // The wait comes before the menu opens, so the first back key already finds whatever the
        // server delivered. A failed wait is fatal here, and gtest then skips the test body.
        ASSERT_TRUE(waitForNetwork());
        openMenu(0);
    }
    // Language 0 takes the `exit_ads_id` ad and 1 the `exit_ads_en` one. A test may call this
    // again to replace the menu `SetUp()` opened. Host calls made up to this point are dropped, so
    // a later `takeHostCalls()` holds only what followed.
    void openMenu(int language) {
        GlobalVar::setLanguage(static_cast<GlobalVar::LANG_ID>(language));
        openScreen([] { return SceneMenu::scene(); });
        advance(1.0);
        (void)takeHostCalls();
    }
    // Null when no exit-ad dialog is in the tree, which a test must check before it reads a
    // member.
    DialogExitAds* adDialog() const {
        return dynamic_cast<DialogExitAds*>(findNode([](const engine::Node& n) { return dynamic_cast<const DialogExitAds*>(&n); }));
    }
    // Opens the dialog the back key gives, lets it open, and answers its id.
    int backKeyDialog() {
        pressBack();
        // The dialog is frozen for its first 0.5 s, so 0.6 s leaves it open and ready for taps and
        // the back key.
        advance(0.6);
        return ZolebGUI::CURR_DIALOG;
    }
    // Needs an open dialog past its freeze: a frozen one ignores the key, and with none open the
    // key would open one. The ASSERT leaves only this helper, so the calling test runs on after a
    // failure.
    void closeShownDialog() {
        pressBack();
        advance(0.3);
        ASSERT_EQ(ZolebGUI::CURR_DIALOG, 0);
    }
    // Horizontal offset of the layout, added to every expected x: the close button is expected at
    // `rx() + 868`.
    float rx() const { return GlobalVar::relativeSize.width; }
    // Counts all requests so far, so a second opening raises 1 to 2. Call `waitForNetwork()`
    // first, or a report still on its way is missed.
    size_t views(int id) const {
        const auto all = requestsTo(viewPath(id));
        return all.size();
    }
};

TEST_F(ExitAdTest, TheBackKeyAlternatesTheExitAdDialogAndTheExitDialogStartingWithTheAd) {
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        shown.push_back(backKeyDialog());
        closeShownDialog();
    }
    // 2 is the exit-ad dialog and 1 the exit dialog. Each one is closed before the next press,
    // since the key closes an open dialog instead of opening another.
    EXPECT_THAT(shown, ElementsAre(2, 1, 2, 1));
    expectNoAssetErrors();
}

class NoExitAdTest : public ExitAdTest {
protected:
    engine::Size pictureSize() const override { return {0, 0}; }
};

TEST_F(NoExitAdTest, WithoutAPictureEveryBackKeyOpensTheExitDialog) {
    std::vector<int> shown;
    for (int i = 0; i < 3; ++i) {
        shown.push_back(backKeyDialog());
        closeShownDialog();
    }
    EXPECT_THAT(shown, ElementsAre(1, 1, 1));
    // The exit dialog shown in the ad's place does not use up the ad's turn. Three presses make
    // this telling: a flag flipped from true on each press would end false.
    EXPECT_TRUE(ZolebCrossAdsDialog::shouldShowExitAds);
}

class BrokenExitAdTest : public ExitAdTest {
protected:
    engine::Size pictureSize() const override { return {0, 0}; }
    void prepare() override {
        ExitAdTest::prepare();
        // The file starts with the first four bytes of a PNG, so looking for the file or at its
        // start is not enough to reject it. With `pictureSize()` at 0 x 0 the server has no
        // picture that could take its place.
        testutil::writeFileRaw(cacheFile("exit_ads_id"), "\x89PNG but nothing after");
    }
};

TEST_F(BrokenExitAdTest, ACachedFileThatIsNoPictureCountsAsNoExitAd) {
    EXPECT_FALSE(ZolebCrossAdsDialog::isExitAdsLoaded());
    EXPECT_EQ(backKeyDialog(), ZolebGUI::DIALOG_EXIT);
    closeShownDialog();
    // The second press matters: a single exit dialog could also be its ordinary turn in the
    // alternation.
    EXPECT_EQ(backKeyDialog(), ZolebGUI::DIALOG_EXIT);
    expectNoAssetErrors();
}

TEST_F(ExitAdTest, TheOpeningLaysTheDialogOutFrozenForHalfASecond) {
    pressBack();
    auto* dialog = adDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isFrozen);
    // Read before any time passes: the button is in place but invisible, and reaches 255 later in
    // the test.
    EXPECT_EQ(dialog->buttonClose->getOpacity(), 0);
    advance(0.3);
    pressBack();  // ignored while frozen
    advance(0.3);
    // The same pointer shows that the early back key neither closed the dialog nor opened a new
    // one. The clock is now at 0.6 s, so the freeze is over.
    ASSERT_EQ(adDialog(), dialog);
    EXPECT_FALSE(dialog->isFrozen);
    const auto at = [](const engine::Node* n) { return n->getPosition(); };
    EXPECT_EQ(at(dialog->buttonClose), engine::Vec2(rx() + 868, 605));
    EXPECT_EQ(at(dialog->buttonExit), engine::Vec2(rx() + 396, 146));
    EXPECT_EQ(at(dialog->buttonInstall), engine::Vec2(rx() + 636, 146));
    EXPECT_EQ(at(dialog->buttonAd), engine::Vec2(rx() + 512, 385));
    EXPECT_FLOAT_EQ(dialog->panelDialog->getScale(), 1.2f);
    advance(0.3);  // the title's bounce takes 0.5 s after 0.19 s
    // At 0.9 s the bounce, which ends at 0.69 s, is over; at 0.6 s the title would still be
    // moving.
    EXPECT_EQ(at(dialog->title), engine::Vec2(rx() + 506, 597));
    for (const engine::Node* n : std::vector<const engine::Node*>{dialog->panelDialog, dialog->title, dialog->buttonClose,
                                                                 dialog->buttonExit, dialog->buttonInstall, dialog->buttonAd})
        EXPECT_EQ(n->getOpacity(), 255);
    // Both buttons carry the ad's package as their node name, the same text a tap logs as
    // `app_package`.
    EXPECT_EQ(dialog->buttonInstall->getName(), "exit_ads_id");
    EXPECT_EQ(dialog->buttonAd->getName(), "exit_ads_id");
    EXPECT_NE(findByFrame(dialog, "DialogExitAds/TitleExitAds.png"), nullptr);
    EXPECT_NE(findByFrame(dialog, "internal/AddColor.png"), nullptr);
    // Every opening reports one view of the exit ad.
    ASSERT_TRUE(waitForNetwork());
    EXPECT_EQ(views(kIdAd), 1u);

    closeShownDialog();
    EXPECT_EQ(backKeyDialog(), ZolebGUI::DIALOG_EXIT);
    closeShownDialog();
    EXPECT_EQ(backKeyDialog(), ZolebGUI::DIALOG_EXIT_ADS);
    ASSERT_TRUE(waitForNetwork());
    // Three openings gave two views, because the exit dialog in between reports none.
    EXPECT_EQ(views(kIdAd), 2u);
    expectNoAssetErrors();
}

TEST_F(ExitAdTest, TheAdAndInstallOpenTheClickAddressLogItAndKeepTheDialogOpen) {
    ASSERT_EQ(backKeyDialog(), ZolebGUI::DIALOG_EXIT_ADS);
    std::vector<std::string> opened;
    // The hook stands in for the real opening of an address, and its `true` reports success to the
    // caller.
    engine::Application::setOpenURLHook([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // Sounds from before the taps stay in the record, so the test compares against this count and
    // expects exactly two more.
    const size_t touches = std::count_if(sounds().begin(), sounds().end(), [](const harness::SoundRecord& s) {
        return s.name.find("sfx/touch.ogg") != std::string::npos;
    });
    ASSERT_TRUE(tap("internal/ExitDialog/ButtonInstall.png"));
    tapAt(centreOf(*adDialog()->buttonAd));
    advance(0.2);
    // The hook refers to the local `opened`, so it is removed before that vector goes away.
    engine::Application::setOpenURLHook(nullptr);
    EXPECT_THAT(opened, ElementsAre(clickUrl(kIdAd), clickUrl(kIdAd)));
    // The check inside the loop would pass without a single matching event; the counter makes sure
    // that both taps were logged.
    int logged = 0;
    for (const auto& c : takeHostCalls())
        if (c.method == "logEvent" && c.args.at(0) == "clicked_exit_ad") {
            EXPECT_THAT(c.parameters, ElementsAre(::testing::Pair("app_package", "exit_ads_id")));
            ++logged;
        }
    EXPECT_EQ(logged, 2);
    EXPECT_EQ(std::count_if(sounds().begin(), sounds().end(),
                            [](const harness::SoundRecord& s) { return s.name.find("sfx/touch.ogg") != std::string::npos; }),
              static_cast<long>(touches + 2));
    ASSERT_NE(adDialog(), nullptr);
    EXPECT_FALSE(adDialog()->isFrozen);
    EXPECT_EQ(ZolebGUI::CURR_DIALOG, ZolebGUI::DIALOG_EXIT_ADS);
}

TEST_F(ExitAdTest, ExitStopsTheSoundsPlaysItsTouchAndFadesToTheGoodbyeScreen) {
    ASSERT_EQ(backKeyDialog(), ZolebGUI::DIALOG_EXIT_ADS);
    // Without music playing beforehand, the check that Exit stops it would prove nothing.
    ASSERT_TRUE(ZolebAudio::isBackgroundMusicPlaying());
    ASSERT_TRUE(tap("internal/ExitDialog/ButtonExit.png"));
    EXPECT_FALSE(ZolebAudio::isBackgroundMusicPlaying());
    ASSERT_FALSE(sounds().empty());
    EXPECT_NE(sounds().back().name.find("sfx/touch.ogg"), std::string::npos);
    EXPECT_TRUE(sounds().back().playing());
    // The last record is the touch itself and is left out. That only it still plays shows the
    // order: all sounds are stopped first, then the touch starts. Reversed, the touch would be cut
    // off too.
    for (size_t i = 0; i + 1 < sounds().size(); ++i) EXPECT_FALSE(sounds()[i].playing()) << sounds()[i].name;
    advance(0.1);
    EXPECT_EQ(scenes().back().screen, "SceneBye");
    EXPECT_EQ(scenes().back().transition, "TransitionFade");
    EXPECT_FLOAT_EQ(scenes().back().duration, 0.25f);
}

TEST_F(ExitAdTest, AnEnglishInterfaceShowsTheEnglishTitleAndAd) {
    openMenu(1);
    ASSERT_EQ(backKeyDialog(), ZolebGUI::DIALOG_EXIT_ADS);
    auto* dialog = adDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(findByFrame(dialog, "DialogExitAds/EN_TitleExitAds.png"), nullptr);
    EXPECT_EQ(dialog->buttonAd->getName(), "exit_ads_en");
    ASSERT_TRUE(waitForNetwork());
    EXPECT_EQ(views(kEnAd), 1u);
    // `SetUp()` had already opened the menu in language 0. No view for that ad shows that a menu
    // visit reports nothing; only opening the dialog does.
    EXPECT_EQ(views(kIdAd), 0u);
    expectNoAssetErrors();
}

// --- the picture's fit into 595 x 336 ---

struct FitCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* label;
    int width, height;
    float k;  // 0: only "inside 595 x 336" is known
};

class ExitAdFit : public ExitAdTest, public ::testing::WithParamInterface<FitCase> {
protected:
    // The served picture takes its size from the parameter, so each case goes through the whole
    // road from server to dialog.
    engine::Size pictureSize() const override { return {float(GetParam().width), float(GetParam().height)}; }
};

TEST_P(ExitAdFit, ThePictureGrowsFromItsStartToItsFitLessAPop) {
    const FitCase& c = GetParam();
    pressBack();
    auto* dialog = adDialog();
    ASSERT_NE(dialog, nullptr);
    if (c.k > 0) {
        // The scale starts above the fit and comes down to it. For 1000 x 600, k is 0.595, so the
        // start is 0.17 + 0.595 = 0.765 and the end 0.595 - 0.05 = 0.545.
        EXPECT_NEAR(dialog->buttonAd->getScale(), c.k / 3.5f + c.k, 1e-4);
    }
    EXPECT_EQ(dialog->buttonAd->getOpacity(), 0);
    advance(0.6);
    if (c.k > 0) {
        EXPECT_NEAR(dialog->buttonAd->getScale(), c.k - 0.05f, 1e-4);
    }
    // The bounding box includes the scale, so this is the size on screen. These limits hold for
    // every case, also the one without a known k.
    const engine::Size shown = dialog->buttonAd->getBoundingBox().size;
    EXPECT_LE(shown.width, 595.f);
    EXPECT_LE(shown.height, 336.f);
    EXPECT_EQ(dialog->buttonAd->getOpacity(), 255);
}

// 1000 x 600 takes the width's ratio, 595 / 1000 = 0.595, and ends at 545 x 327 after the pop. 700
// x 500 takes the height's, 336 / 500 = 0.672. 400 x 200 already fits and keeps 1, so small
// pictures are not enlarged to fill the space.
INSTANTIATE_TEST_SUITE_P(Pictures, ExitAdFit,
                         ::testing::Values(FitCase{"WideExcessDecides", 1000, 600, 0.595f},
                                           FitCase{"TallOnly", 700, 500, 0.672f},
                                           FitCase{"Small", 400, 200, 1.f},
                                           FitCase{"WideAndTall", 1200, 900, 0.f}),
                         [](const auto& info) { return std::string(info.param.label); });

// --- what a person sees ---

class ExitAdShot : public ExitAdTest, public ::testing::WithParamInterface<int> {};

TEST_P(ExitAdShot, TheDialogOverTheMenu) {
    openMenu(GetParam());
    ASSERT_EQ(backKeyDialog(), ZolebGUI::DIALOG_EXIT_ADS);
    // Brings the clock to 1.1 s, past the title's bounce, so the shot shows the dialog at rest.
    advance(0.5);
    const std::string name = std::string("exit-ad-dialog-") + (GetParam() != 0 ? "en" : "id") + ".png";
    EXPECT_TRUE(shot(std::string(AH_SHOT_DIR) + "/" + name));
    expectNoAssetErrors();
}

INSTANTIATE_TEST_SUITE_P(Languages, ExitAdShot, ::testing::Values(0, 1));

}  // namespace
