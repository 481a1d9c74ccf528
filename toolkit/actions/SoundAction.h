#pragma once
#include <string>

#include "engine/actions/ActionInterval.h"

// Plays a sound effect for as long as the action runs: it starts the sound at
// its start and stops it when it stops — its time is up, it was stopped, or
// its node was removed.
class SoundAction : public stage::ActionInterval {
public:
    // loop ≠ 0 plays the sound looping.
    static SoundAction* create(const std::string& file, float duration, int loop);
    void startWithTarget(stage::Node* target) override;
    void stop() override;
    SoundAction* clone() const override;
    SoundAction* reverse() const override;

    unsigned int getSoundId() const { return m_soundId; }

private:
    SoundAction(const std::string& file, float duration, int loop);
    std::string m_file;
    int m_loop;
    unsigned int m_soundId = 0;  // the effect this run started, 0 when none
};
