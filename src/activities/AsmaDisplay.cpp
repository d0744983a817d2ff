/*
 * Builds a name screen's backdrop and four panels, and animates the panels as names come and go.
 * The layer owns the nodes; the members are plain pointers into it, so build must run before a
 * name is shown. A name's cycle is showName, which refills the panels and slides them to the
 * centre, then leave, which slides them out and parks them for the next showName. Group moves find
 * the panels by node name, while content changes and shrinking use the members.
 */
#include "activities/AsmaDisplay.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/scene/Label.h"
#include "toolkit/CustomVar.h"
#include "toolkit/ZolebAudio.h"
#include "toolkit/ZolebRes.h"

namespace {

constexpr const char* kFont = "fonts/Dimbo.ttf";
// Centre of the play area, where a shown panel rests, and the distance a panel travels in or out.
constexpr float kCentreX = 512;
constexpr float kTravel = 1000;
// Where the hidden panels wait before the first name.
constexpr float kHiddenX = 1012;
constexpr float kMoveSeconds = 0.45f;
// Room kept free at either end of a panel by a label scaled down to fit it.
constexpr float kLabelMargin = 8;

engine::Sprite* addSprite(engine::Layer& layer, const char* frame, engine::Vec2 at, bool panel) {
    engine::SpritePtr sprite = ZolebRes::createSprite(frame, false);
    sprite->setPosition(at);
    if (panel) sprite->setName(AsmaDisplay::kPanelName);
    layer.addChild(sprite);
    // The layer's reference keeps the sprite alive after the local pointer goes.
    return sprite.get();
}

void addLabel(engine::Node* panel, const std::string& text, float size, engine::Color3B colour, engine::Vec2 at) {
    auto label = ZolebRes::createLabelTTF(text, kFont, size, engine::Size(0, 0), engine::TextHAlignment::Left,
                                          engine::TextVAlignment::Top);
    label->setTextColor(engine::Color4B(colour));
    label->setPosition(at);
    // Past its panel, white letters would vanish into the picture panel behind.
    AsmaDisplay::fitLabel(*label, panel->getContentSize().width - 2 * kLabelMargin);
    panel->addChild(label, 0, AsmaDisplay::kContentTag);
}

// -1 going forward (the panels move left), +1 going back.
float sideOf(int direction) { return direction == AsmaDisplay::FORWARD ? -1.f : 1.f; }

}  // namespace

// Panels start at rx + 1512, which is kTravel right of their resting place at rx + 512. The order
// of the addChild calls sets what covers what.
void AsmaDisplay::build(engine::Layer& layer, float relativeX) {
    layer_ = &layer;
    relativeX_ = relativeX;
    const float rx = relativeX;
    // Created in the order of their members, added in the order they are drawn.
    engine::SpritePtr back = ZolebRes::createSprite("Background.png", false);
    back->setPosition(rx + 512, 384);
    background = back.get();
    layer.addChild(back);
    CustomVar::addFGBase(&layer, 0, false);
    ornament = addSprite(layer, "OrnamenSemakTengah.png", {rx + 536, 82}, false);
    panelArab = addSprite(layer, "PanelArab.png", {rx + 1512, 392}, true);
    panelArti = addSprite(layer, "SceneBelajar/PanelArti.png", {rx + 1512, 178}, true);
    panelLatin = addSprite(layer, "SceneBelajar/PanelLatin.png", {rx + 1512, 606}, true);
    panelNomor = addSprite(layer, "SceneBelajar/PanelNomor.png", {rx + 1512, 684}, true);
}

std::vector<engine::Node*> AsmaDisplay::panels() const {
    std::vector<engine::Node*> named;
    // Before build there is no layer, so the moves that loop over this list do nothing.
    if (layer_ == nullptr) return named;
    for (const engine::NodePtr& child : layer_->getChildren())
        if (child->getName() == kPanelName) named.push_back(child.get());
    return named;
}

void AsmaDisplay::hidePanels() {
    for (engine::Node* panel : panels()) {
        // Opacity must cascade, or the picture and labels would stay visible on a transparent
        // panel.
        panel->setCascadeOpacityEnabled(true);
        panel->setOpacity(0);
        panel->setPositionX(relativeX_ + kHiddenX);
    }
}

void AsmaDisplay::showName(int number, const char* latin, const char* arti, const char* image, int direction) {
    // Every panel is cleared, so a name whose picture is missing still replaces the old labels.
    for (engine::Sprite* panel : {panelArab, panelLatin, panelArti, panelNomor}) panel->removeChildByTag(kContentTag);

    engine::SpritePtr sprite = ZolebRes::createSprite(image, false);
    sprite->setPosition(361, 361);
    // The shared tag lets the next showName remove this content and lets picture() find the
    // sprite.
    panelArab->addChild(sprite, 0, kContentTag);
    addLabel(panelNomor, std::to_string(number), 22, engine::colors::kWhite, {30, 30});
    addLabel(panelLatin, latin, 40, engine::colors::kBlack, {273, 43});
    addLabel(panelArti, arti, 28, engine::colors::kWhite, {273, 43});

    const float d = sideOf(direction);
    for (engine::Node* panel : panels()) {
        panel->setCascadeOpacityEnabled(true);
        panel->setOpacity(0);
        // MoveBy is relative, so the start must be exact to end at the centre. Forward, d is -1:
        // from 1512 by -1000 to 512. Back, d is +1: from -488 by +1000 to 512, all plus
        // relativeX_.
        panel->setPositionX(relativeX_ + kCentreX - kTravel * d);
        panel->runAction(engine::Spawn::create(
            engine::FadeIn::create(0.25f),
            engine::EaseBackOut::create(engine::MoveBy::create(kMoveSeconds, engine::Vec2(kTravel * d, 0)))));
    }
}

void AsmaDisplay::leave(int direction) {
    const float d = sideOf(direction);
    // Where the next name's panels come in from.
    const float waitX = relativeX_ + kCentreX + kTravel * (direction == FORWARD ? 1.f : -1.f);
    // Opacity and position are set to the resting state first, so the relative move starts from
    // the centre even if the slide in was cut short. The fade ends at 0.4 s, before the 0.45 s
    // move does, so the jump to waitX is unseen. Going forward, panels exit towards -488 and are
    // placed at 1512.
    for (engine::Node* panel : panels()) {
        panel->setCascadeOpacityEnabled(true);
        panel->setOpacity(255);
        panel->setPositionX(relativeX_ + kCentreX);
        panel->runAction(engine::Sequence::create(
            engine::Spawn::create(
                engine::Sequence::create(engine::DelayTime::create(0.25f), engine::FadeOut::create(0.15f)),
                engine::EaseBackIn::create(engine::MoveBy::create(kMoveSeconds, engine::Vec2(kTravel * d, 0)))),
            engine::Place::create(engine::Vec2(waitX, panel->getPositionY()))));
    }
}

void AsmaDisplay::shrinkPanels() {
    const std::pair<engine::Sprite*, float> shrinks[] = {
        {panelArab, 0.25f}, {panelArti, 0.2f}, {panelLatin, 0.175f}, {panelNomor, 0.15f}};
    // Separate durations make the panels vanish one after another: number, Latin name, meaning,
    // then picture.
    for (const auto& [panel, seconds] : shrinks)
        panel->runAction(engine::EaseBackIn::create(engine::ScaleTo::create(seconds, 0)));
}

engine::Node* AsmaDisplay::picture() const {
    return panelArab != nullptr ? panelArab->getChildByTag(kContentTag) : nullptr;
}

void AsmaDisplay::squashPicture(std::function<void()> midway, std::function<void()> done) {
    engine::Node* shown = picture();
    if (shown == nullptr) return;
    // The steps are collected in a list because midway and done are optional, and an empty
    // std::function throws when called. ScaleTo targets are absolute, so the last one restores
    // scale 1 whatever came before.
    std::vector<engine::ActionPtr> steps{engine::ScaleTo::create(0.15f, 1.2f, 0.8f)};
    if (midway) steps.push_back(engine::CallFunc::create(std::move(midway)));
    steps.push_back(engine::ScaleTo::create(0.15f, 0.9f, 1.1f));
    steps.push_back(engine::EaseBackOut::create(engine::ScaleTo::create(0.25f, 1)));
    if (done) steps.push_back(engine::CallFunc::create(std::move(done)));
    shown->runAction(engine::Sequence::create(steps));
}

void AsmaDisplay::fitLabel(engine::Node& label, float room) {
    const float width = label.getContentSize().width;
    // For example, a width of 300 in a room of 240 gives scale 0.8. The division is never by zero,
    // since width exceeds a positive room here.
    if (room > 0 && width > room) label.setScale(room / width);
}

void AsmaDisplay::sayName(const char* sound) {
    // Stop comes before the new id overwrites the old one, which would otherwise be lost while its
    // voice still played.
    ZolebAudio::stop(CustomVar::S_VOICE);
    CustomVar::S_VOICE = ZolebAudio::playEffect(sound, ZolebAudio::_effectVol, false, false);
}
