#pragma once
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace desktop {

// Where a replay line touches: design coordinates (origin bottom-left) or a
// node target that is looked up when the line runs.
struct ReplayPoint {
    enum class Kind { Literal, Image, Bone };
    Kind kind = Kind::Literal;
    stage::Vec2 position;  // Literal
    std::string file;      // Image: the image file; Bone: the skeleton file
    std::string bone;      // Bone
    int index = 1;         // Image: #k, the k-th visible node with that image in draw order
    stage::Vec2 offset;    // +dx,dy added to the target's centre
    std::string text;      // as written, for messages
};

enum class StoreOp { Equal, NotEqual, GreaterEqual, LessEqual, In };

struct ReplayCommand {
    enum class Kind {
        Wait,
        Tap,
        Down,
        Move,
        Up,
        Drag,
        Rub,
        KeyBack,
        Open,
        Shot,
        ExpectScene,
        ExpectPopup,
        ExpectNoPopup,
        ExpectStore,
        ExpectPlayed,
        ExpectHost,
        ExpectCaption,
        ExpectVisible,
        ExpectHidden,
    };
    Kind kind = Kind::Wait;
    int line = 0;
    std::string source;  // the line as written, without its comment
    double seconds = 0;  // wait
    ReplayPoint at;      // tap, down, move, up, drag (start), rub (centre), visible, hidden
    ReplayPoint to;      // drag (end)
    stage::Vec2 delta;   // rub: ±DX, ±DY
    int count = 0;       // drag, rub: number of moves
    int activity = 0;    // open
    std::string name;    // shot file, scene name, store key, played file, host method
    StoreOp op = StoreOp::Equal;
    std::string value;  // store: the value, or the lower bound of `in A..B`
    std::string upper;  // store: the upper bound of `in A..B`
};

struct ReplayScript {
    std::vector<ReplayCommand> commands;
    int errorLine = 0;  // 0 when the script is good
    std::string error;
};

// One command a line, `#` starts a comment (at the start of a line or after a
// space; `@File.png#2` is a target, not a comment).
ReplayScript parseReplayScript(const std::string& text);

// The part of a target after '@': File.png, File.png#2, File.png+dx,dy,
// "name with spaces.png"#2+dx,dy, skel:File.json:bone. Empty error when good.
std::string parseNodeTarget(const std::string& token, ReplayPoint* out);

}  // namespace desktop
