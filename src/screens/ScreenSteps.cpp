/*
 * Turns short requests from a screen into event listeners and timed actions on its nodes. The
 * listening functions narrow down to one that wraps the handlers so that empty ones can be passed,
 * then registers through addListener(). The entrances and exits build an action, run it on the
 * node and hand it back to the caller. Both forms of leave() meet in one, which ends the layer's
 * actions before the director swaps the scene.
 */
#include "screens/ScreenSteps.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"

namespace screen {

namespace {
void addListener(engine::EventListenerPtr listener, engine::Node* layer) {
    engine::Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(std::move(listener), layer);
}

void addKeyListener(engine::Node* layer, KeyReleased keyReleased) {
    auto keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [](engine::KeyCode) {};
    keys->onKeyReleased = [released = std::move(keyReleased)](engine::KeyCode key) {
        // Calling an empty std::function throws, hence the test before the call.
        if (released) released(key);
    };
    addListener(keys, layer);
}
}  // namespace

void listen(engine::Node* layer, TouchBegan touchBegan, KeyReleased keyReleased) {
    listen(layer, TouchSteps{std::move(touchBegan), {}, {}, {}}, std::move(keyReleased));
}

void listen(engine::Node* layer, TouchSteps touches, KeyReleased keyReleased) {
    auto touch = engine::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    // An empty handler yields false here, so the touch stays unclaimed and goes on to the
    // listeners behind; a true answer swallows it.
    touch->onTouchBegan = [began = std::move(touches.began)](const engine::Touch& t) { return began && began(t); };
    auto follow = [](TouchFollowed step) {
        return [step = std::move(step)](const engine::Touch& t) {
            if (step) step(t);
        };
    };
    touch->onTouchMoved = follow(std::move(touches.moved));
    touch->onTouchEnded = follow(std::move(touches.ended));
    touch->onTouchCancelled = follow(std::move(touches.cancelled));
    addListener(touch, layer);
    addKeyListener(layer, std::move(keyReleased));
}

void listenAsDialog(engine::Node* layer, KeyReleased keyReleased) {
    listen(layer, [](const engine::Touch&) { return true; }, std::move(keyReleased));
    addListener(engine::EventListenerAcceleration::create([](const engine::Acceleration&) {}), layer);
}

void after(engine::Node* node, float seconds, std::function<void()> fn) {
    node->runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(fn))));
}

// The jump happens at once, the way back over time: with by (0, 200) a node at (500, 300) starts
// from (500, 500) and ends at (500, 300). The place is read at the call, so a node still moving
// would take a passing position for its own.
engine::Action* comeBack(engine::Node* node, engine::Vec2 by, float seconds, std::function<void()> then) {
    node->setPosition(node->getPosition() + by);
    engine::ActionPtr move = engine::MoveBy::create(seconds, -by);
    if (!then) return node->runAction(std::move(move));
    return node->runAction(engine::Sequence::create(std::move(move), engine::CallFunc::create(std::move(then))));
}

engine::Action* moveAway(engine::Node* node, float delay, engine::Vec2 by, float seconds) {
    engine::ActionPtr move = engine::MoveBy::create(seconds, by);
    if (delay <= 0) return node->runAction(std::move(move));
    return node->runAction(engine::Sequence::create(engine::DelayTime::create(delay), std::move(move)));
}

engine::ActionPtr popTo(float scale) { return engine::EaseBackOut::create(engine::ScaleTo::create(kPopSeconds, scale)); }

engine::Action* popIn(engine::Node* node, float delay, float scale) {
    return node->runAction(engine::Sequence::create(engine::DelayTime::create(delay), popTo(scale)));
}

engine::Action* fadeInWith(engine::Node* node, float delay, float fadeSeconds, engine::ActionPtr with) {
    node->setCascadeOpacityEnabled(true);
    return node->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::Spawn::create(engine::FadeIn::create(fadeSeconds), std::move(with))));
}

// Unlike comeBack() this does not displace the node first: the caller puts it at its final place
// minus by beforehand.
engine::Action* slideIn(engine::Node* node, float delay, engine::Vec2 by, float seconds) {
    return fadeInWith(node, delay, seconds, engine::EaseBackOut::create(engine::MoveBy::create(seconds, by)));
}

engine::Action* slideOut(engine::Node* node, float delay, engine::Vec2 by, float seconds) {
    node->setCascadeOpacityEnabled(true);
    return node->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::Spawn::create(engine::FadeOut::create(seconds), engine::EaseSineIn::create(engine::MoveBy::create(seconds, by)))));
}

void leave(engine::Node* layer, engine::ScenePtr next, float fadeSeconds) {
    // The factory borrows next by reference and empties it, which holds because the other form
    // runs the factory once, before it returns.
    leave(layer, SceneFactory([&next] { return std::move(next); }), fadeSeconds, false);
}

void leave(engine::Node* layer, const SceneFactory& factory, float fadeSeconds, bool stopEffects) {
    // Pending timers from after() on this layer end here, so none calls back into it during the
    // fade.
    layer->stopAllActions();
    if (stopEffects) ZolebAudio::stopAllEffects();
    engine::ScenePtr next = factory ? factory() : nullptr;
    if (!next) return;
    auto& director = engine::Director::instance();
    if (fadeSeconds > 0)
        director.replaceScene(engine::TransitionFade::create(fadeSeconds, std::move(next)));
    else
        director.replaceScene(std::move(next));
}

}  // namespace screen
