// FeedbackSystem's own prompt: a panel that drops in from above the window with its two buttons, over a
// dim shade. Nothing in the app opens it (the app's prompt is DialogInfoAwal).
#include <memory>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "promotion/FeedbackSystem.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAnalytics.h"
#include "toolkit/ZolebAudio.h"
#include "toolkit/ZolebRes.h"

namespace {

// The content sits one step above the shade on the same layer, so the dimming covers the screen
// behind the panel but not the panel or its buttons.
constexpr int kContentZ = 999;
constexpr int kShadeZ = 998;

// Holds bare pointers and copies no text, so the names must stay valid until the sprites are
// created from them.
struct Pictures {
    const char* title;
    const char* text;
    const char* action;
};

// Everything that is not a review gets the share pictures, so the caller must have ruled out other
// types first. The review button has one picture for both languages.
Pictures picturesOf(FeedbackSystem::FeedbackType type) {
    if (type == FeedbackSystem::FEEDBACK_REVIEW)
        return {GlobalVar::byLanguage("DialogReview/EN_TitleReview.png", "DialogReview/TitleReview.png"),
                GlobalVar::byLanguage("DialogReview/EN_TeksReview.png", "DialogReview/TeksReview.png"),
                "ButtonReview.png"};
    return {GlobalVar::byLanguage("DialogReview/EN_TitleBagikan.png", "DialogReview/TitleBagikan.png"),
            GlobalVar::byLanguage("DialogReview/EN_TeksBagikan.png", "DialogReview/TeksBagikan.png"),
            GlobalVar::byLanguage("DialogReview/EN_ButtonBagikan.png", "DialogReview/ButtonBagikan.png")};
}

// One shown prompt. Its buttons and closeFeedback() act once: a second tap, or closeFeedback() after
// an answer, would count the launch again and move nodes that may be gone.
struct ShownPrompt {
    // Decides which event is logged, which host call is made and which stored flag is set.
    FeedbackSystem::FeedbackType type = FeedbackSystem::FEEDBACK_NONE;
    // Weak because the layer owns the nodes, while this record is kept alive by _btnCloseCallback
    // and may outlast them. When the layer is gone, an answer still counts but moves nothing.
    std::weak_ptr<engine::Node> content;
    std::weak_ptr<engine::Node> shade;
    bool answered = false;
};

// The one way out of a prompt: both buttons and closeFeedback() end here, and only the yes button
// passes accepted as true.
void answer(const std::shared_ptr<ShownPrompt>& prompt, bool accepted) {
    if (prompt->answered) return;
    // Set before the work below, so a call that comes back in from the close callback returns at
    // once.
    prompt->answered = true;
    FeedbackSystem::_feedbackShown = false;
    auto& store = engine::UserDefault::instance();
    // Refusals count too. With nothing stored the default is 1, so the first answer writes 2.
    store.setIntegerForKey("USAGE", store.getIntegerForKey("USAGE", 1) + 1);

    const bool review = prompt->type == FeedbackSystem::FEEDBACK_REVIEW;
    if (accepted) {
        ZolebAnalytics::addParameter(AnalyticsParam::ACTION_TRIGGER,
                                     review ? AnalyticsEvent::DIALOG_REVIEW : AnalyticsEvent::DIALOG_SHARE);
        ZolebAnalytics::logEvent(review ? AnalyticsEvent::REVIEW : AnalyticsEvent::SHARE_APP);
        if (review)
            GlobalVar::jniShowRate();
        else
            GlobalVar::jniShareApp();
    }
    // Moving the content carries panel and buttons together. RemoveSelf comes last in each
    // sequence, so the nodes stay in the layer until their movement or fade is over.
    if (auto content = prompt->content.lock())
        content->runAction(engine::Sequence::create(
            engine::EaseBackIn::create(engine::MoveBy::create(0.75f, engine::Vec2(0, 768))), engine::RemoveSelf::create()));
    if (auto shade = prompt->shade.lock())
        shade->runAction(engine::Sequence::create(engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
    playEffect("sfx/touch", false, false);
    // A refusal leaves the flag as it was; only an accepted prompt marks its own kind as done.
    if (accepted) store.setBoolForKey(review ? "review" : "share", true);
    if (FeedbackSystem::_closeFeedbackCallback)
        FeedbackSystem::_closeFeedbackCallback(engine::Director::instance().getRunningScene());
}

}  // namespace

void FeedbackSystem::showCurrentFeedback(engine::Layer* layer) { showFeedbackByType(layer, getCurrentFeedbackType()); }

bool FeedbackSystem::showFeedbackByType(engine::Layer* layer, FeedbackType type) {
    // The rules answer only these two; anything else shows nothing, as none does.
    if (!layer || (type != FEEDBACK_REVIEW && type != FEEDBACK_SHARE)) return false;
    // Stays true until answer() clears it.
    _feedbackShown = true;
    const engine::Size window = engine::Director::instance().getWinSize();
    auto prompt = std::make_shared<ShownPrompt>();
    prompt->type = type;

    auto content = engine::Layer::create();
    // Starts fully transparent; the fade below stops at 130 of 255, about half dark.
    auto shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), window.width, window.height);
    layer->addChild(content, kContentZ);
    layer->addChild(shade, kShadeZ);
    shade->runAction(engine::FadeTo::create(0.25f, 130));
    prompt->content = content;
    prompt->shade = shade;

    const Pictures pictures = picturesOf(type);
    // One window height above its place, so it drops in.
    auto panel = ZolebRes::createSprite("PanelDialog.png", false);
    // In a window 768 high this is 1152 plus the relative height; the drop of 768 then ends at 384
    // plus that height, half the window up.
    const engine::Vec2 at(window.width * 0.5f, window.height * 1.5f + GlobalVar::relativeSize.height);
    panel->setPosition(at);
    content->addChild(panel, 10);
    auto menu = engine::Menu::create();
    // With the menu at the origin, button positions use the same coordinates as the panel's.
    menu->setPosition(0, 0);
    content->addChild(menu, 111);

    auto character = ZolebRes::createSprite("DialogReview/KarakterReview.png", false);
    auto title = ZolebRes::createSprite(pictures.title, false);
    auto text = ZolebRes::createSprite(pictures.text, false);
    // These three hang on the panel and drop with it, so they need no action of their own.
    GlobalVar::addChildFromParent(character.get(), panel.get(), -190, 0);
    GlobalVar::addChildFromParent(title.get(), panel.get(), 0, 180);
    GlobalVar::addChildFromParent(text.get(), panel.get(), 130, 0);

    // Replaces the callback of an earlier prompt. The captured pointer keeps this prompt's record
    // alive after the function returns.
    _btnCloseCallback = [prompt](engine::Node*) { answer(prompt, false); };
    auto no = ZolebRes::createButton(
        GlobalVar::byLanguage("DialogReview/EN_ButtonTidak.png", "DialogReview/ButtonTidak.png"),
        [prompt](engine::MenuItem*) { answer(prompt, false); }, ZolebRes::ANCHOR_CENTER, false);
    auto yes = ZolebRes::createButton(
        pictures.action, [prompt](engine::MenuItem*) { answer(prompt, true); }, ZolebRes::ANCHOR_CENTER, false);
    // The buttons belong to the menu, not to the panel, so their places are worked out from the
    // panel's starting point.
    no->setPosition(at + engine::Vec2(-125, -180));
    yes->setPosition(at + engine::Vec2(125, -180));
    const engine::Vec2 drop(0, -window.height);
    // Panel and buttons get the same distance, time and easing, each with its own action; a
    // difference would pull the buttons off the panel during the drop.
    for (engine::Node* node : {static_cast<engine::Node*>(panel.get()), static_cast<engine::Node*>(no.get()),
                               static_cast<engine::Node*>(yes.get())})
        node->runAction(engine::EaseBackOut::create(engine::MoveBy::create(0.65f, drop)));
    menu->addChild(no);
    menu->addChild(yes);

    if (orientation == 1) {
        // Scales the panel's children but not the panel itself, so the background keeps its size.
        for (const auto& child : panel->getChildren()) child->setScale(0.8f);
        no->setScale(0.8f);
        yes->setScale(0.8f);
    } else {
        character->setScale(0.9f);
        title->setPositionY(title->getPositionY() + 35);
        text->setPositionX(text->getPositionX() + 35);
        no->setScale(0.9f);
        yes->setScale(0.9f);
    }
    return true;
}

// Counts as a refusal. Before the first prompt the callback is empty and nothing happens.
void FeedbackSystem::closeFeedback() {
    if (_btnCloseCallback) _btnCloseCallback(engine::Director::instance().getRunningScene());
}
