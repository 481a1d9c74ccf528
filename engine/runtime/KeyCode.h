#pragma once

namespace stage {

// Keys the game reacts to. The desktop program maps Escape and Backspace to Back.
enum class KeyCode {
    None,
    Back,
    Menu,
};

const char* keyCodeName(KeyCode key);

}  // namespace stage
