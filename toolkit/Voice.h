#pragma once
#include <string>

namespace stage {
class Node;
class SkeletonAnimation;
}  // namespace stage

// The sound rules every scene shares. A spoken line always stops the line
// before it in the same id slot, so two instructions never talk over each
// other; the slot is explicit: the game-wide TagVocal, or a scene's own.

// A spoken instruction in the game-wide slot TagVocal: stops the line there,
// plays `file` once and keeps its id there.
unsigned int PlayVocal(const std::string& file);
// A spoken line in a scene's own slot: stops the line in `vocalId`, plays
// `file` once and keeps the new id in `vocalId`.
void SpeakLine(unsigned int& vocalId, const std::string& file);
// A tool's long or looping sound, tracked in TagSFX the same way.
unsigned int PlaySFX(const std::string& file, bool loop = false);
void StopSFX();

// The character speaks the line of the animation on its track 1: prefix +
// name + ".mp3", once per animation run, tracked in TagAnimation /
// PreviousExpression. Silent where no such file exists. The run is timed by a
// tagged delay on `timerNode`: a new animation stops only that delay (other
// waits the scene runs on the node go on), and a new line starts only while
// the node runs no action at all.
void ExpressionVoice(stage::SkeletonAnimation* character, const std::string& prefix, stage::Node* timerNode);
inline constexpr int kExpressionVoiceTag = 7302;
