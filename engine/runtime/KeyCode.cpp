/*
 * Turns a key into a fixed lower-case name, "none" when no case matches.
 */
#include "engine/runtime/KeyCode.h"

namespace stage {

const char* keyCodeName(KeyCode key) {
    switch (key) {
        case KeyCode::Back:
            return "back";
        case KeyCode::Menu:
            return "menu";
        case KeyCode::None:
            break;
    }
    return "none";
}

}  // namespace stage
