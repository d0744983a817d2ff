// The rating and sharing prompt as a parent meets it: opened by the main menu on a fifth launch, once
// per run, with its pictures in both languages; yes opens the rating page (or shares the app) and
// stores the answer, no and the back key store nothing.
#include "screens/DialogInfoAwal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "engine/storage/UserDefault.h"
#include "promotion/FeedbackSystem.h"
#include "screens/DialogExit.h"
#include "screens/SceneMenu.h"
#include "screens/ZolebGUI.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAudio.h"
#include "toolkit/ZolebUserData.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Slashes instead of dots, as JNI writes class names. It is compared whole with a recorded call's
// `classPath`, so the form has to match exactly.
const std::string kWrapper = "com/revivuzurez/wrapper/CreativeWrapper";

// The prompt keys as the last run left them; the launch the harness makes counts one more.
struct Stored {
    // 4 becomes 5 at the harness's launch, which brings the rating prompt. The defaults therefore
    // describe a parent on the fifth launch who has answered nothing.
    int usage = 4;
    bool review = false;
    bool share = false;
};

// A derived fixture picks the launch by overriding `stored()`. `beforeLaunch()` writes those keys
// ahead of the app's start, so the app counts and decides from them. The test body then opens the
// menu, which shows the prompt or not.
class PromptTest : public harness::AppScreenTest {
protected:
    virtual Stored stored() const { return {}; }
    void beforeLaunch() override {
        auto& store = engine::UserDefault::instance();
        const Stored s = stored();
        store.setIntegerForKey("USAGE", s.usage);
        // A false answer is left unwritten instead of stored as false, because tests use
        // `hasKey()` to tell "never answered" from an answer.
        if (s.review) store.setBoolForKey("review", true);
        if (s.share) store.setBoolForKey("share", true);
    }
    // A menu visit; returns now() at its building.
    double openMenu() {
        // Read before the scene is built, so time measured from it includes the building.
        const double builtAt = now();
        openScreen([] { return SceneMenu::scene(); });
        return builtAt;
    }
    // Null when no prompt is open; several tests rely on that to show that it closed or never
    // came.
    DialogInfoAwal* prompt() const {
        return dynamic_cast<DialogInfoAwal*>(
            findNode([](const engine::Node& n) { return dynamic_cast<const DialogInfoAwal*>(&n) != nullptr; }));
    }
    // The menu's prompt with its opening played.
    DialogInfoAwal* openPrompt() {
        openMenu();
        // Past the 0.5 s in which the prompt ignores input, so callers can tap at once. Where the
        // rules give no prompt, the result is null.
        advance(0.6);
        return prompt();
    }
    // Counts every start since the launch, so tests compare with an earlier count. The `sfx/` in
    // the names matters: `sfx/title` does not match `sfx/subtitle.ogg`, while a bare `title`
    // would.
    size_t startsOf(const std::string& name) const {
        return std::count_if(sounds().begin(), sounds().end(), [&](const harness::SoundRecord& s) {
            return s.name.find(name + ".ogg") != std::string::npos;
        });
    }
    static bool hasKey(const std::string& key) { return engine::UserDefault::instance().hasKey(key); }
    // Gives false for a missing key as well as for a stored false; use `hasKey()` where the
    // difference matters.
    static bool storedBool(const std::string& key) { return engine::UserDefault::instance().getBoolForKey(key, false); }
    // The events logged since the last take, each with its parameters.
    std::vector<std::string> takeEvents() {
        std::vector<std::string> out;
        // Taking empties the record, and calls other than `logEvent` are dropped here. A test that
        // needs both events and wrapper calls from one step must take the calls once and sort them
        // itself.
        for (const auto& c : takeHostCalls()) {
            if (c.method != "logEvent") continue;
            std::string line = c.args.at(0);
            // Parameters are appended to the event's name, giving for example `dialog_review
            // item_category=screen`.
            for (const auto& [key, value] : c.parameters) line += " " + key + "=" + value;
            out.push_back(line);
        }
        return out;
    }
    // Returns only the named methods of the wrapper class, in call order. It empties the whole
    // record too, so an empty answer covers just the time since the last take.
    std::vector<std::string> takeWrapperCalls(const std::vector<std::string>& methods) {
        std::vector<std::string> out;
        for (const auto& c : takeHostCalls())
            if (c.classPath == kWrapper && std::find(methods.begin(), methods.end(), c.method) != methods.end())
                out.push_back(c.method);
        return out;
    }
};

class TenthLaunchAfterRating : public PromptTest {
    // 9 becomes 10 at launch with the rating already stored, so sharing is what is left to ask
    // for.
    Stored stored() const override { return {9, true, false}; }
};

class FifteenthLaunchAfterBoth : public PromptTest {
    // 14 becomes 15 at launch with both answers stored, so nothing is left to ask for.
    Stored stored() const override { return {14, true, true}; }
};

// --- when it shows ---

TEST_F(PromptTest, LaunchFiveShowsTheRatingPromptOnTheFirstMenuVisitOnly) {
    (void)takeHostCalls();
    // Uses `openMenu()` and lets no time pass, so the checks below see the prompt in the moment
    // the menu puts it up.
    openMenu();
    auto* shown = prompt();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->feedbackType, FeedbackSystem::FEEDBACK_REVIEW);
    EXPECT_EQ(ZolebGUI::CURR_DIALOG, ZolebGUI::DIALOG_INFO_AWAL);
    EXPECT_EQ(shown->getParent(), screen()) << "over the menu";
    EXPECT_EQ(shown->getLocalZOrder(), 200);
    EXPECT_EQ(ZolebGUI::PREV_SCENE, 0);
    EXPECT_TRUE(ZolebAudio::isBackgroundMusicPlaying()) << "the menu starts the theme as it opens the prompt";
    EXPECT_EQ(startsOf("sfx/ui_dialog"), 1u);
    EXPECT_THAT(takeEvents(), ::testing::Contains("dialog_review item_category=screen"));

    advance(0.6);
    ASSERT_TRUE(tap("DialogReview/ButtonTidak.png"));
    // Twice the 0.15 s the prompt takes to close.
    advance(0.3);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(ZolebGUI::CURR_DIALOG, 0);

    // A later visit in the same run: no prompt.
    openMenu();
    // Gives a late prompt the time to appear, so its absence is not just a matter of looking too
    // early.
    advance(0.6);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(ZolebGUI::CURR_DIALOG, 0);
    expectNoAssetErrors();
}

TEST_F(TenthLaunchAfterRating, ShowsTheSharePrompt) {
    (void)takeHostCalls();
    auto* shown = openPrompt();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->feedbackType, FeedbackSystem::FEEDBACK_SHARE);
    EXPECT_THAT(takeEvents(), ::testing::Contains("dialog_share item_category=screen"));
    expectNoAssetErrors();
}

TEST_F(FifteenthLaunchAfterBoth, ShowsNoPromptOnceTheParentHasRatedAndShared) {
    openMenu();
    // As long as `openPrompt()` waits in the tests where a prompt does come.
    advance(0.6);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(ZolebGUI::CURR_DIALOG, 0);
}

// --- the answers ---

TEST_F(PromptTest, YesOnTheRatingPromptOpensTheRatingPageAndStoresReview) {
    ASSERT_NE(openPrompt(), nullptr);
    (void)takeHostCalls();
    const size_t touches = startsOf("sfx/touch");
    ASSERT_TRUE(tap("ButtonReview.png"));
    const auto calls = describe(takeHostCalls());
    // Position of the first call containing the text, or `calls.size()` if there is none. A
    // missing call thus counts as coming last.
    const auto at = [&](const std::string& text) {
        return std::find_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.find(text) != std::string::npos; }) -
               calls.begin();
    };
    // Checked first and fatally: with the event missing, the next comparison would pass for any
    // earlier parameter.
    ASSERT_LT(at("logEvent(Ljava/lang/String;)V review"), static_cast<long>(calls.size()));
    EXPECT_LT(at("addParameter(Ljava/lang/String;Ljava/lang/String;)V action_trigger dialog_review"),
              at("logEvent(Ljava/lang/String;)V review"));
    EXPECT_LT(at("logEvent(Ljava/lang/String;)V review"), at("CreativeWrapper.showRate()V"));
    // Needed besides the order check above, which a missing `showRate` would pass by counting as
    // last.
    EXPECT_LT(at("CreativeWrapper.showRate()V"), static_cast<long>(calls.size()));
    EXPECT_TRUE(storedBool("review"));
    EXPECT_FALSE(hasKey("share"));
    // The fallback is true, so a false result can only come from a stored value.
    EXPECT_FALSE(ZolebUserData::LoadBoolData("infoAwal", true));
    EXPECT_EQ(startsOf("sfx/touch"), touches + 1);

    // Frozen at once: a second tap does nothing; the prompt closes in 0.15 s.
    tapAt(centreOf(*findButton("ButtonReview.png")));
    EXPECT_TRUE(takeWrapperCalls({"showRate"}).empty());
    EXPECT_EQ(startsOf("sfx/touch"), touches + 1);
    // The id stays set while the prompt closes and goes back to 0 only once it is gone.
    EXPECT_EQ(ZolebGUI::CURR_DIALOG, ZolebGUI::DIALOG_INFO_AWAL);
    advance(0.2);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(ZolebGUI::CURR_DIALOG, 0);
    EXPECT_EQ(FeedbackSystem::getCurrentFeedbackType(), FeedbackSystem::FEEDBACK_NONE) << "once per run";
}

TEST_F(PromptTest, YesStoresReviewEvenWhenTheHostCannotOpenTheRatingPage) {
    // Makes the recorded `showRate` call throw. The answer must be stored all the same, and the
    // prompt must still close.
    recording::throwOn(kWrapper, "showRate", "()V", "no store on this device");
    ASSERT_NE(openPrompt(), nullptr);
    ASSERT_TRUE(tap("ButtonReview.png"));
    EXPECT_TRUE(storedBool("review"));
    advance(0.2);
    EXPECT_EQ(prompt(), nullptr);
}

TEST_F(TenthLaunchAfterRating, YesOnTheSharePromptSharesTheAppAndStoresShare) {
    ASSERT_NE(openPrompt(), nullptr);
    (void)takeHostCalls();
    ASSERT_TRUE(tap("DialogReview/ButtonBagikan.png"));
    const auto calls = takeHostCalls();
    // Keeps only these three kinds of call, in order. `showRate` is collected so that a share
    // prompt that also opened the rating page would fail the exact match below.
    std::vector<std::string> seen;
    for (const auto& c : calls) {
        if (c.method == "logEvent" && c.args.at(0) == "share_app") {
            EXPECT_THAT(c.parameters, ElementsAre(Pair("action_trigger", "dialog_share")));
            seen.push_back("share_app");
        }
        if (c.method == "shareText") seen.push_back("shareText");
        if (c.method == "showRate") seen.push_back("showRate");
    }
    EXPECT_THAT(seen, ElementsAre("share_app", "shareText"));
    EXPECT_TRUE(storedBool("share"));
    EXPECT_TRUE(storedBool("review")) << "as it was";
    advance(0.2);
    EXPECT_EQ(prompt(), nullptr);
}

TEST_F(PromptTest, NoAndTheBackKeyCloseThePromptAndStoreNothing) {
    // Both ways out run in the same app run, so the second round also starts from what the first
    // left behind. Nothing may have been stored, or it would find no rating prompt.
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "back key" : "no button");
        FeedbackSystem::INFO_SHOWED = false;  // the next launch's first visit, as far as the rules go
        ASSERT_NE(openPrompt(), nullptr);
        (void)takeHostCalls();
        const size_t touches = startsOf("sfx/touch");
        if (back)
            pressBack();
        else
            ASSERT_TRUE(tap("DialogReview/ButtonTidak.png"));
        // The back key plays the same single touch as the button.
        EXPECT_EQ(startsOf("sfx/touch"), touches + 1);
        advance(0.3);
        EXPECT_EQ(prompt(), nullptr);
        EXPECT_EQ(ZolebGUI::CURR_DIALOG, 0);
        EXPECT_EQ(findNode([](const engine::Node& n) { return dynamic_cast<const DialogExit*>(&n) != nullptr; }),
                  nullptr)
            << "the key that closes the prompt opens no exit dialog";
        EXPECT_FALSE(hasKey("review"));
        EXPECT_FALSE(hasKey("share"));
        // The fallback comes back, so nothing was stored; after a yes the same call gives false.
        EXPECT_TRUE(ZolebUserData::LoadBoolData("infoAwal", true)) << "not written";
        EXPECT_TRUE(takeWrapperCalls({"showRate", "shareText"}).empty());
        // Still the 4 stored before launch plus one: opening the menu and closing the prompt do
        // not count as launches.
        EXPECT_EQ(engine::UserDefault::instance().getIntegerForKey("USAGE", 0), 5);
    }
    // So the rules ask for a rating again on a later fifth launch.
    engine::UserDefault::instance().setIntegerForKey("USAGE", 10);
    FeedbackSystem::INFO_SHOWED = false;
    // At 10 launches with a stored rating the rules ask for sharing, as `TenthLaunchAfterRating`
    // shows. Without one they ask for the rating again, so a no only postpones the question.
    EXPECT_EQ(FeedbackSystem::getCurrentFeedbackType(), FeedbackSystem::FEEDBACK_REVIEW);
}

TEST_F(PromptTest, DuringItsFirstHalfSecondTapsAndTheBackKeyDoNothing) {
    openMenu();
    // Every input below comes at 0.4 s, and the checks follow at 0.45 s, still inside the half
    // second. The next 0.1 s brings the clock to 0.55 s, where the same button works.
    advance(0.4);
    const size_t touches = startsOf("sfx/touch");
    tapAt(centreOf(*findButton("DialogReview/ButtonTidak.png")));
    tapAt(centreOf(*findButton("ButtonReview.png")));
    pressBack();
    advance(0.05);
    EXPECT_NE(prompt(), nullptr);
    EXPECT_EQ(startsOf("sfx/touch"), touches);
    EXPECT_FALSE(hasKey("review"));
    advance(0.1);  // past 0.5 s
    ASSERT_TRUE(tap("DialogReview/ButtonTidak.png"));
    advance(0.2);
    EXPECT_EQ(prompt(), nullptr);
}

TEST_F(PromptTest, ASecondNoWhileItClosesClosesAgainAndTheMenuTakesInputAfterwards) {
    auto* shown = openPrompt();
    ASSERT_NE(shown, nullptr);
    const size_t touches = startsOf("sfx/touch");
    const size_t dialogSounds = startsOf("sfx/ui_dialog");
    ASSERT_TRUE(tap("DialogReview/ButtonTidak.png"));
    // A third of the way through the 0.15 s close, so the button is still there to be tapped.
    advance(0.05);
    ASSERT_NE(prompt(), nullptr);
    tapAt(centreOf(*findButton("DialogReview/ButtonTidak.png")));
    // The no button keeps taking taps while the prompt closes, unlike yes, which freezes the
    // prompt at once. The second tap therefore starts another close, and the checks below make
    // sure that this leaves no stale id behind.
    EXPECT_EQ(startsOf("sfx/touch"), touches + 2);
    EXPECT_EQ(ZolebGUI::CURR_DIALOG, ZolebGUI::DIALOG_INFO_AWAL) << "the id is kept through the close";
    advance(0.3);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(ZolebGUI::CURR_DIALOG, 0);
    // A leftover value here or in `CURR_DIALOG` would show that the doubled close had upset the
    // dialog state.
    EXPECT_EQ(ZolebGUI::PREV_DIALOG, 0);
    // The menu is back: its back key opens the exit dialog.
    pressBack();
    EXPECT_EQ(ZolebGUI::CURR_DIALOG, ZolebGUI::DIALOG_EXIT);
    // One more dialog sound, from the exit dialog alone: the repeated close opened nothing.
    EXPECT_EQ(startsOf("sfx/ui_dialog"), dialogSounds + 1);
}

TEST_F(PromptTest, WhileItIsOpenTheMenuTakesNoInputAndItsTitlePlaysNoSound) {
    const double t0 = openMenu();
    advance(4.0);
    // A tap that got through to the menu's button would change the screen and add a record, so an
    // unchanged count means it was blocked.
    const size_t changes = scenes().size();
    tapAt(centreOf(*findButton("SceneMenu/ButtonBermain.png")));
    advance(0.5);
    EXPECT_EQ(scenes().size(), changes);
    EXPECT_NE(prompt(), nullptr);
    // The sounds are checked over the whole visit, about 4.5 s, so one that came late would also
    // be caught.
    for (const char* sound : {"sfx/title", "sfx/subtitle"})
        EXPECT_EQ(startsOf(sound), 0u) << sound << " within " << now() - t0 << " s";
}

// --- what it shows ---

TEST_F(PromptTest, ItsNodesEndInTheirPlacesAndTheBadgeSitsOnTheYesButtonsCorner) {
    auto* shown = openPrompt();
    ASSERT_NE(shown, nullptr);
    // Brings the clock to 1.0 s since the menu opened, with all nodes at rest.
    advance(0.4);  // the title's bounce is over
    const float rx = GlobalVar::relativeSize.width;
    struct Case {
        const char* what;
        engine::Node* node;
        engine::Vec2 at;
        float scale;
    };
    // Places are compared by centre, with half a unit of tolerance, and x includes the offset
    // `rx`. Only the panel rests at a scale other than 1.
    const Case cases[] = {
        {"panel", shown->panel, {rx + 512, 384}, 1.2f},     {"text", shown->text, {rx + 662, 344}, 1.f},
        {"character", shown->character, {rx + 322, 434}, 1.f}, {"title", shown->title, {rx + 662, 514}, 1.f},
        {"no", shown->buttonNo, {rx + 377, 224}, 1.f},        {"yes", shown->buttonYes, {rx + 647, 224}, 1.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(centreOf(*c.node).x, c.at.x, 0.5f);
        EXPECT_NEAR(centreOf(*c.node).y, c.at.y, 0.5f);
        EXPECT_FLOAT_EQ(c.node->getScale(), c.scale);
        EXPECT_EQ(c.node->getOpacity(), 255);
    }
    // The badge's top-right corner: 5 right of and 5 above the button image's.
    auto* image = shown->buttonYes->getNormalImage();
    ASSERT_NE(image, nullptr);
    // Searched from the button's image, so the badge must hang below it and move with it. Its
    // bounding box can then be compared directly with the image's own size.
    engine::Node* badge = findByFrame(image, "internal/AddColor.png");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getLocalZOrder(), 100);
    EXPECT_FLOAT_EQ(badge->getScale(), 0.65f);
    const engine::Rect box = badge->getBoundingBox();
    const engine::Size imageSize = image->getContentSize();
    EXPECT_NEAR(box.maxX(), imageSize.width + 5, 0.5f);
    EXPECT_NEAR(box.maxY(), imageSize.height + 5, 0.5f);
    // With cascading on, the button's opacity passes to its children, so the badge fades in and
    // out with the button.
    EXPECT_TRUE(shown->buttonYes->isCascadeOpacityEnabled());
}

struct PictureCase {
    int language;
    Stored stored;
    // Serves as the file name of the shot and, through `PrintTo`, as the case's name in gtest's
    // messages.
    const char* shotName;
    std::vector<const char*> shown;
    // Pictures of the other language or the other prompt type that must not be there, so showing
    // both sets at once fails too.
    std::vector<const char*> absent;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `PictureCase`. Without it a failing case would be printed as raw bytes.
void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.shotName; }

class PromptPictures : public PromptTest, public ::testing::WithParamInterface<PictureCase> {
    // Read in `beforeLaunch()`, so the case's counts and answers are in the store when the app
    // starts.
    Stored stored() const override { return GetParam().stored; }
};

TEST_P(PromptPictures, ShowTheTypesPicturesInTheInterfaceLanguage) {
    // Set before the menu is opened, because the prompt comes up with the menu and picks its
    // pictures then.
    GlobalVar::setLanguage(static_cast<GlobalVar::LANG_ID>(GetParam().language));
    auto* shown = openPrompt();
    ASSERT_NE(shown, nullptr);
    advance(0.5);
    for (const char* frame : GetParam().shown) EXPECT_NE(findByFrame(shown, frame), nullptr) << frame;
    for (const char* frame : GetParam().absent) EXPECT_EQ(findByFrame(shown, frame), nullptr) << frame;
    // Compares two truths, so it fails both for a rating prompt without the badge and for a share
    // prompt with one.
    EXPECT_EQ(findByFrame(shown, "internal/AddColor.png") != nullptr,
              shown->feedbackType == FeedbackSystem::FEEDBACK_REVIEW)
        << "the badge goes on the rating button only";
    EXPECT_TRUE(shot(std::string(AH_SHOT_DIR) + "/" + GetParam().shotName));
    expectNoAssetErrors();
}

// Both prompt types in both languages: {4, false, false} launches as the fifth and asks for a
// rating, {9, true, false} as the tenth and asks for sharing. `KarakterReview.png` is expected in
// all four cases and `ButtonReview.png` in both rating cases, so neither has an `EN_` name in
// these lists.
INSTANTIATE_TEST_SUITE_P(
    TypesAndLanguages, PromptPictures,
    ::testing::Values(
        PictureCase{0, {4, false, false}, "feedback-review-id.png",
                    {"PanelDialog.png", "DialogReview/TeksReview.png", "DialogReview/KarakterReview.png",
                     "DialogReview/TitleReview.png", "DialogReview/ButtonTidak.png", "ButtonReview.png"},
                    {"DialogReview/EN_TeksReview.png", "DialogReview/EN_TitleReview.png",
                     "DialogReview/EN_ButtonTidak.png", "DialogReview/TeksBagikan.png"}},
        PictureCase{1, {4, false, false}, "feedback-review-en.png",
                    {"PanelDialog.png", "DialogReview/EN_TeksReview.png", "DialogReview/KarakterReview.png",
                     "DialogReview/EN_TitleReview.png", "DialogReview/EN_ButtonTidak.png", "ButtonReview.png"},
                    {"DialogReview/TeksReview.png", "DialogReview/TitleReview.png", "DialogReview/ButtonTidak.png"}},
        PictureCase{0, {9, true, false}, "feedback-share-id.png",
                    {"PanelDialog.png", "DialogReview/TeksBagikan.png", "DialogReview/KarakterReview.png",
                     "DialogReview/TitleBagikan.png", "DialogReview/ButtonTidak.png", "DialogReview/ButtonBagikan.png"},
                    {"ButtonReview.png", "DialogReview/EN_ButtonBagikan.png", "DialogReview/TeksReview.png"}},
        PictureCase{1, {9, true, false}, "feedback-share-en.png",
                    {"PanelDialog.png", "DialogReview/EN_TeksBagikan.png", "DialogReview/KarakterReview.png",
                     "DialogReview/EN_TitleBagikan.png", "DialogReview/EN_ButtonTidak.png",
                     "DialogReview/EN_ButtonBagikan.png"},
                    {"ButtonReview.png", "DialogReview/ButtonBagikan.png", "DialogReview/TeksBagikan.png"}}));

}  // namespace
