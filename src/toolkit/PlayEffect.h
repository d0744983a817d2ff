#pragma once
// An instant action that plays one sound when its sequence reaches it, through the free playEffect
// (at ZolebAudio::_effectVol). Once per start: a long step that carries the sequence past it still
// plays it once; each copy that runs plays it once more. Main thread (the action system's).

#include <memory>
#include <string>

#include "engine/actions/Action.h"

class PlayEffect : public engine::ActionInstant {
public:
    // name: a sound name as ZolebAudio takes it ("sfx/touch").
    static std::shared_ptr<PlayEffect> create(const std::string& name, bool loop, bool direct);

    PlayEffect(std::string name, bool loop, bool direct);
    ~PlayEffect() override;

    engine::ActionPtr clone() const override;
    // Sound has no direction: the same as a copy.
    engine::ActionPtr reverse() const override;

    const std::string& name() const { return name_; }
    bool loop() const { return loop_; }
    bool direct() const { return direct_; }

protected:
    void fire() override;

private:
    std::string name_;
    bool loop_;
    bool direct_;
};
