/*
 * Builds the prompt that asks for a rating or for sharing, choosing texts, pictures and the yes
 * button by the feedback type and the language. Both buttons and the back key end in DefaultCb,
 * which tells them apart by the sender pointer. Yes hands over to the host, stores its flag and
 * then goes through playClosing to afterClosing; no closes the dialog directly, past both of them.
 */
#include "screens/DialogInfoAwal.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/storage/UserDefault.h"
#include "promotion/FeedbackSystem.h"
#include "screens/ScreenSteps.h"
#include "screens/ZolebGUI.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAnalytics.h"
#include "toolkit/ZolebAudio.h"
#include "toolkit/ZolebRes.h"
#include "toolkit/ZolebUserData.h"

namespace {
// Seconds of every node's fade-in.
constexpr float kFade = 0.25f;
// Scale the nodes pop in from.
constexpr float kStartScale = 1.3f;
}  // namespace

engine::ScenePtr DialogInfoAwal::scene() { return screen::sceneOf<DialogInfoAwal>(); }

// The feedback type is checked before anything with an effect outside the dialog, so a refused
// build logs no screen, registers no listeners and leaves INFO_SHOWED as it was.
bool DialogInfoAwal::init() {
    if (!engine::Layer::init()) return false;
    const FeedbackSystem::FeedbackType type = FeedbackSystem::getCurrentFeedbackType();
    if (type != FeedbackSystem::FEEDBACK_REVIEW && type != FeedbackSystem::FEEDBACK_SHARE) return false;
    screen::listenAsDialog(this, [this](engine::KeyCode key) { onKeyReleased(key); });

    const std::string p = GlobalVar::byLanguage("EN_", "");
    isFrozen = false;
    // Kept so that yes later acts on the type the dialog was built for, even if FeedbackSystem's
    // answer has changed by then.
    feedbackType = type;
    FeedbackSystem::INFO_SHOWED = true;

    const float rx = GlobalVar::relativeSize.width;
    const engine::Vec2 at(rx + 512, 384);
    panel = screen::addHidden(this, ZolebRes::createSprite("PanelDialog.png", false), at, kStartScale);

    const bool review = type == FeedbackSystem::FEEDBACK_REVIEW;
    ZolebAnalytics::logScreen(review ? AnalyticsEvent::DIALOG_REVIEW : AnalyticsEvent::DIALOG_SHARE);
    const std::string textName = "DialogReview/" + p + (review ? "TeksReview.png" : "TeksBagikan.png");
    const std::string titleName = "DialogReview/" + p + (review ? "TitleReview.png" : "TitleBagikan.png");
    // The review button is one picture for both languages, outside the DialogReview folder; the
    // share button has a variant per language. In English the share prompt uses
    // "DialogReview/EN_ButtonBagikan.png", in Indonesian "DialogReview/ButtonBagikan.png".
    const std::string yesName = review ? "ButtonReview.png" : "DialogReview/" + p + "ButtonBagikan.png";
    auto button = [this](const std::string& name) {
        return ZolebRes::createButton(
            name, [this](engine::MenuItem* sender) { DefaultCb(sender); }, ZolebRes::ANCHOR_CENTER, false);
    };
    // Created well before the menu that takes them, because the badge has to be measured on the
    // yes button while it is still unscaled.
    auto no = button("DialogReview/" + p + "ButtonTidak.png");
    auto yes = button(yesName);
    // The engine's own sprite from the path, not through the resources root; its top-right corner
    // stands 5 right of and 5 above the button image's, measured before the starting scale.
    if (auto badge = review ? engine::Sprite::create("internal/AddColor.png") : nullptr) {
        badge->setLocalZOrder(100);
        badge->setScale(0.65f);
        // Half the button minus half the badge makes the two corners meet, and 5 pushes the badge
        // outwards. For a button 200 wide and a badge 40 wide after its 0.65 scale, the x offset
        // is 100 - 20 + 5 = 85.
        const engine::Size b = yes->getBoundingBox().size;
        const engine::Size s = badge->getBoundingBox().size;
        GlobalVar::addChildNodeToButton(badge.get(), yes.get(), false, b.width / 2 - s.width / 2 + 5,
                                        b.height / 2 - s.height / 2 + 5);
        // Lets the badge follow the button's colour and opacity, so that it fades in with it
        // instead of showing early.
        yes->setCascadeColorEnabled(true);
        yes->setCascadeOpacityEnabled(true);
    }

    text = screen::addHidden(this, ZolebRes::createSprite(textName, false), at + engine::Vec2(150, -40), kStartScale);
    character = screen::addHidden(this, ZolebRes::createSprite("DialogReview/KarakterReview.png", false),
                                  at + engine::Vec2(-190, 50), kStartScale);
    title = screen::addHidden(this, ZolebRes::createSprite(titleName, false), at + engine::Vec2(150, 330), 1.f);
    auto buttons = engine::Menu::create();
    buttons->setPosition(0, 0);
    menu = buttons.get();
    addChild(buttons);
    buttonNo = screen::addHidden(menu, no, at + engine::Vec2(-135, -160), kStartScale);
    buttonYes = screen::addHidden(menu, yes, at + engine::Vec2(135, -160), kStartScale);

    playOpening();
    return true;
}

// The title starts level with the panel, at 0.15 s, and falls 200 with a bounce, from y 714 to
// 514, without changing scale. The two buttons come last, no before yes.
void DialogInfoAwal::playOpening() {
    screen::beginOpening(*this);
    screen::fadeInWith(panel, 0.15f, kFade, screen::popTo(1.2f));
    screen::fadeInWith(title, 0.15f, kFade,
                       engine::EaseBounceOut::create(engine::MoveBy::create(0.5f, engine::Vec2(0, -200))));
    screen::fadeInWith(text, 0.17f, kFade, screen::popTo(1.f));
    screen::fadeInWith(character, 0.18f, kFade, screen::popTo(1.f));
    screen::fadeInWith(buttonNo, 0.22f, kFade, screen::popTo(1.f));
    screen::fadeInWith(buttonYes, 0.25f, kFade, screen::popTo(1.f));
}

void DialogInfoAwal::afterOpening() { isFrozen = false; }

// The sender decides: the no button or the dialog itself means no, the yes button means yes, and
// any other sender returns without even the touch sound.
void DialogInfoAwal::DefaultCb(engine::Node* sender) {
    if (isFrozen) return;
    if (sender == buttonNo || sender == this) {
        // Declining stores nothing and does not freeze: a second tap while it closes closes again.
        ZolebGUI::closeDialog(this);
    } else if (sender == buttonYes) {
        auto& store = engine::UserDefault::instance();
        if (feedbackType == FeedbackSystem::FEEDBACK_REVIEW) {
            ZolebAnalytics::addParameter(AnalyticsParam::ACTION_TRIGGER, AnalyticsEvent::DIALOG_REVIEW);
            ZolebAnalytics::logEvent(AnalyticsEvent::REVIEW);
            GlobalVar::jniShowRate();
            store.setBoolForKey("review", true);
        } else {
            ZolebAnalytics::addParameter(AnalyticsParam::ACTION_TRIGGER, AnalyticsEvent::DIALOG_SHARE);
            ZolebAnalytics::logEvent(AnalyticsEvent::SHARE_APP);
            GlobalVar::jniShareApp();
            store.setBoolForKey("share", true);
        }
        // Freezes the dialog, so a second tap on yes cannot open the host's page or log the event
        // again.
        playClosing();
    } else {
        return;
    }
    playEffect("sfx/touch", false, false);
}

// Passes the dialog itself as the sender, which DefaultCb treats like the no button.
void DialogInfoAwal::onKeyReleased(engine::KeyCode key) {
    if (key == engine::KeyCode::Back && !isFrozen) DefaultCb(this);
}

void DialogInfoAwal::playClosing() {
    // A record that a prompt was answered; nothing in the app reads it.
    ZolebUserData::SaveBoolData("infoAwal", false);
    // There is no closing animation: no menu is passed and the wait before afterClosing is 0.
    screen::beginClosing(*this, nullptr, 0);
}

void DialogInfoAwal::afterClosing() {
    stopAllActions();
    ZolebGUI::closeDialog(this);
}
