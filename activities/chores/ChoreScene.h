#pragma once
#include <string>

#include "engine/audio/AudioEngine.h"
#include "menus/ActivityScene.h"

// What the living-room and window chores (activities 40 to 43) share beyond
// the frame: their spoken instruction is kept in the scene's own id (not in
// TagVocal), and they carry the game's entry sound, which names no file and
// is never played.
template <class T>
class ChoreScene : public ActivitySceneOf<T> {
public:
    void Entry_Sound() { stage::AudioEngine::instance().playEffect(std::string()); }

    unsigned int spokenLine = 0;
};
