/*
 * Plays one sound as a step of an action sequence: fire hands the stored name and both flags to
 * the free playEffect and drops the returned id, so the action cannot stop its sound later.
 */
#include "toolkit/PlayEffect.h"

#include "toolkit/ZolebAudio.h"

std::shared_ptr<PlayEffect> PlayEffect::create(const std::string& name, bool loop, bool direct) {
    return std::make_shared<PlayEffect>(name, loop, direct);
}

PlayEffect::PlayEffect(std::string name, bool loop, bool direct) : name_(std::move(name)), loop_(loop), direct_(direct) {}

PlayEffect::~PlayEffect() = default;

engine::ActionPtr PlayEffect::clone() const { return create(name_, loop_, direct_); }

engine::ActionPtr PlayEffect::reverse() const { return clone(); }

void PlayEffect::fire() { (void)::playEffect(name_, loop_, direct_); }
